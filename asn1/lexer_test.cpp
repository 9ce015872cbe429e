/*
 * Checks the lexer by flattening its result into one string per input, so that kinds, token texts,
 * error positions and messages are compared at once. A second test checks the conversion from
 * offset to line and column directly, which the first also relies on for its error positions.
 */
#include "asn1/lexer.h"

#include <gtest/gtest.h>

namespace tlv::asn1 {
namespace {

// Kinds and texts of every token but End, as "Kind:text" joined by spaces.
std::string tokens_of(std::string_view text) {
  Lexed l = lex(text);
  std::string out;
  for (const Token& t : l.tokens) {
    if (t.kind == Tok::End) break;
    // Indexed by the numeric value of Tok, so the names must stay in the order of the enum.
    static const char* names[] = {"End", "Word", "Field", "Number", "CString", "BString", "HString",
                                  "Assign", "Ellipsis", "Range", "OpenVersion", "CloseVersion", "Punct"};
    if (!out.empty()) out += ' ';
    out += names[static_cast<int>(t.kind)];
    out += ':';
    // The text is cut out by the token's own offsets, so a wrong begin or end shows up as a
    // mismatch.
    out += text.substr(t.begin, t.end - t.begin);
  }
  // Errors are appended after all the tokens, wherever they occurred. That is why the case with a
  // stray character before `b` expects `Word:b` ahead of its error.
  for (const LexError& e : l.errors) {
    Position p = position(text, e.offset);
    if (!out.empty()) out += ' ';
    out += "error@" + std::to_string(p.line) + ":" + std::to_string(p.column) + ":" + e.message;
  }
  return out;
}

TEST(Asn1Lexer, Tokens) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  const Case cases[] = {
      {"id-ce-keyUsage ::= { id-ce 15 }",
       "Word:id-ce-keyUsage Assign:::= Punct:{ Word:id-ce Number:15 Punct:}"},
      // A hyphen ends a word unless a letter or digit follows; `--` starts a comment.
      {"a-b-- note --c", "Word:a-b Word:c"},
      {"x- 1", "Word:x Punct:- Number:1"},
      {"(1..MAX, ...)", "Punct:( Number:1 Range:.. Word:MAX Punct:, Ellipsis:... Punct:)"},
      {"[[ a ]] [0]", "OpenVersion:[[ Word:a CloseVersion:]] Punct:[ Number:0 Punct:]"},
      {"ALGORITHM.&Type &id", "Word:ALGORITHM Punct:. Field:&Type Field:&id"},
      {"'0101'B '0F A1'H \"a\"\"b\"", "BString:'0101'B HString:'0F A1'H CString:\"a\"\"b\""},
      {"a -- comment to end\nb", "Word:a Word:b"},
      {"a /* x /* nested */ y */ b", "Word:a Word:b"},
      {"{@a.b}", "Punct:{ Punct:@ Word:a Punct:. Word:b Punct:}"},
      {"'12'B", "error@1:1:expected a bstring ('0101'B) or an hstring ('0F'H)"},
      {"'01", "error@1:1:unterminated bstring or hstring"},
      {"\"open", "CString:\"open error@1:1:unterminated string"},
      {"a\n  \xe2\x82\xac b", "Word:a Word:b error@2:3:unexpected character"},
      {"/* /* */", "error@1:1:unterminated comment"},
  };
  // An unclosed quoted string expects both a token and an error, an unclosed '01 only the error.
  for (const Case& c : cases) EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text;
}

TEST(Asn1Lexer, Position) {
  // Columns count code points, so a multi-byte character is one column.
  const std::string_view text = "ab\n\xc3\xa9x\n";
  EXPECT_EQ(position(text, 0).line, 1u);
  EXPECT_EQ(position(text, 3).line, 2u);
  EXPECT_EQ(position(text, 3).column, 1u);
  // The two bytes at offsets 3 and 4 form one character, so `x` at offset 5 is in column 2.
  EXPECT_EQ(position(text, 5).column, 2u);
  EXPECT_EQ(position(text, 6).column, 3u);
}

}  // namespace
}  // namespace tlv::asn1
