// The text form of a token stream: deterministic, readable Rust that lexes
// back to the same tokens (kinds, texts, delimiters and Joint/Alone spacing).
#pragma once

#include <string>

#include "platform/lex/tokens.h"

namespace tlv {

// One line, tokens separated by the spacing rule in printer.cpp.
std::string print(const TokenStream& s);
std::string print(const TokenStream& s, std::uint32_t begin, std::uint32_t end);

// A Rust string literal ("...") whose value is `s`, with the escapes rustc
// accepts. Used for compile-error messages and abort messages.
std::string escape_string_literal(std::string_view s);

}  // namespace tlv
