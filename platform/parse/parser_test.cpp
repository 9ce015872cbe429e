// ParseStream, Lookahead and the derive-input grammar: attributes,
// visibility, generics, where clauses, items, integer literals and
// attribute arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lex/lexer.h"
#include "platform/testing/parse_testing.h"
#include "platform/lex/printer.h"
#include "platform/parse/syntax.h"

namespace tlv {
namespace {

using testing::error_of;
using testing::Src;
using testing::words;

// --- ParseStream and Lookahead -------------------------------------------

TEST(ParseStream, PeekDoesNotConsumeAndOpsNeedJointSpacing) {
  // The first two colons touch and the next two are kept apart by a space, so the same characters
  // give one path separator and then two lone colons. The rest of the input supplies one token or
  // group for each of the other peeks below.
  Src src(":: : : -> r#type struct 'a 1 (x)");
  ParseStream s(src.tokens());
  // Two peeks of different width succeed at the same place: the operator needs both colons, the
  // punctuation check just the first. The position is still 0 after them, which shows that testing
  // alternatives costs nothing.
  EXPECT_TRUE(s.peek_op("::"));
  EXPECT_TRUE(s.peek_punct(':'));
  EXPECT_EQ(s.pos(), 0u);
  s.expect_op("::");
  EXPECT_FALSE(s.peek_op("::")) << "`: :` is two colons, not a path separator";
  s.expect_punct(':');
  s.expect_punct(':');
  EXPECT_TRUE(s.peek_op("->"));
  s.expect_op("->");
  EXPECT_TRUE(s.peek_ident()) << "raw identifiers are identifiers";
  EXPECT_FALSE(s.peek_keyword("type")) << "r#type is not the keyword";
  s.expect_ident();
  EXPECT_FALSE(s.peek_ident()) << "keywords are not identifiers";
  EXPECT_TRUE(s.peek_keyword("struct"));
  s.expect_keyword("struct");
  EXPECT_TRUE(s.peek_lifetime());
  s.expect_lifetime();
  EXPECT_TRUE(s.peek_literal());
  // A literal is taken with the untyped bump, which moves past the next token whatever its kind,
  // so the peek before it is what establishes that it is a literal.
  s.bump();
  EXPECT_TRUE(s.peek_group(Delimiter::Paren));
  // expect_group steps over the group as a whole and returns the index of its opening token. The
  // outer stream is therefore at its end at once, and the index is the handle needed to read the
  // inside later.
  const std::uint32_t open = s.expect_group(Delimiter::Paren);
  EXPECT_TRUE(s.is_empty());
  // At the end there is no token to point to, so the result is null and has to be tested before it
  // is dereferenced.
  EXPECT_EQ(s.peek_token(), nullptr);
  ParseStream c = s.group_content(open);
  EXPECT_TRUE(c.peek_ident());
  // The content stream ends at the index of the closing delimiter, exclusive. It shares the token
  // indices of the outer stream, so positions from both can be compared directly.
  EXPECT_EQ(c.end(), src.tokens()[open].partner);
}

TEST(ParseStream, ForkIsSpeculative) {
  Src src("a b c");
  ParseStream s(src.tokens());
  // A fork starts at the same position and then moves on its own. The two identifiers it takes
  // leave the original at 0 until advance_to copies the progress back, which puts it at 2, in
  // front of `c`.
  ParseStream f = s.fork();
  f.expect_ident();
  f.expect_ident();
  EXPECT_EQ(s.pos(), 0u);
  s.advance_to(f);
  EXPECT_EQ(s.pos(), 2u);
  EXPECT_EQ(src.tokens().text(*s.peek_token()), "c");
}

TEST(ParseStream, SkipTreeMovesPastWholeGroups) {
  Src src("(a [b] c) d");
  ParseStream s(src.tokens());
  // The tokens are ( a [ b ] c ) d, with indices 0 to 7. The first skip covers the outer group
  // with the nested one inside it, giving 0 to 7 exclusive; the second takes the single token `d`
  // and ends at 8.
  const Range r = s.skip_tree();
  EXPECT_EQ(r.begin, 0u);
  EXPECT_EQ(r.end, 7u);
  EXPECT_EQ(s.skip_tree().end, 8u);
  EXPECT_TRUE(s.is_empty());
  // With nothing left to skip the call fails instead of returning an empty range, so a loop over
  // trees has to check is_empty first.
  EXPECT_TRUE(error_of([&] { s.skip_tree(); }).has_value());
}

// Where an error points: the next token; at the end of a group, its
// closing delimiter; at the end of the input, the last token.
TEST(ParseStream, ErrorsAreLocatedAtTheNextToken) {
  Src src("a (b) c");
  ParseStream s(src.tokens());
  // error() builds the error and returns it without throwing, so the same stream can be asked
  // again after it has moved.
  EXPECT_EQ(src.at(s.error("x").diagnostics[0].span), "a");
  s.expect_ident();
  // The group is consumed on the outer stream first, which leaves that stream in front of `c`
  // while the inner one reads `b`. The two positions no longer affect each other.
  ParseStream c = s.group_content(s.expect_group(Delimiter::Paren));
  c.expect_ident();
  EXPECT_EQ(src.at(c.error("x").diagnostics[0].span), ")");
  s.expect_ident();
  // All the input is consumed here, so there is no next token and no closing delimiter; the
  // location falls back to the last token, which is again `c`.
  EXPECT_EQ(src.at(s.error("x").diagnostics[0].span), "c");

  // A stream without tokens has no last token to fall back to, so the error carries the call site
  // span.
  TokenStream empty;
  ParseStream e(empty);
  EXPECT_EQ(e.error("x").diagnostics[0].span, kCallSite);
}

TEST(ParseStream, ExpectErrorsNameWhatWasExpected) {
  struct Case {
    const char* input;
    // The lambdas in the table capture nothing and so convert to a plain function pointer. A new
    // entry that needs a capture would not compile here.
    void (*expect)(ParseStream&);
    const char* message;
  };
  // The `fn` row gets a longer message than the `1` row because a keyword looks like an identifier
  // to the reader of the error. The `: x` row has one colon where two joint ones are required, and
  // the empty row checks the end of input for bump.
  const Case cases[] = {
      {"1", [](ParseStream& s) { s.expect_ident(); }, "expected identifier"},
      {"fn", [](ParseStream& s) { s.expect_ident(); },
       "expected identifier, found keyword `fn`"},
      {"x", [](ParseStream& s) { s.expect_keyword("where"); },
       "expected `where`"},
      {"x", [](ParseStream& s) { s.expect_punct(';'); }, "expected `;`"},
      {": x", [](ParseStream& s) { s.expect_op("::"); }, "expected `::`"},
      {"x", [](ParseStream& s) { s.expect_lifetime(); }, "expected lifetime"},
      {"[]", [](ParseStream& s) { s.expect_group(Delimiter::Brace); },
       "expected curly braces"},
      {"", [](ParseStream& s) { s.bump(); }, "unexpected end of input"},
  };
  for (const Case& c : cases) {
    Src src(c.input);
    ParseStream s(src.tokens());
    // The stream is built outside the callback, so what error_of catches comes from the expect
    // call alone.
    const auto e = error_of([&] { c.expect(s); });
    ASSERT_TRUE(e.has_value()) << c.input;
    EXPECT_EQ(e->message(), c.message) << c.input;
  }
}

TEST(Lookahead, ListsWhatWasTestedOnce) {
  Src src("1");
  ParseStream s(src.tokens());
  // A failed peek is remembered by the Lookahead, and error() turns the remembered list into the
  // message. With a single entry the wording is a plain \"expected\", without \"one of\".
  Lookahead one(s);
  EXPECT_FALSE(one.peek_keyword("struct"));
  EXPECT_EQ(one.error().message(), "expected `struct`");

  // A new Lookahead starts with an empty list, so the `struct` tested above does not appear in its
  // message although both look at the same stream.
  Lookahead many(s);
  EXPECT_FALSE(many.peek_op("::"));
  EXPECT_FALSE(many.peek_ident());
  // The identifier is tested twice on purpose: the message must list it once, at the place of its
  // first test. The order of the list is the order of the peeks.
  EXPECT_FALSE(many.peek_ident());
  EXPECT_FALSE(many.peek_group(Delimiter::Bracket));
  EXPECT_FALSE(many.peek_lifetime());
  EXPECT_EQ(many.error().message(),
            "expected one of: `::`, identifier, square brackets, lifetime");
  // The stream has not moved through all the failed tests, so the literal `1` is still next and a
  // matching peek succeeds even after an error was built.
  EXPECT_TRUE(many.peek_literal());
}

TEST(ParseStream, DepthIsSharedWithGroupsAndOwnedByCopies) {
  Src src("(a)");
  ParseStream s(src.tokens());
  // The depth goes up for as long as the returned guard lives. It has to be kept in a named
  // variable, since a discarded temporary would be destroyed at the end of the statement and lower
  // the count again.
  auto guard = s.enter();
  // The content is opened by the index of the parenthesis while the outer stream still stands in
  // front of it. It reports depth 1 straight away, from the guard taken on the outer stream.
  ParseStream c = s.group_content(0);
  EXPECT_EQ(c.depth(), 1);
  {
    auto inner = c.enter();
    EXPECT_EQ(s.depth(), 2) << "a group's content shares the counter";
  }
  // Leaving the block destroyed the inner guard, so the count drops from 2 to 1; the outer guard
  // is still held.
  EXPECT_EQ(s.depth(), 1);

  // The optional exists so that the original stream can be destroyed before the copy is used. If
  // the copy referred to the counter of the original, entering it below would touch a dead object.
  std::optional<ParseStream> outer(std::in_place, src.tokens());
  ParseStream copy = *outer;
  outer.reset();  // the copy must not point into the stream it came from
  {
    auto g = copy.enter();
    EXPECT_EQ(copy.depth(), 1);
  }
  // The copy counts for itself: it goes from 0 to 1 inside the block and back to 0 when its guard
  // is gone.
  EXPECT_EQ(copy.depth(), 0);
}

// --- Attributes ----------------------------------------------------------

std::vector<Attribute> attrs_of(const Src& src) {
  // Parses a run of outer attributes and insists that nothing follows. Leftover tokens become an
  // error, so a case cannot pass by stopping early. The attributes hold token ranges and indices,
  // so the Src has to stay alive for as long as they are read.
  ParseStream s(src.tokens());
  std::vector<Attribute> a = parse_outer_attributes(s);
  if (!s.is_empty()) s.fail("unexpected token");
  return a;
}

TEST(Attributes, RecordPathAndArguments) {
  struct Case {
    const char* input;
    const char* path;
    // True when the path is a single identifier, raw or not. A leading `::` makes it false even if
    // one name follows.
    bool path_is_ident;
    AttrArgs kind;
    // The argument tokens without their delimiters or the `=`, joined by spaces. It is empty both
    // for no arguments and for `a()`; the kind tells the two apart.
    const char* args;
    bool is_unsafe;
  };
  // The three delimiters give the same List kind. A doc comment is read through the same token
  // ranges as the rest: its tokens hold the name `doc` and a raw string with the text, so it comes
  // out as a name and a value. For `unsafe(...)` the path and arguments are those of the inner
  // attribute, and the wrapper survives as a flag.
  const Case cases[] = {
      {"#[a]", "a", true, AttrArgs::None, "", false},
      {"#[a::b]", "a :: b", false, AttrArgs::None, "", false},
      {"#[::a]", ":: a", false, AttrArgs::None, "", false},
      {"#[r#a]", "r#a", true, AttrArgs::None, "", false},
      {"#[a(b, c(d))]", "a", true, AttrArgs::List, "b , c ( d )", false},
      {"#[a[b]]", "a", true, AttrArgs::List, "b", false},
      {"#[a{}]", "a", true, AttrArgs::List, "", false},
      {"#[a()]", "a", true, AttrArgs::List, "", false},
      {"#[a = \"x\"]", "a", true, AttrArgs::NameValue, "\"x\"", false},
      {"#[a = 1 + 2]", "a", true, AttrArgs::NameValue, "1 + 2", false},
      {"#[doc = include_str!(\"x.md\")]", "doc", true, AttrArgs::NameValue,
       "include_str ! ( \"x.md\" )", false},
      {"/// text", "doc", true, AttrArgs::NameValue, "r\" text\"", false},
      {"#[unsafe(no_mangle)]", "no_mangle", true, AttrArgs::None, "", true},
      {"#[unsafe(link_section = \".x\")]", "link_section", true,
       AttrArgs::NameValue, "\".x\"", true},
      {"#[unsafe(a::b(c))]", "a :: b", false, AttrArgs::List, "c", true},
      {"#[cfg_attr(feature = \"x\", derive(Y))]", "cfg_attr", true,
       AttrArgs::List, "feature = \"x\" , derive ( Y )", false},
  };
  for (const Case& c : cases) {
    Src src(c.input);
    ASSERT_TRUE(src.lexed_ok()) << c.input;
    // The fatal assertion inside the lambda returns from the lambda and not from the test, so a
    // wrong count ends this case and the loop goes on. A parse error thrown by the helper lands in
    // the optional checked after it.
    const auto parsed = error_of([&] {
      const std::vector<Attribute> a = attrs_of(src);
      ASSERT_EQ(a.size(), 1u) << c.input;
      const Attribute& at = a[0];
      const TokenStream& ts = src.tokens();
      EXPECT_EQ(at.range.begin, 0u) << c.input;
      // The range runs from the `#` to the closing bracket, also when the attribute is wrapped in
      // `unsafe(...)`, where path and arguments cover just the inner part.
      EXPECT_EQ(at.range.end, ts.size()) << c.input;
      EXPECT_EQ(at.style, AttrStyle::Outer) << c.input;
      EXPECT_EQ(words(ts, at.path), c.path) << c.input;
      EXPECT_EQ(at.path_is_ident, c.path_is_ident) << c.input;
      // The index of the lone identifier is read under this condition because a path such as
      // `a::b` has no single token that names it.
      if (c.path_is_ident) {
        EXPECT_EQ(words(ts, Range{at.path_ident, at.path_ident + 1}), c.path)
            << c.input;
      }
      EXPECT_EQ(at.args_kind, c.kind) << c.input;
      EXPECT_EQ(words(ts, at.args), c.args) << c.input;
      if (c.kind == AttrArgs::List) {
        EXPECT_EQ(ts[at.args_open].kind, TokenKind::Open) << c.input;
        // The arguments begin right after the opening delimiter. This holds for `a()` too, where
        // the range is empty but still has a position in the source.
        EXPECT_EQ(at.args_open + 1, at.args.begin) << c.input;
      }
      EXPECT_EQ(at.is_unsafe, c.is_unsafe) << c.input;
    });
    // The streamed message is evaluated when the check fails, not otherwise, so the empty optional
    // of a successful parse is not dereferenced.
    EXPECT_FALSE(parsed.has_value()) << c.input << ": " << parsed->message();
  }
}

TEST(Attributes, SeveralInARow) {
  // The newline matters: it ends the doc comment, and without it the third attribute would be part
  // of the comment's text. Results are in source order, with the doc comment between its
  // neighbours.
  Src src("#[a] /// b\n#[c(d)]");
  const auto a = attrs_of(src);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(words(src.tokens(), a[1].path), "doc");
  EXPECT_EQ(words(src.tokens(), a[2].args), "d");
}

TEST(Attributes, Rejected) {
  struct Case {
    const char* input;
    const char* message;
    const char* at;  // source text of the token the error points at
  };
  // The location follows the rule for streams: `#[]` has an empty group and points at its closing
  // bracket, while a lone `#` is at the end of input and points at itself as the last token.
  const Case cases[] = {
      {"#![a]", "an inner attribute is not permitted in this context", "#"},
      {"//! inner doc", "an inner attribute is not permitted in this context",
       "//! inner doc"},
      {"#[]", "expected attribute", "]"},
      {"#[a b]",
       "expected one of: `=`, parentheses, square brackets, curly braces", "b"},
      {"#[a = ]", "expected an expression, found `]`", "]"},
      {"#[a(b) c]", "unexpected token", "c"},
      {"#[a = b c]", "unexpected token", "c"},
      {"#[1]", "expected identifier", "1"},
      {"#a", "expected square brackets", "a"},
      {"#", "expected square brackets", "#"},
      {"#[unsafe(a) b]", "unexpected token", "b"},
  };
  for (const Case& c : cases) {
    Src src(c.input);
    ASSERT_TRUE(src.lexed_ok()) << c.input;
    // The result is dropped because the error is all that counts. Some failures come from inside
    // an attribute, such as the stray `c` after `a(b)`.
    const auto e = error_of([&] { attrs_of(src); });
    ASSERT_TRUE(e.has_value()) << c.input;
    EXPECT_EQ(e->message(), c.message) << c.input;
    EXPECT_EQ(src.at(e->diagnostics[0].span), c.at) << c.input;
  }
}

TEST(Attributes, ListArguments) {
  struct Case {
    const char* input;
    const char* args;     // nullptr when an error is expected
    const char* message;  // of the error
  };
  // There are two messages for the missing list: an attribute with no arguments at all is told
  // that it needs some, while a name and value is told that the form is wrong. Both spell the path
  // as written, and leave out the `unsafe` wrapper.
  const Case cases[] = {
      {"#[tag_explicit(APPLICATION 3)]", "APPLICATION 3", nullptr},
      {"#[a[x]]", "x", nullptr},
      {"#[a{}]", "", nullptr},
      {"#[tag_explicit]", nullptr,
       "expected attribute arguments in parentheses: #[tag_explicit(...)]"},
      {"#[a::b]", nullptr,
       "expected attribute arguments in parentheses: #[a::b(...)]"},
      {"#[error = MyError]", nullptr, "expected parentheses: #[error(...)]"},
      {"#[unsafe(x = 1)]", nullptr, "expected parentheses: #[x(...)]"},
  };
  for (const Case& c : cases) {
    Src src(c.input);
    // Parsing happens outside error_of because these inputs are valid attributes. Just the later
    // demand for a list may fail, and this keeps the two stages apart.
    const auto a = attrs_of(src);
    ASSERT_EQ(a.size(), 1u);
    Range args;
    const auto e =
        error_of([&] { args = attribute_list_args(src.tokens(), a[0]); });
    if (c.args != nullptr) {
      ASSERT_FALSE(e.has_value()) << c.input << ": " << e->message();
      EXPECT_EQ(words(src.tokens(), args), c.args) << c.input;
    } else {
      ASSERT_TRUE(e.has_value()) << c.input;
      EXPECT_EQ(e->message(), c.message) << c.input;
      // The expected place is the first token of the path, so `a::b` is reported at `a` and
      // `unsafe(x = 1)` at `x`, not at `unsafe`.
      EXPECT_EQ(src.at(e->diagnostics[0].span),
                src.at(src.tokens()[a[0].path.begin].span))
          << c.input << ": located at the attribute's name";
    }
  }
}

// --- Visibility ----------------------------------------------------------

TEST(Visibility, RestrictionsAndTupleFieldTypes) {
  struct Case {
    const char* input;
    const char* vis;   // the visibility's tokens
    const char* rest;  // what is left for the field's type
  };
  // The parenthesis after `pub` is ambiguous in a tuple struct. `crate` alone in it is a
  // restriction, but `crate::X` and `crate, u8` are types, so the parser has to see what follows
  // the first word before it takes the group.
  const Case cases[] = {
      {"u8", "", "u8"},
      {"pub u8", "pub", "u8"},
      {"pub(crate) u8", "pub ( crate )", "u8"},
      {"pub(self) u8", "pub ( self )", "u8"},
      {"pub(super) u8", "pub ( super )", "u8"},
      {"pub(in crate::a) u8", "pub ( in crate :: a )", "u8"},
      {"pub(in ::a::b) u8", "pub ( in :: a :: b )", "u8"},
      // Not restrictions: the group is the field's (tuple) type.
      {"pub (u8, u16)", "pub", "( u8 , u16 )"},
      {"pub (crate::X)", "pub", "( crate :: X )"},
      {"pub(crate, u8)", "pub", "( crate , u8 )"},
      {"crate::X", "", "crate :: X"},
  };
  for (const Case& c : cases) {
    Src src(c.input);
    ParseStream s(src.tokens());
    // An absent visibility is not an error: the range is empty and the stream stays in front of
    // the type.
    Range vis;
    const auto e = error_of([&] { vis = parse_visibility(s); });
    ASSERT_FALSE(e.has_value()) << c.input << ": " << e->message();
    EXPECT_EQ(words(src.tokens(), vis), c.vis) << c.input;
    // The remainder is checked as well as the result, since a group taken by mistake would be
    // missing from the field's type.
    EXPECT_EQ(words(src.tokens(), Range{s.pos(), s.end()}), c.rest) << c.input;
  }
  // `in` settles that the group is a restriction, so a missing path after it is an error and not a
  // reason to treat the group as a type.
  Src bad("pub(in) u8");
  ParseStream s(bad.tokens());
  const auto e = error_of([&] { parse_visibility(s); });
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->message(), "expected identifier");
}

// `$vis` of macro_rules! arrives as an invisible group, empty when private.
TEST(Visibility, InvisibleGroups) {
  // The stream is assembled by hand because invisible delimiters have no spelling in source text.
  // Open and close markers count as tokens: the empty group is 0 and 1, the group around
  // `pub(crate)` is 2 to 7, and the one around `u8` is 8 to 10.
  TokenStream ts;
  std::uint32_t g = ts.open(Delimiter::None);
  ts.close(g);
  g = ts.open(Delimiter::None);
  ts.push_ident("pub");
  std::uint32_t p = ts.open(Delimiter::Paren);
  ts.push_ident("crate");
  ts.close(p);
  ts.close(g);
  g = ts.open(Delimiter::None);
  ts.push_ident("u8");
  ts.close(g);
  ParseStream s(ts);
  EXPECT_TRUE(parse_visibility(s).empty());
  // The empty group is consumed although it yields no visibility. If it stayed, the next parser
  // would meet the markers instead of the field.
  EXPECT_EQ(s.pos(), 2u);
  const Range vis = parse_visibility(s);
  EXPECT_EQ(vis.begin, 2u);
  // The range includes the invisible markers on both sides of `pub(crate)`, hence 2 to 8
  // exclusive.
  EXPECT_EQ(vis.end, 8u);
  EXPECT_TRUE(parse_visibility(s).empty()) << "a grouped type is no visibility";
  // A group that holds something else is left untouched, so the type parser can still read it from
  // its opening marker.
  EXPECT_EQ(s.pos(), 8u);
}

// --- Generics and where clauses -----------------------------------------

struct ParamCase {
  GenericParamKind kind;
  const char* name;
  // Recorded apart from the bounds because `'c:` has a colon and no bounds. Constant parameters
  // have it set as well, for the colon before their type.
  bool has_colon;
  const char* bounds;  // lifetime and type parameters
  const char* type;    // const parameters
  const char* value;   // nullptr: no default
  // The number of attributes in front of the parameter.
  std::size_t attrs;
};

// Parses the input as one complete generic list and compares it parameter by parameter. The
// function returns void, as the fatal assertions require; one that fails leaves this helper, and
// the calling test goes on with its next list.
void check_params(const char* input, const std::vector<ParamCase>& want) {
  // The traces add the input, and further down the parameter's index, to the message of a failing
  // check, which is why the checks here stream nothing themselves.
  SCOPED_TRACE(input);
  Src src(input);
  ASSERT_TRUE(src.lexed_ok());
  ParseStream s(src.tokens());
  Generics g;
  const auto e = error_of([&] { g = parse_generics(s); });
  ASSERT_FALSE(e.has_value()) << e->message();
  EXPECT_TRUE(s.is_empty());
  const TokenStream& ts = src.tokens();
  EXPECT_TRUE(g.has_brackets);
  EXPECT_EQ(g.lt, 0u);
  // The angle brackets are ordinary tokens and not a group, so the parser has to find the matching
  // `>` itself. For these inputs it must be the very last token.
  EXPECT_EQ(g.gt, ts.size() - 1);
  // Fatal, because the loop indexes the parsed parameters by the length of the expected list.
  ASSERT_EQ(g.params.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    const GenericParam& p = g.params[i];
    const ParamCase& w = want[i];
    EXPECT_EQ(p.kind, w.kind);
    EXPECT_EQ(words(ts, Range{p.name, p.name + 1}), w.name);
    EXPECT_EQ(p.has_colon, w.has_colon);
    // A constant parameter has a type where the others have bounds, so the kind decides which of
    // the two expected texts is compared.
    if (w.kind == GenericParamKind::Const) {
      EXPECT_EQ(words(ts, p.const_type.range), w.type);
    } else {
      EXPECT_EQ(words(ts, p.bounds), w.bounds);
    }
    EXPECT_EQ(p.has_default, w.value != nullptr);
    // The default's range is looked at just when one is expected; otherwise the flag alone says
    // that there is none.
    if (w.value != nullptr) {
      EXPECT_EQ(words(ts, p.default_value), w.value);
    }
    EXPECT_EQ(p.attrs.size(), w.attrs);
  }
}

TEST(Generics, Parameters) {
  using K = GenericParamKind;
  // An empty list still counts as having brackets, unlike an absent one.
  check_params("<>", {});
  // `'c:` followed by a trailing comma covers two edge cases at once: a colon with nothing after
  // it, and a comma that must not start a fourth parameter.
  check_params("<'a, 'b: 'a + 'static, 'c:>",
               {{K::Lifetime, "'a", false, "", "", nullptr, 0},
                {K::Lifetime, "'b", true, "'a + 'static", "", nullptr, 0},
                {K::Lifetime, "'c", true, "", "", nullptr, 0}});
  // In `W: = u8` the bounds are empty and the default follows directly, so the bounds parser has
  // to stop at `=` without an error. `X` has a default and no colon.
  check_params("<T, U: Clone + 'a, V: ?Sized, W: = u8, X = Vec<u8>,>",
               {{K::Type, "T", false, "", "", nullptr, 0},
                {K::Type, "U", true, "Clone + 'a", "", nullptr, 0},
                {K::Type, "V", true, "? Sized", "", nullptr, 0},
                {K::Type, "W", true, "", "", "u8", 0},
                {K::Type, "X", false, "", "", "Vec < u8 >", 0}});
  // The `>` of the arrow must not close the list, and `+ Send` after the return type still belongs
  // to the bounds of `F`.
  check_params(
      "<F: for<'a> Fn(&'a u8) -> bool + Send, G: (Clone) + ?Sized + 'a>",
      {{K::Type, "F", true, "for < 'a > Fn ( & 'a u8 ) -> bool + Send", "",
        nullptr, 0},
       {K::Type, "G", true, "( Clone ) + ? Sized + 'a", "", nullptr, 0}});
  // An `=` or `:` inside nested angle brackets belongs to the associated type. Taking the first
  // one for a default would cut the bounds short after `Item`.
  check_params(
      "<I: Iterator<Item = u8>, J: IntoIterator<Item: Copy>>",
      {{K::Type, "I", true, "Iterator < Item = u8 >", "", nullptr, 0},
       {K::Type, "J", true, "IntoIterator < Item : Copy >", "", nullptr, 0}});
  // The lexer makes `>=` and `>>` joint; they still close the lists.
  check_params("<T: Into<u8>= u8, U = Vec<Vec<u8>>>",
               {{K::Type, "T", true, "Into < u8 >", "", "u8", 0},
                {K::Type, "U", false, "", "", "Vec < Vec < u8 >>", 0}});
  // Defaults of constants come in several shapes: a literal, a negated literal of two tokens, a
  // block, a name and a path. The block may contain operators freely because it is one group.
  check_params(
      "<const N: usize, const M: u8 = 3, const L: i8 = -1, "
      "const P: usize = { N + 1 }, const Q: usize = N, "
      "const R: bool = true, const S: usize = a::B>",
      {{K::Const, "N", true, "", "usize", nullptr, 0},
       {K::Const, "M", true, "", "u8", "3", 0},
       {K::Const, "L", true, "", "i8", "- 1", 0},
       {K::Const, "P", true, "", "usize", "{ N + 1 }", 0},
       {K::Const, "Q", true, "", "usize", "N", 0},
       {K::Const, "R", true, "", "bool", "true", 0},
       {K::Const, "S", true, "", "usize", "a :: B", 0}});
  // Attributes are counted for the parameter they precede, and they may stand before all three
  // kinds, including in front of `const`.
  check_params("<#[may_dangle] 'a, #[cfg(x)] #[y] T, #[z] const N: u8>",
               {{K::Lifetime, "'a", false, "", "", nullptr, 1},
                {K::Type, "T", false, "", "", nullptr, 2},
                {K::Const, "N", true, "", "u8", nullptr, 1}});
}

TEST(Generics, ParamRangeCoversAttributesAndDefault) {
  Src src("<#[a] T: Clone = u8, 'b>");
  ParseStream s(src.tokens());
  const Generics g = parse_generics(s);
  ASSERT_EQ(g.params.size(), 2u);
  // The range starts at the first attribute and ends with the default, leaving out the comma, so
  // printing it reproduces the complete parameter.
  EXPECT_EQ(words(src.tokens(), g.params[0].range), "# [ a ] T : Clone = u8");
  EXPECT_EQ(words(src.tokens(), g.params[1].range), "'b");
}

TEST(Generics, AbsentListAndRejectedParameters) {
  Src none("struct");
  ParseStream s(none.tokens());
  // Without a `<` nothing is consumed and nothing fails. Both bracket indices are then 0, which is
  // also a valid index for a real `<`, so callers have to look at has_brackets first.
  const Generics g = parse_generics(s);
  EXPECT_FALSE(g.has_brackets);
  EXPECT_EQ(g.lt, 0u);
  EXPECT_EQ(g.gt, 0u);
  EXPECT_EQ(s.pos(), 0u);

  struct Case {
    const char* input;
    const char* message;
    const char* at;
  };
  // A lifetime accepts just lifetimes as bounds, so in `'a: u8` the type is left over where a
  // comma or `>` is due. `<T` ends too early and is therefore reported at its last token.
  const Case cases[] = {
      {"<T", "expected one of: `,`, `>`", "T"},
      {"<T U>", "expected one of: `,`, `>`", "U"},
      {"<'a: u8>", "expected one of: `,`, `>`", "u8"},
      {"<1>", "expected one of: lifetime, `const`, identifier", "1"},
      {"<const N>", "expected `:`", ">"},
      {"<const N: = 1>", "expected type", "="},
      {"<T: Iterator<Item = >>", "expected type", ">"},
      {"<T = >", "expected type", ">"},
      {"<fn>", "expected one of: lifetime, `const`, identifier", "fn"},
  };
  for (const Case& c : cases) {
    Src src(c.input);
    ParseStream p(src.tokens());
    const auto e = error_of([&] { parse_generics(p); });
    ASSERT_TRUE(e.has_value()) << c.input;
    EXPECT_EQ(e->message(), c.message) << c.input;
    EXPECT_EQ(src.at(e->diagnostics[0].span), c.at) << c.input;
  }
}

TEST(WhereClause, Predicates) {
  // Mixes the predicate forms: plain types, lifetimes, a higher-ranked one, a qualified path, a
  // generic type, an array, and two with empty bounds. The trailing comma before the brace must
  // not start another predicate.
  Src src(
      "where T: Clone + 'a, 'a: 'b + 'c, for<'x> &'x T: Tr<'x>, "
      "<T as A>::B: C, Vec<T>: D, [T; N]: E, U:, 'd:, {");
  ParseStream s(src.tokens());
  const auto w = parse_where_clause_opt(s);
  ASSERT_TRUE(w.has_value());
  EXPECT_EQ(w->where_token, 0u);
  // The expected predicates are written as ordinary source. Both sides of the comparison go
  // through words(), so spacing here does not have to match the token-by-token form.
  const char* want[] = {"T: Clone + 'a",
                        "'a: 'b + 'c",
                        "for<'x> &'x T: Tr<'x>",
                        "<T as A>::B: C",
                        "Vec<T>: D",
                        "[T; N]: E",
                        "U:",
                        "'d:"};
  ASSERT_EQ(w->predicates.size(), std::size(want));
  for (std::size_t i = 0; i < std::size(want); ++i) {
    const WherePredicate& p = w->predicates[i];
    EXPECT_EQ(words(src.tokens(), p.range), words(want[i])) << i;
    // The first character decides what is expected. `for<'x>` contains a lifetime but starts with
    // `for`, so it counts as a type predicate.
    const bool lifetime = want[i][0] == '\'';
    EXPECT_EQ(p.is_lifetime, lifetime) << i;
    if (lifetime) {
      // The lifetime is stored as a token index and has to be the token that opens the predicate.
      EXPECT_EQ(p.lifetime, p.range.begin) << i;
    }
  }
  EXPECT_TRUE(s.peek_group(Delimiter::Brace)) << "the body is left";
}

TEST(WhereClause, EndsBeforeBodyOrSemicolonAndMayBeEmpty) {
  struct Case {
    const char* input;
    std::size_t predicates;
    const char* rest;
  };
  // In the last row the lexer joins `>=`, yet the `>` closes the arguments of `X` and the `=` is
  // left for the caller. The two predicates are counted and the remainder is `= Z`.
  const Case cases[] = {
      {"where {}", 0, "{ }"},
      {"where ;", 0, ";"},
      {"where", 0, ""},
      {"where T: X;", 1, ";"},
      {"where T: X, ;", 1, ";"},
      {"where T: Fn() -> u8 {}", 1, "{ }"},
      {"where T: Iterator<Item=u8>, U: X<Y>= Z", 2, "= Z"},
  };
  for (const Case& c : cases) {
    Src src(c.input);
    ParseStream s(src.tokens());
    // Assigned inside the callback and read after it, which lets a thrown error, an absent clause
    // and an empty clause be told apart.
    std::optional<WhereClause> w;
    const auto e = error_of([&] { w = parse_where_clause_opt(s); });
    ASSERT_FALSE(e.has_value()) << c.input << ": " << e->message();
    // A bare `where` gives a present clause with no predicates. Dropping it to an empty optional
    // would lose the keyword.
    ASSERT_TRUE(w.has_value()) << c.input;
    EXPECT_EQ(w->predicates.size(), c.predicates) << c.input;
    EXPECT_EQ(words(src.tokens(), Range{s.pos(), s.end()}), c.rest) << c.input;
  }
  Src none("{}");
  ParseStream s(none.tokens());
  EXPECT_FALSE(parse_where_clause_opt(s).has_value());
  // The bounds may be empty but the colon may not be missing: `U:` is accepted above, `T` alone is
  // an error.
  Src bad("where T {}");
  ParseStream b(bad.tokens());
  const auto e = error_of([&] { parse_where_clause_opt(b); });
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->message(), "expected `:`");
}

