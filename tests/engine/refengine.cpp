/*
 * Works out a reference plan for the shop in the data. PriorityOrder first orders the lots by the
 * latest start a backward pass (bit 1) finds. FixedTime then puts in-progress and fixed jobs on
 * their own chains. For each lot in turn, AutoAllocate runs a backward pass (bit 2) and a forward
 * pass (bit 3) and commits or rolls back the time transaction for that lot. A link group's time
 * comes from its holder, its one job with a start of its own; planning_ stops recursion through
 * linked lots, placed_ records what a forward pass placed, and cleared_ records jobs FixedTime
 * unfixed.
 */
#include "refengine.h"

#include <algorithm>

#include "core/commatext.h"
#include "core/cp932.h"
#include "core/cp932less.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/linknodelist.h"
#include "model/linknodemanager.h"
#include "model/timenode.h"

namespace mirelo::test {

namespace {

// A job holds its own start only when it has one and is fixed or in progress; such a job becomes
// its link group's holder.
bool OwnStart(const TLinkNode& job) {
  return !job.ST_TM.IsEmpty() && (job.SC_FG.HasBit(SC_FIXED) || job.STS_FG == STS_IN_PROGRESS);
}

// The members the job may go to with their availability, in priority
// order; only its own resource when that is fixed.
template <class F>
void ForEachMember(TDatabaseData& data, const TLinkNode* job, F& tryMember) {
  // Every priority entry of the group is tried unless the resource is fixed and named; a fixed
  // resource gets its availability from the group details.
  if (!job->SC_FG.HasBit(SC_RESFIXED) || job->RES_ID.empty()) {
    std::vector<std::string> keys;
    data.ResGrpPriorities().GetDetailKeys(job->RESGRP_ID, keys);
    for (const std::string& key : keys) {
      TM_RESGRPDETAIL_DATA row;
      data.ResGrpPriorities().Get(job->RESGRP_ID, key, row);
      tryMember(row.RES_ID, row.RES_AV);
    }
  } else {
    TM_RESGRPDETAIL_DATA row;
    data.ResGrpDetails().Get(job->RESGRP_ID, job->RES_ID, row);
    tryMember(job->RES_ID, row.RES_AV);
  }
}

// Clearing also sets the frame kind back to 0, so the job is planned afresh on day frames.
void ClearJob(TLinkNode* job) {
  job->PassFlags.ClearAll();
  job->SC_FG.ResetBit(SC_FIXED);
  job->SC_FG.ResetBit(SC_RESFIXED);
  job->RES_ID.clear();
  job->ST_TM = TDateTimeEx();
  job->ED_TM = TDateTimeEx();
  job->DN_FG = 0;
}

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The line's COM_DT counts only when it falls on a later day than now; a COM_DT on 5 March against
// now 3 March 07:00 gives 5 March, and one on 3 March gives now.
TDateTimeEx Earliest(const TT_ODRDETAIL_DATA& line, TDateTimeEx now) {
  return line.COM_DT.DayNumber() > now.DayNumber() ? line.COM_DT : now;
}

// Texts compared without regard to the case of letters, byte by byte in
// code page 932 otherwise.
int CompareText(const std::string& a, const std::string& b) {
  // Both texts go to code page 932 first. ASCII letters are lowercased only outside double-byte
  // characters, and a trail byte is compared as it is, so "ab1" equals "AB1".
  const std::string x = ToCp932(a), y = ToCp932(b);
  size_t i = 0;
  auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  while (i < x.size() && i < y.size()) {
    const auto c = static_cast<unsigned char>(x[i]), d = static_cast<unsigned char>(y[i]);
    const bool lead = IsCp932LeadByte(c);
    const unsigned fc = lead ? c : fold(c), fd = IsCp932LeadByte(d) ? d : fold(d);
    if (fc != fd) return fc < fd ? -1 : 1;
    if (lead && i + 1 < x.size() && i + 1 < y.size()) {
      const auto t = static_cast<unsigned char>(x[i + 1]), u = static_cast<unsigned char>(y[i + 1]);
      if (t != u) return t < u ? -1 : 1;
      i += 2;
    } else {
      ++i;
    }
  }
  // When all shared bytes match, the shorter text sorts first, so "AB" comes before "ABC".
  if (x.size() == y.size()) return 0;
  return x.size() < y.size() ? -1 : 1;
}

}  // namespace

std::vector<TLinkNode*> TRefEngine::Group(TDatabaseData& data, TLinkNode* job) {
  TLinkNodeList list;
  data.LinkNodeManager.Linker.Collect(job, list);
  return list.Items();
}

// The group is searched first and then the job itself; nullptr means no job fixes the group's
// time, so it is free to be planned.
TLinkNode* TRefEngine::Holder(TDatabaseData& data, TLinkNode* job) {
  for (TLinkNode* member : Group(data, job))
    if (OwnStart(*member)) return member;
  return OwnStart(*job) ? job : nullptr;
}

// The bit goes on the job and on the holder, or on the job when there is none, and the linker's
// Propagate then starts from that job.
void TRefEngine::Mark(TDatabaseData& data, TLinkNode* job, int bit) {
  TLinkNode* holder = Holder(data, job);
  TLinkNode* from = holder ? holder : job;
  job->PassFlags.SetBit(bit);
  from->PassFlags.SetBit(bit);
  data.LinkNodeManager.Linker.Propagate(from);
}

// 1. Latest slot on the group.
bool TRefEngine::FindLatestSlot(TDatabaseData& data, TLinkNode* job, TDateTimeEx latestEnd, TDateTimeEx& start,
                                TDateTimeEx& end, std::string& resId) {
  // Keeps the member whose slot ending by latestEnd starts latest. A job already marked by the
  // forward pass (bit 3) keeps its DN_FG even when its search falls back to day frames.
  bool found = false;
  std::string best;
  TDateTimeEx bestStart;
  const bool placed = job->PassFlags.HasBit(3);
  int dn = job->DN_FG;
  auto tryMember = [&](const std::string& res, int64_t av) {
    TTimeNode* chain = data.TimeManager.GetChain(res, dn);
    if (!chain && dn != 0) {
      dn = 0;
      if (!placed) job->DN_FG = 0;
      chain = data.TimeManager.GetChain(res, 0);
    }
    if (!chain) return;
    const int minutes = data.LinkNodeManager.Linker.RequiredMinutes(job, static_cast<double>(av) / 10000.0);
    // FitBackward works on a copy of latestEnd, so every member is measured from the same bound.
    TTimeNode* f = chain->Last()->FindBefore(latestEnd);
    TDateTimeEx copy = latestEnd, s, e;
    if (!f || !f->FitBackward(minutes, copy, s, e)) return;
    // The comparison is strict, so on equal starts the member earlier in priority order wins.
    if (s > bestStart) {
      found = true;
      best = res;
      bestStart = s;
      start = s;
      end = e;
    }
  };
  ForEachMember(data, job, tryMember);
  if (found) resId = best;
  return found;
}

// Drops the backward results of every step of every linked lot. The frame kind goes back to 0 only
// on steps that are neither placed in the forward pass nor held.
void TRefEngine::ClearBackwardOfLinkedLots(TDatabaseData& data, TLinkNode* job) {
  TLinkNodeList heads;
  data.LinkNodeManager.CollectLinkedLots(job, heads);
  for (TLinkNode* head : heads) {
    for (TLinkNode* p = head; p; p = p->Next) {
      p->BackRES_ID.clear();
      p->BackST_TM = TDateTimeEx();
      p->BackED_TM = TDateTimeEx();
      if (!p->PassFlags.HasBit(3) && !Holder(data, p)) p->DN_FG = 0;
    }
  }
}

// 2. Backward pass.
bool TRefEngine::BackwardPass(TDatabaseData& data, TLinkNode* job, bool include, int bit) {
  // Walks from the lot's tail back to job, covering job itself only when include is set. It fails
  // and clears when the line is missing or the lot is already on planning_, which is a cycle
  // through links.
  TT_ODRDETAIL_DATA line;
  TLinkNode* head = job->SequenceHead();
  if (!data.OdrDetails().Get(job->ODR_ID, job->DRW_ID, line) || Contains(planning_, head)) {
    ClearBackwardOfLinkedLots(data, job);
    return false;
  }
  planning_.push_back(head);
  bool ok = true;
  // The bound starts at midnight after the due day, so a due date of 14 March gives a latest end
  // of 15 March 00:00.
  TDateTimeEx latest = TDateTimeEx::FromDayNumber(line.PAY_DT.DayNumber() + 1);
  for (TLinkNode* q = job->SequenceTail(); q && (q != job || include); q = q->Prev) {
    TDateTimeEx ref;
    if (TLinkNode* holder = Holder(data, q)) {
      ref = holder->ST_TM;
    } else if (!q->PassFlags.HasBit(bit)) {
      // The successor of each mate bounds this step's end, and the mate's lot is planned backward
      // first when that successor has no mark.
      for (TLinkNode* mate : Group(data, q)) {
        if (mate == q || !mate->Next) continue;
        TLinkNode* next = mate->Next;
        if (!next->PassFlags.HasBit(bit) && !BackwardPass(data, mate, false, bit)) {
          ok = false;
          break;
        }
        TLinkNode* nextHolder = Holder(data, next);
        const TDateTimeEx t = nextHolder ? nextHolder->ST_TM : next->BackST_TM;
        if (t < latest) latest = t;
      }
      TDateTimeEx s, e;
      std::string res;
      if (!ok || !FindLatestSlot(data, q, latest, s, e, res)) {
        ClearBackwardOfLinkedLots(data, q);
        ok = false;
        break;
      }
      q->BackST_TM = s;
      q->BackED_TM = e;
      q->BackRES_ID = res;
      ref = s;
    } else {
      ref = q->BackST_TM;
    }
    // The start of this step becomes the latest end of the step before it.
    latest = ref;
    Mark(data, q, bit);
  }
  planning_.pop_back();
  return ok;
}

// 3. Occupy.
bool TRefEngine::Occupy(TDatabaseData& data, TLinkNode* job, bool noFallback, std::vector<std::string>& lines,
                        const std::string& resId, TDateTimeEx& earliest, TDateTimeEx& end) {
  // Falls back to day frames unless noFallback is set. The transaction opens before allocating, so
  // every failure after it is left for the caller to roll back.
  TTimeNode* chain = data.TimeManager.GetChain(resId, job->DN_FG);
  if (!chain && !noFallback && job->DN_FG != 0) {
    job->DN_FG = 0;
    chain = data.TimeManager.GetChain(resId, 0);
  }
  if (!chain) return false;
  TM_RESGRPDETAIL_DATA row;
  data.ResGrpDetails().Get(job->RESGRP_ID, resId, row);
  const int minutes = data.LinkNodeManager.Linker.RequiredMinutes(job, static_cast<double>(row.RES_AV) / 10000.0);
  TTimeNode* f = chain->FindAtOrAfter(earliest);
  if (!f) return false;
  data.TimeManager.BeginTrans(chain);
  TDateTimeEx start;
  if (!f->AllocateForward(minutes, earliest, start, end, &lines)) return false;
  TM_RESOURCE_DATA resource;
  if (!data.Resources().Get(resId, resource)) return false;
  if (resource.OUT_FG != 0) chain->PopChain();
  return true;
}

// 4. Earliest slot on the group.
bool TRefEngine::FindEarliestSlot(TDatabaseData& data, TLinkNode* job, std::vector<std::string>& lines,
                                  TDateTimeEx earliest) {
  // Each member is tried between PushChain and PopChain, so no frame changes. best starts at day
  // number 999999 so that any real end beats it, and strict < keeps the earlier member on ties.
  TDateTimeEx best = TDateTimeEx::FromDayNumber(999999), winnerStart;
  std::string winner;
  bool found = false;
  int winnerDn = 0;
  auto tryMember = [&](const std::string& res, int64_t av) {
    TTimeNode* chain = data.TimeManager.GetChain(res, job->DN_FG);
    // After one fallback DN_FG stays 0 for the later members. winnerDn records the kind the winner
    // was tried on, and the occupation then uses it.
    if (!chain && job->DN_FG != 0) {
      job->DN_FG = 0;
      chain = data.TimeManager.GetChain(res, 0);
    }
    if (!chain) return;
    const int minutes = data.LinkNodeManager.Linker.RequiredMinutes(job, static_cast<double>(av) / 10000.0);
    TTimeNode* f = chain->FindAtOrAfter(earliest);
    if (!f) return;
    chain->PushChain();
    std::vector<std::string> scratch;
    TDateTimeEx e0 = earliest, s, e;
    const bool ok = f->AllocateForward(minutes, e0, s, e, &scratch);
    chain->PopChain();
    if (ok && e < best) {
      found = true;
      best = e;
      winner = res;
      winnerStart = s;
      winnerDn = job->DN_FG;
    }
  };
  ForEachMember(data, job, tryMember);
  if (!found) return false;
  job->DN_FG = winnerDn;
  TDateTimeEx s = winnerStart, e;
  if (!Occupy(data, job, false, lines, winner, s, e)) return false;
  job->RES_ID = winner;
  job->ST_TM = s;
  job->ED_TM = e;
  return true;
}

// 5. Forward pass.
bool TRefEngine::ForwardPass(TDatabaseData& data, TLinkNode* job, bool include, std::vector<std::string>& lines,
                             int bit) {
  // The mirror of BackwardPass. e starts at the line's earliest start and only moves later.
  TT_ODRDETAIL_DATA line;
  TLinkNode* head = job->SequenceHead();
  if (!data.OdrDetails().Get(job->ODR_ID, job->DRW_ID, line) || Contains(planning_, head)) return false;
  planning_.push_back(head);
  bool ok = true;
  TDateTimeEx e = Earliest(line, now_);
  // A step that is not forward-scheduled and has a backward latest start no earlier than e waits
  // until that start.
  if (!job->SC_FG.HasBit(SC_FORWARD) && job->PassFlags.HasBit(2) && job->BackST_TM >= e) e = job->BackST_TM;
  for (TLinkNode* p = head; p && (p != job || include); p = p->Next) {
    if (!Holder(data, p) && !p->PassFlags.HasBit(bit)) {
      // Each mate's line start and its predecessor's end raise e, and the mate's lot is planned
      // forward first when that predecessor has no mark.
      for (TLinkNode* mate : Group(data, p)) {
        if (mate == p) continue;
        TT_ODRDETAIL_DATA mateLine;
        if (data.OdrDetails().Get(mate->ODR_ID, mate->DRW_ID, mateLine)) e = std::max(e, Earliest(mateLine, now_));
        TLinkNode* prev = mate->Prev;
        if (!prev) continue;
        if (!prev->PassFlags.HasBit(bit) && !ForwardPass(data, mate, false, lines, bit)) {
          ok = false;
          break;
        }
        if (prev->ED_TM > e) e = prev->ED_TM;
      }
      if (!ok) break;
      if (!p->SC_FG.HasBit(SC_FORWARD) && p->PassFlags.HasBit(2) && p->BackST_TM >= e) e = p->BackST_TM;
      // The step and its mates are recorded before the search, so a failed lot can clear jobs in
      // other lots too.
      placed_.push_back(p);
      for (TLinkNode* mate : Group(data, p))
        if (mate != p) placed_.push_back(mate);
      if (!FindEarliestSlot(data, p, lines, e)) {
        ok = false;
        break;
      }
      lines.clear();
    }
    // Held and already marked steps only push e past their end.
    if (p->ED_TM > e) e = p->ED_TM;
    Mark(data, p, bit);
  }
  planning_.pop_back();
  return ok;
}

// Each group is handled once. Its holder occupies the group's time; without a holder, the
// collected member with the smallest key in code page 932 order does. Success commits and
// propagates the time. Failure rolls back and clears that job, the later jobs of its lot, and
// their groups, recursively.
void TRefEngine::FixedTime(TDatabaseData& data) {
  TLinkNodeManager& jobs = data.LinkNodeManager;
  TLinkNodeList collected;
  jobs.ActiveSequences.CollectJobsByStatus(STS_IN_PROGRESS, collected);
  jobs.ActiveSequences.CollectJobsByFlag(SC_FIXED, collected);
  std::vector<TLinkNode*> handled;
  cleared_.clear();
  // Clears a job and the later jobs of its lot, and so on for their groups.
  auto clearFrom = [&](TLinkNode* from, auto& self) -> void {
    for (TLinkNode* q = from; q; q = q->Next) {
      if (Contains(cleared_, q)) continue;
      cleared_.push_back(q);
      ClearJob(q);
      for (TLinkNode* mate : Group(data, q))
        if (!Contains(cleared_, mate)) self(mate, self);
    }
  };
  for (TLinkNode* job : collected) {
    if (Contains(handled, job)) continue;
    handled.push_back(job);
    TLinkNode* first = Holder(data, job);
    if (!first) first = job;
    for (TLinkNode* member : Group(data, job)) {
      handled.push_back(member);
      if (!Holder(data, job) && collected.Contains(member) &&
          Cp932KeyCompare(TLinkNodeManager::MakeKey(*member), TLinkNodeManager::MakeKey(*first)) < 0)
        first = member;
    }
    // A job cleared by an earlier failure has no start left to occupy.
    if (Contains(cleared_, first)) continue;
    std::vector<std::string> lines;
    TDateTimeEx s = first->ST_TM, e;
    const std::string res = first->RES_ID;
    if (Occupy(data, first, false, lines, res, s, e)) {
      data.TimeManager.CommitTrans();
      first->ST_TM = s;
      first->ED_TM = e;
      jobs.Linker.Propagate(first);
    } else {
      data.TimeManager.RollbackTrans();
      clearFrom(first, clearFrom);
    }
  }
}

// Lots come from four classes: in progress, fixed, forward, then not started. Each head gets a
// backward pass on bit 1 and a key made of its latest start and its ids.
std::vector<TLinkNode*> TRefEngine::PriorityOrder(TDatabaseData& data) {
  const TSequenceManager& lots = data.LinkNodeManager.ActiveSequences;
  TLinkNodeList seen, lists[4];
  lots.CollectLotsByStatus(STS_IN_PROGRESS, seen, lists[0]);
  lots.CollectLotsByFlag(SC_FIXED, seen, lists[1]);
  lots.CollectLotsByFlag(SC_FORWARD, seen, lists[2]);
  lots.CollectLotsByStatus(STS_NOT_STARTED, seen, lists[3]);
  std::vector<std::pair<std::string, TLinkNode*>> sorted;
  for (auto& list : lists) {
    for (TLinkNode* head : list) {
      BackwardPass(data, head, true, 1);
      const std::string key =
          ToCommaText({head->BackST_TM.YYYYMMDDHHNN(), head->ODR_ID, head->DRW_ID, std::to_string(head->CNT_ID),
                       std::to_string(head->MNF_ID), std::to_string(head->DTL_ID)});
      // A sorted list that accepts duplicates: the binary search ends at the
      // first equal key, where the new one goes.
      int lo = 0, hi = static_cast<int>(sorted.size()) - 1;
      while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (CompareText(sorted[mid].first, key) < 0)
          lo = mid + 1;
        else
          hi = mid - 1;
      }
      // Inserting at the first key not less than the new one puts a later equal key ahead of
      // earlier ones, so class order only breaks ties.
      sorted.insert(sorted.begin() + lo, {key, head});
    }
  }
  std::vector<TLinkNode*> order;
  for (const auto& entry : sorted) order.push_back(entry.second);
  return order;
}

