// TDetailMasters: the two-level keyed table of the in-memory caches, a
// master text key to a table of detail text keys to records (order lines by
// order, group members by group, frames by resource and day). Both levels are
// ordered byte by byte in code page 932.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cp932less.h"
#include "model/masters.h"

namespace mirelo {

template <class R>
class TDetailMasters {
 public:
  using TDetails = TMasters<std::string, R>;
  using TMap = std::map<std::string, TDetails, TCp932Less>;

  // Stores the record under (master, detail); the master's table is made on
  // its first use, an existing detail is overwritten.
  void Add(const std::string& master, const std::string& detail, const R& record) {
    Details(master).Add(detail, record);
  }
  void Add(const std::string& master, const std::string& detail, R&& record) {
    Details(master).Add(detail, std::move(record));
  }
  void Clear() { map_.clear(); }

  // Appends the detail keys of the master in ascending order to `list`
  // (which is not emptied first); true when at least one was appended.
  bool GetDetailKeys(std::string_view master, std::vector<std::string>& list) const {
    const TDetails* details = Find(master);
    if (!details || details->IsEmpty()) return false;
    for (const auto& item : *details) list.push_back(item.first);
    return true;
  }
  // Copies the record out and returns true; false, with `record` as it was,
  // when either key is missing.
  bool Get(std::string_view master, std::string_view detail, R& record) const {
    const TDetails* details = Find(master);
    return details && details->Get(detail, record);
  }
  bool Exists(std::string_view master, std::string_view detail) const {
    const TDetails* details = Find(master);
    return details && details->Exists(detail);
  }
  // The stored record without a copy; null when either key is missing.
  // Valid until the table is changed (the next load).
  const R* Find(std::string_view master, std::string_view detail) const {
    const TDetails* details = Find(master);
    return details ? details->Find(detail) : nullptr;
  }
  // The details of one master, in key order; null when the master is missing.
  const TDetails* Find(std::string_view master) const {
    auto it = map_.find(master);
    return it == map_.end() ? nullptr : &it->second;
  }

  // The stored record for changing in place (by its loader); null when
  // either key is missing.
  R* Edit(std::string_view master, std::string_view detail) {
    auto it = map_.find(master);
    return it == map_.end() ? nullptr : it->second.Edit(detail);
  }

  size_t Count() const { return map_.size(); }  // master keys
  bool IsEmpty() const { return map_.empty(); }
  const TMap& Items() const { return map_; }
  typename TMap::const_iterator begin() const { return map_.begin(); }
  typename TMap::const_iterator end() const { return map_.end(); }

 private:
  TDetails& Details(const std::string& master) {
    auto it = map_.find(master);
    if (it == map_.end()) it = map_.emplace_hint(map_.end(), master, TDetails());
    return it->second;
  }

  TMap map_;
};

}  // namespace mirelo