// --- Items ----------------------------------------------------------------

DeriveInput parse_item(const Src& src) {
  // The result keeps a pointer to the token stream of the Src, so the Src must outlive it. Passing
  // a temporary here and keeping the result would leave that pointer dangling.
  return parse_derive_input(src.tokens());
}

TEST(DeriveInput, AcceptedItems) {
  struct Case {
    const char* input;
    DataKind data;
    FieldsKind fields;  // of the struct or union
    std::size_t count;  // fields, or variants of an enum
    bool where_clause;
  };
  // `union` is a keyword by position, so it can name a struct, while `struct struct;` is rejected
  // further down. In a tuple struct the where clause follows the parentheses; in the other forms
  // it comes before the body.
  const Case cases[] = {
      {"struct S;", DataKind::Struct, FieldsKind::Unit, 0, false},
      {"struct S {}", DataKind::Struct, FieldsKind::Named, 0, false},
      {"struct S();", DataKind::Struct, FieldsKind::Unnamed, 0, false},
      {"struct S { a: u8, pub b: u16, pub(crate) c: Vec<u8>, }",
       DataKind::Struct, FieldsKind::Named, 3, false},
      {"struct S(pub u8, u16,);", DataKind::Struct, FieldsKind::Unnamed, 2,
       false},
      {"struct S(pub (u8, u16));", DataKind::Struct, FieldsKind::Unnamed, 1,
       false},
      {"struct S<T> where T: X { a: T }", DataKind::Struct, FieldsKind::Named,
       1, true},
      {"struct S<T>(T) where T: X;", DataKind::Struct, FieldsKind::Unnamed, 1,
       true},
      {"struct S<T> where T: X;", DataKind::Struct, FieldsKind::Unit, 0, true},
      {"struct S where;", DataKind::Struct, FieldsKind::Unit, 0, true},
      {"pub(crate) struct S<'a, T: 'a + ?Sized> { a: &'a T }", DataKind::Struct,
       FieldsKind::Named, 1, false},
      {"#[derive(X)] #[repr(C)] struct S { #[x] /// doc\n a: u8 }",
       DataKind::Struct, FieldsKind::Named, 1, false},
      {"/// doc\nstruct S;", DataKind::Struct, FieldsKind::Unit, 0, false},
      {"struct S { r#type: u8, r#struct: r#fn }", DataKind::Struct,
       FieldsKind::Named, 2, false},
      {"struct r#S;", DataKind::Struct, FieldsKind::Unit, 0, false},
      {"struct union;", DataKind::Struct, FieldsKind::Unit, 0, false},
      {"struct S<const N: usize = { 3 }>([u8; N]);", DataKind::Struct,
       FieldsKind::Unnamed, 1, false},
      {"struct S<T = Vec<u8>>(T);", DataKind::Struct, FieldsKind::Unnamed, 1,
       false},
      {"struct S<F: Fn(u8) -> u8>(F);", DataKind::Struct, FieldsKind::Unnamed,
       1, false},
      {"enum E {}", DataKind::Enum, FieldsKind::Unit, 0, false},
      {"enum E { A, B(u8), C { x: u8 }, D = 1, F = -1 << 2, }", DataKind::Enum,
       FieldsKind::Unit, 5, false},
      {"enum E<T> where T: X { A(T) }", DataKind::Enum, FieldsKind::Unit, 1,
       true},
      {"enum E { #[default] A, #[cfg(x)] B }", DataKind::Enum, FieldsKind::Unit,
       2, false},
      // rustc parses a visibility on a variant and reports it itself.
      {"enum E { pub A }", DataKind::Enum, FieldsKind::Unit, 1, false},
      {"enum E { A = { 1 + 2 }, B = X as isize, C = f::<u8>() }",
       DataKind::Enum, FieldsKind::Unit, 3, false},
      {"union U { a: u8, b: u16 }", DataKind::Union, FieldsKind::Named, 2,
       false},
      {"union U<T: Copy> where T: X { a: T }", DataKind::Union,
       FieldsKind::Named, 1, true},
      {"pub union U {}", DataKind::Union, FieldsKind::Named, 0, false},
  };
  for (const Case& c : cases) {
    Src src(c.input);
    ASSERT_TRUE(src.lexed_ok()) << c.input;
    DeriveInput d;
    const auto e = error_of([&] { d = parse_item(src); });
    ASSERT_FALSE(e.has_value()) << c.input << ": " << e->message();
    // Compares addresses, not contents: the ranges in the result are indices into this very
    // stream.
    EXPECT_EQ(d.tokens, &src.tokens()) << c.input;
    EXPECT_EQ(d.data, c.data) << c.input;
    // For an enum the count means variants, and the fields column is a filler that is not
    // compared.
    if (c.data == DataKind::Enum) {
      EXPECT_EQ(d.variants.size(), c.count) << c.input;
    } else {
      EXPECT_EQ(d.fields.kind, c.fields) << c.input;
      EXPECT_EQ(d.fields.fields.size(), c.count) << c.input;
    }
    // Presence is what is tested, not content: `struct S where;` has a clause without predicates
    // and must still report one.
    EXPECT_EQ(d.generics.where_clause.has_value(), c.where_clause) << c.input;
  }
}

