/*
 * Computes a proposed actual span. ProposalBounds gives the raw start and end, and TimeAround
 * gives the days of operating time to build around them. FitToOperatingTime moves both onto the
 * resource's chain, using DayEndFrom for the day's last frame end and RemainingMinutes with
 * WorkedMinutes to cut the span short.
 */
#include "logic/fitoperating.h"

#include <algorithm>

#include "model/timemanager.h"
#include "model/worklist.h"

namespace mirelo::actuals {

TDateTimeEx DayEndFrom(const TTimeNode* f) {
  while (f->Next() != nullptr && f->Next()->Day.DayNumber() == f->Day.DayNumber()) f = f->Next();
  return f->GetEndTime();
}

int RemainingMinutes(const TSpcData& work) { return work.MNF_TM * work.MNF_CT - work.ActMinutes; }

void FitToOperatingTime(const TTimeManager& time, std::string_view resId, const TSpcData& work, TDateTimeEx& end,
                        TDateTimeEx& start) {
  const TTimeNode* head = time.GetChain(resId, work.DN_FG);
  if (head == nullptr) {
    start = end = TDateTimeEx();
    return;
  }
  const TTimeNode* frame = FindFrameAt(head, start);
  if (start < frame->Start()) start = frame->Start();
  end = DayEndFrom(frame);
  const int remaining = RemainingMinutes(work);
  if (remaining <= 0) {
    end = TDateTimeEx();
    return;
  }
  // Past the last frame there is no operating time left to end in.
  if (end <= start || remaining < WorkedMinutes(start, end)) end = start.AddMinutes(remaining);
}

void ProposalBounds(const TSpcData& work, TDateTimeEx& start, TDateTimeEx& end) {
  start = work.ActLast.IsEmpty() ? work.ST_TM : work.ActLast;
  end = work.ED_TM;
}

void TimeAround(TDateTimeEx start, TDateTimeEx end, TDateTimeEx& from, TDateTimeEx& to) {
  from = start.IsEmpty() ? TDateTimeEx() : start.DayStart().AddDays(-1);
  const TDateTimeEx last = end.IsEmpty() ? start : std::max(start, end);
  to = last.IsEmpty() ? TDateTimeEx() : last.DayStart().AddDays(2);
}

int WorkedMinutes(TDateTimeEx start, TDateTimeEx end) {
  if (start.IsEmpty() || end.IsEmpty() || !(start < end)) return 0;
  return static_cast<int>(MinutesBetween(start, end));
}

}  // namespace mirelo::actuals
