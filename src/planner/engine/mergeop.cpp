// The merge of TSchedulingEngine: the parts of a step cut in time joined
// again, or two lots of an order line made one. What may be merged is worked
// out first without changing anything (the board asks the same question for
// its colours and hints); only then are the jobs changed.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/handtxn.h"
#include "engine/jobranges.h"
#include "engine/planstore.h"
#include "engine/schedulingengine.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/linknodelist.h"
#include "model/linknodemanager.h"

namespace mirelo {

namespace {

// One step of a lot as a lot merge sees it: its parts, their common
// quantity and their minutes per piece together.
struct TLotStep {
  std::vector<TLinkNode*> parts;  // by DTL_ID
  int count = 0;
  int64_t minutes = 0;
};
using TLotSteps = std::map<int, TLotStep>;  // by MNF_ID

struct TMergePlan {
  TMergeRefusal refusal = TMergeRefusal::None;
  bool parts = false;  // parts of a step; else two lots
  // Parts: (kept, taken in), the pair of the job itself first.
  std::vector<std::pair<TLinkNode*, TLinkNode*>> pairs;
  // Lots: the kept lot K and the lot L taken in; whether the lots above K
  // move down by one (when the job's lot is not the lowest).
  TLotSteps kept, gone;
  int keptLot = 0;
  bool closeGap = false;
};

TMergePlan Refused(TMergeRefusal why) {
  TMergePlan plan;
  plan.refusal = why;
  return plan;
}

// The steps of a lot; false when the parts of a step differ in quantity
// (their minutes could not be joined without changing the step's total).
bool StepsOf(const std::vector<TLinkNode*>& lot, TLotSteps& steps) {
  for (TLinkNode* job : lot) {
    TLotStep& step = steps[job->MNF_ID];
    if (!step.parts.empty() && job->MNF_CT != step.count) return false;
    step.parts.push_back(job);
    step.count = job->MNF_CT;
    step.minutes += job->MNF_TM;
  }
  return true;
}

TMergePlan PlanParts(const TLinkNodeManager& jobs, TLinkNode* job, const std::vector<TLinkNode*>& stepParts) {
  TMergePlan plan;
  plan.parts = true;
  const bool jobIsFirst = stepParts.front() == job;
  for (TLinkNode* member : LinkGroup(jobs, job)) {
    TLinkNode* kept = jobIsFirst ? member : FindPart(jobs, *member, member->DTL_ID - 1);
    TLinkNode* taken = jobIsFirst ? FindPart(jobs, *member, member->DTL_ID + 1) : member;
    if (!kept || !taken) continue;
    plan.pairs.emplace_back(kept, taken);
    if (member == job) std::rotate(plan.pairs.begin(), plan.pairs.end() - 1, plan.pairs.end());
  }
  if (plan.pairs.empty()) return Refused(TMergeRefusal::NothingToMerge);
  std::set<TLinkNode*> seen;
  for (const auto& [kept, taken] : plan.pairs) {
    // A part both taken in and keeping another would carry that one's
    // minutes away with it.
    if (!seen.insert(kept).second || !seen.insert(taken).second) return Refused(TMergeRefusal::PartsDiffer);
    if (kept->STS_FG == STS_IN_PROGRESS || taken->STS_FG == STS_IN_PROGRESS)
      return Refused(TMergeRefusal::InProgress);
    if (kept->MNF_CT != taken->MNF_CT) return Refused(TMergeRefusal::PartsDiffer);
  }
  return plan;
}

TMergePlan PlanLots(const TLinkNodeManager& jobs, TLinkNode* job) {
  const int lowest = jobs.Duplicates.MinCntId(job);
  if (jobs.Duplicates.MaxCntId(job) <= 0) return Refused(TMergeRefusal::NothingToMerge);
  TLinkNodeList heads;
  jobs.Duplicates.CollectLotHeads(job, heads);
  // In the lowest lot the next lot above is taken in; any other lot goes
  // into the next lot below.
  const bool intoThis = job->CNT_ID == lowest;
  int other = -1;
  for (TLinkNode* head : heads) {
    const int cnt = head->CNT_ID;
    if (intoThis && cnt > job->CNT_ID && (other < 0 || cnt < other)) other = cnt;
    if (!intoThis && cnt < job->CNT_ID && (other < 0 || cnt > other)) other = cnt;
  }
  if (other < 0) return Refused(TMergeRefusal::NothingToMerge);
  TMergePlan plan;
  plan.keptLot = intoThis ? job->CNT_ID : other;
  plan.closeGap = !intoThis;
  const int goneLot = intoThis ? other : job->CNT_ID;
  std::vector<TLinkNode*> kept, gone;
  for (TLinkNode* j : LineJobs(jobs, job->ODR_ID, job->DRW_ID)) {
    if (j->CNT_ID == plan.keptLot) kept.push_back(j);
    if (j->CNT_ID == goneLot) gone.push_back(j);
  }
  for (const std::vector<TLinkNode*>* lot : {&kept, &gone})
    for (TLinkNode* j : *lot)
      if (j->STS_FG == STS_IN_PROGRESS) return Refused(TMergeRefusal::InProgress);
  if (!StepsOf(kept, plan.kept) || !StepsOf(gone, plan.gone)) return Refused(TMergeRefusal::PartsDiffer);
  // Steps are matched by MNF_ID, and a step's minutes per piece must agree:
  // the merged step holds both lots' pieces at one time per piece.
  if (plan.kept.size() != plan.gone.size()) return Refused(TMergeRefusal::PartsDiffer);
  for (const auto& [mnf, step] : plan.kept) {
    auto match = plan.gone.find(mnf);
    if (match == plan.gone.end() || match->second.minutes != step.minutes)
      return Refused(TMergeRefusal::PartsDiffer);
  }
  return plan;
}

TMergePlan PlanMerge(const TDatabaseData& data, TLinkNode* job) {
  if (!job || job->STS_FG >= STS_FINISHED) return Refused(TMergeRefusal::NoJob);
  const TLinkNodeManager& jobs = data.LinkNodeManager;
  // Actual results are kept by job number: jobs of a line with a finished
  // job, or jobs in progress, must keep theirs as they are.
  if (jobs.Orders.HasFinished(job)) return Refused(TMergeRefusal::OrderLineFinished);
  if (jobs.Duplicates.Count(job) < 2) return Refused(TMergeRefusal::NothingToMerge);
  const std::vector<TLinkNode*> stepParts = StepParts(jobs, *job);
  if (stepParts.back()->DTL_ID > 0) return PlanParts(jobs, job, stepParts);
  return PlanLots(jobs, job);
}

using TPlace = std::function<bool(TLinkNode*)>;

bool MergeParts(THandTxn& txn, const TLinkNodeManager& jobs, const TMergePlan& plan, const TPlace& place) {
  for (const auto& [kept, taken] : plan.pairs) {
    std::vector<TLinkNode*> later;
    for (TLinkNode* part : StepParts(jobs, *taken))
      if (part->DTL_ID > taken->DTL_ID) later.push_back(part);
    txn.Backup(kept);
    kept->MNF_TM += taken->MNF_TM;
    txn.Discard(taken);
    for (TLinkNode* part : later)
      if (!txn.Rekey(part, part->CNT_ID, part->MNF_ID, part->DTL_ID - 1)) return false;
  }
  std::set<std::string> placed;
  for (const auto& [kept, taken] : plan.pairs)
    if (placed.insert(kept->LNK_ID).second && !place(kept)) return false;
  return true;
}

bool MergeLots(THandTxn& txn, const TLinkNodeManager& jobs, const TMergePlan& plan, const TPlace& place) {
  for (const auto& [mnf, step] : plan.gone)
    for (TLinkNode* part : step.parts) txn.Discard(part);
  std::vector<TLinkNode*> kept;
  for (const auto& [mnf, step] : plan.kept) {
    TLinkNode* first = step.parts.front();
    txn.Backup(first);
    for (size_t i = 1; i < step.parts.size(); ++i) {
      first->MNF_TM += step.parts[i]->MNF_TM;
      txn.Discard(step.parts[i]);
    }
    first->MNF_CT += plan.gone.at(mnf).count;
    kept.push_back(first);
  }
  if (plan.closeGap) {
    const TLinkNode& line = *kept.front();
    for (TLinkNode* j : LineJobs(jobs, line.ODR_ID, line.DRW_ID))
      if (j->CNT_ID > plan.keptLot && !txn.Rekey(j, j->CNT_ID - 1, j->MNF_ID, j->DTL_ID)) return false;
  }
  for (TLinkNode* first : kept)
    if (!place(first)) return false;
  return true;
}

}  // namespace

TMergeRefusal TSchedulingEngine::MergeRefusal(const TDatabaseData& data, TLinkNode* job) {
  return PlanMerge(data, job).refusal;
}

// Lowering the lots above the kept one could give a lot the number of a
// stored row the plan did not load, and the next save would fail on the
// duplicate key; then the gap stays.
bool TSchedulingEngine::MayCloseLotGap(const TLinkNode& job, int keptLot, bool& may) {
  may = true;
  if (!store_) return true;
  std::vector<int> held;
  if (!store_->HeldLots(job.ODR_ID, job.DRW_ID, held, handError_)) return false;
  for (int lot : held) may = may && lot <= keptLot;
  return true;
}

bool TSchedulingEngine::MergeJob(void* /*owner*/, TDatabaseData& data, TLinkNode* job) {
  return Guarded([&] {
    TMergePlan plan = PlanMerge(data, job);
    if (plan.refusal != TMergeRefusal::None) return false;
    if (plan.closeGap && !MayCloseLotGap(*job, plan.keptLot, plan.closeGap)) return false;
    THandTxn txn(data);
    const TPlace place = [&](TLinkNode* kept) { return PlaceAgain(data, kept, txn); };
    const TLinkNodeManager& jobs = data.LinkNodeManager;
    if (!(plan.parts ? MergeParts(txn, jobs, plan, place) : MergeLots(txn, jobs, plan, place))) return false;
    txn.Commit();
    return true;
  });
}

}  // namespace mirelo
