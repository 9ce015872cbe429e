/*
 * Checks that generator requests become trait impls for an item, along both routes: as text
 * through render_impls and as header records through ImplWriter. A test first loads an item, which
 * is lexed, parsed and turned into a Structure held by the fixture, then renders requests against
 * it while a sink gathers compile errors into errors_. The table tests compare output with
 * expected Rust text as tokens, leaving spans and meaningless spacing aside. The span tests and
 * the ImplWriter comparison look at what the tokens carry as well. ImplWriter is held to
 * render_impls as its reference, so a change to one route has to be matched in the other.
 */
#include "src/impl_wrapper.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"
#include "platform/lex/source.h"
#include "platform/parse/syntax.h"
#include "src/lib.h"

namespace tlv {
namespace {

// Whether a Joint pair of punctuation characters glues into one operator;
// elsewhere Joint and Alone mean the same to rustc's parser, and the
// spacing of copied input tokens depends on what followed them there.
bool glues(char a, char b) {
  // Only pairs are listed because longer operators are covered by their neighbours: "..=" passes
  // as ".." and then ".=", and "<<=" as "<<" and then "<=". An operator whose adjacent characters
  // are missing here would lose its Joint marks and compare equal to the same characters written
  // apart.
  static constexpr std::string_view kPairs[] = {
      "::", "->", "=>", "==", "!=", "<=", ">=", "&&", "||", "+=", "-=",
      "*=", "/=", "%=", "^=", "&=", "|=", "<<", ">>", "..", ".=", "<-"};
  for (std::string_view p : kPairs)
    if (p[0] == a && p[1] == b) return true;
  return false;
}

// Makes spacing comparable by turning Joint into Alone wherever it has no effect on parsing. In
// ">," the '>' becomes Alone since ">," is no operator, while in ">>" the first '>' stays Joint.
// The stream is taken by value, so the caller's tokens keep their spacing and can still be printed
// as they were.
TokenStream normalize_spacing(TokenStream ts) {
  for (std::size_t i = 0; i < ts.tokens.size(); ++i) {
    Token& t = ts.tokens[i];
    if (t.kind != TokenKind::Punct || t.spacing() != Spacing::Joint) continue;
    // The bound is tested before the next token is read, so a punctuation token at the very end
    // counts as having no partner and becomes Alone.
    const bool next_punct =
        i + 1 < ts.tokens.size() && ts.tokens[i + 1].kind == TokenKind::Punct;
    // For punctuation, sub holds the spacing, so overwriting it changes nothing else about the
    // token.
    if (!next_punct || !glues(t.punct, ts.tokens[i + 1].punct))
      t.sub = static_cast<std::uint8_t>(Spacing::Alone);
  }
  return ts;
}

// Both sides go through the lexer, so the comparison is about tokens, not
// about how the printer spaces them.
std::string token_mismatch(const TokenStream& got, std::string_view want) {
  // Returns an empty string on a match and otherwise both token lists, so a failing EXPECT_EQ
  // against "" shows the two sides by itself.
  Lexed w = lex_text(want);
  Lexed g = lex_text(print(got));
  // A typo in a table's expected text is reported as such and not as a wrong rendering.
  if (!w.errors.empty()) return "expected text does not lex";
  // Spans are left out because text lexed here has no locations in the item. Tests that care about
  // spans check them on the original output, before it is printed and lexed again.
  if (equal_ignoring_spans(normalize_spacing(w.tokens),
                           normalize_spacing(g.tokens)))
    return "";
  return "\n  want: " + print(w.tokens) + "\n  got:  " + print(g.tokens);
}

// An item lexed with real locations and the requests lexed at the call
// site, as a derive hands them to the wrapper.
class WrapperTest : public testing::Test {
 protected:
  // Replaces the fixture's item and may be called repeatedly in one test. It returns void because
  // gtest's ASSERT macros can only leave a function that has no return value. Spans taken from an
  // earlier item can't be looked up afterwards, since the source map is replaced too.
  void load(std::string_view item) {
    // Torn down in the reverse of the build order, tokens to input to structure, so that no
    // derived object is left while the thing it was built from is being replaced.
    structure_.reset();
    input_.reset();
    map_ = SourceMap{};
    file_ = map_.add_file("item.rs", std::string(item));
    Lexed lexed = lex(map_, file_);
    ASSERT_TRUE(lexed.errors.empty()) << item;
    item_tokens_ = std::move(lexed.tokens);
    // Parsed from the member and not from the local lexer result: the parsed input refers to
    // tokens by index, as with input_->ident, so item_tokens_ must stay unchanged for as long as
    // input_ is used.
    input_.emplace(parse_derive_input(item_tokens_));
    StructureResult built = build_structure(*input_);
    ASSERT_TRUE(built.structure.has_value()) << item;
    structure_.emplace(std::move(*built.structure));
  }

