/*
 * Runs ASN.1 text through parse() and compares the tree, or the one error, with expectations
 * written out by hand. wrap() sets a short body inside a module M, so a test can reach its result
 * by index in the first module's assignments. error_of() turns a failure into text with a line and
 * a column, which serves both as the expected value in the error tests and as the message when a
 * good input fails. Tests that look into a tree assert first that there is no error, because the
 * nodes they index may not exist after one. The tests share no state, and the only input from
 * outside is the sample directory under TLV_SOURCE_DIR.
 */
#include "asn1/parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "asn1/lexer.h"

namespace tlv::asn1 {
namespace {

// Binary mode keeps the bytes as they are on disk, so byte offsets in a Loc match the file. A file
// that cannot be opened yields an empty string, not an error.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string wrap(std::string_view body, std::string_view header = "") {
  return "M DEFINITIONS " + std::string(header) + " ::= BEGIN\n" + std::string(body) + "\nEND\n";
}

// "LINE:COL: message" of the parse error, or "" when it parsed.
std::string error_of(std::string_view text) {
  Parsed p = parse(text, 0);
  if (!p.error) return "";
  // The parser records only a byte offset, so the same `text` is needed again to count lines and
  // columns.
  Position at = position(text, p.error->loc.offset);
  return std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + p.error->message;
}

// at() throws when a module or assignment is absent, which fails the test instead of reading past
// the vector. The result refers into `p`, so `p` must be a named object that outlives it.
const Type& first_type(const Parsed& p) { return p.modules.at(0).assignments.at(0).type; }

TEST(Asn1Parser, EveryTestdataModuleParses) {
  const std::filesystem::path dir = std::filesystem::path(TLV_SOURCE_DIR) / "asn1/testdata";
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".asn") continue;
    ++files;
    const std::string text = read_file(e.path());
    Parsed p = parse(text, 0);
    // The streamed message is evaluated only when the assertion fails, so the second parse inside
    // error_of() costs nothing for good files.
    ASSERT_FALSE(p.error) << e.path() << ": " << error_of(text);
    EXPECT_FALSE(p.modules.empty()) << e.path();
  }
  // Without a minimum count, a directory with no .asn files would pass, since the loop would check
  // nothing.
  EXPECT_GE(files, 8);
}

TEST(Asn1Parser, Header) {
  Parsed p = parse(
      "A { iso(1) 3 id-x } DEFINITIONS AUTOMATIC TAGS EXTENSIBILITY IMPLIED ::= BEGIN\n"
      "EXPORTS T, v;\nIMPORTS X, y FROM B { 1 2 } Z FROM C c W{} FROM D;\nT ::= X END\n"
      "B DEFINITIONS ::= BEGIN END",
      3);
  ASSERT_FALSE(p.error) << p.error->message;
  ASSERT_EQ(p.modules.size(), 2u);
  const Module& a = p.modules[0];
  EXPECT_EQ(a.tag_default, TagDefault::Automatic);
  EXPECT_TRUE(a.extensibility_implied);
  // Module starts with exports_all set to true, so this shows that an explicit EXPORTS list clears
  // it.
  EXPECT_FALSE(a.exports_all);
  EXPECT_EQ(a.exports, (std::vector<std::string>{"T", "v"}));
  ASSERT_EQ(a.oid.size(), 3u);
  EXPECT_EQ(a.oid[0].name, "iso");
  EXPECT_EQ(a.oid[1].number, 3u);
  ASSERT_EQ(a.imports.size(), 3u);
  EXPECT_EQ(a.imports[0].module, "B");
  EXPECT_EQ(a.imports[0].symbols, (std::vector<std::string>{"X", "y"}));
  // `c` names module C; `W{}` is a parameterized symbol of D.
  EXPECT_EQ(a.imports[1].symbols, (std::vector<std::string>{"Z"}));
  EXPECT_EQ(a.imports[2].symbols, (std::vector<std::string>{"W"}));
  EXPECT_EQ(a.assignments[0].loc.file, 3u);
  // The second module has no tag clause. Explicit here shows that AUTOMATIC from the first module
  // does not carry over.
  EXPECT_EQ(p.modules[1].tag_default, TagDefault::Explicit);
}