TEST(DeriveInput, RecordsEveryPart) {
  // One item with all the optional parts present, so that a range that starts or ends one token
  // off shows up in the printed words.
  Src src(
      "#[a] /// d\npub(crate) struct S<'a, T> where T: 'a { #[x] pub a: &'a T, "
      "b: Vec<u8> }");
  const DeriveInput d = parse_item(src);
  const TokenStream& ts = src.tokens();
  ASSERT_EQ(d.attrs.size(), 2u);
  EXPECT_EQ(words(ts, d.attrs[1].path), "doc");
  EXPECT_EQ(words(ts, d.vis), "pub ( crate )");
  EXPECT_EQ(words(ts, Range{d.keyword, d.keyword + 1}), "struct");
  EXPECT_EQ(words(ts, Range{d.ident, d.ident + 1}), "S");
  EXPECT_TRUE(d.generics.has_brackets);
  // The index of `>` is inclusive, so 1 is added to get the half-open range.
  EXPECT_EQ(words(ts, Range{d.generics.lt, d.generics.gt + 1}), "< 'a , T >");
  ASSERT_TRUE(d.generics.where_clause.has_value());
  EXPECT_EQ(words(ts, Range{d.generics.where_clause->where_token,
                            d.generics.where_clause->where_token + 1}),
            "where");
  EXPECT_EQ(d.fields.kind, FieldsKind::Named);
  EXPECT_TRUE(ts[d.fields.open].kind == TokenKind::Open &&
              ts[d.fields.open].delimiter() == Delimiter::Brace);
  ASSERT_EQ(d.fields.fields.size(), 2u);
  const Field& a = d.fields.fields[0];
  // A field's range runs from its attributes to the end of its type and leaves out the comma.
  EXPECT_EQ(words(ts, a.range), "# [ x ] pub a : & 'a T");
  EXPECT_EQ(a.attrs.size(), 1u);
  EXPECT_EQ(words(ts, a.vis), "pub");
  // The name is optional because fields of a tuple have none; it is asserted before it is
  // dereferenced.
  ASSERT_TRUE(a.ident.has_value());
  EXPECT_EQ(words(ts, Range{*a.ident, *a.ident + 1}), "a");
  EXPECT_EQ(words(ts, a.ty.range), "& 'a T");
  EXPECT_EQ(a.ty.kind, TypeKind::Reference);
  const Field& b = d.fields.fields[1];
  // A private field has an empty visibility range, not a missing one.
  EXPECT_TRUE(b.vis.empty());
  EXPECT_EQ(b.ty.kind, TypeKind::Path);
  EXPECT_EQ(type_text(ts, b.ty), print(ts, b.ty.range.begin, b.ty.range.end));
}

