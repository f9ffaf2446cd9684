/*
 * Checks a scheduling run against what TPlanRecorder captured while it ran, giving one text per
 * fault. RunStarted resets the record and snapshots each job's item strings and each chain's
 * frames. FixedTimeOccupied, Placed and RunEnded add keepers, placements and completion as the run
 * proceeds. TChecker compares the job set and frames with that snapshot, checks each settled job's
 * mates, frames and order, and finally looks for overlaps per chain. ChainFrames reads frames the
 * same way for both the snapshot and the check.
 */
#include "engine/checkplan.h"

#include <algorithm>

#include "engine/schedulingengine.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"
#include "model/timenode.h"

namespace mirelo {

namespace {

// Items of the 22-item job line that hold the allocation; every other item
// must come through a run unchanged.
constexpr size_t kResId = 10, kStTm = 11, kEdTm = 12, kDnFg = 13, kScFg = 14;

bool IsAllocationItem(size_t i) { return i == kResId || i == kStTm || i == kEdTm || i == kDnFg || i == kScFg; }

bool IsPlaced(const TLinkNode& job) { return !job.RES_ID.empty() && !job.ST_TM.IsEmpty(); }

std::string Show(TDateTimeEx t) { return t.IsEmpty() ? "-" : t.FormatString("yyyy-mm-dd hh:nn"); }

class TChecker {
 public:
  TChecker(const TDatabaseData& data, const TPlanRecorder& record)
      : data_(data), jobs_(data.LinkNodeManager), rec_(record) {}

  std::vector<std::string> Run() {
    if (!rec_.Started) {
      out_.push_back("the run was not recorded");
      return out_;
    }
    // Keepers recorded when the fixed time was occupied are used as they were then. They are
    // recomputed from the current jobs only when that moment never came.
    if (rec_.FixedTimeDone) {
      keepers_ = rec_.Keepers;
    } else {
      // Broken off before the fixed time was occupied: the stored starts count.
      for (const auto& [key, job] : jobs_.Jobs())
        if (job->STS_FG < STS_FINISHED && TSchedulingEngine::KeepsStart(jobs_, job.get())) keepers_.insert(key);
    }
    CheckJobSet();
    CheckChains();
    for (const auto& [key, owned] : jobs_.Jobs()) CheckJob(key, owned.get());
    CheckOverlaps();
    return out_;
  }

 private:
  void Fault(const std::string& key, const std::string& what) { out_.push_back(key + ": " + what); }

  void CheckJobSet() {
    // Jobs are matched by key, so a job moved to another key shows as one gone and one added.
    for (const auto& [key, before] : rec_.JobsBefore)
      if (jobs_.Jobs().count(key) == 0) Fault(key, "the job is gone");
    for (const auto& [key, owned] : jobs_.Jobs()) {
      auto found = rec_.JobsBefore.find(key);
      if (found == rec_.JobsBefore.end()) {
        Fault(key, "the job was added");
        continue;
      }
      std::vector<std::string> now;
      owned->ToStrings(now);
      const bool finished = owned->STS_FG >= STS_FINISHED;
      // Items are compared up to the shorter line. A finished job may change none of them,
      // allocation included.
      for (size_t i = 0; i < now.size() && i < found->second.size(); ++i) {
        if (now[i] == found->second[i] || (IsAllocationItem(i) && !finished)) continue;
        Fault(key, "item " + std::to_string(i) + " changed from \"" + found->second[i] + "\" to \"" + now[i] + "\"");
      }
    }
  }

  void CheckChains() {
    auto now = ChainFrames(data_);
    // The frame lists must equal the snapshot. Each frame must also still hold its saved start,
    // length and flags, with flags exactly TF_BUILT, and only the first bad frame of a chain is
    // reported.
    if (now != rec_.Chains) out_.push_back("the chains are not as the run found them");
    for (const auto& [chain, frames] : now) {
      TTimeNode* head = data_.TimeManager.GetChain(chain.first, chain.second);
      for (const TTimeNode* f = head ? head->Next() : nullptr; f; f = f->Next()) {
        if (f->Start() != f->SavedStart() || f->Length() != f->SavedLength() || f->Flags() != f->SavedFlags() ||
            f->Flags().Value() != TF_BUILT) {
          out_.push_back(chain.first + "/" + std::to_string(chain.second) + ": the frame at " + Show(f->Start()) +
                         " is not as built");
          break;
        }
      }
    }
  }

