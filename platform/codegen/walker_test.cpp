/*
 * Checks the structure built from small Rust items and the tokens written from it. Item lexes and
 * parses one item and keeps tokens and input together, because a Structure points back into them;
 * an Item therefore has to outlive the Structure taken from it. The first tests compare the
 * parameters that field types mention, the next ones the variants, the bindings and the union
 * error. The last ones compare patterns and constructions with lexed expected text and then check
 * spans token by token.
 */
#include "platform/codegen/walker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"
#include "platform/lex/source.h"

namespace tlv {
namespace {

// An item lexed from a source file, so every token has a span of its own.
struct Item {
  SourceMap map;
  TokenStream tokens;
  DeriveInput input;
  explicit Item(std::string_view text) {
    const std::uint32_t file = map.add_file("item.rs", std::string(text));
    Lexed l = lex(map, file);
    EXPECT_TRUE(l.errors.empty()) << text;
    // The move comes before parsing, so that input is built from the member, which lives as long
    // as the Item, and not from the local l.
    tokens = std::move(l.tokens);
    input = parse_derive_input(tokens);
  }
  Structure structure() const {
    StructureResult r = build_structure(input);
    // The message is read just when the check fails, so a missing error is not dereferenced.
    EXPECT_FALSE(r.error.has_value()) << r.error->message;
    // The returned copy still points into this Item's input.
    return *r.structure;
  }
};

// For expected text, which is compared without spans and so needs no source file.
TokenStream lexed(std::string_view text) {
  Lexed l = lex_text(text);
  EXPECT_TRUE(l.errors.empty()) << text;
  return std::move(l.tokens);
}

TEST(Mentions, ByIdentifierLifetimeNameAndMacro) {
  struct Case {
    const char* item;
    std::vector<std::string> type_params;  // names, in parameter order
    bool mentions_generics;
  };
  // The parameters have the indices 'a 0, T 1, U 2, N 3, so the type parameters are 1 and 2, not 0
  // and 1.
  const char* g = "struct S<'a, T, U, const N: usize> { f: ";
  auto in_s = [&](const char* ty) { return std::string(g) + ty + " }"; };
  const std::vector<std::string> none;
  const std::vector<std::string> t = {"T"};
  const std::vector<std::string> tu = {"T", "U"};
  // The cases keep c_str() pointers into these strings, so the array must stay alive and unchanged
  // through the loop.
  const std::string s_items[] = {
      in_s("Vec<T>"),    in_s("T::Output"),  in_s("&'a T"),
      in_s("[T; N]"),    in_s("fn(T) -> U"), in_s("Box<dyn Tr<T>>"),
      in_s("(U, T, T)"), in_s("u32"),        in_s("&'a u8"),
      in_s("[u8; N]"),   in_s("Tx<UU>"),     in_s("a::T"),
      in_s("&'T u8"),    in_s("m!(x)"),      in_s("Vec<a::m![x]>"),
  };
  const Case cases[] = {
      {s_items[0].c_str(), t, true},
      {s_items[1].c_str(), t, true},
      {s_items[2].c_str(), t, true},
      {s_items[3].c_str(), t, true},
      {s_items[4].c_str(), tu, true},
      {s_items[5].c_str(), t, true},
      {s_items[6].c_str(), tu, true},  // parameter order, once each
      {s_items[7].c_str(), none, false},
      {s_items[8].c_str(), none, true},    // a lifetime parameter only
      {s_items[9].c_str(), none, true},    // a const parameter only
      {s_items[10].c_str(), none, false},  // longer names are other names
      // Any path segment counts, also where the path cannot name the
      // parameter: a bound too many is harmless, one too few is not.
      {s_items[11].c_str(), t, true},
      {s_items[12].c_str(), t, true},   // a lifetime named like T
      {s_items[13].c_str(), tu, true},  // a macro names everything
      {s_items[14].c_str(), tu, true},
      {"struct L<'a> { f: m!(x) }", none, true},
      {"struct L<'a> { f: u32 }", none, false},
      {"struct P { f: m!(T) }", none, false},
      {"struct Q<T> { f: T![x] }", t, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const Item item(c.item);
    const Structure s = item.structure();
    ASSERT_EQ(s.variants.size(), 1u);
    ASSERT_EQ(s.variants[0].bindings.size(), 1u);
    const Binding& b = s.variants[0].bindings[0];
    std::vector<std::string> names;
    for (std::uint32_t p : b.mentioned_type_params) {
      // Indices count parameters of every kind. A position counted among type parameters alone
      // would be 0 for T and land on 'a.
      ASSERT_EQ(item.input.generics.params[p].kind, GenericParamKind::Type);
      names.emplace_back(item.tokens.text(item.input.generics.params[p].name));
    }
    EXPECT_EQ(names, c.type_params);
    EXPECT_EQ(b.mentions_generics, c.mentions_generics);
  }
}

TEST(Mentions, ManyParametersEachFieldItsOwn) {
  std::string text = "struct S<";
  // Looking through 10000 parameters for each of 10000 fields could take 100 million name
  // comparisons, so a linear search per field would show in the run time. Names such as T1 and T10
  // also demand a match on the whole name.
  constexpr int kParams = 10000;
  for (int i = 0; i < kParams; ++i) text += "T" + std::to_string(i) + ",";
  text += "> (";
  // The fields use the parameters in reverse, so a field's own index differs from that of its
  // parameter and mixing them up fails the test.
  for (int i = kParams - 1; i >= 0; --i) text += "T" + std::to_string(i) + ",";
  text += ");";
  const Item item(text);
  const Structure s = item.structure();
  ASSERT_EQ(s.variants[0].bindings.size(), static_cast<std::size_t>(kParams));
  for (const Binding& b : s.variants[0].bindings) {
    ASSERT_EQ(b.mentioned_type_params.size(), 1u);
    // b.index is at most 9999, so the unsigned subtraction does not wrap: field 0 gives 9999 and
    // field 9999 gives 0.
    EXPECT_EQ(b.mentioned_type_params[0], kParams - 1 - b.index);
  }
}

TEST(Structure, VariantsAndBindings) {
  const Item item("enum C<'a> { X(u8, &'a u8), Y, Z { p: u8, q: u8 } }");
  const Structure s = item.structure();
  // Here and below addresses are compared, not contents: the structure must refer to the input's
  // own objects and not to copies.
  EXPECT_EQ(s.input, &item.input);
  ASSERT_EQ(s.variants.size(), 3u);
  const FieldsKind kinds[] = {FieldsKind::Unnamed, FieldsKind::Unit,
                              FieldsKind::Named};
  for (std::size_t v = 0; v < 3; ++v) {
    const VariantInfo& info = s.variants[v];
    EXPECT_EQ(info.variant, &item.input.variants[v]);
    EXPECT_EQ(info.kind, kinds[v]);
    // Ends the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(info.bindings.size(), info.variant->fields.fields.size());
    for (std::size_t i = 0; i < info.bindings.size(); ++i) {
      EXPECT_EQ(info.bindings[i].index, i);  // restarts in every variant
      EXPECT_EQ(info.bindings[i].field, &info.variant->fields.fields[i]);
    }
  }

  const Item st("struct P { a: u32 }");
  const Structure sp = st.structure();
  ASSERT_EQ(sp.variants.size(), 1u);
  EXPECT_EQ(sp.variants[0].variant, nullptr);
  EXPECT_EQ(sp.variants[0].kind, FieldsKind::Named);
  EXPECT_EQ(sp.variants[0].bindings[0].field, &st.input.fields.fields[0]);

  // An enum without variants is no error and yields an empty list, whereas a struct gives one
  // entry even without fields.
  const Item empty("enum E {}");
  EXPECT_TRUE(empty.structure().variants.empty());
}

TEST(Structure, UnionIsAnErrorAtTheItemsFirstToken) {
  // The cases start with an attribute, a visibility and the keyword, one for each place the error
  // can be located.
  const char* cases[] = {
      "#[repr(C)] pub union U { a: u32 }",
      "pub(crate) union U { a: u32 }",
      "union U { a: u32 }",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const Item item(text);
    const StructureResult r = build_structure(item.input);
    EXPECT_FALSE(r.structure.has_value());
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.error->message, "unexpected unsupported untagged union");
    EXPECT_EQ(r.error->span, item.tokens[0].span);
    // Backs up the comparison above: if the tokens had the call-site span, equal spans would not
    // show that the error was located.
    EXPECT_NE(r.error->span, kCallSite);
  }
}

TEST(Emit, PatternsAndConstructions) {
  struct Case {
    const char* item;
    std::size_t variant;
    const char* pattern;
    const char* construct;  // each value is "_{index}"
  };
  // U, E {} and E() have no fields but differ in kind, and the delimiters must survive. The
  // expected texts have a comma after the last entry too, since the comparison is token by token.
  const Case cases[] = {
      {"struct Rec { a: u32, b: u32 }", 0,
       "Rec { a: ref __binding_0, b: ref __binding_1, }",
       "Rec { a: _0, b: _1, }"},
      {"struct T(u32, u8);", 0, "T(ref __binding_0, ref __binding_1,)",
       "T(_0, _1,)"},
      {"struct T1(pub u32);", 0, "T1(ref __binding_0,)", "T1(_0,)"},
      {"struct U;", 0, "U", "U"},
      {"struct E {}", 0, "E {}", "E {}"},
      {"struct E();", 0, "E()", "E()"},
      {"struct K { r#type: u8 }", 0, "K { r#type: ref __binding_0, }",
       "K { r#type: _0, }"},
      {"enum C { X(u8), Y, Z { q: u8, r: u8 } }", 0, "C::X(ref __binding_0,)",
       "C::X(_0,)"},
      {"enum C { X(u8), Y, Z { q: u8, r: u8 } }", 1, "C::Y", "C::Y"},
      {"enum C { X(u8), Y, Z { q: u8, r: u8 } }", 2,
       "C::Z { q: ref __binding_0, r: ref __binding_1, }",
       "C::Z { q: _0, r: _1, }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const Item item(c.item);
    const Structure s = item.structure();
    // at() throws on a wrong variant number in the table instead of reading past the end.
    const VariantInfo& v = s.variants.at(c.variant);
    TokenStream pattern;
    emit_pattern(pattern, s, v);
    EXPECT_TRUE(equal_ignoring_spans(pattern, lexed(c.pattern)))
        << "got " << print(pattern);
    TokenStream construct;
    // The value is made from the binding's index, so fields visited in the wrong order would show.
    emit_construct(construct, s, v, [](TokenStream& out, const Binding& b) {
      out.push_ident("_" + std::to_string(b.index));
    });
    EXPECT_TRUE(equal_ignoring_spans(construct, lexed(c.construct)))
        << "got " << print(construct);
    std::string why;
    EXPECT_TRUE(is_well_formed(pattern, &why)) << why;
  }
}

// Input identifiers and binding names carry input spans; everything the
// walker makes carries the call site.
TEST(Emit, Spans) {
  // X has a named field and Y an unnamed one with a visibility, which covers both places a binding
  // name can take its span from.
  const Item item("enum C { X { f: u8 }, Y(pub Vec<u8>) }");
  const Structure s = item.structure();
  const TokenStream& in = item.tokens;
  // enum(0) C(1) {(2) X(3) {(4) f(5) :(6) u8(7) }(8) ,(9) Y(10) ((11)
  // pub(12) Vec(13)
  TokenStream out;
  emit_pattern(out, s, s.variants[0]);
  // C :: X { f : ref __binding_0 , }
  const SpanId named[] = {in[1].span, 0, 0,          in[3].span, 0, in[5].span,
                          0,          0, in[5].span, 0,          0};
  // The pattern has 11 tokens, with :: counting as two. The span of f is expected twice, once for
  // the field name and once for __binding_0.
  ASSERT_EQ(out.size(), std::size(named)) << print(out);
  for (std::size_t i = 0; i < out.size(); ++i)
    EXPECT_EQ(out[i].span, named[i]) << "token " << i;

  TokenStream tuple;
  // pub is token 12 and belongs to the field, not to its type, so the expected span is that of Vec
  // at 13.
  emit_binding_name(tuple, s, s.variants[1].bindings[0]);
  ASSERT_EQ(tuple.size(), 1u);
  EXPECT_EQ(tuple.text(0), "__binding_0");
  EXPECT_EQ(tuple[0].span, in[13].span);  // the type's first token
}

}  // namespace
}  // namespace tlv
