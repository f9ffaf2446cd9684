#include "textkeyindex.h"

#include <algorithm>
#include <functional>

namespace mirelo {

namespace {

size_t HashOf(std::string_view key) { return std::hash<std::string_view>()(key); }

}  // namespace

size_t TTextKeyIndex::SlotOf(std::string_view key, size_t hash) const {
  const size_t mask = slots_.size() - 1;
  const auto tag = static_cast<uint32_t>(hash);
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.value == kNone) return i;
    if (s.hash == tag && s.length == key.size() && std::string_view(keys_).substr(s.offset, s.length) == key) return i;
  }
}

int TTextKeyIndex::Find(std::string_view key) const {
  if (count_ == 0) return kNone;
  return slots_[SlotOf(key, HashOf(key))].value;
}

std::pair<int, bool> TTextKeyIndex::Insert(std::string_view key, int value) {
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  const size_t hash = HashOf(key);
  Slot& s = slots_[SlotOf(key, hash)];
  if (s.value != kNone) return {s.value, false};
  s.hash = static_cast<uint32_t>(hash);
  s.offset = static_cast<uint32_t>(keys_.size());
  s.length = static_cast<uint32_t>(key.size());
  s.value = value;
  keys_.append(key);
  ++count_;
  return {value, true};
}

void TTextKeyIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max<size_t>(16, old.size() * 2), Slot());
  const size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.value == kNone) continue;
    size_t i = s.hash & mask;
    while (slots_[i].value != kNone) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

void TTextKeyIndex::Clear() {
  if (count_ == 0) return;
  std::fill(slots_.begin(), slots_.end(), Slot());
  keys_.clear();
  count_ = 0;
}

}  // namespace mirelo
