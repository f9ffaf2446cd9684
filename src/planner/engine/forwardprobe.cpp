/*
 * Counts a job's minutes through consecutive frames of a chain as forward allocation does, without
 * changing any frame.
 */
#include "engine/forwardprobe.h"

#include "model/timenode.h"

namespace mirelo {

bool ProbeForward(const TTimeNode* from, int minutes, TDateTimeEx earliest, TDateTimeEx bound, TDateTimeEx& start,
                  TDateTimeEx& end) {
  if (minutes < 0) return false;
  const TTimeNode* f = from;
  bool first = true;
  int remaining = minutes;
  while (f) {
    // A continuation may not run into a frame behind another job; a fresh
    // attempt passes over empty frames.
    if (!first && f->Flags().Has(TF_JOB_BEFORE)) {
      remaining = minutes;
      first = true;
    }
    if (first && f->Length() == 0) {
      f = f->Next();
      continue;
    }
    if (earliest <= f->Start()) earliest = f->Start();
    if (earliest >= bound) return false;
    // Minutes already gone in this frame: for a frame from 8:00 with 120 minutes and earliest
    // 9:00, offset is 60 and available 60, so a 90-minute job carries 30 minutes on.
    const int offset = earliest.MinuteOfDay() - f->Start().MinuteOfDay();
    const int available = f->Length() - offset;
    const int diff = remaining - available;
    if (diff <= 0) {
      if (first) start = earliest;
      end = earliest.AddMinutes(remaining);
      return end < bound;
    }
    // A frame ending at another job breaks the run, so the next frame starts a fresh attempt with
    // the full minutes.
    if (f->Flags().Has(TF_JOB_AFTER)) {
      remaining = minutes;
      first = true;
    } else {
      if (first) start = earliest;
      remaining = diff;
      first = false;
    }
    f = f->Next();
  }
  return false;
}

}  // namespace mirelo
