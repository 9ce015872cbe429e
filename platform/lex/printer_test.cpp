/*
 * Feeds text or hand-built tokens through print() and escape_string_literal() and compares the
 * result with exact expected text. The round-trip cases lex their input, print it and lex the
 * output again, so a spacing choice that glues or splits tokens shows up as unequal streams.
 * Escaped literals are also lexed, and the valid ones are decoded by a small local helper and
 * compared with the value they started from.
 */
#include "platform/lex/printer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/lex/lexer.h"

namespace tlv {
namespace {

TEST(Printer, RoundTripsTrickyStreams) {
  struct Case {
    const char* text;
    const char* printed;
  };
  // In "1..2" the literal is followed by a '.', so a space goes in; the first dot is Joint and the
  // second is an Alone dot, so nothing follows either, which gives "1 ..2".
  const Case cases[] = {
      // Punctuation: Alone before punctuation needs a space, Joint none,
      // and '/' never meets '/' or '*'.
      {"a+ +b", "a + + b"},
      {"a+=b >>= ..= ... ::", "a += b >>= ..= ... ::"},
      {"x / / y / *z */", "x / / y / * z */"},
      {"(/ /) [/ *]", "(/ /) [/ *]"},
      {"+/* c */+ -// c\n-", "+ + - -"},
      {"a ! = b != c", "a! = b != c"},
      {"m!(x) m! [y] #[a] # ! [b] #![c] # [d]",
       "m!(x) m![y] #[a] # ![b] #![c] #[d]"},
      {"$x $ (y) @ ~ ? %", "$ x $ (y) @ ~ ? %"},
      // Text that starts with "#!" and no '[' would be a shebang line.
      {" #!a /", " #! a /"},
      {" #! /* c */ [a]", "#![a]"},
      // Paths, fields, numbers and the dot.
      {"std::vec::Vec a: ::b x :: y", "std::vec::Vec a: ::b x::y"},
      {"1 .max 1..2 1. . 1.0.0 x.0.1 x . 0 . 1",
       "1 .max 1 ..2 1. .1.0 .0 "
       "x.0.1 x.0 .1"},
      {"f(1.) [1.] (1.,) 1.;", "f(1.) [1.] (1.,) 1.;"},
      {"self.a.b().c", "self.a.b().c"},
      // Literal prefixes and suffixes must not merge with neighbours.
      {"r \"x\" b 'x' c \"y\" br \"z\" r #x",
       "r \"x\" b 'x' c \"y\" br \"z\" r # x"},
      {"r#\"x\"# # r#type r#\"y\"#z 1u8 \"s\"suf",
       "r#\"x\"# # r#type "
       "r#\"y\"#z 1u8 \"s\"suf"},
      // Lifetimes against char literals.
      {"'a 'b' &'a ('a) ['a'] 'a: 'r#x", "'a 'b' & 'a ('a) ['a'] 'a: 'r#x"},
      {"'a,'b;", "'a, 'b;"},
      // Groups, doc comments.
      {"f(a, b) { x; } {} [ ]", "f(a, b) { x; } {} []"},
      {"/// say \"hi\"\n//! inner\nfn f() {}",
       "#[doc = r#\" say \"hi\"\"#] # ![doc = r\" inner\"] fn f() {}"},
      {"c\"a\" cr#\"b\"# b'\\'' '\\u{1F600}'",
       "c\"a\" cr#\"b\"# b'\\'' "
       "'\\u{1F600}'"},
      {"café 日本::x", "café 日本::x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("input: ") + c.text);
    const Lexed first = lex_text(c.text);
    // An ASSERT leaves the whole test, so later cases do not run after it. The message is
    // evaluated only on failure, so errors[0] is not read from an empty list.
    ASSERT_TRUE(first.errors.empty()) << first.errors[0].message;
    const std::string printed = print(first.tokens);
    EXPECT_EQ(printed, c.printed);
    const Lexed again = lex_text(printed);
    ASSERT_TRUE(again.errors.empty()) << again.errors[0].message;
    // Spans are left out because printing moves tokens to other offsets.
    EXPECT_TRUE(equal_ignoring_spans(first.tokens, again.tokens))
        << "printed: " << printed;
  }
}

// Streams a builder makes, which text alone cannot produce.
TEST(Printer, InvisibleGroupsPrintTheirContent) {
  // The stream is '+', Open, '+', x, Close, '.', 0 at indices 0 to 6. The invisible delimiters at
  // 1 and 4 must not hide that the two '+' are neighbours, or that '.' follows x.
  TokenStream s;
  s.push_punct('+', Spacing::Alone);
  const std::uint32_t g = s.open(Delimiter::None);
  s.push_punct('+', Spacing::Alone);
  s.push_ident("x");
  s.close(g);
  s.push_punct('.', Spacing::Alone);
  s.push_literal(LiteralKind::Integer, "0");
  EXPECT_EQ(print(s), "+ + x.0");
  // The end index is exclusive, so 1 to 5 covers exactly the invisible group.
  EXPECT_EQ(print(s, 1, 5), "+ x");

  TokenStream slash;
  // Joint normally means no space, but here that would spell a comment. The added spaces cannot
  // keep the marks Joint, so the test asks for text that lexes without errors, not for equal
  // tokens.
  slash.push_punct('/', Spacing::Joint);
  slash.push_punct('/', Spacing::Joint);
  slash.push_punct('*', Spacing::Alone);
  const std::string text = print(slash);
  EXPECT_EQ(text, "/ / *");
  EXPECT_TRUE(lex_text(text).errors.empty());
}

// The value a Rust string literal stands for, for the escapes that
// escape_string_literal writes.
std::string unescape(std::string_view lit) {
  std::string out;
  // Starting at 1 and stopping one short skips the two quotes; for a bare pair of quotes the body
  // never runs.
  for (std::size_t i = 1; i + 1 < lit.size(); ++i) {
    if (lit[i] != '\\') {
      out += lit[i];
      continue;
    }
    const char c = lit[++i];
    switch (c) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '0': out += '\0'; break;
      case 'u': {
        // With i on the 'u' of u{1b}, the digits start at i + 2 and number close - i - 2, here 4 -
        // 0 - 2 = 2.
        const std::size_t close = lit.find('}', i);
        const auto cp = static_cast<std::uint32_t>(std::stoul(
            std::string(lit.substr(i + 2, close - i - 2)), nullptr, 16));
        if (cp < 0x80) {
          out += static_cast<char>(cp);
        } else if (cp < 0x800) {
          out += static_cast<char>(0xC0 | (cp >> 6));
          out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
          // Three bytes are enough because the escapes written stay below 0x10000. For example,
          // 0x202e becomes E2 80 AE.
          out += static_cast<char>(0xE0 | (cp >> 12));
          out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        i = close;
        break;
      }
      default: out += c;
    }
  }
  return out;
}

TEST(Printer, EscapeStringLiteral) {
  using namespace std::string_literals;
  struct Case {
    // A std::string rather than a char pointer, so the value with an embedded zero byte keeps what
    // comes after it.
    std::string value;
    std::string literal;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"plain text", "\"plain text\""},
      {"say \"hi\" \\ back", "\"say \\\"hi\\\" \\\\ back\""},
      {"a\nb\rc\td\0e"s, "\"a\\nb\\rc\\td\\0e\""},
      {"\x01\x1b\x7f", "\"\\u{1}\\u{1b}\\u{7f}\""},
      {"café 日本 😀", "\"café 日本 😀\""},
      {"\u202e\u2066x\u2028\u0085", "\"\\u{202e}\\u{2066}x\\u{2028}\\u{85}\""},
      {"r#\"x\"#", "\"r#\\\"x\\\"#\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("value: " + c.value);
    const std::string lit = escape_string_literal(c.value);
    EXPECT_EQ(lit, c.literal);
    const Lexed l = lex_text(lit);
    ASSERT_TRUE(l.errors.empty()) << l.errors[0].message;
    // A single token shows that no quote or backslash in the value ended the literal early.
    ASSERT_EQ(l.tokens.size(), 1u);
    EXPECT_EQ(l.tokens[0].literal_kind(), LiteralKind::Str);
    EXPECT_EQ(unescape(lit), c.value);
  }
}

TEST(Printer, EscapeStringLiteralReplacesInvalidUtf8) {
  // Invalid input is replaced byte by byte: ff cannot start a sequence, c3 lacks its continuation
  // byte, and the cut-off e2 82 gives two replacements. The '(' after c3 survives because only one
  // byte is skipped.
  const std::string lit = escape_string_literal("a\xff\xc3(\xe2\x82");
  EXPECT_EQ(lit, "\"a\\u{fffd}\\u{fffd}(\\u{fffd}\\u{fffd}\"");
  EXPECT_TRUE(lex_text(lit).errors.empty());
}

}  // namespace
}  // namespace tlv
