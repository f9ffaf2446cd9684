// Searches of an operating-time chain that the actual-results screen, the
// amount reports and the load table share. Loops, not recursion: a chain
// holds a frame per shift and day, often over a thousand.
#pragma once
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

}  // namespace mirelo
