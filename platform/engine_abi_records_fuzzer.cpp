// Raw token records through the C ABI, malformed ones included: bad kinds,
// crossing groups, out-of-range texts and spans, invalid UTF-8. Every input
// gives a status, never a crash.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/engine_abi.h"
#include "src/lib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  auto derives = tlv::registry();
  auto name = derives[data[0] % derives.size()].name;
  // Layout: derive byte, record count byte, records (16 bytes each, with
  // small fields widened), then the text buffer.
  std::size_t count = data[1];
  std::size_t at = 2;
  std::vector<tlvd_token> records;
  for (std::size_t i = 0; i < count && at + 8 <= size; ++i, at += 8) {
    const std::uint8_t* r = data + at;
    tlvd_token t{};
    t.kind = r[0] % 7;  // one past the last kind, to test rejection
    t.sub = r[1] % 5;
    t.punct = r[2];
    t.text_offset = r[3];
    t.text_len = r[4] % 16;
    t.span = r[5];
    t.partner = r[6] | (static_cast<std::uint32_t>(r[7] & 1) << 8);
    records.push_back(t);
  }
  const char* text = reinterpret_cast<const char*>(data + at);
  std::size_t text_len = size - at;
  tlvd_input in{TLVD_ABI_VERSION, name.data(), name.size(), records.data(), records.size(),
                text, text_len};
  tlvd_output out{};
  std::uint32_t status = tlvd_expand(&in, &out);
  if (status != out.status || status > TLVD_ERROR) std::abort();
  tlvd_output_free(&out);
  return 0;
}
