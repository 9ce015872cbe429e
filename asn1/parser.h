// ASN.1 modules (X.680, in the 1988/1994 and the 2002 syntax) to syntax
// trees. One parse function per construct, each with its grammar line.
// The first error ends the parse: a module with a syntax error has no
// useful rest, and the message names where it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "asn1/syntax.h"

namespace tlv::asn1 {

// Deeper nesting of types and values is an error, so that every later walk
// over the tree stays within the stack.
inline constexpr std::uint32_t kMaxNesting = 64;

struct ParseError {
  Loc loc;
  std::string message;
};

struct Parsed {
  std::vector<Module> modules;
  std::optional<ParseError> error;
};

// Every module of `text` (a file may hold several); `file` goes into
// each Loc.
Parsed parse(std::string_view text, std::uint32_t file);

}  // namespace tlv::asn1
