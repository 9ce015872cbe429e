// The parser against the Rust code on this machine rather than our own
// guesses: every struct, enum and union parses as a derive input, and every
// function body parses as one block expression.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/testing/parse_corpus.h"
#include "platform/lex/printer.h"
#include "platform/parse/syntax.h"

namespace tlv {
namespace {

constexpr const char* kRegistry = "/usr/share/cargo/registry";

class CorpusParse : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::is_directory(kRegistry))
      GTEST_SKIP() << kRegistry << " is missing";
  }
};

TEST_F(CorpusParse, EveryItemParsesAsDeriveInput) {
  const corpus::Corpus c = corpus::load_corpus(kRegistry);
  std::size_t count[3] = {0, 0, 0};
  std::size_t failures = 0;
  std::size_t in_macro = 0;
  std::size_t in_macro_rejected = 0;
  for (const corpus::Item& item : c.items) {
    if (item.in_macro) {
      // Not a failure when these do not parse: the macro decides what its
      // input means (`bitflags!` writes `struct F: u32 { .. }`).
      ++in_macro;
      try {
        parse_derive_input(item.tokens);
      } catch (const ParseError&) {
        ++in_macro_rejected;
      }
      continue;
    }
    ++count[static_cast<int>(item.kind)];
    try {
      const DeriveInput d = parse_derive_input(item.tokens);
      EXPECT_EQ(d.data, item.kind) << item.where;
    } catch (const ParseError& e) {
      if (++failures <= 25)
        ADD_FAILURE() << item.where << ": " << e.message() << "\n  "
                      << print(item.tokens).substr(0, 300);
    }
  }
  std::printf(
      "corpus: %zu files (%zu not lexable, skipped), %zu structs, %zu enums, "
      "%zu unions, %zu failures; in macro bodies: %zu items, %zu not "
      "parsed\n",
      c.files, c.unlexable, count[0], count[1], count[2], failures, in_macro,
      in_macro_rejected);
  EXPECT_GT(count[0] + count[1] + count[2], 0u);
  EXPECT_EQ(failures, 0u);
}

TEST_F(CorpusParse, EveryFunctionBodyParsesAsBlockExpression) {
  std::size_t bodies = 0;
  std::size_t failures = 0;
  std::size_t unlexable = 0;
  const std::size_t files = corpus::for_each_file(
      kRegistry, &unlexable, [&](const TokenStream& ts, const SourceMap& map) {
        corpus::for_each_fn_body(ts, [&](Range body) {
          ++bodies;
          try {
            parse_expr_exact(ts, body);
          } catch (const ParseError& e) {
            if (++failures <= 25)
              ADD_FAILURE() << map.location(e.diagnostics.front().span) << ": "
                            << e.message();
          }
        });
      });
  std::printf("corpus: %zu files, %zu function bodies, %zu failures\n", files,
              bodies, failures);
  EXPECT_GT(bodies, 0u);
  EXPECT_EQ(failures, 0u);
}

}  // namespace
}  // namespace tlv
