/*
 * Feeds small Rust items, given as text, to the derives and checks the Expansion that comes back:
 * status, tokens, compile errors, abort message and debug print. End-to-end cases go through run,
 * which looks the derive up by name, lexes the item and calls expand. The other cases call
 * debug_flag, to_compile_error, abort_with_error or check_struct directly. Token streams are
 * compared without their spans, so where a span matters it has its own check.
 */
#include "src/lib.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/lex/layout.h"
#include "platform/lex/lexer.h"
#include "platform/lex/printer.h"
#include "platform/lex/source.h"
#include "src/messages.h"
#include "src/tostatic.h"

namespace tlv {
namespace {

// An unknown derive name fails the test and gives a default Expansion, whose status is Tokens and
// whose lists are empty. Lexer errors are recorded too, but the expansion still goes ahead with
// the tokens there are.
Expansion run(std::string_view derive, std::string_view item) {
  const DeriveEntry* entry = find_derive(derive);
  if (entry == nullptr) {
    ADD_FAILURE() << "no derive " << derive;
    return {};
  }
  SourceMap map;
  Lexed lexed = lex(map, map.add_file("item.rs", std::string(item)));
  EXPECT_TRUE(lexed.errors.empty()) << item;
  return expand(*entry, lexed.tokens);
}

TEST(Registry, DerivesInOrderWithTheirHelpers) {
  const std::vector<std::string_view> decoding = {
      "debug_derive", "default", "optional", "tag_explicit",
      "tag_implicit", "error",   "map_err"};
  std::vector<std::string_view> der_decoding = decoding;
  der_decoding.push_back("der_strict");
  const std::vector<std::string_view> debug_only = {"debug_derive"};
  const std::vector<std::string_view> encoding = {
      "debug_derive", "default", "optional", "tag_explicit", "tag_implicit"};
  // Helpers are compared as sequences, so their order counts: the choice derives list optional
  // before default, the decoders above the other way round.
  const std::vector<std::string_view> choice = {
      "debug_derive", "tag_explicit", "tag_implicit", "error",
      "optional",     "default",      "map_err"};
  std::vector<std::string_view> der_choice = choice;
  der_choice.push_back("der_strict");
  const std::vector<std::string_view> toder_choice = {
      "debug_derive", "tag_explicit", "tag_implicit",
      "optional",     "default",      "map_err"};
  const std::vector<std::string_view> toder_alias = {
      "debug_derive", "tag_explicit", "tag_implicit"};
  struct Want {
    std::string_view name;
    const std::vector<std::string_view>* helpers;
  };
  const Want want[] = {
      {"BerAlias", &decoding},    {"DerAlias", &der_decoding},
      {"BerSequence", &decoding}, {"DerSequence", &der_decoding},
      {"BerSet", &decoding},      {"DerSet", &der_decoding},
      {"ToStatic", &debug_only},  {"ToDerSequence", &encoding},
      {"BerChoice", &choice},     {"DerChoice", &der_choice},
      {"ToDerChoice", &toder_choice}, {"Enumerated", &debug_only},
      {"ToDerSet", &encoding},    {"ToDerAlias", &toder_alias},
  };
  auto entries = registry();
  // Has to stop the test on a mismatch: the loop runs to the registry's size and indexes want with
  // the same i, so a longer registry would read past the table.
  ASSERT_EQ(entries.size(), std::size(want));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(entries[i].name, want[i].name);
    EXPECT_EQ(std::vector<std::string_view>(entries[i].helpers.begin(),
                                            entries[i].helpers.end()),
              *want[i].helpers);
    EXPECT_NE(entries[i].derive, nullptr);
    // Compares addresses, not contents: find_derive must hand out the registry's own entry, and
    // registry() must give the same storage on each call.
    EXPECT_EQ(find_derive(want[i].name), &entries[i]);
  }
  EXPECT_EQ(find_derive("ToStatic")->derive, &derive_tostatic);
  // The lookup is by exact, case-sensitive name, and a miss is a null pointer, not an abort.
  EXPECT_EQ(find_derive("tostatic"), nullptr);
  EXPECT_EQ(find_derive(""), nullptr);
}

// A union is answered with a compile error under the Tokens status, not with an abort. The item
// carries debug_derive to show that nothing is printed when the expansion ends this way.
TEST(Expand, UnionIsACompileErrorForEveryDerive) {
  for (const DeriveEntry& e : registry()) {
    SCOPED_TRACE(e.name);
    Expansion x = run(e.name, "#[debug_derive] union U { a: u32, b: f32 }");
    ASSERT_EQ(x.status, Expansion::Status::Tokens);
    ASSERT_EQ(x.compile_errors.size(), 1u);
    EXPECT_EQ(x.compile_errors[0].message, msg::kUnion);
    // The error must point into the user's item; kCallSite would blame the whole derive
    // invocation.
    EXPECT_NE(x.compile_errors[0].span, kCallSite);
    EXPECT_TRUE(
        equal_ignoring_spans(x.tokens, to_compile_error(x.compile_errors)));
    EXPECT_EQ(x.debug_output, "");
  }
}

// Parse errors also come back as tokens with status Tokens. The fourth case shows that a second
// item after a complete one is an error, not ignored input.
TEST(Expand, MalformedItemIsTheParsersCompileError) {
  const char* cases[] = {"struct S { a }", "struct", "fn f() {}",
                         "struct S; struct T;", "enum E { A(,) }"};
  for (const char* item : cases) {
    SCOPED_TRACE(item);
    Expansion x = run("ToStatic", item);
    ASSERT_EQ(x.status, Expansion::Status::Tokens);
    ASSERT_FALSE(x.compile_errors.empty());
    EXPECT_TRUE(
        equal_ignoring_spans(x.tokens, to_compile_error(x.compile_errors)));
  }
}

TEST(Expand, EnumAbortsForEveryStructDerive) {
  for (const DeriveEntry& e : registry()) {
    SCOPED_TRACE(e.name);
    // These four derives take enums, so they are left out. Of the remaining ten, ToStatic expands
    // an enum and the other nine abort.
    if (e.name.ends_with("Choice") || e.name == "Enumerated") continue;
    Expansion x = run(e.name, "#[debug_derive] enum E { A(u8), B }");
    if (e.name == "ToStatic") {
      EXPECT_EQ(x.status, Expansion::Status::Tokens);
      EXPECT_TRUE(x.compile_errors.empty());
      EXPECT_NE(x.debug_output, "");
      continue;
    }
    EXPECT_EQ(x.status, Expansion::Status::Abort);
    EXPECT_EQ(x.abort_message, msg::kUnsupportedType);
    EXPECT_TRUE(x.tokens.empty());
    // The item asks for a debug print, but the struct check comes before any printing, so an
    // aborted derive leaves no output.
    EXPECT_EQ(x.debug_output, "");
  }
}

// The decoder impl brings its own 'ber lifetime, so a struct that declares the same name collides
// with it. The conflict must appear both in the returned tokens and in compile_errors, which
// drivers read for reporting.
TEST(Expand, ConflictReachesTheCompileErrorList) {
  Expansion x = run("BerSequence", "struct S<'ber> { a: u32 }");
  ASSERT_EQ(x.status, Expansion::Status::Tokens);
  ASSERT_EQ(x.compile_errors.size(), 1u);
  EXPECT_EQ(x.compile_errors[0].message,
            "Attempted to merge conflicting generic parameters: 'ber and 'ber");
  EXPECT_TRUE(
      equal_ignoring_spans(x.tokens, to_compile_error(x.compile_errors)));
}

// Only the path decides: arguments, a value or a repeated attribute still count, while a longer
// path, a leading `::`, a raw identifier or a place on a field or variant does not.
TEST(DebugFlag, OnlyTheBareItemAttributeCounts) {
  struct Case {
    const char* item;
    bool debug;
  };
  const Case cases[] = {
      {"#[debug_derive] struct S;", true},
      {"#[debug_derive(x)] struct S;", true},
      {"#[debug_derive = 1] struct S;", true},
      {"#[debug_derive{}] struct S;", true},
      {"#[doc = \"x\"] #[debug_derive] struct S;", true},
      {"#[debug_derive] #[debug_derive] struct S;", true},
      {"struct S;", false},
      {"struct S { #[debug_derive] a: u8 }", false},
      {"struct S(#[debug_derive] u8);", false},
      {"enum E { #[debug_derive] A }", false},
      {"#[my::debug_derive] struct S;", false},
      {"#[::debug_derive] struct S;", false},
      {"#[debug_derive::x] struct S;", false},
      {"#[debug_derives] struct S;", false},
      {"#[r#debug_derive] struct S;", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Lexed lexed = lex_text(c.item);
    ASSERT_TRUE(lexed.errors.empty());
    DeriveInput input = parse_derive_input(lexed.tokens);
    EXPECT_EQ(debug_flag(input), c.debug);

    // Checks the same case end to end, since the flag alone does not prove that the derive acts on
    // it.
    Expansion x = run("ToStatic", c.item);
    ASSERT_EQ(x.status, Expansion::Status::Tokens);
    // The print is the returned rendering itself.
    EXPECT_EQ(x.debug_output, c.debug ? "TS: " + layout(x.tokens) + "\n" : "");
  }
}

TEST(DebugPrint, SequenceDerivesPrintWithoutPrefix) {
  Expansion x = run("BerSequence", "#[debug_derive] struct S { a: u32 }");
  ASSERT_EQ(x.status, Expansion::Status::Tokens);
  // The sequence derives pass an empty prefix to debug_print, so the output is the layout and the
  // closing newline, with no "TS: " in front.
  EXPECT_EQ(x.debug_output, layout(x.tokens) + "\n");
  // On lines: the block's items stand indented below its first line.
  EXPECT_TRUE(x.debug_output.starts_with("const _: () = {\n    extern crate tlvkit;\n"))
      << x.debug_output;
}

// Each struct name marks which thread asked for the expansion, so a print buffer shared between
// threads would show up as the other name in an output. Each worker fills its own vector, and the
// vectors are read only after both joins.
TEST(DebugPrint, StaysWithItsCallOnEachThread) {
  auto worker = [](std::string name, std::vector<std::string>* outputs) {
    for (int i = 0; i < 50; ++i) {
      Expansion x = run("ToStatic", "#[debug_derive] struct " + name + ";");
      outputs->push_back(x.debug_output);
    }
  };
  std::vector<std::string> a, b;
  std::thread ta(worker, "Alpha", &a);
  std::thread tb(worker, "Beta", &b);
  ta.join();
  tb.join();
  for (const std::string& out : a) {
    EXPECT_NE(out.find("Alpha"), std::string::npos);
    EXPECT_EQ(out.find("Beta"), std::string::npos);
    // rfind gives the last occurrence, so 0 means the prefix stands at the start and nowhere else:
    // a print left over from an earlier round would add a second one.
    EXPECT_EQ(out.rfind("TS: "), 0u);
  }
  for (const std::string& out : b) {
    EXPECT_NE(out.find("Beta"), std::string::npos);
    EXPECT_EQ(out.find("Alpha"), std::string::npos);
  }
}

TEST(CompileError, OneInvocationPerDiagnosticAtItsSpan) {
  // The second message holds quotes, a backslash and a newline, so it survives only if the text is
  // escaped as a string literal. The spans 5 and 7 are arbitrary but distinct.
  const std::vector<Diagnostic> diags = {{5, "plain"}, {7, "say \"hi\" \\ \n"}};
  TokenStream out = to_compile_error(diags);
  std::string text;
  for (const Diagnostic& d : diags)
    text +=
        "::core::compile_error! { " + escape_string_literal(d.message) + " }";
  Lexed want = lex_text(text);
  ASSERT_TRUE(want.errors.empty());
  EXPECT_TRUE(equal_ignoring_spans(out, want.tokens)) << print(out);
  ASSERT_EQ(out.size(), want.tokens.size());
  // Both invocations have the same number of tokens, as only the literal's text differs. The first
  // half must therefore carry span 5 and the second half span 7, braces and punctuation included.
  for (std::size_t i = 0; i < out.size(); ++i)
    EXPECT_EQ(out[i].span, i < out.size() / 2 ? 5u : 7u) << i;
}

// The parser's message is put in quotes and escaped: `a "b" \c` becomes `a \"b\" \\c`. An empty
// message still gets its pair of quotes.
TEST(Abort, WithErrorQuotesTheParserMessage) {
  struct Case {
    const char* message;
    const char* want;
  };
  const Case cases[] = {
      {"expected `,`", "could not parse default: Error(\"expected `,`\")"},
      {"a \"b\" \\c", "could not parse default: Error(\"a \\\"b\\\" \\\\c\")"},
      {"", "could not parse default: Error(\"\")"},
  };
  for (const Case& c : cases) {
    try {
      abort_with_error(msg::kParseDefault, c.message);
      ADD_FAILURE() << "did not abort";
    } catch (const Abort& a) {
      EXPECT_EQ(a.message, c.want);
    }
  }
}

// check_struct looks only at the kind of item, so unit, tuple and empty structs pass here. Limits
// on tuple structs belong to later steps, which abort with messages of their own.
TEST(CheckStruct, EveryStructKindPassesAndEnumsAbort) {
  const char* structs[] = {"struct S;", "struct S();", "struct S(u8);",
                           "struct S {}", "struct S { a: u8 }"};
  for (const char* item : structs) {
    Lexed lexed = lex_text(item);
    DeriveInput input = parse_derive_input(lexed.tokens);
    EXPECT_NO_THROW(check_struct(input)) << item;
  }
  Lexed lexed = lex_text("enum E { A }");
  DeriveInput input = parse_derive_input(lexed.tokens);
  try {
    check_struct(input);
    ADD_FAILURE() << "enum passed";
  } catch (const Abort& a) {
    EXPECT_EQ(a.message, msg::kUnsupportedType);
  }
}

}  // namespace
}  // namespace tlv