  // A job whose place the run settled: any job once the fixed time is
  // occupied; before that (a run broken off early) only the jobs that keep
  // no stored start, since the others still hold their times as stored.
  bool Settled(const std::string& key) const { return rec_.FixedTimeDone || keepers_.count(key) == 0; }

  void CheckJob(const std::string& key, TLinkNode* job) {
    // Checked on every job, finished ones included, before the early return below.
    if (job->PassFlags.Value() != 0 || !job->BackRES_ID.empty() || !job->BackST_TM.IsEmpty() ||
        !job->BackED_TM.IsEmpty())
      Fault(key, "pass marks or backward results remain");
    if (job->STS_FG >= STS_FINISHED || !Settled(key)) return;
    // A run broken off leaves the groups it never reached as they were.
    if (rec_.Completed || IsPlaced(*job)) CheckMates(key, job);
    if (!IsPlaced(*job)) return;
    CheckFrames(key, job);
    // Keepers hold their stored start, so only the others are checked against the run's placement
    // order.
    if (keepers_.count(key) == 0) CheckOrder(key, job);
  }

  void CheckMates(const std::string& key, TLinkNode* job) {
    // A group the run could not place keeps each job's forward setting as
    // the planner left it; only a placement makes the mates share it.
    const uint32_t flags = IsPlaced(*job) ? ~0u : ~TBitFlag::Bit(SC_FORWARD).Value();
    jobs_.Linker.ForEachMember(job, [&](TLinkNode* mate) {
      if (mate == job) return;
      if (mate->RES_ID != job->RES_ID || mate->ST_TM != job->ST_TM || mate->ED_TM != job->ED_TM ||
          mate->DN_FG != job->DN_FG || (mate->SC_FG.Value() & flags) != (job->SC_FG.Value() & flags))
        Fault(key, "its link mate " + TLinkNodeManager::MakeKey(*mate) + " has another place or other flags");
    });
  }

  // The built minutes between the job's start and end, with the start and
  // the end inside frames; -1 when either lies outside.
  int FrameMinutes(const std::vector<TPlanRecorder::TFrame>& frames, TLinkNode* job) const {
    // For example, take frames at minute keys 480 and 780, each 240 long, and a job from 600 to
    // 840. The search lands on the 780 frame and steps back to the 480 one. It finds the start and
    // end inside frames and sums 120 + 60 = 180.
    const int64_t st = job->ST_TM.MinuteKey(), ed = job->ED_TM.MinuteKey();
    auto key = [](const TPlanRecorder::TFrame& f) { return TDateTimeEx::FromMs(f.StartMs).MinuteKey(); };
    // Frames lie in start order and never cross midnight: begin at the last
    // one starting at or before the job.
    auto from = std::upper_bound(frames.begin(), frames.end(), st,
                                 [&](int64_t t, const TPlanRecorder::TFrame& f) { return t < key(f); });
    if (from != frames.begin()) --from;
    // A zero-length job needs no end in a frame. The start is tested on [fs, fe) and the end on
    // (fs, fe], so a job ending exactly at a frame's end counts.
    bool startIn = false, endIn = st == ed;
    int64_t minutes = 0;
    for (auto it = from; it != frames.end() && key(*it) <= std::max(st, ed); ++it) {
      const TPlanRecorder::TFrame& f = *it;
      const int64_t fs = key(f), fe = fs + f.Length;
      if (f.Length <= 0) continue;
      if (fs <= st && st < fe) startIn = true;
      if (fs < ed && ed <= fe) endIn = true;
      minutes += std::max<int64_t>(0, std::min(fe, ed) - std::max(fs, st));
    }
    return startIn && endIn ? static_cast<int>(minutes) : -1;
  }

