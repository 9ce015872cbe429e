/*
 * Checks the compiler's output as plain text: against stored Rust files, across a set of modules
 * compiled together, for chosen lines of one large module, and against the exact messages for
 * broken input. Sources come from the testdata directory or are built inline, go through
 * compile(), and the resulting string or the joined diagnostics are compared. The tests share only
 * the testdata path and the helpers that read a file and join diagnostics, so no test depends on
 * another having run first.
 */
#include "asn1/compile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tlv::asn1 {
namespace {

namespace fs = std::filesystem;

const fs::path kTestdata = fs::path(TLV_SOURCE_DIR) / "asn1/testdata";
constexpr std::string_view kMarker = "-- ---- expected ----\n";

// Binary mode keeps line ends as stored, which the exact golden comparison and the byte offsets in
// diagnostics rely on. A file that cannot be opened reads as an empty string rather than failing
// here.
std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Needs the same inputs that were compiled, because a diagnostic holds only a file number and an
// offset. The result is empty when there are no errors, and otherwise has one line per error in
// the order reported.
std::string errors_of(const std::vector<SourceText>& in, const Compiled& c) {
  std::string out;
  for (const Diagnostic& d : c.errors) out += format_diagnostic(in, d) + "\n";
  return out;
}

// The golden files: ASN.1 modules, the marker, and the Rust they compile
// to. TLV_UPDATE_GOLDEN=1 rewrites the expected parts.
TEST(Asn1Compile, Golden) {
  const char* env = std::getenv("TLV_UPDATE_GOLDEN");
  // Only the exact value 1 turns rewriting on; with anything else, or with the variable unset, the
  // files are compared.
  const bool update = env != nullptr && std::string_view(env) == "1";
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kTestdata / "golden")) files.push_back(e.path());
  // directory_iterator promises no order, so sorting keeps the order of failures and rewrites
  // repeatable.
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const fs::path& p : files) {
    const std::string text = read_file(p);
    const std::size_t at = text.find(kMarker);
    // Without a marker `at` is npos and substr takes the whole file. A new golden file can
    // therefore hold just its ASN.1 and gain the expected part from an update run.
    const std::string input = text.substr(0, at);
    std::vector<SourceText> in{{p.filename().string(), input}};
    Compiled c = compile(in, Options{});
    // This comes before the rewrite so that a module with errors cannot replace its expected text
    // with empty output. A failed ASSERT leaves the whole test, so later files are not visited.
    ASSERT_TRUE(c.errors.empty()) << p << ": " << errors_of(in, c);
    if (update) {
      // The stream is a temporary, so the file is flushed and closed at the end of this statement.
      std::ofstream(p, std::ios::binary) << input << kMarker << c.rust;
      continue;
    }
    // Must precede the substr below: adding the marker's length to npos would wrap round to a
    // small offset.
    ASSERT_NE(at, std::string::npos) << p << ": no expected part; run with TLV_UPDATE_GOLDEN=1";
    EXPECT_EQ(c.rust, text.substr(at + kMarker.size())) << p;
  }
}

std::vector<SourceText> testdata_modules() {
  std::vector<SourceText> in;
  for (const char* name : {"rfc5280.asn", "rfc3281.asn", "rfc3852.asn", "rfc4211.asn", "rfc3279.asn",
                           "rfc5084.asn", "rfc1155.asn", "rfc2986.asn", "x500.asn"})
    in.push_back(SourceText{name, read_file(kTestdata / name)});
  return in;
}

TEST(Asn1Compile, EveryTestdataModuleTogether) {
  const std::vector<SourceText> in = testdata_modules();
  Compiled c = compile(in, Options{});
  ASSERT_TRUE(c.errors.empty()) << errors_of(in, c);
  for (const char* module : {"pub mod pkix1_explicit88 {", "pub mod pkix1_implicit88 {",
                             "pub mod cryptographic_message_syntax2004 {", "pub mod pkcs_10 {",
                             "pub mod rfc1155_smi {", "pub mod pkixcrmf_2005 {"})
    EXPECT_NE(c.rust.find(module), std::string::npos) << module;
  // The same input gives the same text, and --ber changes only the decoders.
  EXPECT_EQ(compile(in, Options{}).rust, c.rust);
  // The one field of Options is `ber`, so this is the same input with BER decoders.
  Compiled ber = compile(in, Options{true});
  ASSERT_TRUE(ber.errors.empty());
  // The `tlvkit_derive::` prefix matters here: ToDerSequence, which BER output still derives for
  // encoding, ends in DerSequence but does not match this longer text.
  EXPECT_EQ(ber.rust.find("tlvkit_derive::DerSequence"), std::string::npos);
  EXPECT_NE(ber.rust.find("tlvkit_derive::BerSequence, tlvkit_derive::ToDerSequence"), std::string::npos);
}