  // Needs a successful load first. Uses EXPECT where load uses ASSERT, because it has a stream to
  // return.
  TokenStream render(std::string_view requests) {
    Lexed r = lex_text(requests);
    EXPECT_TRUE(r.errors.empty()) << requests;
    // Held in the fixture so that the request tokens are still there after the call returns; the
    // next render replaces them.
    requests_ = std::move(r.tokens);
    // Each render starts from an empty list, so errors_ describes the latest call alone. A test
    // that needs an earlier list has to copy it first.
    errors_.clear();
    // Has to be alive while render_impls runs, since errors are collected through it. It goes out
    // of scope on return, so a sink made later by a test isn't nested inside this one.
    CompileErrorSink sink(errors_);
    return render_impls(*structure_, requests_);
  }

  // Gives "line:column", both counted from 1: in "struct S<T>" the T is at "1:10". Only spans that
  // come from the item loaded last make sense here.
  std::string location(SpanId span) const {
    LineCol lc = map_.line_col(span);
    return std::to_string(lc.line) + ":" + std::to_string(lc.column);
  }

  // Declared from source to result. Members are destroyed in reverse order, so the structure goes
  // before the input and the input before its tokens.
  SourceMap map_;
  std::uint32_t file_ = 0;
  TokenStream item_tokens_;
  TokenStream requests_;
  std::optional<DeriveInput> input_;
  std::optional<Structure> structure_;
  std::vector<Diagnostic> errors_;
};

// One table row. The expected text is compared token by token, so the double spaces that come from
// joining string literals don't matter.
struct Case {
  const char* name;
  const char* item;
  const char* requests;
  const char* expected;
};

class WrapperCases : public WrapperTest {
 protected:
  // Loads the item afresh for every row, so rows are independent. The rows must be free of
  // parameter clashes, because any collected error fails the check; clashes have tests of their
  // own below.
  void check(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      load(c.item);
      TokenStream out = render(c.requests);
      EXPECT_EQ(token_mismatch(out, c.expected), "") << c.name;
      EXPECT_TRUE(errors_.empty());
    }
  }
};

// Pins where a request begins and ends. Text outside requests is copied in place, and a nested
// "gen impl" inside a group isn't looked at. Once a later request fails to parse, everything from
// there on is copied untouched: after the broken B, even the well-formed "gen impl C for @Self {}"
// keeps its gen and its @Self.
TEST_F(WrapperCases, ParsesRequests) {
  check(
      {{"prefix is copied in front", "struct S;",
        "extern crate tlvkit; use tlvkit::Any; gen impl X for @Self { fn f() "
        "{} }",
        "const _: () = { extern crate tlvkit; use tlvkit::Any;"
        "  impl X for S { fn f() {} } };"},
       {"gen unsafe impl", "struct S;", "gen unsafe impl Send for @Self {}",
        "const _: () = { unsafe impl Send for S {} };"},
       {"extra generics on a plain item", "struct S;",
        "gen impl<'ber> TryFrom<Any<'ber>> for @Self { x }",
        "const _: () = { impl<'ber> TryFrom<Any<'ber>> for S { x } };"},
       {"where with a predicate", "struct S;",
        "gen impl<'ber> X<'ber> for @Self where 'ber: 'static, {}",
        "const _: () = { impl<'ber> X<'ber> for S where 'ber: 'static {} };"},
       {"where without a predicate renders no where", "struct S;",
        "gen impl X for @Self where {}", "const _: () = { impl X for S {} };"},
       {"further requests, each behind its own prefix", "struct S;",
        "extern crate tlvkit; use a::A; gen impl A for @Self { a }"
        " gen impl B for @Self { b } use c::C; gen impl C for @Self { c }",
        "const _: () = { extern crate tlvkit; use a::A; impl A for S { a }"
        "  impl B for S { b } use c::C; impl C for S { c } };"},
       {"trailing tokens are copied", "struct S;",
        "gen impl A for @Self {} struct T;",
        "const _: () = { impl A for S {} struct T; };"},
       {"a malformed later request is copied as it stands", "struct S;",
        "gen impl A for @Self {} use x; gen impl B for Self {} gen impl C for "
        "@Self {}",
        "const _: () = { impl A for S {} use x; gen impl B for Self {}"
        "  gen impl C for @Self {} };"},
       {"a request inside a group belongs to the prefix", "struct S;",
        "mod m { gen impl A for @Self {} } gen impl B for @Self {}",
        "const _: () = { mod m { gen impl A for @Self {} } impl B for S {} };"},
       {"gen not followed by impl is prefix", "struct S;",
        "gen x; gen impl B for @Self {}",
        "const _: () = { gen x; impl B for S {} };"}});
}

// The first request is treated more strictly than later ones: here a parse failure aborts, where a
// later one would be copied. Having no request at all, as with "" or "use a::b;", counts as a
// failure too.
TEST_F(WrapperTest, MalformedFirstRequestAborts) {
  const char* cases[] = {
      "",
      "use a::b;",
      "gen impl for @Self {}",
      "gen impl X {}",
      "gen impl X for Self {}",
      "gen impl X for @Self",
      "gen impl X for @Self ()",
      "gen impl<'a X for @Self {}",
      "gen impl X for @Self where T {}",
      "gen unsafe X for @Self {}",
  };
  // One load serves all rows, as rendering only reads the structure.
  load("struct S<T> { a: T }");
  for (const char* requests : cases) {
    SCOPED_TRACE(requests);
    try {
      render(requests);
      ADD_FAILURE() << "no abort for: " << requests;
    } catch (const Abort& a) {
      // rfind with position 0 can match only at the start, so this is a prefix test. Together with
      // the suffix check it fixes the wrapping Error("...") and leaves the inner wording free.
      EXPECT_EQ(a.message.rfind("Failed to parse gen_impl: Error(\"", 0), 0u)
          << a.message;
      EXPECT_GE(a.message.size(), 2u);
      EXPECT_EQ(a.message.substr(a.message.size() - 2), "\")") << a.message;
    }
  }
}

// Pins how the two parameter lists combine. With extra <'ber> and item <'a, T>, the impl declares
// <'ber, 'a, T> but the type is named S<'a, T>, since extra parameters belong to the impl alone.
// Bounds and attributes stay in the declaration, and the type arguments are bare names. Lifetimes
// are moved ahead, as Rust demands: U merged with 'a prints as <'a, U>. Fields of type u8 keep
// added bounds out of the rows that aren't about them.
TEST_F(WrapperCases, MergesItemGenerics) {
  check(
      {{"extra parameters first, then the item's", "struct S<'a, T> { x: T }",
        "gen impl<'ber> X for @Self {}",
        "const _: () = { impl<'ber, 'a, T> X for S<'a, T> where T: X {} };"},
       {"lifetimes first whatever their place in the merged list",
        "struct S<'a> { x: &'a u8 }", "gen impl<U> X<U> for @Self {}",
        "const _: () = { impl<'a, U> X<U> for S<'a> {} };"},
       {"parameters of different kinds never clash", "struct S<T> { x: u8 }",
        "gen impl<'T> X for @Self {}",
        "const _: () = { impl<'T, T> X for S<T> {} };"},
       {"const parameters never clash", "struct S<const N: usize> { x: u8 }",
        "gen impl<const N: usize> X for @Self {}",
        "const _: () = { impl<const N: usize, const N: usize> X for S<N> {} "
        "};"},
       {"bounds kept, defaults dropped",
        "struct S<'a: 'b, 'b, T: Clone + 'a = u8, const N: usize = 3> { x: u8 "
        "}",
        "gen impl X for @Self {}",
        "const _: () = { impl<'a: 'b, 'b, T: Clone + 'a, const N: usize> X"
        "  for S<'a, 'b, T, N> {} };"},
       {"a colon without bounds is dropped", "struct S<T:> { x: u8 }",
        "gen impl X for @Self {}", "const _: () = { impl<T> X for S<T> {} };"},
       {"attributes on parameters are kept in impl generics only",
        "struct S<#[cfg(all())] 'a, #[cfg(all())] T> { x: u8 }",
        "gen impl X for @Self {}",
        "const _: () = { impl<#[cfg(all())] 'a, #[cfg(all())] T> X for S<'a, "
        "T> {} };"},
       {"empty angle brackets are no parameters", "struct S<> { x: u8 }",
        "gen impl X for @Self {}", "const _: () = { impl X for S {} };"},
       {"where predicates: request, item, then added bounds",
        "struct S<'a, T> where T: Copy, 'a: 'static { x: Vec<T> }",
        "gen impl<'ber> X<'ber> for @Self where 'ber: 'a {}",
        "const _: () = { impl<'ber, 'a, T> X<'ber> for S<'a, T>"
        "  where 'ber: 'a, T: Copy, 'a: 'static, Vec<T>: X<'ber>, T: X<'ber> "
        "{} };"},
       {"item where clause without request where",
        "struct S<T> where T: Copy { x: u8 }", "gen impl X for @Self {}",
        "const _: () = { impl<T> X for S<T> where T: Copy {} };"},
       {"every request renders the same item generics", "struct S<T> { x: T }",
        "gen impl<'ber> A<'ber> for @Self {} gen impl B for @Self {}",
        "const _: () = { impl<'ber, T> A<'ber> for S<T> where T: A<'ber> {}"
        "  impl<T> B for S<T> where T: B {} };"}});
}

// A clash goes by kind and name, so differing bounds or attributes don't prevent it: "T: Copy"
// from the request clashes with a plain T. The row with T, U, T shows that the item's own list can
// clash with itself, without any extra parameters. The error is placed at the item's parameter,
// the later of the two in the merged list.
TEST_F(WrapperTest, ConflictIsACompileErrorAtTheItemParameter) {
  struct Conflict {
    const char* item;
    const char* requests;
    const char* first;   // the parameter already in the list, as written
    const char* second;  // the item's parameter, as written
    // Where the whole parameter starts, attributes included: for "#[cfg(all())] T" that is 1:10,
    // the '#', and not 1:24, where the T stands.
    const char* at;
  };
  const Conflict cases[] = {
      {"struct S<'ber> { a: &'ber u8 }", "gen impl<'ber> X for @Self {}",
       "'ber", "'ber", "1:10"},
      {"struct S<T> { a: T }", "gen impl<T: Copy> X for @Self {}", "T: Copy",
       "T", "1:10"},
      {"struct S<'a, 'b: 'a> { a: &'a u8 }", "gen impl<'b> X for @Self {}",
       "'b", "'b: 'a", "1:14"},
      {"struct S<T, U, T> { a: T }", "gen impl X for @Self {}", "T", "T",
       "1:16"},
      {"struct S<#[cfg(all())] T> { a: T }", "gen impl<T> X for @Self {}", "T",
       "#[cfg(all())] T", "1:10"},
  };
  for (const Conflict& c : cases) {
    SCOPED_TRACE(c.item);
    load(c.item);
    TokenStream out = render(c.requests);
    // The parameter texts pass through the lexer and printer so that they get the printer's
    // spacing, which the message is expected to use.
    auto text = [](const char* s) { return print(lex_text(s).tokens); };
    const std::string message =
        "Attempted to merge conflicting generic parameters: " + text(c.first) +
        " and " + text(c.second);
    // Fatal, because the lines after it index the first error.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].message, message);
    EXPECT_EQ(location(errors_[0].span), c.at);
    // The error alone: no constant block, no prefix, no implementation.
    EXPECT_TRUE(equal_ignoring_spans(out, to_compile_error(errors_)))
        << print(out);
    // The invocation starts at the parameter and ends where it ends, so the
    // host underlines the whole parameter.
    for (std::size_t i = 0; i < out.size(); ++i)
      EXPECT_EQ(out[i].span, i < 7 ? errors_[0].span : errors_[0].end_span);
    // The seven tokens before the switch of spans are the two colons, core, two more colons,
    // compile_error and '!'; the braces and message carry end_span. This check rules out an end
    // that merely fell back to the call site, which the loop would accept.
    EXPECT_NE(errors_[0].end_span, kCallSite);
  }
}

// The first request has no extra parameters and renders normally. The second clashes, so the
// output is cut at its first token: its prefix "use b::B;" goes as well, and so do the third
// request and the trailing text. The constant block is still closed after the error.
TEST_F(WrapperTest, ConflictInALaterRequestEndsTheBlock) {
  load("struct S<'ber> { a: &'ber u8 }");
  TokenStream out = render(
      "use a::A; gen impl A for @Self {} use b::B; gen impl<'ber> B<'ber> for "
      "@Self {} gen impl C for @Self {} trailing");
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(token_mismatch(
                out,
                "const _: () = { use a::A; impl<'ber> A for S<'ber> {}"
                "  ::core::compile_error! { \"Attempted to merge conflicting "
                "generic parameters: 'ber and 'ber\" } };"),
            "");
}

// Pins which bounds are added. For a: Vec<T>, b: T, c: u32, d: Vec<T> they are Vec<T>: X and T: X,
// each once. Variant order counts before parameter order: with X(B) first, enum E<A, B> yields B:
// X and then A: X. A macro's contents can't be seen through, so it is taken to mention every type
// parameter, and its type is bounded even if the item has only lifetimes or consts.
TEST_F(WrapperCases, AddsBoundsForGenericFields) {
  check(
      {{"field type first, then each parameter; repeats and plain types add "
        "nothing",
        "struct S<T> { a: Vec<T>, b: T, c: u32, d: Vec<T> }",
        "gen impl X for @Self {}",
        "const _: () = { impl<T> X for S<T> where Vec<T>: X, T: X {} };"},
       {"parameters in the order of the item's list",
        "struct S<A, B> { a: (B, A) }", "gen impl X for @Self {}",
        "const _: () = { impl<A, B> X for S<A, B> where (B, A): X, A: X, B: X "
        "{} };"},
       {"associated type path", "struct S<T: Tr> { a: T::Output }",
        "gen impl X for @Self {}",
        "const _: () = { impl<T: Tr> X for S<T> where T::Output: X, T: X {} "
        "};"},
       {"a macro mentions every type parameter",
        "struct S<T, U> { a: m!(), b: u8 }", "gen impl X for @Self {}",
        "const _: () = { impl<T, U> X for S<T, U> where m!(): X, T: X, U: X {} "
        "};"},
       {"a macro in a lifetimes-only item bounds the field type",
        "struct S<'a> { a: m!('a), b: &'a u8 }", "gen impl X for @Self {}",
        "const _: () = { impl<'a> X for S<'a> where m!('a): X {} };"},
       {"a macro in an item without generics bounds nothing",
        "struct S { a: m!() }", "gen impl X for @Self {}",
        "const _: () = { impl X for S {} };"},
       {"lifetimes alone get no bounds", "struct S<'a> { a: &'a u8 }",
        "gen impl X for @Self {}",
        "const _: () = { impl<'a> X for S<'a> {} };"},
       {"const parameters get no bounds",
        "struct S<const N: usize> { a: [u8; N] }", "gen impl X for @Self {}",
        "const _: () = { impl<const N: usize> X for S<N> {} };"},
       {"const parameters with a macro: the field type only",
        "struct S<const N: usize> { a: m!(N) }", "gen impl X for @Self {}",
        "const _: () = { impl<const N: usize> X for S<N> where m!(N): X {} };"},
       {"every variant of an enum, in order",
        "enum E<A, B> { X(B), Y { a: A, b: B }, Z }", "gen impl X for @Self {}",
        "const _: () = { impl<A, B> X for E<A, B> where B: X, A: X {} };"},
       {"each request bounds on its own trait", "struct S<T> { a: T }",
        "gen impl A for @Self {} gen impl<'x> B<'x> for @Self {}",
        "const _: () = { impl<T> A for S<T> where T: A {}"
        "  impl<'x, T> B<'x> for S<T> where T: B<'x> {} };"}});
}

TEST_F(WrapperTest, SpansOfItemPartsAreKept) {
  load("struct S<T> where T: Copy { a: Vec<T> }");
  TokenStream out = render("gen impl X for @Self {}");
  // impl<T> X for S<T> where T: Copy, Vec<T>: X, T: X
  SpanId item_ident = item_tokens_[input_->ident].span;
  // Were the item's name itself at the call site, the comparison below would hold even for a name
  // that had lost its location.
  ASSERT_NE(item_ident, kCallSite);
  bool saw_ident = false;
  for (const Token& t : out.tokens) {
    std::string_view text = out.text(t);
    if (t.kind == TokenKind::Ident && text == "S") {
      EXPECT_EQ(t.span, item_ident);
      saw_ident = true;
    }
    if (t.kind == TokenKind::Ident &&
        (text == "impl" || text == "const" || text == "where" ||
         text == "for" || text == "X")) {
      // These words come from the wrapper or from the request text, neither of which has a place
      // in the item's source.
      EXPECT_EQ(t.span, kCallSite) << text;
    }
    if (t.kind == TokenKind::Ident &&
        (text == "T" || text == "Vec" || text == "Copy")) {
      // Covers the T in the parameter list, in the type arguments and in the added bounds alike:
      // each copy keeps a location from the item.
      EXPECT_NE(t.span, kCallSite) << text;
    }
  }
  // Without this the test would pass if the output contained no S at all.
  EXPECT_TRUE(saw_ident);
}

// A request as the generators hand it to ImplWriter, and as text for
// render_impls.
struct RecordRequest {
  const char* prefix;
  bool is_unsafe;
  // Written with its angle brackets, as both parse_extra_generics and the request text need them.
  const char* extra;  // nullptr: no extra generics
  const char* trait;
  std::vector<const char*> predicates;
  // Without the braces: request_text adds them for the text route, and the test opens a brace
  // group for the writer.
  const char* body;
};

// Builds the text form of a record. Prefix "use a::A;", extra "<'ber>", trait
// "TryFrom<Any<'ber>>", predicate "'ber: 'a" and body "type Error = E;" give "use a::A; gen
// impl<'ber> TryFrom<Any<'ber>> for @Self where 'ber: 'a, { type Error = E; }".
std::string request_text(const RecordRequest& r) {
  std::string s = r.prefix;
  s += r.is_unsafe ? " gen unsafe impl" : " gen impl";
  if (r.extra != nullptr) s += r.extra;
  s += " ";
  s += r.trait;
  s += " for @Self";
  // With no predicates the where keyword is left out; otherwise each predicate is closed by a
  // comma, the last one included.
  if (!r.predicates.empty()) {
    s += " where";
    for (const char* p : r.predicates) s += std::string(" ") + p + ",";
  }
  s += " { ";
  s += r.body;
  s += " }";
  return s;
}

// Everything a token carries: the writer must give the host what
// render_impls gives it, spans and spacing included.
std::string record_mismatch(const TokenStream& a, const TokenStream& b) {
  // Compared first because the loop indexes both streams by the size of one.
  if (a.size() != b.size())
    return "sizes " + std::to_string(a.size()) + " and " +
           std::to_string(b.size()) + ":\n  " + print(a) + "\n  " + print(b);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Token& x = a[i];
    const Token& y = b[i];
    // Stricter than token_mismatch: nothing is lexed again or normalized, so a difference in
    // spacing, span or delimiter partner counts. Texts are looked up through each token's own
    // stream.
    if (x.kind != y.kind || x.sub != y.sub || x.punct != y.punct ||
        x.span != y.span || x.partner != y.partner || a.text(x) != b.text(y))
      return "token " + std::to_string(i) + " differs in `" + print(a) + "`";
  }
  return "";
}

