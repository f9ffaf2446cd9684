/*
 * Keeps each key's jobs as a singly linked list threaded by index through the shared entries_
 * vector. groups_ holds each list's head, tail and count, and index_ maps a key to its group
 * number. Add appends at a tail, and Remove unlinks an entry without erasing it. Clear resets all
 * three containers together, so the indices stay consistent.
 */
#include "model/jobgroups.h"

namespace mirelo {

void TJobGroups::Clear() {
  index_.Clear();
  groups_.clear();
  entries_.clear();
}

void TJobGroups::Add(std::string_view key, TLinkNode* job) {
  // A new key gets the number groups_.size(), so a Group must be pushed whenever `made` is true
  // for that index to be valid.
  auto [g, made] = index_.Insert(key, static_cast<int>(groups_.size()));
  if (made) groups_.emplace_back();
  Group& group = groups_[static_cast<size_t>(g)];
  const int e = static_cast<int>(entries_.size());
  entries_.push_back({job, -1});
  if (group.tail >= 0)
    entries_[static_cast<size_t>(group.tail)].next = e;
  else
    group.head = e;
  group.tail = e;
  ++group.count;
}

bool TJobGroups::Remove(std::string_view key, const TLinkNode* job) {
  int g = index_.Find(key);
  if (g == TTextKeyIndex::kNone) return false;
  Group& group = groups_[static_cast<size_t>(g)];
  // prev trails e so that the found entry can be bridged over.
  for (int prev = -1, e = group.head; e >= 0; prev = e, e = entries_[static_cast<size_t>(e)].next) {
    if (entries_[static_cast<size_t>(e)].job != job) continue;
    const int next = entries_[static_cast<size_t>(e)].next;
    if (prev >= 0)
      entries_[static_cast<size_t>(prev)].next = next;
    else
      group.head = next;
    // Removing the last entry moves the tail back to prev. When the list empties, prev is -1 and
    // head has already become -1.
    if (group.tail == e) group.tail = prev;
    --group.count;
    return true;
  }
  return false;
}

int TJobGroups::Count(std::string_view key) const {
  int g = index_.Find(key);
  return g == TTextKeyIndex::kNone ? 0 : groups_[static_cast<size_t>(g)].count;
}

}  // namespace mirelo
