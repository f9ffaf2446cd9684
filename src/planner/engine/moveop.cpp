// The move of TSchedulingEngine: a job dropped on a resource, lane and time,
// and the jobs behind it that it now overlaps pushed back; with the guard
// that every hand operation runs in.
#include <exception>
#include <string>
#include <vector>

#include "engine/handtxn.h"
#include "engine/jobranges.h"
#include "engine/schedulingengine.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/linknodebackup.h"
#include "model/linknodemanager.h"

namespace mirelo {

namespace {

// Puts an unlinked job back on its chain right behind `prev`, where it was.
void LinkAfter(TLinkNode* prev, TLinkNode* job) {
  job->ResPrev = prev;
  job->ResNext = prev->ResNext;
  if (prev->ResNext) prev->ResNext->ResPrev = job;
  prev->ResNext = job;
}

void Keep(TLinkNodeBackup& backup, THandTxn* outer, TLinkNode* job) {
  backup.Backup(job);
  if (outer) outer->Backup(job);
}

}  // namespace

bool TSchedulingEngine::Guarded(const std::function<bool()>& operation) {
  handError_.clear();
  try {
    return operation();
  } catch (const std::exception& e) {
    handError_ = e.what();
    return false;
  }
}

bool TSchedulingEngine::MoveJob(void* /*owner*/, TDatabaseData& data, bool newJob, int dnFg, TDateTimeEx start,
                                const std::string& resId, TLinkNode* job) {
  return Guarded([&] { return Move(data, newJob, dnFg, start, resId, job, nullptr); });
}

bool TSchedulingEngine::Move(TDatabaseData& data, bool newJob, int dnFg, TDateTimeEx start, const std::string& resId,
                             TLinkNode* job, THandTxn* outer) {
  TLinkNodeManager& jobs = data.LinkNodeManager;
  const TM_RESOURCE_DATA* resource = data.Resources().Find(resId);
  if (!job || !resource || start.IsEmpty()) return false;
  TLinkNode* mover = job;
  if (newJob && job->ResPrev) return false;
  if (!newJob && !(mover = ChainMember(jobs, job))) return false;
  TLinkNode* home = mover->ResPrev;  // where a failed move puts it back

  TLinkNodeBackup backup;
  // Taken off its chain before it is kept, so that a restore gives it no
  // links to neighbours that no longer point at it.
  mover->UnlinkResource();
  auto fail = [&] {
    mover->UnlinkResource();
    backup.RestoreAll();
    if (home) LinkAfter(home, mover);
    data.TimeManager.RollbackTrans();
    data.TimeManager.RestoreAll();
    jobs.BuildLanes();
    return false;
  };
  try {
    Keep(backup, outer, mover);
    TLinkNode* target = jobs.ResourceNodes.GetChain(resId, dnFg);
    TDateTimeEx at = WholeMinute(start);
    TLinkNode* next = target ? target->FindAtOrAfter(at) : nullptr;
    // Dropped onto a job it lands behind it; on an outside resource jobs lie
    // side by side instead.
    if (next && next->ST_TM <= at && resource->OUT_FG == 0) {
      at = next->ED_TM;
      next = next->ResNext;
    }
    mover->DN_FG = dnFg;
    std::vector<std::string> lines;
    TDateTimeEx end;
    if (!Occupy(data, mover, true, lines, resId, at, end)) return fail();
    mover->ST_TM = at;
    mover->ED_TM = end;
    mover->RES_ID = resId;
    data.TimeManager.CommitTrans();
    if (!Push(data, next, resId, end, backup, outer)) return fail();
    const bool linked = target ? target->LinkResource(mover) : jobs.ResourceNodes.Add(mover, true);
    if (!linked) return fail();
    if (outer) {
      for (TLinkNode* moved : backup.Originals())
        jobs.Linker.ForEachMember(moved, [outer](TLinkNode* mate) { outer->Backup(mate); });
    }
  } catch (...) {
    fail();
    throw;
  }
  backup.PropagateAll(jobs);
  data.TimeManager.RestoreAll();
  jobs.BuildLanes();
  return true;
}

bool TSchedulingEngine::PlaceAgain(TDatabaseData& data, TLinkNode* job, THandTxn& txn) {
  if (!ChainMember(data.LinkNodeManager, job)) return true;
  return Move(data, false, job->DN_FG, job->ST_TM, job->RES_ID, job, &txn);
}

bool TSchedulingEngine::Push(TDatabaseData& data, TLinkNode* next, const std::string& resId, TDateTimeEx end,
                             TLinkNodeBackup& backup, THandTxn* outer) {
  std::vector<std::string> lines;
  for (TLinkNode* job = next; job && job->ST_TM < end; job = job->ResNext) {
    Keep(backup, outer, job);
    TDateTimeEx at = job->ST_TM, jobEnd;
    if (!Occupy(data, job, true, lines, resId, at, jobEnd)) return false;
    job->ST_TM = at;
    job->ED_TM = jobEnd;
    job->RES_ID = resId;
    data.TimeManager.CommitTrans();
    lines.clear();
    end = jobEnd;
  }
  return true;
}

}  // namespace mirelo
