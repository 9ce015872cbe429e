#include "platform/codegen/name_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tlv {
namespace {

// A key keeps the index of its first insertion; lookups of keys never
// inserted miss, across the growth of the table.
TEST(NameTable, KeysKeepTheirFirstIndex) {
  NameTable t;
  EXPECT_EQ(t.find("T"), NameTable::kNone);  // empty, never allocated
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back("k" + std::to_string(i));
  keys.push_back("");
  keys.push_back(std::string("a\0b", 3));
  keys.push_back(std::string("a\0c", 3));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    bool added = false;
    EXPECT_EQ(t.insert(keys[i], &added), i) << keys[i];
    EXPECT_TRUE(added) << keys[i];
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    bool added = true;
    EXPECT_EQ(t.insert(keys[i], &added), i) << keys[i];
    EXPECT_FALSE(added) << keys[i];
    EXPECT_EQ(t.find(keys[i]), i) << keys[i];
  }
  EXPECT_EQ(t.size(), keys.size());
  for (std::string_view missing : {"k1000", "k", "a", "k01", " k1"})
    EXPECT_EQ(t.find(missing), NameTable::kNone) << missing;
}

TEST(NameTable, ReserveKeepsWhatIsThere) {
  NameTable t;
  t.insert("'a");
  t.insert("T");
  t.reserve(500);
  EXPECT_EQ(t.find("'a"), 0u);
  EXPECT_EQ(t.find("T"), 1u);
  EXPECT_EQ(t.insert("U"), 2u);
}

}  // namespace
}  // namespace tlv
