/*
 * Pins the naming rules with literal expected strings. One test runs a table of ASN.1 names
 * through all three spellings. The other checks keyword escaping and then a single NameScope,
 * whose claims build on one another and so must stay in order.
 */
#include "asn1/names.h"

#include <gtest/gtest.h>

namespace tlv::asn1 {
namespace {

TEST(Asn1Names, Rules) {
  struct Case {
    const char* asn1;
    const char* camel;
    const char* snake;
    const char* upper;
  };
  // `aes-ICVlen` shows a split inside a run of capitals: V follows C and precedes a lower-case l,
  // so the words are aes, IC and Vlen. `RFC1155-SMI` shows that camel_name drops the hyphen and
  // that digits stay with the word before them.
  const Case cases[] = {
      {"TBSCertificate", "TBSCertificate", "tbs_certificate", "TBS_CERTIFICATE"},
      {"dNSName", "DNSName", "d_ns_name", "D_NS_NAME"},
      {"utcTime", "UtcTime", "utc_time", "UTC_TIME"},
      {"keyCompromise", "KeyCompromise", "key_compromise", "KEY_COMPROMISE"},
      {"serialNumber", "SerialNumber", "serial_number", "SERIAL_NUMBER"},
      {"extnID", "ExtnID", "extn_id", "EXTN_ID"},
      {"x400Address", "X400Address", "x400_address", "X400_ADDRESS"},
      {"PKIX1Explicit88", "PKIX1Explicit88", "pkix1_explicit88", "PKIX1_EXPLICIT88"},
      {"Lightweight-Directory-Access-Protocol-V3", "LightweightDirectoryAccessProtocolV3",
       "lightweight_directory_access_protocol_v3", "LIGHTWEIGHT_DIRECTORY_ACCESS_PROTOCOL_V3"},
      {"RFC1155-SMI", "RFC1155SMI", "rfc1155_smi", "RFC1155_SMI"},
      {"id-ce-basicConstraints", "IdCeBasicConstraints", "id_ce_basic_constraints",
       "ID_CE_BASIC_CONSTRAINTS"},
      {"maxInt", "MaxInt", "max_int", "MAX_INT"},
      {"v3", "V3", "v3", "V3"},
      {"aes-ICVlen", "AesICVlen", "aes_ic_vlen", "AES_IC_VLEN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(camel_name(c.asn1), c.camel) << c.asn1;
    EXPECT_EQ(snake_name(c.asn1), c.snake) << c.asn1;
    EXPECT_EQ(upper_name(c.asn1), c.upper) << c.asn1;
  }
}

TEST(Asn1Names, KeywordsAndClashes) {
  EXPECT_EQ(escape_keyword("type"), "r#type");
  EXPECT_EQ(escape_keyword("self"), "self_");
  EXPECT_EQ(escape_keyword("Self"), "Self_");
  EXPECT_EQ(escape_keyword("crate"), "crate_");
  EXPECT_EQ(escape_keyword("value"), "value");
  NameScope scope;
  EXPECT_EQ(scope.claim("Name"), "Name");
  EXPECT_EQ(scope.claim("Name"), "Name2");
  // Name2 is already held from the previous claim, so the search moves on to 3.
  EXPECT_EQ(scope.claim("Name"), "Name3");
  EXPECT_EQ(scope.claim("a_b"), "a_b");
  EXPECT_EQ(scope.claim("a_b"), "a_b_2");
  EXPECT_EQ(scope.claim("MAX_INT"), "MAX_INT");
  EXPECT_EQ(scope.claim("MAX_INT"), "MAX_INT_2");
}

}  // namespace
}  // namespace tlv::asn1