TEST(Asn1Parser, TypeKinds) {
  struct Case {
    const char* type;
    Type::Kind kind;
  };
  // Only the outermost kind is compared. `[PRIVATE ub] EXPLICIT [1] INTEGER`, for example, has to
  // give Tagged, whatever lies below it.
  const Case cases[] = {
      {"BOOLEAN", Type::Kind::Boolean},
      {"INTEGER { a(1), b(-2), c(maxInt) } (0..10)", Type::Kind::Integer},
      {"ENUMERATED { a, b(3), ..., c }", Type::Kind::Enumerated},
      {"BIT STRING { d(0), e(7) } (SIZE (1..8))", Type::Kind::BitString},
      {"OCTET STRING (SIZE (4))", Type::Kind::OctetString},
      {"NULL", Type::Kind::Null},
      {"OBJECT IDENTIFIER", Type::Kind::ObjectIdentifier},
      {"RELATIVE-OID", Type::Kind::RelativeOid},
      {"REAL", Type::Kind::Real},
      {"UTF8String (SIZE (1..MAX))", Type::Kind::CharString},
      {"T61String", Type::Kind::CharString},
      {"UTCTime", Type::Kind::UtcTime},
      {"GeneralizedTime", Type::Kind::GeneralizedTime},
      {"EMBEDDED PDV", Type::Kind::Useful},
      {"SEQUENCE { a INTEGER, b BOOLEAN OPTIONAL, c INTEGER DEFAULT 3, COMPONENTS OF X, ...,"
       " [[ d INTEGER, e NULL ]], f BOOLEAN, ..., g NULL }",
       Type::Kind::Sequence},
      {"SET { a [0] INTEGER }", Type::Kind::Set},
      {"SEQUENCE SIZE (1..MAX) OF elem INTEGER", Type::Kind::SequenceOf},
      {"SET (SIZE (2)) OF X", Type::Kind::SetOf},
      {"CHOICE { a INTEGER, ..., b [1] NULL }", Type::Kind::Choice},
      {"ANY DEFINED BY algorithm", Type::Kind::Any},
      {"ANY", Type::Kind::Any},
      {"Other.Type", Type::Kind::Reference},
      {"Generic{{ Set }, Inner, 3}", Type::Kind::Reference},
      {"ALGORITHM.&Type({IOSet}{@algorithm})", Type::Kind::ClassField},
      {"TYPE-IDENTIFIER.&id", Type::Kind::ClassField},
      {"alt < Choice", Type::Kind::Selection},
      {"[APPLICATION 3] IMPLICIT OCTET STRING", Type::Kind::Tagged},
      {"[PRIVATE ub] EXPLICIT [1] INTEGER", Type::Kind::Tagged},
      {"INSTANCE OF TYPE-IDENTIFIER", Type::Kind::InstanceOf},
  };
  for (const Case& c : cases) {
    const std::string text = wrap(std::string("T ::= ") + c.type);
    Parsed p = parse(text, 0);
    ASSERT_FALSE(p.error) << c.type << ": " << error_of(text);
    EXPECT_EQ(first_type(p).kind, c.kind) << c.type;
  }
}

TEST(Asn1Parser, ComponentsAndExtensions) {
  Parsed p = parse(wrap("T ::= SEQUENCE { a INTEGER, b BOOLEAN OPTIONAL, c [2] INTEGER DEFAULT 3,"
                        " COMPONENTS OF X, ... ! 5, [[ 2: d INTEGER, e NULL ]], f BOOLEAN, ..., g NULL }"),
                   0);
  ASSERT_FALSE(p.error) << p.error->message;
  const Type& t = first_type(p);
  // The eight are a, b, c, COMPONENTS OF, d, e, f and g. Extension markers, the exception `! 5`
  // and the `[[ ]]` brackets add no entries of their own.
  ASSERT_EQ(t.components.size(), 8u);
  EXPECT_TRUE(t.extensible);
  EXPECT_TRUE(t.components[1].optional);
  ASSERT_TRUE(t.components[2].default_value);
  EXPECT_EQ(t.components[2].default_value->number, 3);
  // The tag is a type node of its own around INTEGER, so the component's kind is Tagged and not
  // Integer.
  EXPECT_EQ(t.components[2].type->kind, Type::Kind::Tagged);
  EXPECT_EQ(t.components[3].kind, Component::Kind::ComponentsOf);
  // The group is written `[[ 2: ...`, yet the expected value is 1: version_group counts the groups
  // in order and ignores the written version number.
  EXPECT_EQ(t.components[4].version_group, 1u);
  EXPECT_EQ(t.components[5].version_group, 1u);
  EXPECT_TRUE(t.components[6].extension_addition);
  // f stands between the two markers but outside the brackets, so it is an addition that belongs
  // to no group.
  EXPECT_EQ(t.components[6].version_group, 0u);
  EXPECT_EQ(t.components[6].name, "f");
  // After the second marker: root again.
  EXPECT_FALSE(t.components[7].extension_addition);
}