TEST(DeriveInput, RecordsVariants) {
  // The four variants differ in shape: no fields, tuple fields, named fields with a discriminant,
  // and a negative discriminant without fields.
  Src src("enum E { #[a] A, B(u8, #[b] pub u16), C { x: u8 } = 3, D = -1 }");
  const DeriveInput d = parse_item(src);
  const TokenStream& ts = src.tokens();
  ASSERT_EQ(d.variants.size(), 4u);
  const Variant& a = d.variants[0];
  EXPECT_EQ(words(ts, a.range), "# [ a ] A");
  EXPECT_EQ(a.attrs.size(), 1u);
  EXPECT_EQ(a.fields.kind, FieldsKind::Unit);
  // No discriminant is expressed as an empty range, so no separate flag has to be checked.
  EXPECT_TRUE(a.discriminant.empty());
  const Variant& b = d.variants[1];
  EXPECT_EQ(words(ts, Range{b.ident, b.ident + 1}), "B");
  EXPECT_EQ(b.fields.kind, FieldsKind::Unnamed);
  ASSERT_EQ(b.fields.fields.size(), 2u);
  EXPECT_FALSE(b.fields.fields[0].ident.has_value());
  // Tuple fields carry attributes and a visibility just like named ones, and their range covers
  // both.
  EXPECT_EQ(words(ts, b.fields.fields[1].range), "# [ b ] pub u16");
  EXPECT_EQ(ts[b.fields.open].delimiter(), Delimiter::Paren);
  const Variant& c = d.variants[2];
  EXPECT_EQ(c.fields.kind, FieldsKind::Named);
  EXPECT_EQ(words(ts, c.discriminant), "3");
  // The variant's range includes the discriminant with its `=`, while the discriminant's own range
  // holds just the expression `3`.
  EXPECT_EQ(words(ts, c.range), "C { x : u8 } = 3");
  EXPECT_EQ(words(ts, d.variants[3].discriminant), "- 1");
}

