// TMasters: the keyed table of the in-memory caches, one record per key.
// Text keys are ordered byte by byte in code page 932 (TCp932Less); other
// key types (day indexes of the report layouts) by their own order.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/cp932less.h"

namespace mirelo {

template <class K, class R>
class TMasters {
 public:
  using TKeyLess = std::conditional_t<std::is_same_v<K, std::string>, TCp932Less, std::less<K>>;
  using TMap = std::map<K, R, TKeyLess>;
  // What a lookup takes: a string_view for text keys, so that it builds no key.
  using TKeyArg = std::conditional_t<std::is_same_v<K, std::string>, std::string_view, const K&>;

  // Stores the record under the key; an existing key's record is overwritten
  // (the last Add wins). Adding keys in ascending order costs no search.
  void Add(const K& key, const R& record) { map_.insert_or_assign(map_.end(), key, record); }
  void Add(const K& key, R&& record) { map_.insert_or_assign(map_.end(), key, std::move(record)); }
  void Clear() { map_.clear(); }

  // Copies the stored record into `record` and returns true; false, with
  // `record` as it was, when the key is missing.
  bool Get(TKeyArg key, R& record) const {
    const R* found = Find(key);
    if (!found) return false;
    record = *found;
    return true;
  }
  bool Exists(TKeyArg key) const { return map_.find(key) != map_.end(); }
  // The stored record without a copy; null when the key is missing. Valid
  // until the table is changed (the next load).
  const R* Find(TKeyArg key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
  }

  // The stored record for changing in place (by its loader); null when the
  // key is missing.
  R* Edit(TKeyArg key) {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
  }

  size_t Count() const { return map_.size(); }
  bool IsEmpty() const { return map_.empty(); }
  // Every key and record in key order.
  const TMap& Items() const { return map_; }
  typename TMap::const_iterator begin() const { return map_.begin(); }
  typename TMap::const_iterator end() const { return map_.end(); }

 private:
  TMap map_;
};

}  // namespace mirelo
