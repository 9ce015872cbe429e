// Checks that an expansion is Rust this system could have meant: its text
// lexes back to the same tokens, and it is one constant block of items
// (extern crate, use, impls whose headers and bodies parse), or a list of
// compile-error invocations.
#pragma once

#include <string>

#include "platform/lex/tokens.h"

namespace tlv::testing {

struct OutputShape {
  std::string error;  // empty when the output is well formed
  bool compile_errors = false;
  int impls = 0;
  int match_arms = 0;  // arms of `match *self { ... }` bodies, summed
};

OutputShape check_output(const TokenStream& out);

}  // namespace tlv::testing