TEST(DeriveInput, RejectedItems) {
  struct Case {
    const char* input;
    const char* message;
    const char* at;
  };
  // The list of alternatives depends on how far the item got: after `struct S` a where clause and
  // parentheses are still possible, after the clause they are not. `struct S(u8)` lacks its
  // semicolon at the end of input, so the error points at the last token, the closing parenthesis.
  const Case cases[] = {
      {"", "expected one of: `struct`, `enum`, `union`", ""},
      {"fn f() {}", "expected one of: `struct`, `enum`, `union`", "fn"},
      {"pub", "expected one of: `struct`, `enum`, `union`", "pub"},
      {"struct", "expected identifier", "struct"},
      {"struct struct;", "expected identifier, found keyword `struct`",
       "struct"},
      {"struct S", "expected one of: curly braces, parentheses, `;`, `where`",
       "S"},
      {"struct S {} x", "unexpected token", "x"},
      {"struct S {};", "unexpected token", ";"},
      {"struct S(u8)", "expected `;`", ")"},
      // `X(T)` would be parenthesized arguments of X.
      {"struct S<T> where T: X [T];", "expected one of: curly braces, `;`",
       "["},
      {"struct S { a }", "expected `:`", "}"},
      {"struct S { a: }", "expected type", "}"},
      {"struct S { a: u8 b: u8 }", "expected `,`", "b"},
      {"struct S { a: u8 = 1 }", "expected `,`", "="},
      {"struct S { pub(crate) }", "expected identifier", "}"},
      {"struct S(u8 u16);", "expected `,`", "u16"},
      {"union U(u8);", "expected curly braces", "("},
      {"union U;", "expected curly braces", ";"},
      {"enum E;", "expected curly braces", ";"},
      {"enum E { A B }", "expected `,`", "B"},
      {"enum E { A = }", "expected an expression, found `}`", "}"},
      {"enum E { A(u8) = 1 2 }", "expected `,`", "2"},
      {"#![a] struct S;", "an inner attribute is not permitted in this context",
       "#"},
      {"struct S<T;", "expected one of: `,`, `>`", ";"},
      {"struct S { a: Vec<u8>> }", "expected `,`", ">"},
  };
  for (const Case& c : cases) {
    Src src(c.input);
    ASSERT_TRUE(src.lexed_ok()) << c.input;
    const auto e = error_of([&] { parse_item(src); });
    ASSERT_TRUE(e.has_value()) << c.input;
    EXPECT_EQ(e->message(), c.message) << c.input;
    // The row with empty input has no token to point at, so its expected source text is empty too.
    EXPECT_EQ(src.at(e->diagnostics[0].span), c.at) << c.input;
  }
}

