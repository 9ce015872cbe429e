// The ASN.1 compiler's entry in the C ABI, in a file of its own: the
// proc-macro crate compiles it, and asn1/, only with its `asn1` feature.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "asn1/compile.h"
#include "host/engine_abi.h"

namespace {

// The limit applies to each name and each text separately, not to their sum.
constexpr std::size_t kMaxFileText = std::size_t{1} << 30;

// nullptr for an empty text; throws std::bad_alloc on failure.
char* copy_out(std::string_view s, std::size_t& len) {
  // The length is written before the allocation, so a throw leaves it nonzero beside a pointer
  // that was never set. Callers must reset it on failure, as the error lambda below does.
  len = s.size();
  if (s.empty()) return nullptr;
  char* p = static_cast<char*>(std::malloc(s.size()));
  if (p == nullptr) throw std::bad_alloc();
  std::memcpy(p, s.data(), s.size());
  return p;
}

}  // namespace

extern "C" {

uint32_t tlvd_asn1_compile(const tlvd_asn1_file* files, size_t file_count, uint32_t flags,
                           tlvd_asn1_output* output) noexcept {
  if (output == nullptr) return TLVD_ERROR;
  *output = tlvd_asn1_output{};
  // Drops whatever the call has stored so far, so a failure after a partial fill leaks nothing and
  // leaves only the status and message.
  const auto error = [&](std::string_view message) {
    std::free(output->text);
    std::free(output->message);
    *output = tlvd_asn1_output{};
    output->status = TLVD_ERROR;
    try {
      output->message = copy_out(message, output->message_len);
    } catch (...) {
      // With no memory for the message, the status alone reports the failure. The length must be
      // cleared too, because copy_out set it before throwing.
      output->message = nullptr;
      output->message_len = 0;
    }
    return TLVD_ERROR;
  };
  if (files == nullptr && file_count != 0) return error("invalid input: null files");
  if ((flags & ~TLVD_ASN1_BER) != 0) return error("invalid input: unknown flags");
  try {
    std::vector<tlv::asn1::SourceText> inputs;
    for (std::size_t i = 0; i < file_count; ++i) {
      const tlvd_asn1_file& f = files[i];
      // A null pointer is accepted only with length 0.
      if ((f.name == nullptr && f.name_len != 0) || (f.text == nullptr && f.text_len != 0) ||
          f.name_len > kMaxFileText || f.text_len > kMaxFileText)
        return error("invalid input: bad file record");
      // Copies by explicit length, since the caller's bytes need no terminator. The copies also
      // serve format_diagnostic after compilation.
      inputs.push_back(tlv::asn1::SourceText{std::string(f.name, f.name_len), std::string(f.text, f.text_len)});
    }
    tlv::asn1::Options options;
    options.ber = (flags & TLVD_ASN1_BER) != 0;
    tlv::asn1::Compiled c = tlv::asn1::compile(inputs, options);
    // Only the first error crosses the boundary, and its file index matches the caller's array
    // because inputs keeps that order. If copy_out throws here, the handlers below replace the
    // ABORT status with ERROR.
    if (!c.errors.empty()) {
      output->status = TLVD_ABORT;
      output->error_file = c.errors[0].file;
      output->message = copy_out(tlv::asn1::format_diagnostic(inputs, c.errors[0]), output->message_len);
      return TLVD_ABORT;
    }
    output->text = copy_out(c.rust, output->text_len);
    output->status = TLVD_TOKENS;
    return TLVD_TOKENS;
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so this handler has to come first.
    return error("tlvd_asn1_compile: out of memory");
  } catch (const std::exception& e) {
    return error(std::string("engine fault: ") + e.what());
  } catch (...) {
    return error("engine fault: unknown exception");
  }
}

void tlvd_asn1_output_free(tlvd_asn1_output* output) noexcept {
  if (output == nullptr) return;
  // free accepts null, and the zeroing afterwards makes a second call on the same output harmless.
  std::free(output->text);
  std::free(output->message);
  *output = tlvd_asn1_output{};
}

}  // extern "C"
