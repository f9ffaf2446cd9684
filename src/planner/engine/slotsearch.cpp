// The slot searches of TSchedulingEngine: the latest slot before an end on
// the members of a job's group, the earliest slot after a start, and the
// occupation of a resource's free time, which the hand operations use too.
#include <string>
#include <vector>

#include "engine/forwardprobe.h"
#include "engine/schedulingengine.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/timenode.h"

namespace mirelo {

bool TSchedulingEngine::FindLatestSlot(TDatabaseData& data, TLinkNode* job, TDateTimeEx latestEnd, TDateTimeEx& start,
                                       TDateTimeEx& end, std::string& resId) {
  const TMember* winner = nullptr;
  TDateTimeEx bestStart;
  // A job placed already keeps the frame kind it was placed on; the search
  // itself falls back member by member as for any other job.
  const bool placed = job->PassFlags.HasBit(PASS_FORWARD);
  int dnFg = job->DN_FG;
  for (const TMember& member : Candidates(data, *job)) {
    TTimeNode* chain = ChainFor(data, member, dnFg, true);
    if (!placed) job->DN_FG = dnFg;
    if (!chain) continue;
    const int minutes = RequiredMinutes(data, job, member.RES_AV);
    const TTimeNode* f = chain->Last()->FindBefore(latestEnd);
    TDateTimeEx limit = latestEnd, s, e;
    if (!f || !f->FitBackward(minutes, limit, s, e)) continue;
    if (winner && s <= bestStart) continue;
    winner = &member;
    bestStart = s;
    start = s;
    end = e;
  }
  if (!winner) return false;
  resId = winner->RES_ID;
  return true;
}

bool TSchedulingEngine::Occupy(TDatabaseData& data, TLinkNode* job, bool noFallback, std::vector<std::string>& lines,
                               const std::string& resId, TDateTimeEx& earliest, TDateTimeEx& end) {
  slotReason_ = TAllocFailReason::NoMember;
  TTimeNode* chain = data.TimeManager.GetChain(resId, job->DN_FG);
  if (!chain && !noFallback && job->DN_FG != 0) {
    job->DN_FG = 0;
    chain = data.TimeManager.GetChain(resId, 0);
  }
  if (!chain) return false;
  slotReason_ = TAllocFailReason::NoOperatingTime;
  const TM_RESGRPDETAIL_DATA* row = data.ResGrpDetails().Find(job->RESGRP_ID, resId);
  const int minutes = RequiredMinutes(data, job, row ? row->RES_AV : TM_RESGRPDETAIL_DATA::kUnit);
  TTimeNode* f = chain->FindAtOrAfter(earliest);
  if (!f) return false;
  data.TimeManager.BeginTrans(chain);
  TDateTimeEx start;
  if (!f->AllocateForward(minutes, earliest, start, end, &lines)) return false;
  const TM_RESOURCE_DATA* resource = data.Resources().Find(resId);
  if (!resource) {
    slotReason_ = TAllocFailReason::NoMember;
    return false;
  }
  // An outside resource has room for any number of jobs side by side.
  if (resource->OUT_FG != 0) chain->PopChain();
  return true;
}

bool TSchedulingEngine::FindEarliestSlot(TDatabaseData& data, TLinkNode* job, std::vector<std::string>& lines,
                                         TDateTimeEx earliest) {
  const TMember* winner = nullptr;
  int winnerDnFg = 0;
  TDateTimeEx bestEnd = TDateTimeEx::FromDayNumber(999999), winnerStart;
  bool anyChain = false;
  for (const TMember& member : Candidates(data, *job)) {
    TTimeNode* chain = ChainFor(data, member, job->DN_FG, true);
    if (!chain) continue;
    anyChain = true;
    const TTimeNode* f = chain->FindAtOrAfter(earliest);
    if (!f) continue;
    TDateTimeEx s, e;
    if (!ProbeForward(f, RequiredMinutes(data, job, member.RES_AV), earliest, bestEnd, s, e)) continue;
    winner = &member;
    winnerDnFg = job->DN_FG;
    bestEnd = e;
    winnerStart = s;
  }
  slotReason_ = anyChain ? TAllocFailReason::NoOperatingTime : TAllocFailReason::NoMember;
  if (!winner) return false;
  // The winner is occupied on the chain it was tried on, even when a later
  // member fell back from night to day frames.
  const std::string resId = winner->RES_ID;
  job->DN_FG = winnerDnFg;
  TDateTimeEx start = winnerStart, end;
  if (!Occupy(data, job, false, lines, resId, start, end)) return false;
  job->RES_ID = resId;
  job->ST_TM = start;
  job->ED_TM = end;
  return true;
}

}  // namespace mirelo
