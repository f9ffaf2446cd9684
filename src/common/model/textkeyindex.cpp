/*
 * Maps text keys to int values with open addressing and linear probing over a power-of-two slot
 * array. Each slot holds a hash tag and an entry index, negative when empty. Entries record the
 * offset and size of their key in the shared keys_ buffer, along with the value. Insert grows the
 * table before it passes three quarters full. Grow rebuilds the slots from the entries, and Clear
 * empties them while keeping the slot capacity.
 */
#include "model/textkeyindex.h"

#include <algorithm>
#include <functional>

namespace mirelo {

namespace {

size_t HashOf(std::string_view key) { return std::hash<std::string_view>()(key); }

}  // namespace

size_t TTextKeyIndex::SlotOf(std::string_view key, size_t hash) const {
  const size_t mask = slots_.size() - 1;
  const auto tag = static_cast<uint32_t>(hash);
  // The loop ends because the load limit always leaves an empty slot.
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.entry < 0) return i;
    // Comparing the tag first avoids a string comparison on most mismatched slots.
    if (s.tag == tag && KeyOf(entries_[static_cast<size_t>(s.entry)]) == key) return i;
  }
}

int TTextKeyIndex::Find(std::string_view key) const {
  // This guards the slot array before the first Insert, when mask would wrap around.
  if (entries_.empty()) return kNone;
  const Slot& s = slots_[SlotOf(key, HashOf(key))];
  return s.entry < 0 ? kNone : entries_[static_cast<size_t>(s.entry)].value;
}

std::pair<int, bool> TTextKeyIndex::Insert(std::string_view key, int value) {
  // At most three quarters full, so that probe runs stay short.
  if ((entries_.size() + 1) * 4 > slots_.size() * 3) Grow();
  const size_t hash = HashOf(key);
  Slot& s = slots_[SlotOf(key, hash)];
  // A duplicate key keeps its stored value and returns it with false.
  if (s.entry >= 0) return {entries_[static_cast<size_t>(s.entry)].value, false};
  s.tag = static_cast<uint32_t>(hash);
  s.entry = static_cast<int32_t>(entries_.size());
  entries_.push_back({static_cast<uint32_t>(keys_.size()), static_cast<uint32_t>(key.size()), value});
  keys_.append(key);
  return {value, true};
}

void TTextKeyIndex::Grow() {
  slots_.assign(std::max<size_t>(16, slots_.size() * 2), Slot());
  const size_t mask = slots_.size() - 1;
  for (size_t e = 0; e < entries_.size(); ++e) {
    const size_t hash = HashOf(KeyOf(entries_[e]));
    size_t i = hash & mask;
    while (slots_[i].entry >= 0) i = (i + 1) & mask;
    slots_[i] = {static_cast<uint32_t>(hash), static_cast<int32_t>(e)};
  }
}

void TTextKeyIndex::Clear() {
  if (entries_.empty()) return;
  std::fill(slots_.begin(), slots_.end(), Slot());
  entries_.clear();
  keys_.clear();
}

}  // namespace mirelo
