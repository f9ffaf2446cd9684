// TJobGroups: jobs gathered under text keys, each key's jobs in the order
// they were added (a multimap from text to job). The link groups and the
// steps across lots are such maps, refilled by every Rebuild.
#pragma once
#include <string_view>
#include <vector>

#include "model/textkeyindex.h"

namespace mirelo {

class TLinkNode;

class TJobGroups {
 public:
  void Clear();
  void Add(std::string_view key, TLinkNode* job);
  // Takes this job's first entry out of the key's jobs; false when it has none.
  bool Remove(std::string_view key, const TLinkNode* job);
  int Count(std::string_view key) const;

  // Calls f(job) for every job under the key, in the order added.
  template <class F>
  void ForEach(std::string_view key, F f) const {
    int g = index_.Find(key);
    if (g == TTextKeyIndex::kNone) return;
    for (int e = groups_[static_cast<size_t>(g)].head; e >= 0; e = entries_[static_cast<size_t>(e)].next)
      f(entries_[static_cast<size_t>(e)].job);
  }

 private:
  struct Group {
    int head = -1;
    int tail = -1;
    int count = 0;
  };
  struct Entry {
    TLinkNode* job;
    int next;
  };

  TTextKeyIndex index_;
  std::vector<Group> groups_;
  std::vector<Entry> entries_;  // taken-out entries stay unused until Clear
};

}  // namespace mirelo
