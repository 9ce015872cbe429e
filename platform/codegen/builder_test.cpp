/*
 * Checks that templates with #name placeholders and #( ... ) repetitions turn into the right token
 * streams. Text goes through the compile-time checker and through Template::compile, then expand
 * or expand_into fills in arguments by name, and the result is compared with the tokens of the
 * expected source. Arguments are lexed under span numbers of their own, which lets the span test
 * tell argument tokens from template tokens. Later tests cover the pieces underneath: fragments
 * cut from a stream, emitters that write in place of a fragment, and the push functions for single
 * tokens.
 */
#include "platform/codegen/builder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"

namespace tlv {
namespace {

using Check = TemplateText::Check;

// The tokens are moved out because l.tokens is a member, which a plain return would copy. Lexing
// errors are reported with EXPECT, as ASSERT needs a function that returns void.
TokenStream lexed(std::string_view text, SpanId span = kCallSite) {
  Lexed l = lex_text(text, span);
  EXPECT_TRUE(l.errors.empty()) << text;
  return std::move(l.tokens);
}

// The compile-time check, evaluated by the compiler.
static_assert(TemplateText::check_template_text(
                  "impl #a for r#\"#(\"# { '(' 'a /* ( */ #(#b),* } // (") ==
              Check::Ok);
static_assert(TemplateText::check_template_text("#(#a) ,*") == Check::Ok);
// Counting openers and closers would miss this one, two of each: the kinds must match too, and
// here ']' meets '('.
static_assert(TemplateText::check_template_text("{ (] }") == Check::Unbalanced);
static_assert(TemplateText::check_template_text("#(#a)") ==
              Check::BadRepetition);

// Every case is expanded with the same arguments; a case uses some of them.
struct Args {
  TokenStream a = lexed("x + 1", 7);
  TokenStream b = lexed("Vec<u8>", 8);
  TokenStream tr = lexed("Tr", 9);
  std::vector<TokenStream> xs_src, ys_src;
  std::vector<Frag> xs, ys, two, none;
  Args() {
    for (const char* s : {"p", "q", "r"}) xs_src.push_back(lexed(s, 10));
    for (const char* s : {"1", "(2)", "[3]"}) ys_src.push_back(lexed(s, 11));
    // The fragments are made once xs_src has stopped growing, so no reallocation can move a stream
    // after a Frag was made from it.
    for (const auto& s : xs_src) xs.push_back(s);
    for (const auto& s : ys_src) ys.push_back(s);
    two = {xs[0], xs[1]};
  }
  // Passes the whole set whatever the template names. Cases without placeholders must expand as
  // well, so an unused argument is no error.
  TokenStream expand(const Template& t) const {
    return t.expand({{"a", a},
                     {"b", b},
                     {"trait", tr},
                     {"xs", xs},
                     {"ys", ys},
                     {"two", two},
                     {"none", none}});
  }
};

TEST(Template, Expands) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // A doubled ## stands for one literal #, read from the left: ##a is # and the word a, while ###a
  // is # followed by the placeholder #a. A separator goes between rounds and not after the last,
  // and a plain argument such as #a is repeated in each round. A # followed by neither a name nor
  // a parenthesis, as in #[cfg], stays as written.
  const Case cases[] = {
      {"fn f() -> u32 { 0 }", "fn f() -> u32 { 0 }"},
      {"let v = #a;", "let v = x + 1;"},
      {"f(g([#a]), { #b }) + h(#a)", "f(g([x + 1]), { Vec<u8> }) + h(x + 1)"},
      {"impl #trait for S {}", "impl Tr for S {}"},
      // Spacing of a mark before a placeholder was about the '#'.
      {"tlvkit::#b", "tlvkit::Vec<u8>"},
      {"&#b", "& Vec<u8>"},
      {"#(let _ = #xs;)*", "let _ = p; let _ = q; let _ = r;"},
      {"[#(#xs),*]", "[p, q, r]"},
      {"#(#xs)-*", "p - q - r"},
      {"#(#xs: #ys);*", "p: 1; q: (2); r: [3]"},
      {"#(#xs = #a;)*", "p = x + 1; q = x + 1; r = x + 1;"},
      {"{ #( f(#xs, [#ys]) )* }", "{ f(p, [1]) f(q, [(2)]) f(r, [[3]]) }"},
      {"[#(#none),*]", "[]"},
      {"#(#two)*", "p q"},
      {"#[cfg(feature = \"std\")] struct S;",
       "#[cfg(feature = \"std\")] struct S;"},
      {"#![allow(x)] #[doc = #a] f", "#![allow(x)] #[doc = x + 1] f"},
      {"##a", "# a"},
      {"###a", "# x + 1"},
      {"( ##[x] )", "( #[x] )"},
      {"#", "#"},
  };
  const Args args;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The checker is called by hand as well, so a text that it refuses but compile accepts shows
    // up here.
    EXPECT_EQ(TemplateText::check_template_text(c.text), Check::Ok);
    const Template t = Template::compile(TemplateText::runtime(c.text));
    const TokenStream out = args.expand(t);
    std::string why;
    EXPECT_TRUE(is_well_formed(out, &why)) << why;
    EXPECT_TRUE(equal_ignoring_spans(out, lexed(c.expected)))
        << "got      " << print(out) << "\nexpected " << c.expected;
  }
}

