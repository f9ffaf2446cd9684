// TLinkerManager: the link groups of the job set, the jobs that are processed
// together on one resource over one time span, found by LNK_ID. Only jobs
// that are not finished are held, so a finished job counts in no group.
#pragma once
#include <unordered_set>

#include "model/jobgroups.h"
#include "model/linknode.h"

namespace mirelo {

class TLinkNodeList;

class TLinkerManager {
 public:
  void Clear();
  // Holds the job under its LNK_ID unless its STS_FG is above 1. A job with
  // an empty LNK_ID (a damaged row) is held as a group of its own.
  void Add(TLinkNode* job);
  // Takes this very job out of its group (found by its LNK_ID as it is now).
  void Remove(TLinkNode* job);

  // Copies PassFlags, RES_ID, ST_TM, ED_TM, SC_FG, DN_FG, BackST_TM,
  // BackED_TM and BackRES_ID of the job to every other job of its group.
  // STS_FG stays each job's own: it follows the actual results, and copying
  // it would turn an in-progress job back to not started.
  void Propagate(TLinkNode* job) const;
  // Sum of MNF_TM x MNF_CT over the job's group, times factor, truncated
  // toward zero (the engine passes RES_AV x 0.0001, or 1).
  int RequiredMinutes(TLinkNode* job, double factor) const;
  // Sum of MNF_TM x MNF_CT / of MNF_CT over the job's group.
  int TotalMinutes(TLinkNode* job) const;
  int TotalCount(TLinkNode* job) const;
  // Appends the jobs of the group that are not listed yet; the list's count.
  int Collect(TLinkNode* job, TLinkNodeList& list) const;

  // Calls f(member) for the jobs held under the job's LNK_ID, in the order
  // they were added; none when the job's group holds nothing.
  template <class F>
  void ForEachMember(TLinkNode* job, F f) const;

 private:
  TJobGroups groups_;
  // Held jobs without a link id: each one its own group.
  std::unordered_set<TLinkNode*> loners_;
};

template <class F>
void TLinkerManager::ForEachMember(TLinkNode* job, F f) const {
  if (!job->LNK_ID.empty()) {
    groups_.ForEach(job->LNK_ID, f);
  } else if (loners_.count(job) != 0) {
    f(job);
  }
}

}  // namespace mirelo
