// tlvd_asn1_compile: the Rust text, module errors with their file, bad
// arguments, and outputs that free cleanly.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "host/engine_abi.h"

namespace {

// The record borrows the view's bytes, so they must outlive the compile call; the string literals
// used here do.
tlvd_asn1_file file(std::string_view name, std::string_view text) {
  return tlvd_asn1_file{name.data(), name.size(), text.data(), text.size()};
}

std::string_view view(const char* p, size_t n) { return p ? std::string_view(p, n) : std::string_view(); }

TEST(Asn1Abi, CompilesAndReports) {
  // The status decides which expectations count: text_has for TOKENS, message and error_file for
  // the rest.
  struct Case {
    std::vector<tlvd_asn1_file> files;
    uint32_t flags;
    uint32_t status;
    const char* text_has;  // TOKENS: a piece of the Rust text
    const char* message;   // otherwise: the message, exactly
    uint32_t error_file;
  };
  const std::string_view good = "M DEFINITIONS ::= BEGIN T ::= SEQUENCE { a BOOLEAN } END";
  const std::string_view bad = "N DEFINITIONS ::= BEGIN\n  T ::= X END";
  const Case cases[] = {
      {{file("m.asn", good)}, 0, TLVD_TOKENS, "tlvkit_derive::DerSequence", "", 0},
      {{file("m.asn", good)}, TLVD_ASN1_BER, TLVD_TOKENS, "tlvkit_derive::BerSequence", "", 0},
      {{file("m.asn", good), file("n.asn", bad)}, 0, TLVD_ABORT, "", "n.asn:2:9: error: `X` is not defined", 1},
      {{file("m.asn", good)}, 4, TLVD_ERROR, "", "invalid input: unknown flags", 0},
      {{tlvd_asn1_file{nullptr, 3, nullptr, 0}}, 0, TLVD_ERROR, "", "invalid input: bad file record", 0},
      {{}, 0, TLVD_TOKENS, "", "", 0},
  };
  for (const Case& c : cases) {
    tlvd_asn1_output out{};
    uint32_t status = tlvd_asn1_compile(c.files.data(), c.files.size(), c.flags, &out);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(out.status, c.status);
    if (c.status == TLVD_TOKENS) {
      EXPECT_NE(view(out.text, out.text_len).find(c.text_has), std::string_view::npos);
      EXPECT_EQ(out.message, nullptr);
    } else {
      // The whole message is compared, so rewording an error in the ABI function or the compiler
      // means updating the table.
      EXPECT_EQ(view(out.message, out.message_len), c.message);
      EXPECT_EQ(out.text, nullptr);
      // An ERROR result expects 0 here, as the record is zeroed before its status and message are
      // set.
      EXPECT_EQ(out.error_file, c.error_file);
    }
    tlvd_asn1_output_free(&out);
    // Null pointers after the free show that the record was reset and not merely released.
    EXPECT_EQ(out.text, nullptr);
    EXPECT_EQ(out.message, nullptr);
  }
  // With a null output there is nowhere to put a message, so the return value is the only report.
  EXPECT_EQ(tlvd_asn1_compile(nullptr, 1, 0, nullptr), TLVD_ERROR);
  tlvd_asn1_output out{};
  // One file is claimed but the array is null, which must be refused before any record is read.
  EXPECT_EQ(tlvd_asn1_compile(nullptr, 1, 0, &out), TLVD_ERROR);
  tlvd_asn1_output_free(&out);
  tlvd_asn1_output_free(nullptr);
}

}  // namespace