TEST(Template, RejectsMalformedText) {
  struct Case {
    const char* text;
    Check check;  // what the compile-time check says
  };
  // A ',' can separate rounds but a word cannot, so #(#a) x * is refused. In #(#b"x")* the
  // characters after # form the byte string b"x", which leaves the group without a placeholder.
  const Case cases[] = {
      {"f(", Check::Unbalanced},
      {"f(]", Check::Unbalanced},
      {"\"abc", Check::Unterminated},
      {"/* x", Check::Unterminated},
      {"#(#a)", Check::BadRepetition},
      {"#(#a),", Check::BadRepetition},
      {"#(#a) x *", Check::BadRepetition},
      {"#(a b)*", Check::EmptyRepetition},
      {"#(#b\"x\")*", Check::EmptyRepetition},
      {"#(#(#xs)*)*", Check::NestedRepetition},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TemplateText::check_template_text(c.text), c.check);
    EXPECT_THROW(Template::compile(TemplateText::runtime(c.text)),
                 std::logic_error);
  }
}

TEST(Template, RejectsBadArguments) {
  const char* cases[] = {
      "#missing",      // no such argument
      "f(#xs)",        // a list outside a repetition
      "#(#xs #two)*",  // lists of different lengths
      "#(#a)*",        // a repetition that gets no list
  };
  const Args args;
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // Compiling stays outside EXPECT_THROW: these texts are well formed, and the error must come
    // from expanding them with these arguments.
    const Template t = Template::compile(TemplateText::runtime(text));
    EXPECT_THROW(args.expand(t), std::logic_error);
  }
  const TokenStream small = lexed("a b");
  const Template t = Template::compile("#a");
  // small holds two tokens, so the range 1 to 5 runs past its end.
  EXPECT_THROW(t.expand({{"a", Frag(small, Range{1, 5})}}), std::logic_error);
}

TEST(Template, TemplateTokensAtCallSiteArgumentsKeepTheirSpans) {
  static const Template t = Template::compile("f(#a, [#(#xs),*])");
  const Args args;
  const TokenStream out = args.expand(t);
  ASSERT_TRUE(equal_ignoring_spans(out, lexed("f(x + 1, [p, q, r])")));
  // Template tokens have span 0, including the commas placed between rounds: f and ( give 0 0, x +
  // 1 gives 7 7 7, and p, q, r give 10 0 10 0 10 inside the brackets.
  const SpanId expected[] = {0, 0, 7, 7, 7, 0, 0, 10, 0, 10, 0, 10, 0, 0};
  ASSERT_EQ(out.size(), std::size(expected));
  for (std::size_t i = 0; i < out.size(); ++i)
    EXPECT_EQ(out[i].span, expected[i]) << "token " << i << " " << print(out);
}

TEST(Template, AppendsAfterExistingTokens) {
  // These three tokens make the expansion start at position 3 instead of 0, and they must come
  // through unchanged.
  TokenStream out = lexed("{ z }");
  static const Template t = Template::compile("(#a [#(#xs)*])");
  const Args args;
  t.expand_into(out, {{"a", args.a}, {"xs", args.xs}});
  std::string why;
  EXPECT_TRUE(is_well_formed(out, &why)) << why;
  EXPECT_TRUE(equal_ignoring_spans(out, lexed("{ z } (x + 1 [p q r])")))
      << print(out);
}

TEST(Template, FragmentEndingInJointMarkEndsAlone) {
  // '>' is Joint with the '=' that follows it in the source, which is not
  // part of the fragment.
  const TokenStream src = lexed("Vec<T>= 1");
  const Template t = Template::compile("#ty = 0");
  // Of the six source tokens, 0 to 3 are Vec < T >, so the fragment stops right before the '='.
  // The template puts another '=' after it, and a '>' left Joint would then pair with that one.
  const TokenStream out = t.expand({{"ty", Frag(src, Range{0, 4})}});
  EXPECT_TRUE(equal_ignoring_spans(out, lexed("Vec<T> = 0"))) << print(out);
}

