#include "platform/lex/layout.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"

namespace tlv {
namespace {

Lexed lexed(const std::string& text) {
  Lexed l = lex_text(text);
  EXPECT_TRUE(l.errors.empty()) << text;
  return l;
}

TEST(Layout, OneItemStatementArmOrFieldPerLine) {
  struct Case {
    const char* text;
    const char* laid_out;
  };
  const Case cases[] = {
      // Statements and items; a block inside a call indents from its line.
      {"const _: () = { extern crate tlvkit; use tlvkit::{Any, FromBer}; "
       "impl<'a, T: X<A, B>> Foo for Bar<'a> where T: Y, { type Error = E; "
       "fn f(&self) -> R { let (i, a) = f(i).map_err(|e| { let x = 1; x })?; "
       "Ok(Self { a, b }) } } };",
       "const _: () = {\n"
       "    extern crate tlvkit;\n"
       "    use tlvkit::{ Any, FromBer };\n"
       "    impl<'a, T: X<A, B>> Foo for Bar<'a> where T: Y, {\n"
       "        type Error = E;\n"
       "        fn f(&self) -> R {\n"
       "            let (i, a) = f(i).map_err(|e| {\n"
       "                let x = 1;\n"
       "                x\n"
       "            })?;\n"
       "            Ok(Self { a, b })\n"
       "        }\n"
       "    }\n"
       "};"},
      // Arms, with and without a block and a comma; `else` continues.
      {"match *self { Self::A(x) => Owned::A(x), Self::B { a } => { g(); h() } "
       "_ => {} } if a { b } else { c }",
       "match *self {\n"
       "    Self::A(x) => Owned::A(x),\n"
       "    Self::B { a } => {\n"
       "        g();\n"
       "        h()\n"
       "    }\n"
       "    _ => {}\n"
       "}\n"
       "if a { b } else { c }"},
      // A long list of fields: one per line, generic arguments unbroken.
      {"struct S { #[a] pub a: HashMap<K, V>, pub b: Option<u8>, c: &'a [u8], }",
       "struct S {\n"
       "    #[a]\n"
       "    pub a: HashMap<K, V>,\n"
       "    pub b: Option<u8>,\n"
       "    c: &'a [u8],\n"
       "}"},
      // Attributes stand on their own line; so does each compile error.
      {"#[cfg(feature = \"std\")] #[inline] fn f() {} "
       "::core::compile_error! { \"x\" } ::core::compile_error! { \"y\" }",
       "#[cfg(feature = \"std\")]\n"
       "#[inline]\n"
       "fn f() {}\n"
       "::core::compile_error!{ \"x\" }\n"
       "::core::compile_error!{ \"y\" }"},
  };
  for (const Case& c : cases) {
    Lexed in = lexed(c.text);
    const std::string text = layout(in.tokens);
    EXPECT_EQ(text, c.laid_out) << c.text;
    EXPECT_EQ(layout(in.tokens), text) << "not deterministic";
  }
}

// Line breaks and the spacing tweaks go only where whitespace cannot glue
// or split tokens.
TEST(Layout, LexesBackToTheSameTokens) {
  const char* texts[] = {
      "{ a; #[x] b } { x;# [y] }",   // `;` Joint before `#`
      "{ 1 .max(); 1. .a; x.0.1; }",  // a literal before `.`
      "{ a / / b; c / *d; }",         // never a comment
      "#!a { b }",                    // not a shebang line
      "#![a] { b; }",
      "{ r #x; b 'c'; r \"s\"; 1 u8; }",  // no prefix or suffix glued on
      "{ a < - b; & - c; x<<y; a & &b; * *p; }",
      "{ {}; {}{} } } { ;",  // unbalanced input lexes with errors: skipped
      "match x { a => b, c => d } => ==> <- ->",
      "{ f(a) ? ; 'a: loop { break 'a; } }",
      "{ f(|a| b, |(c, d)| e || g, move |x| x | y, |_| ||z); | |; |; (|x) }",
  };
  for (const char* text : texts) {
    Lexed in = lex_text(text);
    if (!in.errors.empty()) continue;
    Lexed again = lex_text(layout(in.tokens));
    EXPECT_TRUE(again.errors.empty()) << text << "\n" << layout(in.tokens);
    EXPECT_TRUE(equal_ignoring_spans(again.tokens, in.tokens))
        << text << "\nlaid out as\n" << layout(in.tokens);
  }
}

// Streams only the host makes: invisible groups, negative literals.
TEST(Layout, HostTokensLayOutAsPrintDoes) {
  TokenStream s;
  std::uint32_t brace = s.open(Delimiter::Brace);
  std::uint32_t none = s.open(Delimiter::None);
  s.push_ident("x");
  s.push_punct(';', Spacing::Alone);
  s.close(none);
  s.push_punct('<', Spacing::Alone);
  s.push_literal(LiteralKind::Integer, "-1");
  s.push_punct('&', Spacing::Alone);
  s.push_literal(LiteralKind::Integer, "-2");
  s.push_punct(';', Spacing::Alone);
  s.close(brace);
  Lexed want = lex_text(print(s));
  Lexed got = lex_text(layout(s));
  ASSERT_TRUE(want.errors.empty() && got.errors.empty()) << layout(s);
  EXPECT_TRUE(equal_ignoring_spans(want.tokens, got.tokens)) << layout(s);
  EXPECT_EQ(layout(s), "{\n    x;\n    < -1 & -2;\n}");
}

TEST(Layout, DeepNestingDoesNotGrowTheIndentWithoutBound) {
  constexpr int kDepth = 20000;
  std::string text;
  for (int i = 0; i < kDepth; ++i) text += "{ a;";
  for (int i = 0; i < kDepth; ++i) text += "}";
  Lexed in = lexed(text);
  const std::string out = layout(in.tokens);
  // Each line is at most its indent cap plus a few characters.
  EXPECT_LT(out.size(), static_cast<std::size_t>(kDepth) * 3 * 110);
  Lexed again = lex_text(out);
  EXPECT_TRUE(equal_ignoring_spans(again.tokens, in.tokens));
}

}  // namespace
}  // namespace tlv
