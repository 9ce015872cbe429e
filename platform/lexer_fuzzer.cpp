// Lexer invariants on arbitrary bytes: no crash, balanced output, and for
// accepted input a print/lex round trip that gives the same tokens.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/lexer.h"
#include "platform/printer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tlv::Lexed lexed = tlv::lex_text(text);
  if (!tlv::is_well_formed(lexed.tokens)) std::abort();
  if (lexed.errors.empty()) {
    tlv::Lexed again = tlv::lex_text(tlv::print(lexed.tokens));
    if (!again.errors.empty() || !tlv::equal_ignoring_spans(again.tokens, lexed.tokens))
      std::abort();
  }
  return 0;
}