// 6. Automatic allocation.
bool TRefEngine::AutoAllocate(TDatabaseData& data) {
  TLinkNodeManager& jobs = data.LinkNodeManager;
  // The order is taken before FixedTime runs, so its backward passes still see the fixings
  // FixedTime may clear.
  const std::vector<TLinkNode*> order = PriorityOrder(data);
  FixedTime(data);
  for (TLinkNode* head : order) {
    BackwardPass(data, head, true, 2);
    placed_.clear();
    std::vector<std::string> lines;
    if (ForwardPass(data, head, true, lines, 3)) {
      data.TimeManager.CommitTrans();
      continue;
    }
    // On failure every job in placed_ is cleared, then every step that is neither placed nor held
    // is cleared with its mates.
    data.TimeManager.RollbackTrans();
    for (TLinkNode* job : placed_) ClearJob(job);
    for (TLinkNode* p = head->SequenceHead(); p; p = p->Next) {
      if (p->PassFlags.HasBit(3) || Holder(data, p)) continue;
      for (TLinkNode* mate : Group(data, p)) ClearJob(mate);
      ClearJob(p);
    }
  }
  // Always returns true. After the lots, the jobs are rebuilt, the pass marks reset and the chains
  // restored.
  jobs.Rebuild();
  jobs.ResetPasses();
  data.TimeManager.RestoreAll();
  return true;
}

}  // namespace mirelo::test
