// The derive-input parser on arbitrary lexed text: a parse or a located
// error, never a crash, a hang or unbounded recursion.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/lexer.h"
#include "platform/syntax.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tlv::Lexed lexed = tlv::lex_text(text, 1);
  try {
    tlv::DeriveInput in = tlv::parse_derive_input(lexed.tokens);
    (void)in;
  } catch (const tlv::ParseError& e) {
    if (e.diagnostics.empty() || e.message().empty()) std::abort();
  }
  return 0;
}
