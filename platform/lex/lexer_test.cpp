/*
 * Pins down the lexer by comparing compact text forms of its tokens and diagnostics with tables of
 * expected strings. Table inputs go through lex_string, which lexes into a fresh SourceMap,
 * renders the tokens with dump and turns each error span into a line and column; joined then folds
 * the errors into one string to compare. Accepted input, rejected input and recovery from bad
 * delimiters each have their own table. Span ranges, lex_text and very large input are tested by
 * calling the lexer directly, because the compact form leaves spans out.
 */
#include "platform/lex/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tlv {
namespace {

// Compact dump of a stream: `id:x`, `raw:x`, `p:+` (Alone), `j:+` (Joint),
// `lt:a`, `<literal kind>:<text>`, and the delimiters themselves.
std::string dump(const TokenStream& s) {
  // Spans are not part of the dump, so two streams that differ only in their spans give the same
  // string.
  std::string out;
  for (const Token& t : s.tokens) {
    if (!out.empty()) out += ' ';
    switch (t.kind) {
      case TokenKind::Ident:
        // The `r#` of a raw identifier is not in its text, so `r#type` dumps as `raw:type`. A raw
        // lifetime does keep it: `'r#a` dumps as `lt:r#a`, without the quote.
        out += t.is_raw() ? "raw:" : "id:";
        out += s.text(t);
        break;
      case TokenKind::Punct:
        out += t.spacing() == Spacing::Joint ? "j:" : "p:";
        // A punctuation token holds one character, so `..=` dumps as three tokens, `j:. j:. p:=`.
        out += t.punct;
        break;
      case TokenKind::Lifetime:
        out += "lt:";
        out += s.text(t);
        break;
      case TokenKind::Literal: {
        // Indexed by the token's `sub`, so the order here must match the numeric order of the
        // literal kinds. A kind added or moved there needs the same change here, or literals dump
        // under a wrong name.
        static const char* const kNames[] = {"int",  "float", "char", "byte",
                                             "str",  "rstr",  "bstr", "rbstr",
                                             "cstr", "rcstr"};
        out += kNames[t.sub];
        out += ':';
        // A literal's text is its whole spelling, with prefix, hashes, quotes and suffix, as in
        // `rstr:r#"a"#suffix`.
        out += s.text(t);
        break;
      }
      case TokenKind::Open:
        // A None group has no character of its own, so angle brackets stand in for it. They cannot
        // be confused with real `<` and `>` tokens, which dump with a `p:` or `j:` prefix.
        out +=
            t.delimiter() == Delimiter::None ? '<' : open_char(t.delimiter());
        break;
      case TokenKind::Close:
        out +=
            t.delimiter() == Delimiter::None ? '>' : close_char(t.delimiter());
        break;
    }
  }
  return out;
}

// Owns plain strings, so it stays valid after the SourceMap and the token stream it was made from
// are gone.
struct Result {
  std::string tokens;
  std::vector<std::string> errors;  // "LINE:COL: message"
  // Kept apart from `errors` because the stream must be balanced even when lexing fails.
  bool well_formed;
};

// Takes a std::string, not a C string, so that inputs may contain NUL bytes.
Result lex_string(const std::string& text) {
  SourceMap map;
  const std::uint32_t file = map.add_file("t.rs", text);
  const Lexed l = lex(map, file);
  Result r{dump(l.tokens), {}, is_well_formed(l.tokens)};
  for (const Diagnostic& d : l.errors) {
    // Spans mean something only together with the map, which is local to this function, so they
    // are resolved to line and column here.
    const LineCol lc = map.line_col(d.span);
    r.errors.push_back(std::to_string(lc.line) + ":" +
                       std::to_string(lc.column) + ": " + d.message);
  }
  return r;
}

// Each message ends in a newline, the last one too, so expected strings in the tables end in `\n`
// and an empty string means no errors at all.
std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += s + "\n";
  return out;
}

