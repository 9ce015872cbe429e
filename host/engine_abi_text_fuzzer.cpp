// Every derive through the C ABI on lexed text: the first byte picks the
// derive, the rest is the item. Runs on a small stack. The output keeps the
// ABI's promises, is the same on a second run, prints and lays out to
// text that lexes back to the same tokens, and the debug print is exactly
// the laid-out text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/fuzz_support.h"
#include "host/engine_abi.h"
#include "platform/lex/layout.h"
#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"
#include "src/lib.h"

namespace {

using tlv::fuzz::broken;

// The output records back as an engine stream, for printing.
tlv::TokenStream to_stream(const tlvd_output& out) {
  tlv::TokenStream s;
  s.pool.assign(out.text == nullptr ? "" : out.text, out.text_len);
  for (std::size_t i = 0; i < out.token_count; ++i) {
    const tlvd_token& r = out.tokens[i];
    tlv::Token t{};
    t.kind = static_cast<tlv::TokenKind>(r.kind);
    t.sub = r.sub;
    t.punct = static_cast<char>(r.punct);
    t.text = r.text_offset;
    t.len = r.text_len;
    t.span = r.span;
    t.partner = r.partner;
    s.tokens.push_back(t);
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  auto derives = tlv::registry();
  const tlv::DeriveEntry& entry = derives[data[0] % derives.size()];
  // The high bit: decoders that name the failing field.
  const std::uint32_t flags = (data[0] & 0x80) != 0 ? TLVD_FLAG_ERROR_PATHS : 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1),
                              size - 1);

  tlv::Lexed lexed = tlv::lex_text(text);
  if (!lexed.errors.empty())
    return 0;
  const tlv::TokenStream& ts = lexed.tokens;
  std::vector<tlvd_token> records = tlv::fuzz::to_records(ts);
  tlvd_input in{TLVD_ABI_VERSION, entry.name.data(), entry.name.size(),
                records.data(),   records.size(),    ts.pool.data(),
                ts.pool.size(), flags};
  tlvd_output a{}, b{};
  const std::uint32_t status = tlvd_expand(&in, &a);
  tlv::fuzz::check_output(in, status, a);
  if (status == TLVD_ERROR) broken("valid records are an ABI error");
  tlvd_expand(&in, &b);
  if (!tlv::fuzz::same_output(a, b)) broken("two runs differ");

  if (status == TLVD_TOKENS) {
    tlv::TokenStream out = to_stream(a);
    const std::string printed = tlv::print(out);
    tlv::Lexed again = tlv::lex_text(printed);
    if (!again.errors.empty() || !tlv::equal_ignoring_spans(again.tokens, out))
      broken("printed output does not lex back to the same tokens");
    const std::string laid_out = tlv::layout(out);
    tlv::Lexed lines = tlv::lex_text(laid_out);
    if (!lines.errors.empty() || !tlv::equal_ignoring_spans(lines.tokens, out))
      broken("laid-out output does not lex back to the same tokens");
    const std::string_view debug(a.debug_text, a.debug_text_len);
    if (!debug.empty()) {
      const std::string_view prefix = entry.name == "ToStatic" ? "TS: " : "";
      if (debug != std::string(prefix) + laid_out + "\n")
        broken("debug print is not the laid-out output");
    }
  }
  tlvd_output_free(&a);
  tlvd_output_free(&b);
  return 0;
}

#include "platform/testing/small_stack_main.h"