  void CheckFrames(const std::string& key, TLinkNode* job) {
    // The frames come from the snapshot, not from the chains as they are now.
    auto chain = rec_.Chains.find({job->RES_ID, job->DN_FG});
    if (chain == rec_.Chains.end()) {
      Fault(key, "placed on " + job->RES_ID + "/" + std::to_string(job->DN_FG) + ", which has no such frames");
      return;
    }
    const int minutes = FrameMinutes(chain->second, job);
    if (minutes < 0) {
      Fault(key, "placed " + Show(job->ST_TM) + " to " + Show(job->ED_TM) + " outside the operating frames");
      return;
    }
    // Jobs of one group may belong to different resource groups, so any of
    // their availabilities on the resource may have sized the place.
    bool sized = false;
    // Any one member whose required minutes equal the measured ones is enough.
    auto fits = [&](TLinkNode* member) {
      const TM_RESGRPDETAIL_DATA* row = data_.ResGrpDetails().Find(member->RESGRP_ID, job->RES_ID);
      // RES_AV is divided by 10000 into a factor; with no detail row for the pair, kUnit is used.
      const int64_t rav = row ? row->RES_AV : TM_RESGRPDETAIL_DATA::kUnit;
      if (jobs_.Linker.RequiredMinutes(member, static_cast<double>(rav) / 10000.0) == minutes) sized = true;
    };
    fits(job);
    jobs_.Linker.ForEachMember(job, fits);
    if (!sized) Fault(key, "uses " + std::to_string(minutes) + " operating minutes, not its required minutes");
  }

  void CheckOrder(const std::string& key, TLinkNode* job) {
    auto placement = rec_.Placements.find(key);
    // Only jobs recorded by Placed, directly or as a mate, have an entry.
    if (placement == rec_.Placements.end()) {
      Fault(key, "holds a place the run did not give it");
      return;
    }
    // Placed sets a bound only for backward placements, so forward-placed jobs skip this test.
    if (placement->second.HasBound && job->ST_TM < placement->second.Bound)
      Fault(key, "starts " + Show(job->ST_TM) + ", before its backward start " + Show(placement->second.Bound));
    if (const TT_ODRDETAIL_DATA* line = data_.OdrDetails().Find(job->ODR_ID, job->DRW_ID)) {
      const TDateTimeEx earliest = TSchedulingEngine::EarliestStart(*line, rec_.Now);
      if (job->ST_TM < earliest)
        Fault(key, "starts " + Show(job->ST_TM) + ", before its earliest start " + Show(earliest));
    }
    // Mates share the job's start, so each mate's predecessor must also be placed and must end by
    // that start.
    auto afterPrev = [&](TLinkNode* member) {
      TLinkNode* prev = member->Prev;
      if (!prev) return;
      if (!IsPlaced(*prev))
        Fault(key, "placed, but " + TLinkNodeManager::MakeKey(*prev) + " before it is not");
      else if (job->ST_TM < prev->ED_TM)
        Fault(key, "starts " + Show(job->ST_TM) + ", before " + TLinkNodeManager::MakeKey(*prev) + " ends " +
                       Show(prev->ED_TM));
    };
    afterPrev(job);
    jobs_.Linker.ForEachMember(job, [&](TLinkNode* mate) {
      if (mate != job) afterPrev(mate);
    });
  }

  void CheckOverlaps() {
    // One job per link group on each chain of an in-house resource.
    std::map<std::pair<std::string, int>, std::vector<TLinkNode*>> chains;
    std::set<std::string> groups;
    for (const auto& [key, owned] : jobs_.Jobs()) {
      TLinkNode* job = owned.get();
      if (job->STS_FG >= STS_FINISHED || !IsPlaced(*job) || !Settled(key)) continue;
      const TM_RESOURCE_DATA* resource = data_.Resources().Find(job->RES_ID);
      // A resource with OUT_FG set is skipped; a resource that is not found counts as in-house.
      if (resource && resource->OUT_FG != 0) continue;
      // Mates share one place, so only the first job of each link group is kept; jobs with no
      // LNK_ID are each kept.
      if (!job->LNK_ID.empty() && !groups.insert(job->LNK_ID).second) continue;
      chains[{job->RES_ID, job->DN_FG}].push_back(job);
    }
    for (auto& [chain, list] : chains) {
      std::sort(list.begin(), list.end(), [](const TLinkNode* a, const TLinkNode* b) {
        return a->ST_TM != b->ST_TM ? a->ST_TM < b->ST_TM : a->ED_TM < b->ED_TM;
      });
      // last holds the latest end so far, so a long job is compared with every later job starting
      // inside it. With A 8-12, B 9-10 and C 11-13, both B and C fault against A.
      const TLinkNode* last = nullptr;
      for (TLinkNode* job : list) {
        if (last && job->ST_TM < last->ED_TM)
          Fault(TLinkNodeManager::MakeKey(*job), "overlaps " + TLinkNodeManager::MakeKey(*last) + " on " + chain.first +
                                                     "/" + std::to_string(chain.second));
        if (!last || job->ED_TM > last->ED_TM) last = job;
      }
    }
  }

