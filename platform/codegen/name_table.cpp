/*
 * Insertion and lookup share one linear probe: both hash the text and ask slot_for for the slot
 * that holds the key or the empty one where it would go. insert then writes index + 1 there and
 * appends the bytes and the hash to parallel arrays, so a rebuild of the slots needs no rehashing
 * of text.
 */
#include "platform/codegen/name_table.h"

namespace tlv {

namespace {

std::uint64_t fnv1a(std::string_view s) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace

std::string_view NameTable::key(std::uint32_t index) const {
  return std::string_view(pool_).substr(begins_[index],
                                        ends_[index] - begins_[index]);
}

std::uint32_t* NameTable::slot_for(std::string_view k,
                                   std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  // Ends only because an empty slot exists: insert grows the table before it would pass half full.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    std::uint32_t& s = slots_[i];
    if (s == 0 || (hashes_[s - 1] == hash && key(s - 1) == k)) return &s;
  }
}

void NameTable::reserve(std::size_t n) {
  begins_.reserve(n);
  ends_.reserve(n);
  hashes_.reserve(n);
  std::size_t want = 16;
  while (want < 2 * n) want *= 2;
  if (want <= slots_.size()) return;
  slots_.assign(want, 0);
  for (std::uint32_t k = 0; k < begins_.size(); ++k)
    *slot_for(key(k), hashes_[k]) = k + 1;
}

void NameTable::grow() { reserve(slots_.empty() ? 8 : slots_.size()); }

std::uint32_t NameTable::insert(std::string_view k, bool* added) {
  // Must come before slot_for, since growing refills slots_ and moves keys. With 16 slots, the
  // ninth key gives 2 * 9 > 16 and doubles them to 32.
  if (2 * (begins_.size() + 1) > slots_.size()) grow();
  const std::uint64_t hash = fnv1a(k);
  std::uint32_t* s = slot_for(k, hash);
  if (added) *added = *s == 0;
  if (*s != 0) return *s - 1;
  const auto index = static_cast<std::uint32_t>(begins_.size());
  begins_.push_back(static_cast<std::uint32_t>(pool_.size()));
  pool_.append(k);
  ends_.push_back(static_cast<std::uint32_t>(pool_.size()));
  hashes_.push_back(hash);
  *s = index + 1;
  return index;
}

std::uint32_t NameTable::find(std::string_view k) const {
  if (slots_.empty()) return kNone;
  const std::uint32_t s = *slot_for(k, fnv1a(k));
  return s == 0 ? kNone : s - 1;
}

}  // namespace tlv
