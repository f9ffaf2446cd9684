// ProbeForward: where TTimeNode::AllocateForward would place a job, found
// without cutting a frame, and given up as soon as the job could no longer
// end before a bound. The earliest-slot search tries every member this way
// instead of cutting the live chain and restoring it.
#pragma once
#include "core/datetimeex.h"

namespace mirelo {

class TTimeNode;

// From frame `from` (the frame FindAtOrAfter(earliest) gave, or a later one),
// the start and end that AllocateForward(minutes, earliest, ...) from the
// same frame would give, by the same rules (a job runs over breaks and days
// but never around another job; a blocked attempt starts afresh further on).
// False when the chain ends first, or when the job would not end before
// `bound`; the search gives up as soon as it stands at or after the bound,
// since any end it found would be at or after it too. Minutes below 0 give
// false.
bool ProbeForward(const TTimeNode* from, int minutes, TDateTimeEx earliest, TDateTimeEx bound, TDateTimeEx& start,
                  TDateTimeEx& end);

}  // namespace mirelo