  const TDatabaseData& data_;
  const TLinkNodeManager& jobs_;
  const TPlanRecorder& rec_;
  std::set<std::string> keepers_;
  std::vector<std::string> out_;
};

}  // namespace

std::vector<std::string> CheckPlan(const TDatabaseData& data, const TPlanRecorder& record) {
  return TChecker(data, record).Run();
}

std::map<std::pair<std::string, int>, std::vector<TPlanRecorder::TFrame>> ChainFrames(const TDatabaseData& data) {
  std::map<std::pair<std::string, int>, std::vector<TPlanRecorder::TFrame>> chains;
  for (const auto& [resId, resource] : data.Resources()) {
    // Only DN_FG 0 and 1 are read. A missing head adds no entry, while a head with no frames adds
    // an empty list; the head itself carries no frame.
    for (int dnFg : {0, 1}) {
      TTimeNode* head = data.TimeManager.GetChain(resId, dnFg);
      if (!head) continue;
      std::vector<TPlanRecorder::TFrame>& frames = chains[{resId, dnFg}];
      for (const TTimeNode* f = head->Next(); f; f = f->Next())
        frames.push_back({f->Start().Ms(), f->Length(), f->Flags().Value()});
    }
  }
  return chains;
}

void TPlanRecorder::RunStarted(const TDatabaseData& data, TDateTimeEx now) {
  Now = now;
  Started = true;
  // The run's record is reset here, so an earlier run's jobs, keepers and placements do not reach
  // the checks.
  JobsBefore.clear();
  for (const auto& [key, job] : data.LinkNodeManager.Jobs()) job->ToStrings(JobsBefore[key]);
  Chains = ChainFrames(data);
  Completed = false;
  Keepers.clear();
  FixedTimeDone = false;
  Placements.clear();
}

// Only completion is stored. A run broken off leaves Completed false, and CheckJob then skips the
// mates of unplaced jobs.
void TPlanRecorder::RunEnded(const TDatabaseData& /*data*/, bool completed) { Completed = completed; }

void TPlanRecorder::FixedTimeOccupied(const TDatabaseData& data) {
  const TLinkNodeManager& jobs = data.LinkNodeManager;
  for (const auto& [key, job] : jobs.Jobs())
    if (job->STS_FG < STS_FINISHED && TSchedulingEngine::KeepsStart(jobs, job.get())) Keepers.insert(key);
  FixedTimeDone = true;
}

void TPlanRecorder::Placed(const TDatabaseData& data, const TLinkNode& job) {
  TPlacement placement;
  // A bound is kept only for a job placed backward. BackST_TM is read now because CheckJob
  // requires it to be cleared once the run ends.
  if (!job.SC_FG.HasBit(SC_FORWARD) && job.PassFlags.HasBit(PASS_BACKWARD)) {
    placement.HasBound = true;
    placement.Bound = job.BackST_TM;
  }
  Placements[TLinkNodeManager::MakeKey(job)] = placement;
  // Each mate gets the same record, so CheckOrder finds one under any key of the group.
  data.LinkNodeManager.Linker.ForEachMember(
      const_cast<TLinkNode*>(&job), [&](TLinkNode* mate) { Placements[TLinkNodeManager::MakeKey(*mate)] = placement; });
}

}  // namespace mirelo
