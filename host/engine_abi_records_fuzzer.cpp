// Token records straight into the C ABI, shaped like a host's and then
// damaged: the input is a Rust item, lexed into the records a host would
// send, plus a short edit program that wraps token trees in groups (the
// invisible groups rustc makes around macro_rules! fragments) and overwrites
// record fields with arbitrary or boundary values. Every input gives a
// status and never a crash; records that only gained groups are still valid
// and never an ABI error; no input makes the engine report a fault of its
// own.
//
// Layout: byte 0 picks the derive, byte 1 holds the number of edits (low
// nibble) and of wraps (high nibble, mod 4), then 3 bytes per wrap and 5 per
// edit, then the item's text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/fuzz_support.h"
#include "host/engine_abi.h"
#include "platform/lex/lexer.h"
#include "src/lib.h"

namespace {

using tlv::fuzz::broken;

std::uint32_t index_at(const std::uint8_t* p, std::size_t count) {
  return count == 0 ? 0 : (p[0] | (std::uint32_t{p[1]} << 8)) % count;
}

// Recomputes every partner from the order of OPEN and CLOSE records, which
// the wraps keep balanced.
void link_groups(std::vector<tlvd_token>& r) {
  std::vector<std::uint32_t> open;
  for (std::uint32_t i = 0; i < r.size(); ++i) {
    if (r[i].kind == TLVD_OPEN) {
      open.push_back(i);
    } else if (r[i].kind == TLVD_CLOSE) {
      r[i].partner = open.back();
      r[open.back()].partner = i;
      open.pop_back();
    }
  }
}

// Wraps the token tree at `at` and up to `extra` following siblings in a
// group with delimiter `delim`. Spans of the new records are fresh ids.
void wrap(std::vector<tlvd_token>& r, std::uint32_t at, unsigned extra,
          std::uint8_t delim, std::uint32_t& next_span) {
  if (r.empty() || r[at].kind == TLVD_CLOSE) return;
  std::uint32_t end = at;  // last record of the wrapped range
  for (unsigned k = 0;; ++k) {
    if (r[end].kind == TLVD_OPEN) end = r[end].partner;
    if (k == extra || end + 1 >= r.size() || r[end + 1].kind == TLVD_CLOSE)
      break;
    ++end;
  }
  tlvd_token open{};
  open.kind = TLVD_OPEN;
  open.sub = delim;
  open.span = next_span++;
  tlvd_token close = open;
  close.kind = TLVD_CLOSE;
  close.span = next_span++;
  r.insert(r.begin() + end + 1, close);
  r.insert(r.begin() + at, open);
  link_groups(r);
}

// A value for an edit: either the raw bytes or one of the boundaries that
// index and length checks get wrong.
std::uint32_t edit_value(std::uint8_t mode, const std::uint8_t* v,
                         std::size_t count, std::size_t text_len,
                         std::uint32_t self) {
  const std::uint32_t raw = v[0] | (std::uint32_t{v[1]} << 8);
  const std::uint32_t boundaries[] = {
      0,
      1,
      0xFFFFFFFFu,
      0x80000000u,
      static_cast<std::uint32_t>(count),
      static_cast<std::uint32_t>(count - 1),
      static_cast<std::uint32_t>(text_len),
      static_cast<std::uint32_t>(text_len + 1),
      self,
      self + 1,
      self - 1,
  };
  switch (mode % 3) {
    case 0: return raw;
    case 1: return boundaries[raw % std::size(boundaries)];
    default: return self + static_cast<std::int8_t>(v[0]);
  }
}

void edit(std::vector<tlvd_token>& r, const std::uint8_t* e,
          std::size_t text_len) {
  if (r.empty()) return;
  const std::uint32_t i = index_at(e + 1, r.size());
  const std::uint32_t v = edit_value(e[0] >> 4, e + 3, r.size(), text_len, i);
  tlvd_token& t = r[i];
  switch (e[0] % 10) {
    case 0: t.kind = static_cast<std::uint8_t>(v); break;
    case 1: t.sub = static_cast<std::uint8_t>(v); break;
    case 2: t.punct = static_cast<std::uint8_t>(v); break;
    case 3: t.reserved = static_cast<std::uint8_t>(v); break;
    case 4: t.text_offset = v; break;
    case 5: t.text_len = v; break;
    case 6: t.span = v; break;
    case 7: t.partner = v; break;
    case 8: std::swap(t, r[v % r.size()]); break;
    case 9: r.erase(r.begin() + i); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 2) return 0;
  auto derives = tlv::registry();
  const std::string_view name = derives[data[0] % derives.size()].name;
  const unsigned edits = data[1] & 0xF;
  const unsigned wraps = (data[1] >> 4) % 4;
  std::size_t at = 2;
  const std::size_t program = at + 3 * wraps + 5 * edits;
  if (size < program) return 0;
  const std::string_view item(reinterpret_cast<const char*>(data + program),
                              size - program);

  tlv::Lexed lexed = tlv::lex_text(item);
  std::vector<tlvd_token> records = tlv::fuzz::to_records(lexed.tokens);
  // The raw item after the pool, so edited text ranges can reach bytes
  // the lexer never vetted (invalid UTF-8 among them).
  std::string text = lexed.tokens.pool;
  text += item;

  auto next_span = static_cast<std::uint32_t>(records.size() + 1);
  for (unsigned k = 0; k < wraps; ++k, at += 3)
    wrap(records, index_at(data + at, records.size()), data[at + 2] >> 2,
         data[at + 2] & 3, next_span);
  for (unsigned k = 0; k < edits; ++k, at += 5)
    edit(records, data + at, text.size());

  tlvd_input in{TLVD_ABI_VERSION, name.data(), name.size(), records.data(),
                records.size(),   text.data(), text.size(), 0};
  tlvd_output a{}, b{};
  const std::uint32_t status = tlvd_expand(&in, &a);
  tlv::fuzz::check_output(in, status, a);
  if (status == TLVD_ERROR) {
    std::string_view m(a.message, a.message_len);
    if (m.starts_with("engine fault")) broken("the engine reported a fault");
    if (edits == 0 && lexed.errors.empty())
      broken("valid records refused");
  }
  tlvd_expand(&in, &b);
  if (!tlv::fuzz::same_output(a, b)) broken("two runs differ");
  tlvd_output_free(&a);
  tlvd_output_free(&b);
  return 0;
}

#include "platform/testing/small_stack_main.h"
