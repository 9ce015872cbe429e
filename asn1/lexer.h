// ASN.1 module text (X.680 clause 12) to a flat token buffer. Pure and
// linear; comments are skipped here, nested /* */ comments counted rather
// than recursed into.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tlv::asn1 {

enum class Tok : std::uint8_t {
  End,
  Word,      // typereference, identifier or reserved word: letters, digits, hyphens
  Field,     // &Name or &name: a field of an information object class
  Number,    // decimal digits
  CString,   // "..." with "" for a quote
  BString,   // '0101'B
  HString,   // '0F'H
  Assign,    // ::=
  Ellipsis,  // ...
  Range,     // ..
  OpenVersion,   // [[
  CloseVersion,  // ]]
  Punct,     // one of { } ( ) [ ] , ; . | ^ @ ! < > : - * = /
};

struct Token {
  Tok kind;
  char punct = 0;
  std::uint32_t begin = 0;  // byte offsets into the module text
  std::uint32_t end = 0;
};

struct LexError {
  std::uint32_t offset;
  std::string message;
};

struct Lexed {
  std::vector<Token> tokens;  // always ends with one End token
  std::vector<LexError> errors;
};

Lexed lex(std::string_view text);

// 1-based line and column (in code points) of a byte offset.
struct Position {
  std::uint32_t line = 1;
  std::uint32_t column = 1;
};
Position position(std::string_view text, std::uint32_t offset);

}  // namespace tlv::asn1
