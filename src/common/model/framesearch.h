// Searches of an operating-time chain that the actual-results screen, the
// amount reports and the load table share. Loops, not recursion: a chain
// holds a frame per shift and day, often over a thousand.
#pragma once
#include <cstdint>
#include <vector>

#include "core/datetimeex.h"

namespace mirelo {

class TTimeNode;

// The frame of the chain from `n` on that holds t; for t in a gap between
// two frames the later one, for t after the last frame the last one.
const TTimeNode* FindFrameAt(const TTimeNode* n, TDateTimeEx t);

// The frame that holds t at its end side (start < t <= end); else the last
// frame that starts before t, or the head when none does. Walks both ways
// from `n` (TTimeNode::FindBefore walks only backward).
const TTimeNode* FindFrameBefore(const TTimeNode* n, TDateTimeEx t);

// A chain laid out for searching by halves: At and Before give what
// FindFrameAt and FindFrameBefore give from the chain's head, in
// logarithmic time, for callers that search one chain many times. The chain
// must stay as it is while the index is used.
class TFrameIndex {
 public:
  explicit TFrameIndex(const TTimeNode* head);
  const TTimeNode* At(TDateTimeEx t) const;
  const TTimeNode* Before(TDateTimeEx t) const;

 private:
  const TTimeNode* head_;
  // In chain order from the head: each frame, its start and the latest end
  // up to it (frames may overlap, so ends alone need not rise), as minute
  // keys: instants compare by whole minutes.
  std::vector<const TTimeNode*> frames_;
  std::vector<int64_t> starts_;
  std::vector<int64_t> latestEnds_;
  // Starts that do not rise leave the search to the walks.
  bool ordered_ = true;
};

}  // namespace mirelo