TEST(Asn1Parser, NamedNumbersAndTags) {
  Parsed p = parse(wrap("T ::= [APPLICATION 7] IMPLICIT INTEGER { a(1), b(-2), c(maxInt) }"), 0);
  ASSERT_FALSE(p.error) << p.error->message;
  const Type& t = first_type(p);
  EXPECT_EQ(t.tag_class, TagClass::Application);
  EXPECT_EQ(t.tag_number, "7");
  EXPECT_EQ(t.tag_mode, TagMode::Implicit);
  // T itself is the Tagged node; the named numbers belong to the INTEGER one level down, in
  // `element`.
  const auto& named = t.element->named;
  ASSERT_EQ(named.size(), 3u);
  // An empty optional never equals a value, so this also checks that the number was set.
  EXPECT_EQ(named[1].number, -2);
  EXPECT_EQ(named[2].reference, "maxInt");
}

TEST(Asn1Parser, AssignmentKinds) {
  Parsed p = parse(wrap("id-x OBJECT IDENTIFIER ::= { iso(1) identified-organization(3) 6 }\n"
                        "maxInt INTEGER ::= 2147483647\n"
                        "ALGORITHM ::= CLASS { &id OBJECT IDENTIFIER UNIQUE, &Type OPTIONAL }\n"
                        "  WITH SYNTAX { IDENTIFIER &id [PARAMS TYPE &Type] }\n"
                        "Ti ::= TYPE-IDENTIFIER\n"
                        "algs ALGORITHM ::= { IDENTIFIER id-x }\n"
                        "Algs ALGORITHM ::= { algs | ... }\n"
                        "Alg {ALGORITHM:IOSet} ::= SEQUENCE { a ALGORITHM.&id({IOSet}) }\n"
                        "flags BIT STRING ::= { a, b }\n"),
                   0);
  ASSERT_FALSE(p.error) << p.error->message;
  const auto& as = p.modules[0].assignments;
  // Assignments keep source order, so as[0] is id-x and as[7] is flags. The WITH SYNTAX line
  // belongs to the CLASS above it and adds no entry.
  ASSERT_EQ(as.size(), 8u);
  EXPECT_EQ(as[0].kind, Assignment::Kind::Value);
  EXPECT_EQ(as[0].value.kind, Value::Kind::Oid);
  ASSERT_EQ(as[0].value.oid.size(), 3u);
  EXPECT_EQ(as[0].value.oid[1].number, 3u);
  EXPECT_EQ(as[1].value.number, 2147483647);
  EXPECT_EQ(as[2].kind, Assignment::Kind::Class);
  ASSERT_EQ(as[2].class_fields.size(), 2u);
  EXPECT_EQ(as[2].class_fields[0].type->kind, Type::Kind::ObjectIdentifier);
  // `&Type` names a type field, which has no fixed type, so its Box stays empty, unlike that of
  // `&id`.
  EXPECT_FALSE(as[2].class_fields[1].type);
  // There is no CLASS keyword here; naming the built-in class TYPE-IDENTIFIER on the right is
  // enough to make this a class assignment.
  EXPECT_EQ(as[3].kind, Assignment::Kind::Class);
  EXPECT_EQ(as[4].governor, "ALGORITHM");
  EXPECT_EQ(as[5].kind, Assignment::Kind::ObjectSet);
  ASSERT_EQ(as[6].parameters.size(), 1u);
  EXPECT_EQ(as[6].parameters[0].governor, "ALGORITHM");
  // Both id-x and flags have a value in braces, but the first must become Oid and this one a list
  // of names.
  EXPECT_EQ(as[7].value.kind, Value::Kind::Names);
  EXPECT_EQ(as[7].value.names, (std::vector<std::string>{"a", "b"}));
}

