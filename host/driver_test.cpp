// The driver's commands: exit statuses, what goes to which stream, and
// error locations in FILE:LINE:COL form.
#include "host/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/lex/lexer.h"

namespace tlv::driver {
namespace {

struct Outcome {
  int status;
  std::string out, err;
};

// Runs one derive in-process on text registered as item.rs, the name that the expected locations
// carry. The name must be a registered derive, since the lookup result is dereferenced unchecked.
Outcome derive(std::string_view name, std::string text) {
  Input in;
  in.file = in.map.add_file("item.rs", std::move(text));
  std::ostringstream out, err;
  int status = run_derive(*find_derive(name), in, out, err);
  return {status, out.str(), err.str()};
}

TEST(DriverTest, DeriveCommandStatusesAndStreams) {
  struct Case {
    const char* derive;
    const char* text;
    int status;
    const char* out_starts;  // prefix of standard output
    const char* err;         // standard error, exactly
  };
  // Lines and columns count from 1: the text of the abort row opens with a newline and two spaces,
  // which puts `struct` at 2:3.
  const Case cases[] = {
      {"BerSequence", "struct S { a: u32 }", 0, "const _: () = {", ""},
      // An abort prints nothing on standard output and is located at the item.
      {"BerSequence", "\n  struct S(u8);", 1, "",
       "item.rs:2:3: error: BER/DER sequence cannot be used on tuple structs\n"},
      // A compile error is printed and reported at its own location.
      {"DerSequence", "struct S<\n'ber> { a: u8 }", 1, "::core::compile_error!",
       "item.rs:2:1: error: Attempted to merge conflicting generic parameters: 'ber and 'ber\n"},
      {"ToStatic", "union U { a: u8 }", 1, "::core::compile_error!",
       "item.rs:1:1: error: unexpected unsupported untagged union\n"},
      // The debug print goes to standard error, the code to standard output.
      {"ToStatic", "#[debug_derive] struct S;", 0, "const _: () = {", "TS: const _: () = {"},
  };
  for (const Case& c : cases) {
    Outcome r = derive(c.derive, c.text);
    EXPECT_EQ(r.status, c.status) << c.text << "\n" << r.err;
    EXPECT_TRUE(r.out.starts_with(c.out_starts)) << c.text << "\n" << r.out;
    // The debug row can't list its standard error exactly, because that holds the whole generated
    // code. Its "TS: " prefix selects a looser check.
    if (std::string_view(c.err).starts_with("TS: ")) {
      EXPECT_TRUE(r.err.starts_with(c.err)) << c.text << "\n" << r.err;
      // Dropping the four characters of "TS: " must leave exactly the printed code, final newline
      // included.
      EXPECT_EQ(r.err.substr(4), r.out) << "the debug print and the output differ";
    } else {
      EXPECT_EQ(r.err, c.err) << c.text;
    }
  }
}

// The code comes on lines, one statement each, unless --compact asks for
// the one-line form; both are the same tokens.
TEST(DriverTest, DerivePrintsLinesOrCompact) {
  const std::string item = "struct Pair { a: u32, b: u32 }";
  // Each call builds its own Input and streams, so the two formats can't influence each other.
  auto run = [&](Format format) {
    Input in;
    in.file = in.map.add_file("item.rs", item);
    std::ostringstream out, err;
    EXPECT_EQ(run_derive(*find_derive("DerSequence"), in, out, err, format), 0);
    EXPECT_EQ(err.str(), "");
    return out.str();
  };
  const std::string lines = run(Format::Lines);
  const std::string compact = run(Format::Compact);
  EXPECT_TRUE(lines.starts_with("const _: () = {\n    extern crate tlvkit;\n"))
      << lines;
  EXPECT_NE(lines.find("\n            let mut i = any.data;\n"),
            std::string::npos)
      << lines;
  EXPECT_TRUE(lines.ends_with("\n};\n")) << lines;
  // The single newline is the one emit adds after the code, so the compact form itself contains
  // none.
  EXPECT_EQ(std::count(compact.begin(), compact.end(), '\n'), 1) << compact;
  // Both texts are lexed again and compared without spans, because the same token sits at
  // different positions in the two layouts.
  Lexed a = lex_text(lines), b = lex_text(compact);
  EXPECT_TRUE(a.errors.empty() && b.errors.empty());
  EXPECT_TRUE(equal_ignoring_spans(a.tokens, b.tokens));
}

TEST(DriverTest, LexerErrorsAreLocated) {
  Input in;
  in.file = in.map.add_file("bad.rs", "struct S {\n  a: \"open\n}");
  std::ostringstream out, err;
  EXPECT_EQ(run_derive(*find_derive("BerSequence"), in, out, err), 1);
  EXPECT_EQ(out.str(), "");
  // Only the location is compared, which leaves the lexer's wording free to change.
  EXPECT_TRUE(err.str().starts_with("bad.rs:2:6: error: ")) << err.str();
}

TEST(DriverTest, ExpandFindsEveryDeriveOfTheFile) {
  Input in;
  // Covers a foreign derive beside a known one, a name written as a path, an item inside a module
  // with `pub(crate)`, and a tuple struct that makes its derive abort. The two spaces before the
  // second attribute give it column 3.
  in.file = in.map.add_file("f.rs",
                            "#[derive(Debug, DerSequence)]\n"
                            "struct A { x: u32 }\n"
                            "mod m {\n"
                            "  #[derive(tlvkit_derive::ToStatic, Clone)]\n"
                            "  pub(crate) enum E { X, Y(u8) }\n"
                            "}\n"
                            "#[derive(BerAlias)] struct B(u8, u8);\n");
  std::ostringstream out, err;
  EXPECT_EQ(run_expand(in, out, err), 1);  // B aborts
  std::string o = out.str();
  EXPECT_NE(o.find("// f.rs:1:1: DerSequence"), std::string::npos) << o;
  EXPECT_NE(o.find("// f.rs:4:3: ToStatic"), std::string::npos) << o;
  // The heading is written before the expansion runs, so it appears even for the derive that
  // aborts.
  EXPECT_NE(o.find("// f.rs:7:1: BerAlias"), std::string::npos) << o;
  EXPECT_EQ(o.find("Debug"), std::string::npos) << "only this system's derives run";
  EXPECT_EQ(err.str(), "f.rs:7:1: error: Alias: only tuple fields with one element are supported\n");
}

TEST(DriverTest, CommandLine) {
  struct Case {
    const char* args;
    int status;
  };
  // With empty standard input `expand` finds no items and succeeds, while `derive` needs an item
  // and gives 1.
  const Case cases[] = {
      {"", 2},
      {"--help", 0},
      {"list", 0},
      {"list extra", 2},
      {"derive", 2},
      {"derive NoSuchDerive", 2},
      {"bogus", 2},
      {"derive ToStatic /nonexistent/file.rs", 1},
      {"derive --compact ToStatic /nonexistent/file.rs", 1},
      {"expand --compact", 0},
      {"derive ToStatic --compact", 1},  // no item on standard input
      {"asn1", 2},
      {"asn1 --bogus x.asn", 2},
      {"asn1 -o", 2},
      {"asn1 /nonexistent/m.asn", 1},
  };
  for (const Case& c : cases) {
    // TLV_DRIVER has to be defined by the build as the driver's path. Standard input comes from
    // /dev/null so that commands defaulting to it see an empty file instead of waiting.
    std::string cmd = std::string(TLV_DRIVER) + " " + c.args + " </dev/null >/dev/null 2>&1";
    int raw = std::system(cmd.c_str());
    // std::system returns a wait status, and WEXITSTATUS has meaning only after a normal exit, so
    // the test stops here otherwise.
    ASSERT_TRUE(WIFEXITED(raw)) << c.args;
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << c.args;
  }
  // Nine characters are the name and its colon, so this also requires BerAlias to be the first
  // registry entry.
  EXPECT_EQ(list_text().substr(0, 9), "BerAlias:");
}


// The asn1 command through the binary: output on standard output or in
// -o's file, --ber, and module errors as FILE:LINE:COL on standard error.
TEST(DriverTest, Asn1Command) {
  const std::string dir = ::testing::TempDir();
  const std::string good = dir + "/asn1_good.asn", bad = dir + "/asn1_bad.asn";
  const std::string out = dir + "/asn1_out.rs", err = dir + "/asn1_err.txt";
  std::FILE* f = std::fopen(good.c_str(), "w");
  std::fputs("M DEFINITIONS IMPLICIT TAGS ::= BEGIN\nT ::= SEQUENCE { a [0] INTEGER }\nEND\n", f);
  std::fclose(f);
  f = std::fopen(bad.c_str(), "w");
  std::fputs("N DEFINITIONS ::= BEGIN\nT ::= SEQUENCE {\n  a Undefined }\nEND\n", f);
  std::fclose(f);
  auto run = [&](const std::string& args) {
    std::string cmd = std::string(TLV_DRIVER) + " asn1 " + args + " >" + out + " 2>" + err;
    int raw = std::system(cmd.c_str());
    // A driver killed by a signal yields -1, which matches no expected status.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  auto slurp = [](const std::string& path) {
    // A file that can't be opened reads as empty text.
    std::FILE* in = std::fopen(path.c_str(), "r");
    std::string text;
    char buf[4096];
    std::size_t n;
    while (in && (n = std::fread(buf, 1, sizeof buf, in)) > 0) text.append(buf, n);
    if (in) std::fclose(in);
    return text;
  };
  ASSERT_EQ(run(good), 0);
  // Kept in a variable because each run truncates the shared output file; the -o check below
  // compares against it.
  const std::string printed = slurp(out);
  EXPECT_NE(printed.find("pub mod m {"), std::string::npos);
  EXPECT_NE(printed.find("#[tag_implicit(0)]"), std::string::npos);
  EXPECT_NE(printed.find("tlvkit_derive::DerSequence"), std::string::npos);
  EXPECT_EQ(slurp(err), "");

  ASSERT_EQ(run("--ber " + good), 0);
  EXPECT_NE(slurp(out).find("tlvkit_derive::BerSequence"), std::string::npos);

  const std::string written = dir + "/asn1_written.rs";
  ASSERT_EQ(run("-o " + written + " " + good), 0);
  EXPECT_EQ(slurp(written), printed);
  EXPECT_EQ(slurp(out), "");

  // One bad module holds back everything: the good module given first isn't printed either.
  EXPECT_EQ(run(good + " " + bad), 1);
  EXPECT_EQ(slurp(err), bad + ":3:5: error: `Undefined` is not defined\n");
  EXPECT_EQ(slurp(out), "");
}

}  // namespace
}  // namespace tlv::driver
