/*
 * Flips the SC_FIXED, SC_RESFIXED and SC_FORWARD bits of jobs by hand. This is done either on one
 * job, whose link group then takes its flags through the linker, or on every job of chosen
 * resources that touches a span of days. No start, end or chain changes.
 */
#include "engine/fixtoggles.h"

#include "model/linknode.h"
#include "model/linknodemanager.h"

namespace mirelo {

namespace {

// Common tail of the single-job toggles: the group takes the job's new flags, and the constant
// true is what each toggle returns for a non-null job.
bool Toggled(TLinkNodeManager& jobs, TLinkNode* job) {
  jobs.Linker.Propagate(job);
  return true;
}

bool Touches(const TLinkNode& job, int32_t first, int32_t last) {
  if (job.ST_TM.IsEmpty() && job.ED_TM.IsEmpty()) return false;
  const int32_t s = job.ST_TM.DayNumber(), e = job.ED_TM.DayNumber();
  // Only day numbers count: with first=10 and last=12, a job on days 8 to 15 is caught only by the
  // spanning test, and one on days 11 to 14 by its start.
  return (first <= s && s <= last) || (first <= e && e <= last) || (s <= first && e >= last);
}

}  // namespace

bool ToggleResourceFix(TLinkNodeManager& jobs, TLinkNode* job) {
  if (!job) return false;
  TBitFlag& sc = job->SC_FG;
  if (sc.HasBit(SC_FIXED)) {
    sc.ResetBit(SC_FIXED);
    sc.SetBit(SC_RESFIXED);
  } else {
    sc.ToggleBit(SC_RESFIXED);
  }
  return Toggled(jobs, job);
}

bool ToggleFix(TLinkNodeManager& jobs, TLinkNode* job) {
  if (!job) return false;
  TBitFlag& sc = job->SC_FG;
  if (sc.HasBit(SC_FIXED)) {
    sc.ResetBit(SC_FIXED);
    sc.ResetBit(SC_RESFIXED);
  } else {
    sc.SetBit(SC_FIXED);
    sc.SetBit(SC_RESFIXED);
  }
  return Toggled(jobs, job);
}

bool ToggleForward(TLinkNodeManager& jobs, TLinkNode* job) {
  if (!job) return false;
  job->SC_FG.ToggleBit(SC_FORWARD);
  return Toggled(jobs, job);
}

int ApplySpanFix(TLinkNodeManager& jobs, const std::set<std::string>& resIds, TDateTimeEx first, TDateTimeEx last,
                 TSpanFix kind) {
  int touched = 0;
  for (const auto& [key, owned] : jobs.Jobs()) {
    TLinkNode& job = *owned;
    if (resIds.count(job.RES_ID) == 0 || !Touches(job, first.DayNumber(), last.DayNumber())) continue;
    ++touched;
    TBitFlag& sc = job.SC_FG;
    switch (kind) {
      case TSpanFix::Fix:
        sc.SetBit(SC_FIXED);
        sc.SetBit(SC_RESFIXED);
        break;
      case TSpanFix::ResourceFix:
        sc.ResetBit(SC_FIXED);
        sc.SetBit(SC_RESFIXED);
        break;
      case TSpanFix::FixOff:
        sc.ResetBit(SC_FIXED);
        sc.ResetBit(SC_RESFIXED);
        break;
    }
  }
  return touched;
}

}  // namespace mirelo