TEST(Asn1Compile, Rfc5280Types) {
  // Compiled on its own, so whatever the modules import from each other has to resolve within this
  // one file.
  std::vector<SourceText> in{{"rfc5280.asn", read_file(kTestdata / "rfc5280.asn")}};
  Compiled c = compile(in, Options{});
  ASSERT_TRUE(c.errors.empty()) << errors_of(in, c);
  struct Case {
    const char* text;
  };
  // A few lines a hand translation gets wrong: the EXPLICIT module's tags,
  // the IMPLICIT one's (but not on GeneralName's directoryName CHOICE),
  // the DEFAULT named number, the X.400 type tags, the OID arcs.
  const Case cases[] = {
      {"        #[tag_explicit(0)]\n        #[default(Version::V1)]\n        pub version: Version,\n"},
      {"        #[tag_implicit(1)]\n        #[optional]\n        pub issuer_unique_id: Option<UniqueIdentifier<'a>>,\n"},
      {"        #[tag_explicit(4)]\n        DirectoryName(pkix1_explicit88::Name<'a>),\n"},
      {"        #[tag_implicit(2)]\n        DNSName(tlvkit::Ia5String<'a>),\n"},
      {"    #[tag_explicit(APPLICATION 1)]\n    pub enum CountryName<'a> {\n"},
      {"    pub const ID_CE_BASIC_CONSTRAINTS: &[u128] = &[2, 5, 29, 19];\n"},
      {"    pub type AttributeValue<'a> = tlvkit::Any<'a>;\n"},
      {"        #[default(BaseDistance(tlvkit::Integer::from(0i64)))]\n        pub minimum: BaseDistance<'a>,\n"},
      {"        pub const KEY_CERT_SIGN: usize = 5;\n"},
      {"    pub enum CRLReason {\n        Unspecified = 0,\n        KeyCompromise = 1,\n"},
      {"    pub struct TBSCertListRevokedCertificates<'a> {\n"},
  };
  // The match is on exact text, with indentation and line ends. That ties an attribute to the
  // field right below it, but it also means a change in the layout of the output breaks these
  // cases.
  for (const Case& k : cases) EXPECT_NE(c.rust.find(k.text), std::string::npos) << k.text;
}

TEST(Asn1Compile, Errors) {
  struct Case {
    std::vector<SourceText> in;
    const char* error;
  };
  auto one = [](std::string body, std::string header = "") {
    return std::vector<SourceText>{{"m.asn", "M DEFINITIONS " + header + " ::= BEGIN\n" + body + "\nEND\n"}};
  };
  const Case cases[] = {
      {one("T ::= SEQUENCE { a Missing }"), "m.asn:2:20: error: `Missing` is not defined\n"},
      {one("IMPORTS X, Y FROM Elsewhere;\nT ::= X"),
       "m.asn:2:9: error: module `Elsewhere` is not among the inputs, and no single input module defines `X`, `Y`\n"},
      {one("T ::= [0] IMPLICIT C\nC ::= CHOICE { a NULL }"),
       "m.asn:2:7: error: an IMPLICIT tag cannot apply to a CHOICE, an open type or ANY (X.680 31.2.7)\n"},
      {one("T ::= NULL\nT ::= BOOLEAN"), "m.asn:3:1: error: `T` is defined twice\n"},
      {one("T ::= SEQUENCE { a OCTET STRING DEFAULT 'FF'H }"),
       "m.asn:2:41: error: a DEFAULT value for this type is not supported\n"},
      {one("T ::= SEQUENCE { a V DEFAULT v9 }\nV ::= INTEGER { v1(1) }"),
       "m.asn:2:30: error: `v9` is not defined\n"},
      {one("C ::= CLASS { &id OBJECT IDENTIFIER }\nT ::= C.&code"), "m.asn:3:7: error: class `C` has no field `&code`\n"},
      {one("P { X } ::= SEQUENCE { x X }\nT ::= P { INTEGER, BOOLEAN }"),
       "m.asn:3:7: error: `P` takes 1 parameters, given 2\n"},
      {one("T ::= SEQUENCE { COMPONENTS OF C }\nC ::= CHOICE { a NULL }"),
       "m.asn:2:18: error: COMPONENTS OF needs a SEQUENCE type\n"},
      {one("T ::= ENUMERATED { a(1), b(1) }"), "m.asn:2:7: error: two ENUMERATED items have the value 1\n"},
      {one("T ::= x < C\nC ::= CHOICE { a NULL }"), "m.asn:2:7: error: the CHOICE has no alternative `x`\n"},
      {one("T ::= SEQUENCE { COMPONENTS OF T }"), "m.asn:2:7: error: COMPONENTS OF nested too deeply\n"},
      {one("a INTEGER ::= b\nb INTEGER ::= a"), "m.asn:2:15: error: types refer to each other too deeply\n"},
      {one("T ::= [tagValue] NULL\ntagValue BOOLEAN ::= TRUE"), "m.asn:3:22: error: expected an INTEGER value\n"},
      {{{"a.asn", "A DEFINITIONS ::= BEGIN END"}, {"b.asn", "A DEFINITIONS ::= BEGIN END"}},
       "b.asn:1:1: error: module `A` is defined twice\n"},
      {{{"empty.asn", "-- nothing here\n"}}, "empty.asn:1:1: error: no ASN.1 module in this file\n"},
      {{{"bad.asn", "M DEFINITIONS ::= BEGIN T ::= SEQUENCE {"}}, "bad.asn:1:41: error: expected a component, found the end of the file\n"},
  };
  // The whole joined string is compared, so a case also fails if a second diagnostic follows the
  // expected one. Any error must leave the Rust text empty.
  for (const Case& c : cases) {
    Compiled out = compile(c.in, Options{});
    EXPECT_EQ(errors_of(c.in, out), c.error) << c.in[0].text;
    EXPECT_TRUE(out.rust.empty());
  }
}

}  // namespace
}  // namespace tlv::asn1
