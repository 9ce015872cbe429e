// Generated code laid out for a reader: one item, statement, match arm or
// field per line, blocks indented by four spaces. The text lexes back to
// the same tokens as print()'s single line; only whitespace differs.
#pragma once

#include <string>

#include "platform/lex/tokens.h"

namespace tlv {

// No trailing newline. Deterministic: the same tokens give the same text.
std::string layout(const TokenStream& s);

}  // namespace tlv
