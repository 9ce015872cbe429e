// Every struct, enum and union of the real-code corpus through the derives:
// no crash, and every outcome is a well-formed expansion, a compile error,
// or one of the system's own abort messages.
#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "platform/testing/parse_corpus.h"
#include "src/lib.h"
#include "src/messages.h"
#include "platform/testing/output_check.h"

namespace tlv::testing {
namespace {

// Accepts a message only in a form the derives build from messages.h: a fixed text, a wrapped
// parser error, or a text with names inserted. An abort with a text not listed here fails the
// corpus test, so a new message needs an entry.
bool is_system_abort(const std::string& m) {
  const std::string_view fixed[] = {
      msg::kUnsupportedType, msg::kSequenceOnTuple, msg::kAliasNotTuple,
      msg::kAliasFieldCount, msg::kTagTwice, msg::kChoiceNotEnum,
      msg::kEnumeratedNotEnum, msg::kChoiceImplicitItemTag};
  for (std::string_view f : fixed)
    if (m == f) return true;
  const std::string_view wrapped[] = {msg::kParseMapErr, msg::kParseDefault,
                                      msg::kUnwrapErr, msg::kInvalidErrorAttr};
  // The form abort_with_error produces, such as `could not parse default: Error("...")`; the
  // parser's part in between is free.
  for (std::string_view w : wrapped)
    if (m.starts_with(std::string(w) + ": Error(\"") && m.ends_with("\")")) return true;
  // "{before}{variant}{after}..." of the choice and enumerated derives.
  const std::string_view* named[] = {msg::kChoiceShape, msg::kChoiceSameTag,
                                     msg::kChoiceAnyNotLast, msg::kEnumeratedFields,
                                     msg::kEnumeratedNoDiscriminant,
                                     msg::kEnumeratedOpenShape, msg::kEnumeratedTwoOpen,
                                     msg::kEnumeratedNeedsRepr,
                                     msg::kChoiceAlternativeAttribute,
                                     msg::kFieldAttributeOnItem};
  // The arrays have two or three parts, and their lengths are lost in the pointers, so only the
  // first two parts, which each of them has, are looked at.
  for (const std::string_view* n : named) {
    std::size_t after = m.find(n[1]);
    // Asks for at least one character between the parts. In "`#[optional]` belongs..." the first
    // part is 3 long and the second starts at 11; with an empty name it would start at 3 and be
    // refused.
    if (m.starts_with(n[0]) && after != std::string::npos && after > n[0].size()) return true;
  }
  return false;
}

// Each expansion that is counted adds to exactly one of the three, so their sum is the number of
// counted runs of that derive.
struct Tally {
  int expanded = 0, compile_errors = 0, aborts = 0;
};

TEST(CorpusDeriveTest, EveryItemThroughEveryDerive) {
  const char* root = "/usr/share/cargo/registry";
  // The corpus is a system package, so a machine without it skips the test instead of failing.
  if (!std::filesystem::is_directory(root)) GTEST_SKIP() << "no corpus at " << root;
  corpus::Corpus corpus = corpus::load_corpus(root);
  std::map<std::string, Tally> tally;
  int structs = 0, enums = 0, unions = 0, named = 0, tuple1 = 0;
  for (const corpus::Item& ci : corpus.items) {
    if (ci.in_macro) continue;
    {
      const TokenStream& item = ci.tokens;
      DeriveInput in;
      try {
        in = parse_derive_input(item);
      } catch (const ParseError&) {
        continue;  // the parser's corpus test judges those
      }
      bool is_named = in.data == DataKind::Struct && in.fields.kind == FieldsKind::Named;
      bool is_tuple1 = in.data == DataKind::Struct && in.fields.kind == FieldsKind::Unnamed &&
                       in.fields.fields.size() == 1;
      structs += in.data == DataKind::Struct;
      enums += in.data == DataKind::Enum;
      unions += in.data == DataKind::Union;
      named += is_named;
      tuple1 += is_tuple1;
      for (const DeriveEntry& d : registry()) {
        bool alias = d.name.ends_with("Alias");
        bool tostatic = d.name == "ToStatic";
        bool for_enums = d.name.ends_with("Choice") || d.name == "Enumerated";
        // Named structs are also given to the choice and enumerated derives, to reach their
        // not-an-enum aborts. Alias derives get only one-field tuple structs; sequence and set
        // derives get only structs with named fields.
        bool fits = for_enums ? in.data == DataKind::Enum || is_named
                              : alias ? is_tuple1 : is_named;
        // ToStatic takes every parsed item, and a union goes to every derive, since each must
        // reject it. `struct P(u8);` thus runs through the three alias derives and ToStatic.
        if (!tostatic && !fits && in.data != DataKind::Union) continue;
        Expansion x = expand(d, item);
        std::string where = ci.where + ": " + std::string(d.name);
        Tally& t = tally[std::string(d.name)];
        if (x.status == Expansion::Status::Abort) {
          ++t.aborts;
          EXPECT_TRUE(is_system_abort(x.abort_message)) << where << ": " << x.abort_message;
          // A known message is not enough for ToStatic: it handles structs and enums of every
          // shape, so any abort from it is a failure.
          EXPECT_FALSE(tostatic) << where << ": ToStatic aborted: " << x.abort_message;
          continue;
        }
        OutputShape shape = check_output(x.tokens);
        EXPECT_EQ(shape.error, "") << where;
        if (shape.compile_errors) {
          ++t.compile_errors;
          if (in.data == DataKind::Union) {
            // Must stop the test if the list is empty, because the next line reads its first
            // element.
            ASSERT_EQ(x.compile_errors.size(), 1u) << where;
            EXPECT_EQ(x.compile_errors[0].message, msg::kUnion) << where;
          } else {
            // Other derives may report a compile error for real code, for instance when a struct
            // already has a 'ber lifetime; ToStatic may do so only for unions.
            EXPECT_FALSE(tostatic) << where << ": " << x.compile_errors[0].message;
          }
          continue;
        }
        ++t.expanded;
        EXPECT_NE(in.data, DataKind::Union) << where;
        if (tostatic) {
          EXPECT_EQ(shape.impls, 1) << where;
          std::size_t variants = in.data == DataKind::Enum ? in.variants.size() : 1;
          // A struct is matched with a single arm, an enum with one per variant, so an enum of
          // three variants needs three arms and an empty enum none.
          EXPECT_EQ(static_cast<std::size_t>(shape.match_arms), variants) << where;
        }
      }
    }
  }
  std::cout << "corpus: " << corpus.files << " files, " << structs << " structs (" << named
            << " with named fields, " << tuple1 << " one-field tuple structs), " << enums
            << " enums, " << unions << " unions\n";
  // The map is sorted by name, so the lines come in alphabetical order, not registry order, and a
  // derive that got no item has no line.
  for (const auto& [name, t] : tally)
    std::cout << "  " << name << ": " << t.expanded << " expanded, " << t.compile_errors
              << " compile errors, " << t.aborts << " aborts\n";
}

}  // namespace
}  // namespace tlv::testing
