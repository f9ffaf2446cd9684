// TDuplicateManager: one process step across the lots and split parts of an
// order line (the active jobs of the same ODR_ID, DRW_ID and MNF_ID), which
// the lot split and the merge look at.
#pragma once
#include <string>

#include "model/jobgroups.h"

namespace mirelo {

class TLinkNode;
class TLinkNodeList;

class TDuplicateManager {
 public:
  void Clear();
  // Step key: comma text of ODR_ID, DRW_ID and MNF_ID as a plain decimal.
  static std::string MakeKey(const TLinkNode& job);
  // Holds the job under its step (Rebuild adds the active jobs only).
  void Add(TLinkNode* job);
  // Number of jobs held under the job's step.
  int Count(const TLinkNode* job) const;
  // For the step of the job's SequenceHead: appends every held job with
  // DTL_ID 0, in the order added, without a duplicate check.
  void CollectLotHeads(TLinkNode* job, TLinkNodeList& list) const;
  // Largest / smallest CNT_ID held under the step of the job's SequenceHead;
  // 0 / 9999 when none is held.
  int MaxCntId(TLinkNode* job) const;
  int MinCntId(TLinkNode* job) const;

 private:
  // The index's own key of a step: the three parts separated by zero bytes,
  // which no identifier holds. It tells steps apart exactly as MakeKey does
  // and is built in a reused buffer instead of a new text per job.
  const std::string& StepOf(const TLinkNode& job) const;

  TJobGroups steps_;
  mutable std::string key_;
};

}  // namespace mirelo
