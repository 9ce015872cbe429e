// Pieces the fuzz targets share: the records a host would send for a lexed
// stream, and the promises every output of the C ABI keeps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/host/engine_abi.h"
#include "platform/lex/tokens.h"

namespace tlv::fuzz {

// Fails loudly: libFuzzer keeps the input that got here.
[[noreturn]] inline void broken(const char* what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

// The records of `s` with span i + 1 on token i, as a host would number
// them; text offsets index s.pool.
inline std::vector<tlvd_token> to_records(const TokenStream& s) {
  std::vector<tlvd_token> out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const Token& t = s[i];
    tlvd_token& r = out[i];
    r.kind = static_cast<std::uint8_t>(t.kind);
    r.sub = t.sub;
    r.punct = static_cast<std::uint8_t>(t.punct);
    r.text_offset = t.len == 0 ? 0 : t.text;
    r.text_len = t.len;
    r.span = static_cast<std::uint32_t>(i + 1);
    r.partner = t.partner;
  }
  return out;
}

inline bool same_output(const tlvd_output& a, const tlvd_output& b) {
  auto same = [](const void* x, const void* y, std::size_t n) {
    return n == 0 || std::memcmp(x, y, n) == 0;
  };
  return a.status == b.status && a.token_count == b.token_count &&
         a.text_len == b.text_len && a.message_len == b.message_len &&
         a.debug_text_len == b.debug_text_len &&
         same(a.tokens, b.tokens, a.token_count * sizeof(tlvd_token)) &&
         same(a.text, b.text, a.text_len) &&
         same(a.message, b.message, a.message_len) &&
         same(a.debug_text, b.debug_text, a.debug_text_len);
}

// What every result of tlvd_expand promises, whatever the input: a known
// status; tokens only with TLVD_TOKENS and then balanced, with texts inside
// the buffer and spans that some input record carried (or 0, or the mixed
// site); a message
// with ABORT and ERROR.
inline void check_output(const tlvd_input& in, std::uint32_t status,
                         const tlvd_output& out) {
  if (status != out.status) broken("returned status differs from out.status");
  if (status > TLVD_ERROR) broken("unknown status");
  if (status != TLVD_TOKENS) {
    if (out.token_count != 0 || out.tokens != nullptr)
      broken("tokens on a failed expansion");
    if (out.message_len == 0 || out.message == nullptr)
      broken("failure without a message");
    return;
  }
  std::vector<std::uint32_t> spans;
  for (std::size_t i = 0; i < in.token_count; ++i)
    spans.push_back(in.tokens[i].span);
  std::sort(spans.begin(), spans.end());
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < out.token_count; ++i) {
    const tlvd_token& t = out.tokens[i];
    if (t.kind > TLVD_CLOSE) broken("output kind");
    if (t.reserved != 0) broken("output reserved byte");
    if (std::uint64_t{t.text_offset} + t.text_len > out.text_len)
      broken("output text outside the buffer");
    if (t.span != 0 && t.span != TLVD_SPAN_MIXED_SITE &&
        !std::binary_search(spans.begin(), spans.end(), t.span))
      broken("output span that no input record carried");
    if (t.kind == TLVD_OPEN) open.push_back(i);
    if (t.kind == TLVD_CLOSE) {
      if (open.empty() || t.partner != open.back() ||
          out.tokens[open.back()].partner != i)
        broken("output groups unbalanced");
      open.pop_back();
    }
  }
  if (!open.empty()) broken("output group never closed");
}

}  // namespace tlv::fuzz