// Runs the same requests through both routes and demands identical tokens and errors. The rows
// with a clash keep feeding the writer after it, as a generator would, so they also check that
// finish() discards what was written past the cut.
TEST_F(WrapperTest, ImplWriterRendersAsRenderImpls) {
  struct WriterCase {
    const char* name;
    const char* item;
    std::vector<RecordRequest> requests;
  };
  const WriterCase cases[] = {
      {"prefix and a plain item",
       "struct S { a: u8 }",
       {{"extern crate tlvkit; use tlvkit::Any;", false, nullptr, "X", {},
         "fn f() {}"}}},
      {"generics, where clauses and bounds on every request",
       "struct S<'a, T: Clone> where T: Copy { a: Vec<T>, b: &'a T }",
       {{"use a::A;", false, "<'ber>", "TryFrom<Any<'ber>>", {"'ber: 'a"},
         "type Error = E;"},
        {"", false, "<'ber>", "Tagged", {}, "const TAG: u8 = 1;"},
        {"use b::B;", false, nullptr, "tlvkit::FromDer<'ber, E>",
         {"'ber: 'a", "T: Sized"}, "x"}}},
      {"unsafe", "struct S<T> { a: T }",
       {{"", true, nullptr, "Send", {}, ""}}},
      {"a clash in the first request leaves the error alone",
       "struct S<'ber> { a: &'ber u8 }",
       {{"use a::A;", false, "<'ber>", "A", {}, "a"},
        {"", false, nullptr, "B", {}, "b"}}},
      {"a clash in a later request ends the block",
       "struct S<'ber> { a: &'ber u8 }",
       {{"use a::A;", false, nullptr, "A", {}, "a"},
        {"use b::B;", false, "<'ber>", "B<'ber>", {}, "b"},
        {"use c::C;", false, nullptr, "C", {}, "c"}}},
      {"many parameters, merged through a map",
       "struct S<'a, A, B, C, D, E, F, G, H> { a: (A, B, C, D, E, F, G, H) }",
       {{"", false, "<'ber, 'x>", "X<'ber>", {}, ""}}},
      {"many parameters with a clash",
       "struct S<A, B, C, D, E, F, G, H, I> { a: (A, I) }",
       {{"", false, "<'ber, I>", "X", {}, ""}}},
  };
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.item);
    std::string text;
    for (const RecordRequest& r : c.requests) text += request_text(r) + " ";
    const TokenStream want = render(text);
    // A copy, because errors_ is about to be reused for the writer's errors.
    const std::vector<Diagnostic> want_errors = errors_;

    errors_.clear();
    CompileErrorSink sink(errors_);
    // The writer keeps a reference to the structure, so the item must not be loaded again until
    // finish() has returned.
    ImplWriter w(*structure_);
    for (const RecordRequest& r : c.requests) {
      w.out().append(lex_text(r.prefix).tokens);
      // The header only points at the extra generics and the predicate list, so these locals have
      // to live through the header() call. They are gone at the end of the iteration, before
      // finish(), which holds the writer to reading them inside header().
      std::optional<ExtraGenerics> extra;
      if (r.extra != nullptr) extra = parse_extra_generics(r.extra);
      const TokenStream trait = lex_text(r.trait).tokens;
      std::vector<TokenStream> preds;
      for (const char* p : r.predicates) preds.push_back(lex_text(p).tokens);
      // Made once preds is complete, since growing that vector can move the streams the fragments
      // are made from.
      const std::vector<Frag> frags(preds.begin(), preds.end());
      ImplHeader h;
      h.is_unsafe = r.is_unsafe;
      h.extra = extra ? &*extra : nullptr;
      h.trait = trait;
      h.predicates = frags;
      w.header(h);
      // The body's brace has to be the very next token after header(). The returned value is what
      // close() needs to pair the two braces.
      const std::uint32_t open = w.out().open(Delimiter::Brace);
      w.out().append(lex_text(r.body).tokens);
      w.out().close(open);
    }
    // The default last pass settles the spacing, without which the exact comparison with
    // render_impls could fail on Joint and Alone marks.
    const TokenStream got = w.finish();
    EXPECT_EQ(record_mismatch(got, want), "");
    // Fatal for the same reason as any size check before indexing: the loop reads both lists.
    ASSERT_EQ(errors_.size(), want_errors.size());
    for (std::size_t i = 0; i < errors_.size(); ++i) {
      EXPECT_EQ(errors_[i].message, want_errors[i].message);
      EXPECT_EQ(errors_[i].span, want_errors[i].span);
      EXPECT_EQ(errors_[i].end_span, want_errors[i].end_span);
    }
  }
}

// The missing body is noticed at the next header() call, not when the wrong token is pushed: that
// call finds an identifier where the previous impl's '{' should stand.
TEST_F(WrapperTest, ImplWriterRejectsAHeaderWithoutBody) {
  load("struct S { a: u8 }");
  ImplWriter w(*structure_);
  const TokenStream trait = lex_text("X").tokens;
  ImplHeader h;
  h.trait = trait;
  w.header(h);
  w.out().push_ident("oops");
  EXPECT_THROW(w.header(h), std::logic_error);
}

// The list must make up the whole text, so tokens after the closing '>' are rejected just like a
// missing '>'. A bound belongs to its parameter, so "<'ber, T: Copy>" counts as two.
TEST(ExtraGenerics, MalformedTextIsAProgrammingError) {
  EXPECT_EQ(parse_extra_generics("<'ber, T: Copy>").generics.params.size(), 2u);
  EXPECT_THROW(parse_extra_generics("<'ber"), std::logic_error);
  EXPECT_THROW(parse_extra_generics("<'ber> x"), std::logic_error);
}

}  // namespace
}  // namespace tlv
