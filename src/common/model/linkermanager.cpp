/*
 * Holds the link groups: linked jobs in groups_ under their LNK_ID, unlinked ones in loners_.
 * Every query goes through ForEachMember, so an unlinked job's group is just itself, and only when
 * it is held. The minute and count sums are taken in 64 bits or double and clamped into int by
 * Saturated.
 */
#include "model/linkermanager.h"

#include <cmath>
#include <limits>

#include "model/linknode.h"
#include "model/linknodelist.h"

namespace mirelo {

namespace {

// Sums are taken in 64 bits and brought back into the int the callers work
// in, so that absurd quantities saturate instead of wrapping.
int Saturated(double v) {
  // A NaN product, such as from a NaN factor, gives 0 rather than an undefined cast.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Widened before multiplying, so 100000 x 100000 becomes 10000000000 instead of overflowing int.
int64_t MinutesOf(const TLinkNode* job) { return int64_t(job->MNF_TM) * job->MNF_CT; }

}  // namespace

void TLinkerManager::Clear() {
  groups_.Clear();
  loners_.clear();
}

void TLinkerManager::Add(TLinkNode* job) {
  // Jobs with STS_FG above STS_IN_PROGRESS are never held, so Remove of such a job finds nothing
  // to take out.
  if (job->STS_FG > STS_IN_PROGRESS) return;
  if (job->LNK_ID.empty())
    loners_.insert(job);
  else
    groups_.Add(job->LNK_ID, job);
}

void TLinkerManager::Remove(TLinkNode* job) {
  if (job->LNK_ID.empty())
    loners_.erase(job);
  else
    groups_.Remove(job->LNK_ID, job);
}

void TLinkerManager::Propagate(TLinkNode* job) const {
  ForEachMember(job, [job](TLinkNode* other) {
    // The source job is skipped; only the other members take its values.
    if (other == job) return;
    other->PassFlags = job->PassFlags;
    other->RES_ID = job->RES_ID;
    other->ST_TM = job->ST_TM;
    other->ED_TM = job->ED_TM;
    other->SC_FG = job->SC_FG;
    other->DN_FG = job->DN_FG;
    other->BackST_TM = job->BackST_TM;
    other->BackED_TM = job->BackED_TM;
    other->BackRES_ID = job->BackRES_ID;
  });
}

int TLinkerManager::RequiredMinutes(TLinkNode* job, double factor) const {
  double sum = 0;
  ForEachMember(job, [&sum](TLinkNode* member) { sum += static_cast<double>(MinutesOf(member)); });
  // Truncated before clamping: 1001 minutes at factor 0.5 give 500, and -1001 give -500.
  return Saturated(std::trunc(sum * factor));
}

int TLinkerManager::TotalMinutes(TLinkNode* job) const {
  int64_t sum = 0;
  ForEachMember(job, [&sum](TLinkNode* member) { sum += MinutesOf(member); });
  return Saturated(static_cast<double>(sum));
}

int TLinkerManager::TotalCount(TLinkNode* job) const {
  int64_t sum = 0;
  ForEachMember(job, [&sum](TLinkNode* member) { sum += member->MNF_CT; });
  return Saturated(static_cast<double>(sum));
}

int TLinkerManager::Collect(TLinkNode* job, TLinkNodeList& list) const {
  ForEachMember(job, [&list](TLinkNode* member) { list.AddUnique(member); });
  // Returns the list's whole count, including items it held before, not the number added.
  return static_cast<int>(list.Count());
}

}  // namespace mirelo
