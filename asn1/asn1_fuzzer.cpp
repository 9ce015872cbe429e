// The ASN.1 front end on arbitrary bytes: no crash, no hang, and the same
// result twice; an error always has a location inside the input.
#include <cstdint>
#include <string>
#include <string_view>

#include "asn1/parser.h"
#include "platform/testing/fuzz_support.h"

using tlv::fuzz::broken;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tlv::asn1::Parsed a = tlv::asn1::parse(text, 0);
  tlv::asn1::Parsed b = tlv::asn1::parse(text, 0);
  if (a.error.has_value() != b.error.has_value()) broken("parse is not deterministic");
  if (a.error) {
    if (a.error->message != b.error->message || a.error->loc.offset != b.error->loc.offset)
      broken("parse errors differ between runs");
    if (a.error->loc.offset > size) broken("error outside the input");
    if (a.error->message.empty()) broken("error without a message");
  } else if (a.modules.size() != b.modules.size()) {
    broken("parse is not deterministic");
  }
  return 0;
}
