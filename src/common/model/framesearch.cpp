#include "model/framesearch.h"

#include <algorithm>

#include "model/timenode.h"

namespace mirelo {

const TTimeNode* FindFrameAt(const TTimeNode* n, TDateTimeEx t) {
  while (n != nullptr) {
    if (n->GetEndTime() <= t) {
      if (n->Next() == nullptr) return n;
      n = n->Next();
    } else if (t < n->Start()) {
      const TTimeNode* prev = n->Prev();
      if (prev == nullptr || !(t < prev->GetEndTime())) return n;
      n = prev;
    } else {
      return n;
    }
  }
  return n;
}

const TTimeNode* FindFrameBefore(const TTimeNode* n, TDateTimeEx t) {
  while (n != nullptr) {
    const TDateTimeEx end = n->GetEndTime();
    if (n->Start() < t && t <= end) return n;
    if (end < t) {
      const TTimeNode* next = n->Next();
      if (next == nullptr || !(next->Start() < t)) return n;
      n = next;
    } else {
      if (n->Prev() == nullptr) return n;
      n = n->Prev();
    }
  }
  return n;
}

TFrameIndex::TFrameIndex(const TTimeNode* head) : head_(head) {
  for (const TTimeNode* n = head; n != nullptr; n = n->Next()) {
    const int64_t start = n->Start().MinuteKey(), end = n->GetEndTime().MinuteKey();
    if (!starts_.empty() && start < starts_.back()) ordered_ = false;
    frames_.push_back(n);
    starts_.push_back(start);
    latestEnds_.push_back(latestEnds_.empty() ? end : std::max(latestEnds_.back(), end));
  }
}

// From the head the walk goes on over every frame that ends by t: it stops
// at the first one ending after t, or at the last frame.
const TTimeNode* TFrameIndex::At(TDateTimeEx t) const {
  if (!ordered_ || frames_.empty()) return FindFrameAt(head_, t);
  const auto first = std::upper_bound(latestEnds_.begin(), latestEnds_.end(), t.MinuteKey());
  return first == latestEnds_.end() ? frames_.back() : frames_[static_cast<size_t>(first - latestEnds_.begin())];
}

// From the head the walk goes on over the frames that start before t as
// long as they end before it: it stops at the first of them that reaches
// t, or at the last of them (the head when none starts before t).
const TTimeNode* TFrameIndex::Before(TDateTimeEx t) const {
  if (!ordered_ || frames_.empty()) return FindFrameBefore(head_, t);
  const size_t startingBefore =
      static_cast<size_t>(std::lower_bound(starts_.begin(), starts_.end(), t.MinuteKey()) - starts_.begin());
  if (startingBefore == 0) return frames_.front();
  const size_t reaching =
      static_cast<size_t>(std::lower_bound(latestEnds_.begin(), latestEnds_.end(), t.MinuteKey()) - latestEnds_.begin());
  return frames_[std::min(reaching, startingBefore - 1)];
}

}  // namespace mirelo