// An emitter writes into the stream being expanded; the result must be
// what the same tokens as a fragment give: well-formed groups, the
// fragment's spans, a trailing Joint mark Alone.
TEST(Template, EmitterWritesWhatTheFragmentWould) {
  struct Case {
    const char* text;
    const char* source;
    std::uint32_t drop;  // trailing source tokens left out of the fragment
  };
  const Case cases[] = {
      {"f(#e)", "x + 1", 0},
      {"{ [#e] (y) }", "(a) { b [c] }", 0},
      {"#e = 0", "Vec<T>= 1", 2},  // ends in the Joint '>'
      {"g(#(#xs #e),*)", "k", 0},  // once per repetition
      {"h { #e } z", "", 0},       // writes nothing
      {"#e #e", "{ }", 0},
  };
  const Args args;
  for (const Case& c : cases) {
    const TokenStream src = lexed(c.source, 12);
    // Vec<T>= 1 has six tokens and drop is 2, so end is 4. The empty source gives the empty range
    // 0 to 0.
    const auto end = static_cast<std::uint32_t>(src.size()) - c.drop;
    const Frag frag(src, Range{0, end});
    const Template t = Template::compile(TemplateText::runtime(c.text));
    auto write = [&](TokenStream& out) { out.append(src, 0, end); };
    // Both streams begin with the same tokens, so the group links are compared at a starting
    // position other than 0.
    TokenStream want = lexed("{ z }");
    t.expand_into(want, {{"e", frag}, {"xs", args.xs}});
    TokenStream got = lexed("{ z }");
    t.expand_into(got, {{"e", emit_with(write)}, {"xs", args.xs}});
    std::string why;
    EXPECT_TRUE(is_well_formed(got, &why)) << c.text << ": " << why;
    // A size mismatch has to stop the test, since the loop below indexes want with positions of
    // got.
    ASSERT_EQ(got.size(), want.size()) << c.text << ": " << print(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
      // Spans need their own comparison because the equality check after the loop leaves them out.
      EXPECT_EQ(got[i].span, want[i].span) << c.text << " token " << i;
      EXPECT_EQ(got[i].sub, want[i].sub) << c.text << " token " << i;
      EXPECT_EQ(got[i].partner, want[i].partner) << c.text << " token " << i;
    }
    EXPECT_TRUE(equal_ignoring_spans(got, want))
        << c.text << ": " << print(got);
  }
}

TEST(Frag, TokenIsOneTokenOrOneGroup) {
  // Token positions are a 0, ( 1, b 2, [ 3, c 4, ] 5, ) 6, 'x 7. A group runs from its Open to one
  // past the matching Close, so token 1 gives 1 to 7, inner brackets included.
  const TokenStream s = lexed("a (b [c]) 'x");
  const Frag id = Frag::token(s, 0);
  EXPECT_EQ(id.begin, 0u);
  EXPECT_EQ(id.end, 1u);
  const Frag group = Frag::token(s, 1);
  EXPECT_EQ(group.begin, 1u);
  EXPECT_EQ(group.end, 7u);
  EXPECT_EQ(Frag::token(s, 7).end, 8u);
  EXPECT_THROW(Frag::token(s, 6), std::logic_error);  // a Close
  // Index 8 is one past the last token.
  EXPECT_THROW(Frag::token(s, 8), std::logic_error);
}

TEST(Push, LiteralsAndIdentifiers) {
  TokenStream out;
  push_ident_at(out, "__binding_3", 5);
  push_int(out, 0);
  // The largest 64-bit unsigned value; a detour through a signed type would print it as -1.
  push_int(out, 18446744073709551615u);
  push_str(out, "say \"hi\"\n");
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].kind, TokenKind::Ident);
  EXPECT_EQ(out.text(0), "__binding_3");
  EXPECT_EQ(out[0].span, 5u);
  EXPECT_EQ(out[1].literal_kind(), LiteralKind::Integer);
  EXPECT_EQ(out.text(1), "0");
  EXPECT_EQ(out.text(2), "18446744073709551615");
  EXPECT_EQ(out[3].literal_kind(), LiteralKind::Str);
  // The literal lexes back to itself.
  const TokenStream back = lexed(out.text(3));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].literal_kind(), LiteralKind::Str);
  EXPECT_EQ(back.text(0), out.text(3));
}

}  // namespace
}  // namespace tlv
