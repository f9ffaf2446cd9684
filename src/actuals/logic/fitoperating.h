// The proposal of a start and an end for an actual: from where the work
// stands (its newest actual, else its planned start) to the end of the
// resource's operating time that day, or sooner when fewer planned minutes
// remain. Works on the chains of a TTimeManager, so that tests build the
// operating time by code.
#pragma once
#include <string_view>

#include "core/datetimeex.h"
#include "model/framesearch.h"

namespace mirelo {
class TTimeManager;
class TTimeNode;
struct TSpcData;
}  // namespace mirelo

namespace mirelo::actuals {

using mirelo::FindFrameAt;

// The end of the last frame of F's day, going on from F.
TDateTimeEx DayEndFrom(const TTimeNode* f);

// Planned minutes of the work (MNF_TM x MNF_CT) less those recorded.
int RemainingMinutes(const TSpcData& work);

// Fits start and end to the operating time of the resource (the chain of
// the work's frame kind). No chain: both zero. A start in a gap moves to
// the next frame; the end is the end of that day's operating time, or
// start plus the remaining minutes when they end sooner, or zero when none
// remain. A start past the chain's last frame keeps itself and ends after
// the remaining minutes, so a proposal never ends before it starts.
void FitToOperatingTime(const TTimeManager& time, std::string_view resId, const TSpcData& work, TDateTimeEx& end,
                        TDateTimeEx& start);

// Where a proposal starts and ends before fitting: the newest actual's
// time, else the planned start; the planned end.
void ProposalBounds(const TSpcData& work, TDateTimeEx& start, TDateTimeEx& end);

// The days the operating time is built for around a proposal: from the day
// before the start's to two days after the end's (the start's when there is
// no planned end), both at midnight.
void TimeAround(TDateTimeEx start, TDateTimeEx end, TDateTimeEx& from, TDateTimeEx& to);

// Worked minutes from start to end: 0 unless both are set and start lies
// before end.
int WorkedMinutes(TDateTimeEx start, TDateTimeEx end);

}  // namespace mirelo::actuals
