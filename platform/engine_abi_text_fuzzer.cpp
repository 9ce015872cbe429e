// Every derive through the C ABI on lexed text: the first byte picks the
// derive, the rest is the item. The output must be well formed, carry only
// input spans or the call site, and be the same on a second run.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine_abi.h"
#include "platform/lexer.h"
#include "src/lib.h"

namespace {

bool same_output(const tlvd_output& a, const tlvd_output& b) {
  if (a.status != b.status || a.token_count != b.token_count || a.text_len != b.text_len ||
      a.message_len != b.message_len || a.debug_text_len != b.debug_text_len)
    return false;
  if (a.token_count && std::memcmp(a.tokens, b.tokens, a.token_count * sizeof(tlvd_token)))
    return false;
  if (a.text_len && std::memcmp(a.text, b.text, a.text_len)) return false;
  if (a.message_len && std::memcmp(a.message, b.message, a.message_len)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  auto derives = tlv::registry();
  std::string_view name = derives[data[0] % derives.size()].name;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  tlv::Lexed lexed = tlv::lex_text(text);
  if (!lexed.errors.empty()) return 0;
  const tlv::TokenStream& ts = lexed.tokens;
  std::vector<tlvd_token> records(ts.size());
  for (std::size_t i = 0; i < ts.size(); ++i) {
    const tlv::Token& t = ts[i];
    records[i] = tlvd_token{static_cast<std::uint8_t>(t.kind), t.sub,
                            static_cast<std::uint8_t>(t.punct), 0, t.text, t.len,
                            static_cast<std::uint32_t>(i + 1), t.partner};
  }
  tlvd_input in{TLVD_ABI_VERSION, name.data(), name.size(), records.data(), records.size(),
                ts.pool.data(), ts.pool.size()};
  tlvd_output a{}, b{};
  tlvd_expand(&in, &a);
  tlvd_expand(&in, &b);
  if (a.status == TLVD_ERROR) std::abort();  // valid records never are an ABI error
  if (!same_output(a, b)) std::abort();
  for (std::size_t i = 0; i < a.token_count; ++i) {
    const tlvd_token& t = a.tokens[i];
    if (t.span > records.size()) std::abort();
    if (static_cast<std::size_t>(t.text_offset) + t.text_len > a.text_len) std::abort();
    if ((t.kind == TLVD_OPEN || t.kind == TLVD_CLOSE) &&
        (t.partner >= a.token_count || a.tokens[t.partner].partner != i))
      std::abort();
  }
  tlvd_output_free(&a);
  tlvd_output_free(&b);
  return 0;
}
