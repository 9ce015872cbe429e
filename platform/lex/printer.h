// The text form of a token stream: deterministic, readable Rust that lexes
// back to the same tokens (kinds, texts, delimiters and Joint/Alone spacing).
#pragma once

#include <string>

#include "platform/lex/tokens.h"

namespace tlv {

// One line, tokens separated by the spacing rule in printer.cpp.
std::string print(const TokenStream& s);
std::string print(const TokenStream& s, std::uint32_t begin, std::uint32_t end);

// The spacing rule of print(): whether a space goes between `prev` and
// `next` (`before` is the token printed before `prev`, or null). Where it
// says no, only a line break that does not glue or split tokens may go
// instead; layout() relies on this.
bool space_between(const Token* before, const Token& prev, const Token& next);

// Appends the text of one token as print() writes it (without spacing).
void append_token_text(std::string& out, const TokenStream& s, const Token& t);

// A Rust string literal ("...") whose value is `s`, with the escapes rustc
// accepts. Used for compile-error messages and abort messages.
std::string escape_string_literal(std::string_view s);

}  // namespace tlv
