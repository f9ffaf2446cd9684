// The automatic allocation of TSchedulingEngine: the order of the lots, the
// fixed time, and each lot planned backward and placed forward inside one
// transaction of the chains.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "core/commatext.h"
#include "core/cp932less.h"
#include "engine/enginehooks.h"
#include "engine/priorityorder.h"
#include "engine/schedulingengine.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/linknodelist.h"
#include "model/linknodemanager.h"

namespace mirelo {

namespace {

const char kSuccess[] = "   ○SUCCESS    : ";
const char kFail[] = "   ●FAIL       : ";

std::string Num(int n) { return std::to_string(n); }

// ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, a start, an end, a resource and DN_FG.
std::string JobText(const TLinkNode& job, TDateTimeEx start, TDateTimeEx end, const std::string& resId) {
  return ToCommaText({job.ODR_ID, job.DRW_ID, Num(job.CNT_ID), Num(job.MNF_ID), Num(job.DTL_ID), start.YYYYMMDDHHNN(),
                      end.YYYYMMDDHHNN(), resId, Num(job.DN_FG)});
}

// The key of a lot in the priority list: its latest start, then the order,
// order line, lot, step and part, the numbers as plain decimals.
std::string PriorityKey(const TLinkNode& head) {
  return ToCommaText(
      {head.BackST_TM.YYYYMMDDHHNN(), head.ODR_ID, head.DRW_ID, Num(head.CNT_ID), Num(head.MNF_ID), Num(head.DTL_ID)});
}

// Without the forward setting a job starts no earlier than the latest start
// its backward plan gave it.
void RaiseToBackwardStart(const TLinkNode& job, TDateTimeEx& earliest) {
  if (!job.SC_FG.HasBit(SC_FORWARD) && job.PassFlags.HasBit(PASS_BACKWARD) && job.BackST_TM >= earliest)
    earliest = job.BackST_TM;
}

// A job's place and fixing removed, as for a job never placed. The forward
// setting is the planner's choice, not part of the place: it stays.
void ClearPlace(TLinkNode& job) {
  job.PassFlags.ClearAll();
  job.SC_FG.ResetBit(SC_FIXED);
  job.SC_FG.ResetBit(SC_RESFIXED);
  job.RES_ID.clear();
  job.ST_TM = TDateTimeEx();
  job.ED_TM = TDateTimeEx();
  job.DN_FG = 0;
}

// The other jobs of the job's link group, in key order.
std::vector<TLinkNode*> MatesOf(const TLinkNodeManager& jobs, TLinkNode* job) {
  std::vector<TLinkNode*> mates;
  jobs.Linker.ForEachMember(job, [&](TLinkNode* member) {
    if (member != job) mates.push_back(member);
  });
  return mates;
}

// Leaves the lot it entered when the pass that entered it returns.
class TLotGuard {
 public:
  explicit TLotGuard(std::vector<TLinkNode*>& planning) : planning_(planning) {}
  ~TLotGuard() { planning_.pop_back(); }
  TLotGuard(const TLotGuard&) = delete;
  TLotGuard& operator=(const TLotGuard&) = delete;