// --- Integer literals ------------------------------------------------------

TEST(LitU16, ValuesAndErrors) {
  struct Case {
    const char* input;
    // An int and not a 16-bit type, so that it holds 65535 as well as the -1 that marks an error.
    int value;            // -1: an error is expected
    const char* message;  // of the error
  };
  // Underscores are ignored even right after the prefix, so `0x_1_0` is 16, and integer suffixes
  // do not change the value. 65536 is the first value refused; the run of 26 nines does not fit in
  // 64 bits either and must give the same message, not a wrapped number. In `-1` the minus is a
  // token of its own, so that is what the error finds.
  const Case cases[] = {
      {"0", 0, nullptr},
      {"65535", 65535, nullptr},
      {"0x10", 16, nullptr},
      {"0xFFFF", 65535, nullptr},
      {"0o17", 15, nullptr},
      {"0b1010", 10, nullptr},
      {"1_000", 1000, nullptr},
      {"0x_1_0", 16, nullptr},
      {"7u8", 7, nullptr},
      {"0xffu16", 255, nullptr},
      {"3usize", 3, nullptr},
      {"65536", -1, "number too large to fit in target type: `65536` is more than 65535"},
      {"0x10000", -1, "number too large to fit in target type: `0x10000` is more than 65535"},
      {"99999999999999999999999999", -1,
       "number too large to fit in target type: `99999999999999999999999999` is "
       "more than 65535"},
      {"1.5", -1, "expected integer literal, found `1.5`"},
      {"1e3", -1, "expected integer literal, found `1e3`"},
      {"1f32", -1, "expected integer literal, found `1f32`"},
      {"-1", -1, "expected integer literal, found `-`"},
      {"\"1\"", -1, "expected integer literal, found `\"1\"`"},
      {"x", -1, "expected integer literal, found `x`"},
      {"", -1, "expected integer literal, found end of input"},
  };
  for (const Case& c : cases) {
    Src src(c.input);
    ParseStream s(src.tokens());
    std::uint16_t v = 0;
    const auto e = error_of([&] { v = parse_lit_u16(s); });
    if (c.value >= 0) {
      ASSERT_FALSE(e.has_value()) << c.input << ": " << e->message();
      EXPECT_EQ(v, c.value) << c.input;
      EXPECT_TRUE(s.is_empty()) << c.input;
    } else {
      ASSERT_TRUE(e.has_value()) << c.input;
      EXPECT_EQ(e->message(), c.message) << c.input;
      // A failed parse leaves the stream where it was, so the caller can try another rule at the
      // same token.
      EXPECT_EQ(s.pos(), 0u) << c.input << ": nothing consumed";
      // Empty input has no first token to compare the location with, so the check is skipped for
      // that row.
      if (*c.input != 0) {
        EXPECT_EQ(src.at(e->diagnostics[0].span), src.at(src.tokens()[0].span))
            << c.input;
      }
    }
  }
}

TEST(LitU16, LiteralInAnInvisibleGroup) {
  // A number can arrive wrapped in an invisible group, which source text cannot express, so the
  // three tokens are pushed by hand: the opening marker, the literal and the closing marker.
  TokenStream ts;
  const std::uint32_t g = ts.open(Delimiter::None);
  ts.push_literal(LiteralKind::Integer, "42");
  ts.close(g);
  ParseStream s(ts);
  EXPECT_EQ(parse_lit_u16(s), 42);
  // The closing marker must be consumed with the literal; otherwise the caller would find a
  // leftover token after a complete number.
  EXPECT_TRUE(s.is_empty());
}

}  // namespace
}  // namespace tlv
