// ASN.1 modules to Rust: the semantic pass (imports, tagging, COMPONENTS
// OF, parameterized types, recursion, names) and the Rust back end, whose
// items use the tlvkit derives. The CLI and the asn1_module! macro both
// come here, so their output is the same text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tlv::asn1 {

struct SourceText {
  std::string name;  // for messages, as the user gave it
  std::string text;
};

struct Options {
  bool ber = false;  // BER decoders (Ber*) instead of the DER ones
};

struct Diagnostic {
  std::uint32_t file = 0;
  std::uint32_t offset = 0;
  std::string message;
};

struct Compiled {
  std::string rust;  // laid out on lines; empty when there are errors
  std::vector<Diagnostic> errors;
};

Compiled compile(const std::vector<SourceText>& inputs, const Options& options);

// "FILE:LINE:COL: error: MESSAGE"
std::string format_diagnostic(const std::vector<SourceText>& inputs, const Diagnostic& d);

}  // namespace tlv::asn1