 private:
  std::vector<TLinkNode*>& planning_;
};

}  // namespace

bool TSchedulingEngine::AutoAllocate(void* owner, TDatabaseData& data, TAllocReport* report) {
  TAllocReport local;
  TAllocReport& out = report ? *report : local;
  bool ok = true;
  try {
    out = TAllocReport();
    trace_.Clear();
    BeginRun(data);
    RunSteps(owner, data, out);
  } catch (const std::bad_alloc&) {
    ok = Abort(owner, data, "メモリが不足したため、自動割付を中断しました。");
  } catch (const std::exception& e) {
    ok = Abort(owner, data, e.what());
  } catch (...) {
    ok = Abort(owner, data, "自動割付を中断しました。");
  }
  data.LinkNodeManager.ResetPasses();
  data.TimeManager.RestoreAll();
  try {
    WriteLog(owner, std::string(60, '-'));
  } catch (...) {
  }
  EndRun();
  if (hooks_) hooks_->RunEnded(data, ok);
  return ok;
}

void TSchedulingEngine::BeginRun(TDatabaseData& data) {
  run_ = &data;
  now_ = WholeMinute(clock_.Now());
  groups_.clear();
  // Room for every job, so that recording a placement never allocates: the
  // record must be complete when an exception breaks the placement off.
  placing_.clear();
  placing_.reserve(data.LinkNodeManager.Count());
  planning_.clear();
  planning_.reserve(data.LinkNodeManager.Count() + 1);
  current_ = nullptr;
  if (hooks_) hooks_->RunStarted(data, now_);
}

void TSchedulingEngine::EndRun() {
  run_ = nullptr;
  groups_.clear();
  placing_.clear();
  planning_.clear();
  cleared_.Clear();
  current_ = nullptr;
}

bool TSchedulingEngine::Abort(void* owner, TDatabaseData& data, const char* message) {
  // No job may keep a place whose time is rolled back.
  data.TimeManager.RollbackTrans();
  trace_.Rollback();
  if (current_)
    ClearFailedLot(data, current_);
  else
    for (TLinkNode* job : placing_) ClearPlace(*job);
  placing_.clear();
  try {
    lastError_ = message;
    WriteLog(owner, std::string("[      FAIL     ] ") + message);
  } catch (...) {
  }
  try {
    data.LinkNodeManager.Rebuild();
  } catch (...) {
  }
  return false;
}

void TSchedulingEngine::Step() {
  if (hooks_) hooks_->Step();
}

void TSchedulingEngine::RunSteps(void* owner, TDatabaseData& data, TAllocReport& report) {
  WriteLog(owner, "[     START     ] 自動割付処理を開始します。");
  std::vector<TLinkNode*> order;
  PrioritySteps(owner, data, order);
  OccupyFixedTime(owner, data, report);
  if (hooks_) hooks_->FixedTimeOccupied(data);

  WriteLog(owner, "-- SCHEDULE02  -- 優先順位に従い割付処理を実行します。");
  WriteLog(owner, "  ALL DATA      : " + Num(static_cast<int>(order.size())) + " 件を処理します。");
  for (TLinkNode* head : order) PlaceLot(owner, data, head, report);

  WriteLog(owner, "-- TRACE LOG   -- トレースログを出力します。");
  for (const std::string& line : trace_.Committed()) WriteLog(owner, "  " + line);
  WriteLog(owner, "[      END      ] 自動割付処理を終了します。");
  data.LinkNodeManager.Rebuild();
}

void TSchedulingEngine::PrioritySteps(void* owner, TDatabaseData& data, std::vector<TLinkNode*>& order) {
  static const char* const kLists[4] = {
      "  IN TRANS DATA : ", "  FIXED DATA    : ", "  FORWARD DATA  : ", "  BACKWARD DATA : "};
  WriteLog(owner, "-- PRIORITY-01 -- ジョブの抽出を行います。");
  const TSequenceManager& lots = data.LinkNodeManager.ActiveSequences;
  TLinkNodeList seen, lists[4];
  lots.CollectLotsByStatus(STS_IN_PROGRESS, seen, lists[0]);
  lots.CollectLotsByFlag(SC_FIXED, seen, lists[1]);
  lots.CollectLotsByFlag(SC_FORWARD, seen, lists[2]);
  lots.CollectLotsByStatus(STS_NOT_STARTED, seen, lists[3]);
  for (int i = 0; i < 4; ++i) WriteLog(owner, kLists[i] + Num(static_cast<int>(lists[i].Count())) + " 件です。");

  WriteLog(owner, "-- PRIORITY-02 -- 優先順位の確定を行います。");
  std::vector<std::string> keys;
  std::vector<TLinkNode*> heads;
  keys.reserve(seen.Count());
  heads.reserve(seen.Count());
  for (int i = 0; i < 4; ++i) {
    WriteLog(owner, kLists[i] + Num(static_cast<int>(lists[i].Count())) + " 件を処理します。");
    for (TLinkNode* head : lists[i]) {
      const bool ok = BackwardPass(data, head, true, PASS_PRIORITY);
      keys.push_back(PriorityKey(*head));
      heads.push_back(head);
      WriteLog(owner, (ok ? kSuccess : kFail) + keys.back());
      Step();
    }
  }
  order.clear();
  order.reserve(heads.size());
  for (size_t i : PriorityOrder(keys)) order.push_back(heads[i]);
}

void TSchedulingEngine::OccupyFixedTime(void* owner, TDatabaseData& data, TAllocReport& report) {
  TLinkNodeManager& jobs = data.LinkNodeManager;
  WriteLog(owner, "-- SCHEDULE01  -- 固定されたジョブの時間を占有します。");
  cleared_.Clear();
  TLinkNodeList collected;
  jobs.ActiveSequences.CollectJobsByStatus(STS_IN_PROGRESS, collected);
  jobs.ActiveSequences.CollectJobsByFlag(SC_FIXED, collected);
  WriteLog(owner, "  FIXED DATA    : " + Num(static_cast<int>(collected.Count())) + " 件です。");
  // A link group occupies its time once: through the job that holds its
  // stored start, or else through its first collected job in key order.
  TLinkNodeList done;
  for (TLinkNode* job : collected) {
    if (!done.AddUnique(job)) continue;
    TLinkNode* first = job;
    jobs.Linker.ForEachMember(job, [&](TLinkNode* member) {
      done.AddUnique(member);
      if (member != first && collected.Contains(member) &&
          Cp932KeyCompare(TLinkNodeManager::MakeKey(*member), TLinkNodeManager::MakeKey(*first)) < 0)
        first = member;
    });
    if (TLinkNode* holder = StartHolder(jobs, job)) first = holder;
    // A group cleared by an earlier failure of this step has no time to keep.
    if (cleared_.Contains(first)) continue;
    OccupyFixedGroup(owner, data, first, report);
    Step();
  }
  cleared_.Clear();
}

void TSchedulingEngine::OccupyFixedGroup(void* owner, TDatabaseData& data, TLinkNode* job, TAllocReport& report) {
  TLinkNodeManager& jobs = data.LinkNodeManager;
  std::vector<std::string> lines;
  TDateTimeEx start = job->ST_TM, end;
  const std::string resId = job->RES_ID;
  if (Occupy(data, job, false, lines, resId, start, end)) {
    trace_.Add(*job, lines);
    trace_.Commit();
    data.TimeManager.CommitTrans();
    job->ST_TM = start;
    job->ED_TM = end;
    jobs.Linker.Propagate(job);
    WriteLog(owner, kSuccess + JobText(*job, job->ST_TM, job->ED_TM, job->RES_ID));
    return;
  }
  data.TimeManager.RollbackTrans();
  report.Failures.push_back({true, job->ODR_ID, job->DRW_ID, job->CNT_ID, job->MNF_ID, job->DTL_ID, slotReason_});
  ClearFixedGroup(data, job);
  WriteLog(owner, kFail + JobText(*job, job->ST_TM, job->ED_TM, job->RES_ID));
}

void TSchedulingEngine::ClearFixedGroup(TDatabaseData& data, TLinkNode* job) {
  // The job no longer keeps its time, nor do the later jobs of its lot; a
  // link group runs together, so the same goes for the groups of all those
  // jobs and for the later jobs of their lots, and so on. They are then
  // planned like any others.
  const TLinkNodeManager& jobs = data.LinkNodeManager;
  std::vector<TLinkNode*> work{job};
  while (!work.empty()) {
    TLinkNode* from = work.back();
    work.pop_back();
    for (TLinkNode* p = from; p; p = p->Next) {
      if (!cleared_.AddUnique(p)) continue;
      ClearPlace(*p);
      jobs.Linker.ForEachMember(p, [&](TLinkNode* mate) {
        if (!cleared_.Contains(mate)) work.push_back(mate);
      });
    }
  }
}

void TSchedulingEngine::PlaceLot(void* owner, TDatabaseData& data, TLinkNode* head, TAllocReport& report) {
  const bool back = BackwardPass(data, head, true, PASS_BACKWARD);
  WriteLog(owner, std::string(back ? "   ○BACKWARD← : " : "   ●BACKWARD← : ") +
                      JobText(*head, head->BackST_TM, head->BackED_TM, head->BackRES_ID));
  std::vector<std::string> lines;
  placing_.clear();
  current_ = head;
  failReason_ = TAllocFailReason::NoOperatingTime;
  const bool placed = ForwardPass(data, head, true, lines, PASS_FORWARD);
  if (placed) {
    data.TimeManager.CommitTrans();
    trace_.Commit();
    ++report.LotsPlaced;
  } else {
    data.TimeManager.RollbackTrans();
    trace_.Rollback();
    ClearFailedLot(data, head);
    ++report.LotsFailed;
    report.Failures.push_back(
        {false, head->ODR_ID, head->DRW_ID, head->CNT_ID, head->MNF_ID, head->DTL_ID, failReason_});
  }
  placing_.clear();
  current_ = nullptr;
  WriteLog(owner, std::string(placed ? "   ○FORWARD→  : " : "   ●FORWARD→  : ") +
                      JobText(*head, head->ST_TM, head->ED_TM, head->RES_ID));
}

void TSchedulingEngine::ClearFailedLot(TDatabaseData& data, TLinkNode* head) {
  const TLinkNodeManager& jobs = data.LinkNodeManager;
  // What the rolled-back transaction placed, wherever it lies (also in lots
  // reached through link groups of link groups) ...
  for (TLinkNode* job : placing_) ClearPlace(*job);
  // ... and whatever the failed lot holds from earlier plans, unless placed
  // by an earlier lot or kept at its stored start.
  for (TLinkNode* p = head->SequenceHead(); p; p = p->Next) {
    if (p->PassFlags.HasBit(PASS_FORWARD) || KeepsStart(jobs, p)) continue;
    jobs.Linker.ForEachMember(p, [](TLinkNode* member) { ClearPlace(*member); });
    ClearPlace(*p);
  }
}

void TSchedulingEngine::MarkAndPropagate(TDatabaseData& data, TLinkNode* job, int passBit) {
  // A group that keeps a stored start takes its place from the job holding
  // it, so that no mate's place ever overwrites it.
  TLinkNode* holder = StartHolder(data.LinkNodeManager, job);
  TLinkNode* source = holder ? holder : job;
  job->PassFlags.SetBit(passBit);
  source->PassFlags.SetBit(passBit);
  data.LinkNodeManager.Linker.Propagate(source);
}

void TSchedulingEngine::RecordPlacing(TDatabaseData& data, TLinkNode* job) {
  placing_.push_back(job);
  data.LinkNodeManager.Linker.ForEachMember(job, [this, job](TLinkNode* member) {
    if (member != job) placing_.push_back(member);
  });
}

bool TSchedulingEngine::EnterLot(TLinkNode* job) {
  TLinkNode* head = job->SequenceHead();
  if (std::find(planning_.begin(), planning_.end(), head) != planning_.end()) return false;
  planning_.push_back(head);
  return true;
}

bool TSchedulingEngine::BackwardPass(TDatabaseData& data, TLinkNode* job, bool include, int passBit) {
  TLinkNodeManager& jobs = data.LinkNodeManager;
  const TT_ODRDETAIL_DATA* line = data.OdrDetails().Find(job->ODR_ID, job->DRW_ID);
  if (!line || !EnterLot(job)) {
    ClearLinkedBackward(data, job);
    return false;
  }
  TLotGuard guard(planning_);
  // Every job of the lot must end by the end of the due day.
  TDateTimeEx latestEnd = TDateTimeEx::FromDayNumber(line->PAY_DT.DayNumber() + 1);
  for (TLinkNode* q = job->SequenceTail(); q && (q != job || include); q = q->Prev) {
    TDateTimeEx ref;
    if (const TLinkNode* holder = StartHolder(jobs, q)) {
      ref = holder->ST_TM;
    } else if (!q->PassFlags.HasBit(passBit)) {
      TDateTimeEx start, end;
      std::string resId;
      if (!PlanMatesSuccessors(data, q, passBit, latestEnd) || !FindLatestSlot(data, q, latestEnd, start, end, resId)) {
        ClearLinkedBackward(data, q);
        return false;
      }
      q->BackST_TM = start;
      q->BackED_TM = end;
      q->BackRES_ID = resId;
      ref = start;
    } else {
      ref = q->BackST_TM;
    }
    latestEnd = ref;
    MarkAndPropagate(data, q, passBit);
    Step();
  }
  return true;
}

bool TSchedulingEngine::PlanMatesSuccessors(TDatabaseData& data, TLinkNode* job, int passBit, TDateTimeEx& latestEnd) {
  const TLinkNodeManager& jobs = data.LinkNodeManager;
  for (TLinkNode* mate : MatesOf(jobs, job)) {
    TLinkNode* next = mate->Next;
    if (!next) continue;
    if (!next->PassFlags.HasBit(passBit) && !BackwardPass(data, mate, false, passBit)) return false;
    // A successor that keeps its stored start starts there.
    const TLinkNode* holder = StartHolder(jobs, next);
    const TDateTimeEx ref = holder ? holder->ST_TM : next->BackST_TM;
    if (ref < latestEnd) latestEnd = ref;
  }
  return true;
}

void TSchedulingEngine::ClearLinkedBackward(TDatabaseData& data, TLinkNode* job) {
  const TLinkNodeManager& jobs = data.LinkNodeManager;
  TLinkNodeList heads;
  jobs.CollectLinkedLots(job, heads);
  for (TLinkNode* head : heads) {
    for (TLinkNode* p = head; p; p = p->Next) {
      p->BackRES_ID.clear();
      p->BackST_TM = TDateTimeEx();
      p->BackED_TM = TDateTimeEx();
      // A job that holds its place keeps the frame kind of that place.
      if (!p->PassFlags.HasBit(PASS_FORWARD) && !KeepsStart(jobs, p)) p->DN_FG = 0;
    }
  }
}

bool TSchedulingEngine::ForwardPass(TDatabaseData& data, TLinkNode* job, bool include, std::vector<std::string>& lines,
                                    int passBit) {
  TLinkNodeManager& jobs = data.LinkNodeManager;
  const TT_ODRDETAIL_DATA* line = data.OdrDetails().Find(job->ODR_ID, job->DRW_ID);
  if (!line) {
    failReason_ = TAllocFailReason::NoOrderLine;
    return false;
  }
  if (!EnterLot(job)) {
    failReason_ = TAllocFailReason::LinkCycle;
    return false;
  }
  TLotGuard guard(planning_);
  TDateTimeEx earliest = EarliestStart(*line, Now());
  RaiseToBackwardStart(*job, earliest);
  for (TLinkNode* p = job->SequenceHead(); p && (p != job || include); p = p->Next) {
    bool placedNow = false;
    if (!KeepsStart(jobs, p) && !p->PassFlags.HasBit(passBit)) {
      if (!PlaceMatesPredecessors(data, p, lines, passBit, earliest)) return false;
      RaiseToBackwardStart(*p, earliest);
      RecordPlacing(data, p);
      if (!FindEarliestSlot(data, p, lines, earliest)) {
        failReason_ = slotReason_;
        return false;
      }
      trace_.Add(*p, lines);
      placedNow = true;
    }
    // A job kept at a start before the earliest one does not pull its
    // successors back before it.
    if (p->ED_TM > earliest) earliest = p->ED_TM;
    MarkAndPropagate(data, p, passBit);
    if (placedNow && hooks_) hooks_->Placed(data, *p);
    Step();
  }
  return true;
}

bool TSchedulingEngine::PlaceMatesPredecessors(TDatabaseData& data, TLinkNode* job, std::vector<std::string>& lines,
                                               int passBit, TDateTimeEx& earliest) {
  for (TLinkNode* mate : MatesOf(data.LinkNodeManager, job)) {
    // The group runs together, so no earlier than any of its jobs may start.
    if (mate->ODR_ID != job->ODR_ID || mate->DRW_ID != job->DRW_ID) {
      if (const TT_ODRDETAIL_DATA* line = data.OdrDetails().Find(mate->ODR_ID, mate->DRW_ID))
        earliest = std::max(earliest, EarliestStart(*line, Now()));
    }
    TLinkNode* prev = mate->Prev;
    if (!prev) continue;
    if (!prev->PassFlags.HasBit(passBit) && !ForwardPass(data, mate, false, lines, passBit)) {
      if (failReason_ != TAllocFailReason::LinkCycle) failReason_ = TAllocFailReason::LinkedLotFailed;
      return false;
    }
    if (prev->ED_TM > earliest) earliest = prev->ED_TM;
  }
  return true;
}

}  // namespace mirelo
