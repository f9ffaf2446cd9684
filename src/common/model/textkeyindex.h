// TTextKeyIndex: a hash index from texts to small numbers that keeps its keys
// in one buffer. The job indexes are refilled by every Rebuild; with one
// allocation per key the refill of a large plan spends its time in malloc,
// and a compact slot table keeps the lookups of 80,000 jobs in cache.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirelo {

class TTextKeyIndex {
 public:
  static constexpr int kNone = -1;

  // The value stored under the key; kNone when the key is absent.
  int Find(std::string_view key) const;
  // Stores value under the key unless the key is present. Returns the value
  // now under the key and whether it was stored by this call.
  std::pair<int, bool> Insert(std::string_view key, int value);
  // Forgets every key; the memory stays for the next fill.
  void Clear();
  size_t Count() const { return entries_.size(); }

 private:
  struct Slot {
    uint32_t tag = 0;   // low bits of the key's hash, to skip most comparisons
    int32_t entry = -1; // index into entries_; -1: free slot
  };
  struct Entry {
    uint32_t offset;
    uint32_t length;
    int value;
  };

  std::string_view KeyOf(const Entry& e) const { return std::string_view(keys_).substr(e.offset, e.length); }
  size_t SlotOf(std::string_view key, size_t hash) const;
  void Grow();

  std::vector<Slot> slots_;  // open addressing, linear probing, power-of-two size
  std::vector<Entry> entries_;
  std::string keys_;
};

}  // namespace mirelo
