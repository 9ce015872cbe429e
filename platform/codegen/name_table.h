// Byte strings looked up by their text, each with the index of its first
// insertion: generic parameter names, the structural keys of types. Open
// addressing over one pool of key bytes, expected constant time per
// operation, so a lookup per input token keeps a pass linear. Written out
// rather than std::unordered_map because every unity unit that includes
// <unordered_map> parses it and instantiates its hash table anew, which
// the crate's users pay on every cold build.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tlv {

class NameTable {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // The index of `key`: the one it got when first inserted, or size()
  // now, when `key` is new (then `*added` is set).
  std::uint32_t insert(std::string_view key, bool* added = nullptr);
  // The index of `key`, or kNone.
  std::uint32_t find(std::string_view key) const;
  std::size_t size() const { return begins_.size(); }
  void reserve(std::size_t n);

 private:
  std::string_view key(std::uint32_t index) const;
  std::uint32_t* slot_for(std::string_view key, std::uint64_t hash) const;
  void grow();

  std::string pool_;                   // the keys' bytes, one after another
  std::vector<std::uint32_t> begins_;  // key k is pool_[begins_[k], ends_[k])
  std::vector<std::uint32_t> ends_;
  std::vector<std::uint64_t> hashes_;
  // Index + 1 of the key in each slot, 0 for an empty one; a power of two,
  // at most half full.
  mutable std::vector<std::uint32_t> slots_;
};

}  // namespace tlv
