// The ASN.1 compiler on arbitrary bytes: no crash, no hang, the same
// result twice, an error always located inside the input, and Rust output
// that lexes.
#include <cstdint>
#include <string>
#include <string_view>

#include "asn1/compile.h"
#include "asn1/parser.h"
#include "platform/lex/lexer.h"
#include "platform/testing/fuzz_support.h"

using tlv::fuzz::broken;

// Parses the bytes once on its own and then compiles the same text twice with default options. The
// two compile results are compared with each other and with the parser's verdict, so a text the
// parser rejects has to give compile errors too. Rust text is lexed only when there are no errors,
// because a failed compile leaves it unset.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tlv::asn1::Parsed a = tlv::asn1::parse(text, 0);
  if (a.error) {
    // An offset equal to size is accepted: it is the position just past the last byte.
    if (a.error->loc.offset > size) broken("parse error outside the input");
    if (a.error->message.empty()) broken("parse error without a message");
  }

  const std::vector<tlv::asn1::SourceText> in{{"fuzz.asn", std::string(text)}};
  tlv::asn1::Compiled c1 = tlv::asn1::compile(in, tlv::asn1::Options{});
  tlv::asn1::Compiled c2 = tlv::asn1::compile(in, tlv::asn1::Options{});
  // The error counts are compared before the loop below, which indexes both lists with one
  // counter.
  if (c1.rust != c2.rust || c1.errors.size() != c2.errors.size()) broken("compile is not deterministic");
  if (a.error && c1.errors.empty()) broken("compile accepted what the parser rejected");
  for (std::size_t i = 0; i < c1.errors.size(); ++i) {
    const tlv::asn1::Diagnostic& d = c1.errors[i];
    if (d.message != c2.errors[i].message || d.offset != c2.errors[i].offset)
      broken("compile errors differ between runs");
    if (d.file != 0 || d.offset > size || d.message.empty()) broken("error without a location in the input");
  }
  if (c1.errors.empty() && !tlv::lex_text(c1.rust).errors.empty()) broken("the Rust output does not lex");
  return 0;
}
