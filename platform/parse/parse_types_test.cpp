// The type grammar: every form of stable Rust, where a type ends, and the
// errors for what is not a type.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/parse_testing.h"
#include "platform/parse/syntax.h"

namespace tlv {
namespace {

using testing::error_of;
using testing::Src;
using testing::words;

// Parses all of `src` as one type.
Type whole_type(const Src& src) {
  // parse_type stops at the first token it cannot use and does not object to it. The check for
  // leftovers makes `u8 u16` an error instead of a successful parse of `u8`.
  ParseStream s(src.tokens());
  Type t = parse_type(s);
  if (!s.is_empty()) s.fail("unexpected token");
  return t;
}

// Inputs must parse to their last token and give the listed kind. Near neighbours sit together to
// pin the deciding token, such as `(u8,)` as Tuple against `(u8)` as Paren.
TEST(Types, AcceptedWithTheirKind) {
  using K = TypeKind;
  struct Case {
    const char* input;
    // The kind of the outermost form: `Box<Trait + Send>` is Path although its argument is a trait
    // object.
    TypeKind kind;
  };
  const Case cases[] = {
      {"u8", K::Path},
      {"::std::vec::Vec<u8>", K::Path},
      {"Vec<Vec<u8>>", K::Path},
      {"Vec<Vec<Vec<u8>>>", K::Path},
      {"Vec::<u8>", K::Path},
      {"HashMap<K, V, S,>", K::Path},
      {"Foo<>", K::Path},
      {"Foo<'a, T, 3>", K::Path},
      {"Foo<-1>", K::Path},
      {"Foo<{ N + 1 }>", K::Path},
      {"Foo<N, true, 'x', \"s\">", K::Path},
      {"Vec<_>", K::Path},
      {"Iterator<Item = u8>", K::Path},
      {"Iterator<Item=Vec<u8>>", K::Path},
      {"Iterator<Item: Clone + 'a>", K::Path},
      {"Lend<Item<'a> = &'a u8>", K::Path},
      {"X<Assoc<T>: Copy>", K::Path},
      {"X<Assoc<'a>>", K::Path},
      {"X<Assoc<'a>::B>", K::Path},
      {"X<A<T> + Send>", K::Path},
      {"Tr<N = 3>", K::Path},
      {"Fn(u8, &str) -> bool", K::Path},
      {"FnMut()", K::Path},
      {"FnOnce(u8,) -> Vec<u8>", K::Path},
      {"a::b<T>::C<U>", K::Path},
      {"<T as Trait>::Assoc", K::Path},
      {"<T>::Assoc", K::Path},
      {"<Vec<T> as IntoIterator>::Item", K::Path},
      {"<<T as A>::B as C>::D", K::Path},
      {"<[u8]>::X", K::Path},
      {"<T as a::Tr<U>>::X<V>", K::Path},
      {"Self", K::Path},
      {"Self::Item", K::Path},
      {"crate::a::B", K::Path},
      {"super::super::B", K::Path},
      {"self::B", K::Path},
      {"r#type::r#fn", K::Path},
      {"&u8", K::Reference},
      {"&'a mut [u8]", K::Reference},
      {"&&T", K::Reference},
      {"& &mut T", K::Reference},
      {"&'static str", K::Reference},
      {"&dyn Trait", K::Reference},
      {"&(dyn A + Send)", K::Reference},
      {"&impl Fn()", K::Reference},
      {"&mut dyn for<'a> Fn(&'a u8)", K::Reference},
      {"*const u8", K::Ptr},
      {"*mut *const T", K::Ptr},
      {"[u8]", K::Slice},
      {"[&'a dyn Tr]", K::Slice},
      {"[u8; 4]", K::Array},
      {"[u8; N * 2]", K::Array},
      {"[u8; { N }]", K::Array},
      {"[u8; size_of::<T>()]", K::Array},
      {"[u8; <T as Tr>::N]", K::Array},
      {"[[u8; 2]; 3]", K::Array},
      {"()", K::Tuple},
      {"(u8,)", K::Tuple},
      {"(u8, u16)", K::Tuple},
      {"(u8, (u16, u32),)", K::Tuple},
      {"(u8)", K::Paren},
      {"((u8))", K::Paren},
      {"(dyn A + B)", K::Paren},
      {"fn()", K::BareFn},
      {"fn(u8) -> u8", K::BareFn},
      {"unsafe fn()", K::BareFn},
      {"extern fn()", K::BareFn},
      {"extern \"C\" fn(i32, ...) -> i32", K::BareFn},
      {"unsafe extern \"C\" fn(fmt: *const u8, args: ...)", K::BareFn},
      {"unsafe extern \"system\" fn(x: u8, _: u16,)", K::BareFn},
      {"for<'a> fn(&'a u8) -> &'a u8", K::BareFn},
      {"for<'a, 'b: 'a> unsafe fn(&'a u8, &'b u8)", K::BareFn},
      {"fn(#[cfg(x)] a: u8)", K::BareFn},
      {"fn() -> !", K::BareFn},
      {"fn() -> fn() -> u8", K::BareFn},
      {"dyn Trait", K::TraitObject},
      {"dyn Trait + Send + 'a", K::TraitObject},
      {"dyn 'a + Trait", K::TraitObject},
      {"dyn for<'a> Fn(&'a u8) -> u8 + Send", K::TraitObject},
      {"dyn ?Sized + (Tr) + ::a::B<C>", K::TraitObject},
      {"Trait + Send", K::TraitObject},
      {"Fn(u8) -> Vec<u8> + Send + 'static", K::TraitObject},
      {"for<'a> Tr<'a>", K::TraitObject},
      {"for<'a> Tr<'a> + Send", K::TraitObject},
      {"(Tr) + Send", K::TraitObject},
      {"impl Trait", K::ImplTrait},
      {"impl Iterator<Item = u8> + '_", K::ImplTrait},
      {"impl Fn() -> u8 + Send", K::ImplTrait},
      {"impl Sized + use<'a, T>", K::ImplTrait},
      {"impl for<'a> Fn(&'a u8)", K::ImplTrait},
      {"!", K::Never},
      {"_", K::Infer},
      {"m!()", K::Macro},
      {"m![u8]", K::Macro},
      {"m! { x }", K::Macro},
      {"a::b::m!(x y z)", K::Macro},
      {"Box<dyn Fn(u8) -> u8 + Send + 'static>", K::Path},
      {"Box<Fn(u8) -> Vec<u8> + Send>", K::Path},
      {"Box<Trait + Send>", K::Path},
      {"Option<Box<dyn Error + Send + Sync>>", K::Path},
      {"PhantomData<fn(&'a ()) -> &'a ()>", K::Path},
  };
  for (const Case& c : cases) {
    Src src(c.input);
    // Checked first, so that a lexing problem is not mistaken for a parser error.
    ASSERT_TRUE(src.lexed_ok()) << c.input;
    Type t;
    const auto e = error_of([&] { t = whole_type(src); });
    // Must come before the EXPECT lines: after an error `t` would still be default-constructed and
    // its values would mean nothing.
    ASSERT_FALSE(e.has_value()) << c.input << ": " << e->message();
    EXPECT_EQ(t.kind, c.kind) << c.input;
    EXPECT_EQ(t.range.begin, 0u) << c.input;
    // The end is one past the last token, and both delimiters of a group count: `()` ends at 2 and
    // `Vec<u8>` at 4.
    EXPECT_EQ(t.range.end, src.tokens().size()) << c.input;
  }
}

// A type stops before what cannot continue it, so the caller sees it.
TEST(Types, StopBeforeWhatFollows) {
  struct Case {
    const char* input;
    // The leading part of the input that the type should cover. In `Vec<u8>> x` the second '>' is
    // left over, and in `&dyn A + B` the '+' is, since a reference's target may not take it.
    const char* type;
  };
  const Case cases[] = {
      {"u8, u16", "u8"},
      {"Vec<u8>> x", "Vec<u8>"},
      {"Option<u8>= x", "Option<u8>"},
      {"&dyn A + B", "&dyn A"},
      {"&'a T + Send", "&'a T"},
      {"*const T + X", "*const T"},
      {"fn() -> dyn A + B", "fn() -> dyn A"},
      {"impl Fn() -> u8 + Send;", "impl Fn() -> u8 + Send"},
      {"i32 <= 0", "i32"},
      {"T: Clone", "T"},
      {"T = u8", "T"},
      {"S { a: u8 }", "S"},
      {"u8 as u16", "u8"},
  };
  for (const Case& c : cases) {
    Src src(c.input);
    ParseStream s(src.tokens());
    Type t;
    // Calls parse_type directly, since whole_type would turn the leftover tokens into an error.
    const auto e = error_of([&] { t = parse_type(s); });
    ASSERT_FALSE(e.has_value()) << c.input << ": " << e->message();
    // Compares words, not raw text, so the spacing of the two strings need not match.
    EXPECT_EQ(words(src.tokens(), t.range), words(c.type)) << c.input;
  }
}

TEST(Types, Rejected) {
  struct Case {
    const char* input;
    const char* message;
    // The source text the error should point at. When the input runs out, this is the last token:
    // `Vec<u8` reports `u8`. Inside a group that ends too early it is the closing delimiter, as
    // with the `]` of `[u8; ]`.
    const char* at;
  };
  const Case cases[] = {
      {"", "expected type", ""},
      {"Vec<u8", "expected one of: `,`, `>`", "u8"},
      {"Vec<'a + T>", "expected one of: `,`, `>`", "+"},
      {"*u8", "expected one of: `const`, `mut`", "u8"},
      {"&'a", "expected type", "'a"},
      {"&mut", "expected type", "mut"},
      {"[u8; ]", "expected an expression, found `]`", "]"},
      {"[u8, u16]", "expected `;`", ","},
      {"[u8; 1 2]", "unexpected token", "2"},
      {"(u8 u16)", "expected `,`", "u16"},
      {"<T as Trait>", "expected `::`", ">"},
      {"<T>", "expected `::`", ">"},
      {"<T as Trait>::", "expected identifier", ":"},
      {"struct", "expected type, found keyword `struct`", "struct"},
      {"a::struct", "expected identifier, found keyword `struct`", "struct"},
      {"dyn", "expected trait bound", "dyn"},
      {"impl", "expected trait bound", "impl"},
      {"dyn 1", "expected trait bound", "1"},
      {"fn", "expected parentheses", "fn"},
      {"fn(u8 u16)", "expected `,`", "u16"},
      {"extern \"C\" u8", "expected `fn`", "u8"},
      {"u8 u16", "unexpected token", "u16"},
      {"&dyn A + B", "unexpected token", "+"},
      {"Fn(u8) ->", "expected type", ">"},
      {"T<Item = >", "expected type", ">"},
      {"T<Item: >", "expected trait bound", ">"},
      {"dyn ?", "expected trait bound", "?"},
      {"{ u8 }", "expected type", "{"},
      {"1", "expected type", "1"},
      {"'a", "expected type", "'a"},
  };
  for (const Case& c : cases) {
    Src src(c.input);
    ASSERT_TRUE(src.lexed_ok()) << c.input;
    // Goes through whole_type, so rows such as `u8 u16` and `&dyn A + B` get their "unexpected
    // token" from its check for leftovers; parse_type alone accepts the start of both.
    const auto e = error_of([&] { whole_type(src); });
    // The lines below dereference `e`, so the test has to stop here if the input was accepted.
    ASSERT_TRUE(e.has_value()) << c.input;
    EXPECT_EQ(e->message(), c.message) << c.input;
    EXPECT_EQ(src.at(e->diagnostics[0].span), c.at) << c.input;
  }
}

// A `$t:ty` fragment reaches a derive as an invisible group.
TEST(Types, InvisibleGroupsAroundTypes) {
  // Built token by token because an invisible group has no spelling in source text. This one is
  // `&u8` inside two nested groups, and the inner group is closed first.
  TokenStream ts;
  std::uint32_t outer = ts.open(Delimiter::None);
  std::uint32_t inner = ts.open(Delimiter::None);
  ts.push_punct('&', Spacing::Alone);
  ts.push_ident("u8");
  ts.close(inner);
  ts.close(outer);
  ParseStream s(ts);
  const Type t = parse_type(s);
  // The group is reported as itself and not as the Reference it holds, so code that needs the
  // inner form must look inside. The range covers both pairs of delimiters, six tokens in all.
  EXPECT_EQ(t.kind, TypeKind::Group);
  EXPECT_EQ(t.range.end, ts.size());

  // The same kind of group as a generic argument, `Vec<u8>` with `u8` wrapped: the angle brackets
  // stay outside the group and the whole is still a Path.
  TokenStream vec;
  vec.push_ident("Vec");
  vec.push_punct('<', Spacing::Alone);
  const std::uint32_t g = vec.open(Delimiter::None);
  vec.push_ident("u8");
  vec.close(g);
  vec.push_punct('>', Spacing::Alone);
  ParseStream v(vec);
  EXPECT_EQ(parse_type(v).kind, TypeKind::Path);
  EXPECT_TRUE(v.is_empty());

  // An empty group gives the ordinary "expected type" error, because the contents are parsed as a
  // stream that is already at its end.
  TokenStream empty;
  const std::uint32_t e = empty.open(Delimiter::None);
  empty.close(e);
  ParseStream es(empty);
  const auto err = error_of([&] { parse_type(es); });
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->message(), "expected type");
}

TEST(Types, TypePathForTraits) {
  // What follows the path is deliberately not a type: `@Self` would fail if the parser went that
  // far. The `>>` also has to close two argument lists.
  Src src("TryFrom<tlvkit::Any<'ber>> for @Self");
  ParseStream s(src.tokens());
  const Range r = parse_type_path(s);
  EXPECT_EQ(words(src.tokens(), r), words("TryFrom<tlvkit::Any<'ber>>"));
  // The stream is left on `for`, ready for the caller to go on from there.
  EXPECT_TRUE(s.peek_keyword("for"));
}

// Checks how the printed text begins, which is a test on characters and not on names: `AnyThing`
// counts as a match, while `tlvkit::Any<'a>` does not.
TEST(Types, TextOfAType) {
  struct Case {
    const char* field;
    bool any;  // the text begins with "Any"
  };
  const Case cases[] = {
      {"Any<'a>", true},          {"AnyThing", true},
      {"tlvkit::Any<'a>", false}, {"&Any<'a>", false},
      {"Option<Any<'a>>", false}, {"r#Any", false},
  };
  for (const Case& c : cases) {
    // Wraps the type as the one field of a tuple struct, so it is parsed by way of
    // parse_derive_input and read back as field 0.
    Src src(std::string("struct S(") + c.field + ");");
    const DeriveInput d = parse_derive_input(src.tokens());
    const std::string text = type_text(src.tokens(), d.fields.fields[0].ty);
    // rfind with position 0 can match just at the start, so this is a prefix test. `r#Any` gives
    // false because the printed text keeps its `r#`.
    EXPECT_EQ(text.rfind("Any", 0) == 0, c.any) << c.field << " -> " << text;
  }
}

}  // namespace
}  // namespace tlv