TEST(Asn1Parser, Comments) {
  Parsed p = parse(wrap("T ::= -- one -- INTEGER -- to the end\n/* a /* nested */ one */ U ::= NULL"), 0);
  ASSERT_FALSE(p.error) << p.error->message;
  EXPECT_EQ(p.modules[0].assignments.size(), 2u);
}

TEST(Asn1Parser, Errors) {
  struct Case {
    const char* text;
    const char* error;
  };
  // These texts are not wrapped, so columns count from the start of the module, beginning at 1. A
  // missing token at the end is reported one past the last character: the first text has 50
  // characters and fails at 1:51. Unclosed brackets and comments are reported where they open, as
  // with the `(` at 1:44, although the inner `(1..4)` is closed.
  const Case cases[] = {
      {"M DEFINITIONS ::= BEGIN T ::= SEQUENCE { a INTEGER", "1:51: expected `}`, found the end of the file"},
      {"M DEFINITIONS ::= BEGIN T ::= SEQUENCE { a }", "1:44: expected a type, found `}`"},
      {"M DEFINITIONS ::= BEGIN T ::= INTEGER {", "1:40: expected a named number, found the end of the file"},
      {"M DEFINITIONS TAGS ::= BEGIN END", "1:15: expected `::=`, found `TAGS`"},
      {"m DEFINITIONS ::= BEGIN END", "1:1: expected a module name, found `m`"},
      {"M DEFINITIONS ::= BEGIN T ::= [1 INTEGER END", "1:34: expected `]`, found `INTEGER`"},
      {"M DEFINITIONS ::= BEGIN T ::= SEQUENCE { ..., ..., ... } END", "1:52: a third extension marker"},
      {"M DEFINITIONS ::= BEGIN T ::= CHOICE { a [[ b NULL ]] } END",
       "1:42: expected a type, found `[[`"},
      {"M DEFINITIONS ::= BEGIN T ::= SEQUENCE { [[ b NULL ]] } END",
       "1:42: a version group `[[` outside the extension additions"},
      {"M DEFINITIONS ::= BEGIN T ::= OCTET END", "1:37: expected `STRING`, found `END`"},
      {"M DEFINITIONS ::= BEGIN T ::= INTEGER { a(99999999999999999999) } END",
       "1:43: number out of range (at most 2^63-1)"},
      {"M DEFINITIONS ::= BEGIN v INTEGER ::= END", "1:39: expected a value, found `END`"},
      {"M DEFINITIONS ::= BEGIN T ::= \xc3\xa9 END", "1:31: unexpected character"},
      {"M DEFINITIONS ::= BEGIN /* open", "1:25: unterminated comment"},
      {"M DEFINITIONS ::= BEGIN T ::= OCTET STRING (SIZE (1..4) END", "1:44: unclosed `(`"},
      {"M DEFINITIONS ::= BEGIN v BIT STRING ::= '012'B END", "1:42: expected a bstring ('0101'B) or an hstring ('0F'H)"},
      {"M DEFINITIONS ::= BEGIN IMPORTS A FROM B", "1:41: expected `;`, found the end of the file"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.text;
}

TEST(Asn1Parser, NestingLimit) {
  std::string deep = "T ::= ";
  for (int i = 0; i < 200; ++i) deep += "SEQUENCE OF ";
  deep += "NULL";
  // Searching for part of the message leaves the position out of the comparison. The 64 is spelled
  // out, so a change to kMaxNesting has to be made here too.
  EXPECT_NE(error_of(wrap(deep)).find("nested too deeply (more than 64 levels)"), std::string::npos);
  std::string ok = "T ::= ";
  // 60 levels and the final NULL stay just under the limit of 64, so this must parse.
  for (int i = 0; i < 60; ++i) ok += "SEQUENCE OF ";
  ok += "NULL";
  EXPECT_EQ(error_of(wrap(ok)), "");
  // Deep brackets that are skipped, not parsed, cost no stack.
  std::string skipped = "T ::= INTEGER " + std::string(100000, '(') + std::string(100000, ')');
  // 100000 open brackets are far beyond kMaxNesting, so a constraint's brackets must not count
  // towards that limit either.
  EXPECT_EQ(error_of(wrap(skipped)), "");
}

}  // namespace
}  // namespace tlv::asn1