// Each input must lex without a diagnostic. The string comparison is exact, so a row also pins
// spacing, suffixes and the choice of literal kind.
TEST(Lexer, AcceptsTheTokenGrammar) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  // Some rows differ by one character for a reason. `1.` is a float, but in `1..2` and `1.max(2)`
  // the dot is punctuation, because another dot or an identifier follows it. A doc comment becomes
  // a raw string with just enough hashes: ` doc` needs none, ` say "hi"` needs one, and ` "## x`
  // needs three, since its quote is already followed by two. `#!` opens an attribute if a `[`
  // comes next, even after spaces and comments; otherwise, at the start of the text, it is a
  // shebang line.
  const Case cases[] = {
      // Identifiers, keywords, raw identifiers, Unicode identifiers.
      {"fn _ _x x1 r#type r#fn", "id:fn id:_ id:_x id:x1 raw:type raw:fn"},
      {"café 日本 Ⅻ a·b e\u0301", "id:café id:日本 id:Ⅻ id:a·b id:e\u0301"},
      {"r b c br cr rb", "id:r id:b id:c id:br id:cr id:rb"},
      // Lifetimes against char literals.
      {"'a' 'a 'ab '_ 'static 'r#a",
       "char:'a' lt:a lt:ab lt:_ lt:static lt:r#a"},
      {"'1' '\\'' '\"' '\\\\' ' ' 'é' '日'",
       "char:'1' char:'\\'' char:'\"' char:'\\\\' char:' ' char:'é' char:'日'"},
      {"'\\n' '\\x7f' '\\u{1F600}' '\\u{10_FFFF}' '\\0'",
       "char:'\\n' char:'\\x7f' char:'\\u{1F600}' char:'\\u{10_FFFF}' "
       "char:'\\0'"},
      {"'a: loop {} &'a T", "lt:a p:: id:loop { } p:& lt:a id:T"},
      {"'a'suffix", "char:'a'suffix"},
      // Integers and floats; the dot rules.
      {"0 1_000 0x1f_u8 0o17 0b1010 0xFFFF_FFFFu32 0u8 1i128",
       "int:0 int:1_000 int:0x1f_u8 int:0o17 int:0b1010 int:0xFFFF_FFFFu32 "
       "int:0u8 int:1i128"},
      {"1e10 1.0f32 1e-3 2.5E+7 1_0.0_1e_3 1f64 0.0",
       "float:1e10 float:1.0f32 float:1e-3 float:2.5E+7 float:1_0.0_1e_3 "
       "int:1f64 float:0.0"},
      {"1.", "float:1."},
      {"1..2", "int:1 j:. p:. int:2"},
      {"1..=2", "int:1 j:. j:. p:= int:2"},
      {"1.max(2)", "int:1 p:. id:max ( int:2 )"},
      {"1.0.foo", "float:1.0 p:. id:foo"},
      {"x.0.1", "id:x p:. float:0.1"},
      {"1.e3 1._x", "int:1 p:. id:e3 int:1 p:. id:_x"},
      {"0x1e3 0x1.max", "int:0x1e3 int:0x1 p:. id:max"},
      // Strings of every kind, with suffixes.
      {"\"\" \"a\\\"b\" \"\\\\\" \"\\x7F\\u{0}\\t\"",
       "str:\"\" str:\"a\\\"b\" str:\"\\\\\" str:\"\\x7F\\u{0}\\t\""},
      {"\"line\\\n   continued\" \"é日\\u{10FFFF}\"x",
       "str:\"line\\\n   continued\" str:\"é日\\u{10FFFF}\"x"},
      {"b'x' b'\\xFF' b'\\'' b\"\\x80\\0\" b\"\"",
       "byte:b'x' byte:b'\\xFF' byte:b'\\'' bstr:b\"\\x80\\0\" bstr:b\"\""},
      {"r\"a\\b\" r#\"a \"quoted\" b\"# r##\"a \"# b\"## r\"\"",
       "rstr:r\"a\\b\" rstr:r#\"a \"quoted\" b\"# rstr:r##\"a \"# b\"## "
       "rstr:r\"\""},
      {"br\"\\x\" br#\"\"\"#", "rbstr:br\"\\x\" rbstr:br#\"\"\"#"},
      {"c\"a\\xFF\\u{e9}é\" cr#\"x\"# cr\"\"",
       "cstr:c\"a\\xFF\\u{e9}é\" "
       "rcstr:cr#\"x\"# rcstr:cr\"\""},
      {"r#\"a\"#suffix", "rstr:r#\"a\"#suffix"},
      // Comments: skipped, nested, and the doc forms.
      {"a /* /* */ */ b // c\nd /**/ e /***/ f //// g\nh",
       "id:a id:b id:d id:e id:f id:h"},
      {"/* \"unclosed ' */ x", "id:x"},
      {"/// doc\nx", "p:# [ id:doc p:= rstr:r\" doc\" ] id:x"},
      {"//! inner", "p:# p:! [ id:doc p:= rstr:r\" inner\" ]"},
      {"/** block */", "p:# [ id:doc p:= rstr:r\" block \" ]"},
      {"/*! in /* nested */ */",
       "p:# p:! [ id:doc p:= rstr:r\" in /* nested */ \" ]"},
      {"///", "p:# [ id:doc p:= rstr:r\"\" ]"},
      {"/// say \"hi\"", "p:# [ id:doc p:= rstr:r#\" say \"hi\"\"# ]"},
      {"/// \"## x", "p:# [ id:doc p:= rstr:r###\" \"## x\"### ]"},
      // Punctuation: one character per token, Joint before punctuation.
      {">>= ..= :: -> => != &&",
       "j:> j:> p:= j:. j:. p:= j:: p:: j:- p:> "
       "j:= p:> j:! p:= j:& p:&"},
      {"$x #[a] ~ @ ? % ^", "p:$ id:x p:# [ id:a ] p:~ p:@ p:? p:% p:^"},
      {"+/* c */+ -// c\n-", "p:+ p:+ p:- p:-"},
      {"+'a +()", "p:+ lt:a p:+ ( )"},
      {"*/", "j:* p:/"},
      // Groups.
      {"f(a[b]{c})", "id:f ( id:a [ id:b ] { id:c } )"},
      // Whitespace of every kind, BOM, CRLF, shebang.
      {"a\t\v\f\u0085\u200E\u2028b", "id:a id:b"},
      {"\xEF\xBB\xBF"
       "fn",
       "id:fn"},
      {"a\r\nb", "id:a id:b"},
      {"a\rb", "id:a id:b"},
      {"\"x\r\ny\"", "str:\"x\ny\""},
      {"/// d\r\nx", "p:# [ id:doc p:= rstr:r\" d\" ] id:x"},
      {"#!/usr/bin/env run\nfn", "id:fn"},
      {"\xEF\xBB\xBF#!shebang\r\nfn", "id:fn"},
      {"#![allow(x)]", "j:# p:! [ id:allow ( id:x ) ]"},
      {"#! // c\n /* c */ [x]", "j:# p:! [ id:x ]"},
      {"#!//! d\nfn", "id:fn"},
      {"x #!y", "id:x j:# p:! id:y"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Names the input in a failure message, since the rows share the same assertions.
    SCOPED_TRACE(std::string("input: ") + c.text);
    const Result r = lex_string(c.text);
    EXPECT_EQ(r.tokens, c.tokens);
    // Comparing the joined text instead of the error count makes a failure print the unexpected
    // messages.
    EXPECT_EQ(joined(r.errors), "");
    EXPECT_TRUE(r.well_formed);
  }
}

