// The splits of TSchedulingEngine: a link group cut in time into two parts
// of each step, and a lot split by quantity into two lots. Both make jobs,
// so both draw job numbers first, before anything changes.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/guid.h"
#include "engine/handtxn.h"
#include "engine/jobranges.h"
#include "engine/planstore.h"
#include "engine/schedulingengine.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"

namespace mirelo {

namespace {

const char kNoStore[] = "データファイルに接続されていないため、作業番号を採番できません。";

// A new job as a copy of `from`, on no chain and in no sequence.
std::unique_ptr<TLinkNode> CopyOf(const TLinkNode& from, const std::string& spcId, const std::string& lnkId) {
  auto job = std::make_unique<TLinkNode>();
  job->Assign(from);
  job->Prev = job->Next = job->ResPrev = job->ResNext = nullptr;
  job->SPC_ID = spcId;
  job->LNK_ID = lnkId;
  return job;
}

// Makes room for a new part behind `part`: every later part of its step,
// finished ones included, moves up by one, the last first.
bool MakeRoomBehind(THandTxn& txn, const TLinkNodeManager& jobs, const TLinkNode& part) {
  std::vector<TLinkNode*> parts = StepParts(jobs, part);
  for (auto it = parts.rbegin(); it != parts.rend() && (*it)->DTL_ID > part.DTL_ID; ++it) {
    TLinkNode* later = *it;
    if (!txn.Rekey(later, later->CNT_ID, later->MNF_ID, later->DTL_ID + 1)) return false;
  }
  return true;
}

}  // namespace

bool TSchedulingEngine::DrawJobIDs(size_t count, std::vector<std::string>& ids) {
  if (!store_) {
    handError_ = kNoStore;
    return false;
  }
  TJobIDsResult drawn = store_->NewJobIDs(static_cast<int>(count));
  if (!drawn.Ok() || drawn.ids.size() != count) {
    handError_ = drawn.error;
    return false;
  }
  ids = std::move(drawn.ids);
  return true;
}

TSplitRefusal TSchedulingEngine::QuantitySplitRefusal(const TDatabaseData& data, const TLinkNode* job) {
  if (!job || job->STS_FG >= STS_FINISHED) return TSplitRefusal::NoJob;
  if (job->MNF_CT < 2) return TSplitRefusal::SinglePiece;
  for (const TLinkNode* p : LotJobs(data.LinkNodeManager, *job))
    if (p->MNF_CT != job->MNF_CT) return TSplitRefusal::QuantitiesDiffer;
  return TSplitRefusal::None;
}

TQuantitySplit TSchedulingEngine::QuantitySplitAt(const TDatabaseData& data, const TLinkNode* job, int firstCount) {
  TQuantitySplit split;
  split.refusal = QuantitySplitRefusal(data, job);
  if (split.refusal != TSplitRefusal::None) return split;
  split.first = firstCount;
  split.second = job->MNF_CT - firstCount;
  if (split.first < 1 || split.second < 1) split.refusal = TSplitRefusal::NoPieceEachSide;
  return split;
}

TSplitRefusal TSchedulingEngine::TimeSplitRefusal(const TDatabaseData& data, TLinkNode* job) {
  if (!job || job->STS_FG >= STS_FINISHED || job->RES_ID.empty() || job->ST_TM.IsEmpty()) return TSplitRefusal::NoJob;
  const std::vector<TLinkNode*> group = LinkGroup(data.LinkNodeManager, job);
  if (group.empty()) return TSplitRefusal::NoJob;
  // Each part keeps at least a minute a piece.
  for (const TLinkNode* q : group)
    if (q->MNF_TM < 2 || q->MNF_CT < 1) return TSplitRefusal::TooShort;
  return TSplitRefusal::None;
}

bool TSchedulingEngine::SplitByTime(void* /*owner*/, TDatabaseData& data, TDateTimeEx at, TLinkNode* job) {
  return Guarded([&] {
    if (TimeSplitRefusal(data, job) != TSplitRefusal::None) return false;
    TLinkNodeManager& jobs = data.LinkNodeManager;
    const std::vector<TLinkNode*> group = LinkGroup(jobs, job);
    const int64_t a = data.TimeManager.OperatingMinutes(job->RES_ID, job->DN_FG, job->ST_TM, WholeMinute(at));
    int64_t c = 0;
    for (TLinkNode* q : group) c += int64_t{q->MNF_TM} * q->MNF_CT;
    if (group.empty() || a <= 0 || c <= 0) return false;
    // Each member keeps the share of its own minutes per piece that the cut
    // leaves in front of it, and its new part gets the rest: for one job,
    // or a group of equal minutes per piece, that is a div (pieces), and no
    // member's step gains or loses a minute.
    std::vector<int> first;
    for (TLinkNode* q : group) {
      const int64_t m1 = int64_t{q->MNF_TM} * a / c;
      if (m1 <= 0 || m1 >= q->MNF_TM) return false;
      first.push_back(static_cast<int>(m1));
    }
    std::vector<std::string> ids;
    if (!DrawJobIDs(group.size(), ids)) return false;

    const std::string lnkId = NewGuidText();
    THandTxn txn(data);
    TLinkNode* second = nullptr;
    for (size_t i = 0; i < group.size(); ++i) {
      TLinkNode* q = group[i];
      if (!MakeRoomBehind(txn, jobs, *q)) return false;
      txn.Backup(q);
      auto part = CopyOf(*q, ids[i], lnkId);
      part->DTL_ID = q->DTL_ID + 1;
      part->MNF_TM = q->MNF_TM - first[i];
      q->MNF_TM = first[i];
      if (q == job) second = part.get();
      if (!txn.Add(part)) return false;
    }
    if (!Move(data, false, job->DN_FG, job->ST_TM, job->RES_ID, job, &txn)) return false;
    if (!Move(data, true, second->DN_FG, job->ED_TM, second->RES_ID, second, &txn)) return false;
    txn.Commit();
    return true;
  });
}

bool TSchedulingEngine::SplitByQuantity(void* /*owner*/, TDatabaseData& data, TLinkNode* job, int firstCount,
                                        int secondCount) {
  return Guarded([&] {
    const TQuantitySplit split = QuantitySplitAt(data, job, firstCount);
    if (split.refusal != TSplitRefusal::None || split.second != secondCount) return false;
    TLinkNodeManager& jobs = data.LinkNodeManager;
    const std::vector<TLinkNode*> lot = LotJobs(jobs, *job);
    if (!store_) {
      handError_ = kNoStore;
      return false;
    }
    int highest = 0;
    for (TLinkNode* j : LineJobs(jobs, job->ODR_ID, job->DRW_ID)) highest = std::max(highest, j->CNT_ID);
    int stored = 0;
    if (!store_->MaxStoredLot(job->ODR_ID, job->DRW_ID, stored, handError_)) return false;
    const int newLot = std::max(highest, stored) + 1;
    std::vector<std::string> ids;
    if (!DrawJobIDs(lot.size(), ids)) return false;

    THandTxn txn(data);
    std::vector<TLinkNode*> copies;
    for (size_t i = 0; i < lot.size(); ++i) {
      TLinkNode* p = lot[i];
      txn.Backup(p);
      p->MNF_CT = firstCount;
      auto copy = CopyOf(*p, ids[i], NewGuidText());
      copy->CNT_ID = newLot;
      copy->MNF_CT = secondCount;
      copies.push_back(copy.get());
      if (!txn.Add(copy)) return false;
    }
    for (size_t i = 0; i < lot.size(); ++i) {
      TLinkNode *p = lot[i], *copy = copies[i];
      if (p->STS_FG >= STS_FINISHED || !ChainMember(jobs, p)) continue;
      if (!Move(data, false, p->DN_FG, p->ST_TM, p->RES_ID, p, &txn)) return false;
      if (!Move(data, true, copy->DN_FG, p->ED_TM, copy->RES_ID, copy, &txn)) return false;
    }
    txn.Commit();
    return true;
  });
}

}  // namespace mirelo
