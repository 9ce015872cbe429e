// Expansions print as text that lexes back to the same tokens, also when
// copied input ranges end in a Joint punct that meets a new neighbour.
#include <gtest/gtest.h>

#include "platform/lex/lexer.h"
#include "src/lib.h"
#include "platform/testing/output_check.h"

namespace tlv::testing {
namespace {

TEST(OutputRoundTrip, CopiedRangesKeepPrintableSpacing) {
  const char* items[] = {
      // Found by the ABI text fuzzer: the where predicate ends in a Joint
      // '+' that is followed by '{' once copied.
      "struct G<'a, T, U = u8> where U: Default+, { items: V<T>+, r: &'a [u8] }",
      "struct S<T: Clone+> { a: T }",
      "struct S<T> where T: Clone+ { a: Vec<T> }",
      "struct S<'a: 'a+, T: 'a+> { a: &'a T }",
  };
  for (const char* item : items) {
    Lexed in = lex_text(item);
    ASSERT_TRUE(in.errors.empty()) << item;
    for (const DeriveEntry& d : registry()) {
      Expansion e = expand(d, in.tokens);
      if (e.status != Expansion::Status::Tokens) continue;
      EXPECT_EQ(check_output(e.tokens).error, "") << d.name << " on " << item;
    }
  }
}

}  // namespace
}  // namespace tlv::testing