// Each row lists the complete set of diagnostics in the order reported, so a missing, extra or
// reordered message fails. Rows with several bad tokens also show that lexing goes on after an
// error.
TEST(Lexer, ReportsProblemsWithTheirLocation) {
  struct Case {
    const char* text;
    const char* errors;  // every diagnostic, one per line
  };
  const Case cases[] = {
      // Stray characters.
      {"a \\ b", "1:3: unknown start of token: \\\n"},
      {"x\n  € `",
       "2:3: unknown start of token: \\u{20ac}\n"
       "2:5: unknown start of token: `\n"},
      {"😀 ٣",
       "1:1: unknown start of token: \\u{1f600}\n"
       "1:3: unknown start of token: \\u{663}\n"},
      {"x\xFFy", "1:2: stream did not contain valid UTF-8\n"},
      {"\xED\xA0\x80", "1:1: stream did not contain valid UTF-8\n"},
      // Identifiers and lifetimes.
      {"r#_ r#crate r#self r#super r#Self r#selfie",
       "1:1: `_` cannot be a raw identifier\n"
       "1:5: `crate` cannot be a raw identifier\n"
       "1:13: `self` cannot be a raw identifier\n"
       "1:20: `super` cannot be a raw identifier\n"
       "1:28: `Self` cannot be a raw identifier\n"},
      {"'r#_ 'r#self",
       "1:1: `_` cannot be a raw lifetime\n"
       "1:6: `self` cannot be a raw lifetime\n"},
      {"'1 '9x",
       "1:1: lifetimes cannot start with a number\n"
       "1:4: lifetimes cannot start with a number\n"},
      {"foo#bar x\"s\" c'a' br'b'",
       "1:1: prefix `foo` is unknown\n"
       "1:9: prefix `x` is unknown\n"
       "1:14: prefix `c` is unknown\n"
       "1:19: prefix `br` is unknown\n"},
      {"'a#", "1:1: prefix `'a` is unknown\n"},
      // Char and byte literals.
      {"''", "1:2: empty character literal\n"},
      {"'ab' b'ab'",
       "1:1: character literal may only contain one codepoint\n"
       "1:6: character literal may only contain one codepoint\n"},
      {"'''", "1:2: character constant must be escaped: `'`\n"},
      {"'\t'", "1:2: character constant must be escaped: `\\t`\n"},
      {"'\n'", "1:2: character constant must be escaped: `\\n`\n"},
      {"'\\\n'", "1:3: unknown character escape: `\\n`\n"},
      {"b'é'", "1:3: non-ASCII character in byte literal\n"},
      {"b'\\u{41}'", "1:3: unicode escape in byte string\n"},
      {"x\n '\\a\n", "2:2: unterminated character literal\n"},
      {"' x", "1:1: unterminated character literal\n"},
      {"b'a", "1:1: unterminated byte constant\n"},
      // Escapes in strings.
      {"\"\\q\"", "1:3: unknown character escape: `q`\n"},
      {"\"\\x80\"",
       "1:2: out of range hex escape: must be a character in "
       "the range [\\x00-\\x7f]\n"},
      {"\"\\x1\"", "1:2: numeric character escape is too short\n"},
      {"\"\\xg0\"",
       "1:4: invalid character in numeric character escape: `g`\n"},
      {"\"\\u12\"", "1:2: incorrect unicode escape sequence\n"},
      {"\"\\u{12\"", "1:2: unterminated unicode escape\n"},
      {"\"\\u{}\"", "1:2: empty unicode escape\n"},
      {"\"\\u{_1}\"", "1:5: invalid start of unicode escape: `_`\n"},
      {"\"\\u{1x}\"", "1:6: invalid character in unicode escape: `x`\n"},
      {"\"\\u{1234567}\"",
       "1:2: overlong unicode escape: must have at most 6 hex digits\n"},
      {"\"\\u{110000}\"",
       "1:2: invalid unicode character escape: must be at most 10FFFF\n"},
      {"\"\\u{D800}\"",
       "1:2: invalid unicode character escape: must not be a surrogate\n"},
      {"b\"\\u{41}\"", "1:3: unicode escape in byte string\n"},
      {"b\"é\"", "1:3: non-ASCII character in byte string literal\n"},
      {"br\"é\"", "1:4: non-ASCII character in raw byte string literal\n"},
      {"c\"\\0\" c\"a\\x00\" c\"\\u{0}\"",
       "1:3: null characters in C string literals are not supported\n"
       "1:10: null characters in C string literals are not supported\n"
       "1:18: null characters in C string literals are not supported\n"},
      {"\"a\rb\"", "1:3: bare CR not allowed in string, use `\\r` instead\n"},
      {"r\"a\rb\"", "1:4: bare CR not allowed in raw string\n"},
      {"\"a\\\n\r b\"",
       "2:1: bare CR not allowed in string, use `\\r` instead\n"},
      // Unterminated literals and comments.
      {"x \"abc", "1:3: unterminated double quote string\n"},
      {"b\"abc", "1:1: unterminated double quote byte string\n"},
      {"c\"abc", "1:1: unterminated C string\n"},
      {"r#\"abc\"", "1:1: unterminated raw string; it should end with `\"#`\n"},
      {"r##\"abc\"#",
       "1:1: unterminated raw string; it should end with `\"##`\n"},
      {"r##x",
       "1:1: found invalid character; only `#` is allowed in raw "
       "string delimitation: x\n"},
      {"/* a /* b */", "1:1: unterminated block comment\n"},
      {"x /** a", "1:3: unterminated block doc-comment\n"},
      {"/// a\rb", "1:6: bare CR not allowed in doc-comment\n"},
      // Numbers.
      {"0b102 0o8",
       "1:5: invalid digit for a base 2 literal\n"
       "1:9: invalid digit for a base 8 literal\n"},
      {"0b 0x 0o_ 0xg",
       "1:1: no valid digits found for number\n"
       "1:4: no valid digits found for number\n"
       "1:7: no valid digits found for number\n"
       "1:11: no valid digits found for number\n"},
      {"1e 1e+ 1.0e_ 1ef32",
       "1:1: expected at least one digit in exponent\n"
       "1:4: expected at least one digit in exponent\n"
       "1:8: expected at least one digit in exponent\n"
       "1:14: expected at least one digit in exponent\n"},
      {"0b1.0 0x1.5 0o7e1",
       "1:1: binary float literal is not supported\n"
       "1:7: hexadecimal float literal is not supported\n"
       "1:13: octal float literal is not supported\n"},
      // Delimiters.
      {"a\n  (b]",
       "2:5: mismatched closing delimiter `]`; the opening `(` at "
       "2:3\n2:3: unclosed delimiter `(`\n"},
      {"x)", "1:2: unexpected closing delimiter `)`\n"},
      {"{ ( [",
       "1:1: unclosed delimiter `{`\n1:3: unclosed delimiter `(`\n"
       "1:5: unclosed delimiter `[`\n"},
      {"( [ )",
       "1:5: mismatched closing delimiter `)`; the opening `[` at "
       "1:3\n"},
      {"[ ( } ]",
       "1:5: mismatched closing delimiter `}`; the opening `(` at "
       "1:3\n"
       "1:7: mismatched closing delimiter `]`; the opening `(` at "
       "1:3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("input: ") + c.text);
    const Result r = lex_string(c.text);
    EXPECT_EQ(joined(r.errors), c.errors);
    // Balance is required for rejected input too; the tokens are printed on failure because this
    // table does not list them.
    EXPECT_TRUE(r.well_formed) << r.tokens;
  }
}

// Cases whose text holds NUL bytes, which the tables above cannot.
TEST(Lexer, NulBytes) {
  using namespace std::string_literals;
  // The `s` suffix keeps the length of the literal. Converted from a plain C string, the input
  // would end at the first NUL.
  EXPECT_EQ(joined(lex_string("a\0b"s).errors),
            "1:2: unknown start of token: \\u{0}\n");
  EXPECT_EQ(joined(lex_string("c\"a\0\""s).errors),
            "1:4: null characters in C string literals are not supported\n");
  EXPECT_EQ(joined(lex_string("cr\"\0\""s).errors),
            "1:4: null characters in C string literals are not supported\n");
  // A NUL byte is an error between tokens and in C strings, but ordinary content in the other
  // string kinds. The expected value needs the `s` suffix as well, or it would be cut short.
  const Result ok = lex_string("\"\0\" b\"\0\" r\"\0\""s);
  EXPECT_EQ(joined(ok.errors), "");
  EXPECT_EQ(ok.tokens, "str:\"\0\" bstr:b\"\0\" rstr:r\"\0\""s);
}

TEST(Lexer, RawStringHashLimit) {
  // The last accepted number of hashes and the first rejected one, to catch an off-by-one in the
  // limit.
  const std::string h255(255, '#'), h256(256, '#');
  const Result ok = lex_string("r" + h255 + "\"x\"" + h255);
  EXPECT_EQ(joined(ok.errors), "");
  EXPECT_EQ(ok.tokens, "rstr:r" + h255 + "\"x\"" + h255);
  // The message is placed at the `r` and gives the number of hashes found.
  EXPECT_EQ(joined(lex_string("r" + h256 + "\"x\"" + h256).errors),
            "1:1: too many `#` symbols: raw strings may be delimited by up to "
            "255 `#` symbols, but found 256\n");
}

// Checks the repaired stream itself, where the table of diagnostics above checks just that it is
// balanced.
TEST(Lexer, StreamStaysBalancedAfterDelimiterErrors) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  // A close that matches an outer group also closes the groups inside it, so `( [ )` becomes `( [
  // ] )`. One that matches no open group is dropped, and whatever is still open at the end is
  // closed from the inside out.
  const Case cases[] = {
      {"(]", "( )"},         // the stray close is dropped, the group closed
      {"( [ )", "( [ ] )"},  // the inner group is closed where `)` is
      {"x )", "id:x"},
      {"{ ( [", "{ ( [ ] ) }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("input: ") + c.text);
    const Result r = lex_string(c.text);
    EXPECT_EQ(r.tokens, c.tokens);
    EXPECT_TRUE(r.well_formed);
    // A repair must never pass silently: callers can tell a repaired stream from a correct one by
    // its errors.
    EXPECT_FALSE(r.errors.empty());
  }
}

// Cuts each token's span out of the original text and compares the slices, so a shift of one byte
// shows up as a wrong string.
TEST(Lexer, SpansAreByteRangesOfTheOriginalText) {
  SourceMap map;
  // The CRLF pair inside the string is one LF in the literal but two bytes
  // in the file: spans after it still point at the right bytes.
  const std::string text = "fn f() {\r\n  \"a\r\nb\" 'x /// d\r\n}";
  // The string literal covers bytes 12 to 18 of this text, six bytes for a five-character token.
  // If offsets were counted after the CRLF was folded, `'x` would start at 18 instead of 19.
  const std::uint32_t file = map.add_file("s.rs", text);
  const Lexed l = lex(map, file);
  // The message is evaluated only when the assertion fails, so `errors[0]` is not touched when the
  // list is empty.
  ASSERT_TRUE(l.errors.empty()) << l.errors[0].message;
  std::vector<std::string> slices;
  for (const Token& t : l.tokens.tokens) {
    // `at` throws on an id outside the span table, where indexing would read past its end.
    const SpanEntry& e = map.spans.at(t.span);
    EXPECT_EQ(e.file, file);
    slices.push_back(text.substr(e.begin, e.end - e.begin));
  }
  // The doc comment appears six times because it becomes the tokens `#`, `[`, `doc`, `=`, the raw
  // string and `]`, and each of them has the span of the whole comment. The carriage return at the
  // end of its line is not part of that span.
  const std::vector<std::string> want = {
      "fn",    "f",     "(",     ")",     "{",     "\"a\r\nb\"", "'x",
      "/// d", "/// d", "/// d", "/// d", "/// d", "/// d",      "}"};
  EXPECT_EQ(slices, want);
  // Token 5 is the string. Its text has the single LF, although its slice above has the CRLF pair.
  EXPECT_EQ(l.tokens.text(5), "\"a\nb\"");
  EXPECT_EQ(map.location(l.tokens[13].span), "s.rs:4:1");
}

// With no map to look a span up in, the position has to be in the message, and the span of both
// tokens and errors is the one the caller passed.
TEST(Lexer, LexTextUsesOneSpanAndLocatesErrorsInTheMessage) {
  const Lexed ok = lex_text("a (b)", 7);
  ASSERT_EQ(ok.tokens.size(), 4u);
  for (const Token& t : ok.tokens.tokens) EXPECT_EQ(t.span, 7u);

  const Lexed bad = lex_text("x\n y $ \\", 7);
  ASSERT_EQ(bad.errors.size(), 1u);
  EXPECT_EQ(bad.errors[0].span, 7u);
  EXPECT_EQ(bad.errors[0].message, "2:6: unknown start of token: \\");
}

// The lexer must not crash or use the call stack on hostile input, and its
// error list stays bounded.
TEST(Lexer, HostileInput) {
  // Deep enough that one call-stack frame per nested group would be likely to overflow the stack.
  const std::string deep(200000, '(');
  const Lexed open = lex_text(deep);
  EXPECT_TRUE(is_well_formed(open.tokens));
  // Each of the 200000 opens gets a close added at the end of input, which doubles the count.
  EXPECT_EQ(open.tokens.size(), 400000u);
  // One hundred errors are kept and one summary line is added. The 200000 unclosed delimiters
  // leave 199900 uncounted in the list, and the summary carries the position of the first one left
  // out, column 101.
  ASSERT_EQ(open.errors.size(), 101u);
  EXPECT_EQ(open.errors[0].message, "1:1: unclosed delimiter `(`");
  EXPECT_EQ(open.errors[100].message,
            "1:101: 199900 more lexing errors not shown");

  // No `]` matches the `(` on top or any below it, so this exercises the search for a matching
  // open at full depth. The number of errors is left unchecked.
  const Lexed closes = lex_text(deep + std::string(200000, ']'));
  EXPECT_TRUE(is_well_formed(closes.tokens));

  const Lexed comments =
      lex_text(std::string(100000, '/') + "*" + std::string(100000, '*'));
  EXPECT_EQ(comments.errors.size(), 0u);  // it is all one line comment

  std::string nested;
  for (int i = 0; i < 100000; ++i) nested += "/*";
  const Lexed unclosed = lex_text(nested);
  ASSERT_EQ(unclosed.errors.size(), 1u);
  EXPECT_EQ(unclosed.errors[0].message, "1:1: unterminated block comment");
}

}  // namespace
}  // namespace tlv
