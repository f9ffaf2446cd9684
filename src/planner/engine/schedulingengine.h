// TSchedulingEngine: places the jobs of the plan on the free operating time
// of the resources. Automatic allocation plans every unfinished lot backward
// from its due date, orders the lots by their latest start, lets fixed and
// in-progress jobs occupy their time, then places each lot forward on the
// member of its resource group that finishes each job earliest. The slot
// searches are shared with the hand operations of the board.
//
// The engine works on a module's cache (TDatabaseData): it changes the jobs'
// allocation (RES_ID, ST_TM, ED_TM, DN_FG, SC_FG) and, during an operation,
// the frames of the operating-time chains; every operation ends with the
// chains back as built, so the plan lives in the jobs alone.
//
// The class is split over several source files, one per group of
// operations: the shared state and helpers (schedulingengine.cpp), the slot
// searches (slotsearch.cpp) and the automatic allocation (autoallocate.cpp).
// Hand operations are added the same way, in files of their own.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/clock.h"
#include "core/datetimeex.h"
#include "engine/allocreport.h"
#include "model/linknodelist.h"
#include "model/logcontrol.h"
#include "model/tracemanager.h"

namespace mirelo {

class TDatabaseData;
class TEngineHooks;
class TLinkNode;
class TLinkNodeManager;
class TTimeNode;
struct TT_ODRDETAIL_DATA;

// Pass numbers: the bit numbers of TLinkNode::PassFlags that the automatic
// allocation sets while it runs (all cleared when it ends).
inline constexpr int PASS_PRIORITY = 1;  // backward pass that orders the lots
inline constexpr int PASS_BACKWARD = 2;  // backward pass just before a lot is placed
inline constexpr int PASS_FORWARD = 3;   // forward pass that places a lot

class TSchedulingEngine {
 public:
  // The present moment comes from `clock`, which must outlive the engine.
  explicit TSchedulingEngine(const TClock& clock = SystemClock());
  virtual ~TSchedulingEngine();
  TSchedulingEngine(const TSchedulingEngine&) = delete;
  TSchedulingEngine& operator=(const TSchedulingEngine&) = delete;

  // ---- Automatic allocation (autoallocate.cpp)

  // Places every unfinished lot of the cache. True when the run came to its
  // end, also when lots could not be placed: `report` (when given) then
  // lists them, and the fixed jobs that could not keep their time, with the
  // reason; the jobs of a lot that could not be placed end with no resource
  // and no times, but for those that keep their stored start or were placed
  // earlier with a link group of another lot. False only when the run was
  // broken off by an exception (out of memory, say): LastError() tells why,
  // the lot being placed is cleared as if it had failed, the lots placed
  // before keep their place and the others are left as they were. Either
  // way the chains end as built, no pass marks or backward results remain,
  // and the job indexes are rebuilt. Nothing is thrown. `owner` is the
  // board's window, handed only to the log.
  bool AutoAllocate(void* owner, TDatabaseData& data, TAllocReport* report = nullptr);

  // Plans the job's lot backward from the end of its order line's due day,
  // from the lot's last job back to `job` (included when `include`),
  // marking each job with `passBit` and recording its latest slot
  // (BackST_TM, BackED_TM, BackRES_ID); linked lots are planned first where
  // a link group needs them. False, with the backward results of the lot and
  // its linked lots cleared, when the order line is missing, a job has no
  // latest slot, or the link groups make the lot wait for itself.
  bool BackwardPass(TDatabaseData& data, TLinkNode* job, bool include, int passBit);
  // Places the job's lot forward from its earliest start, from the lot's
  // first job up to `job` (included when `include`), each job on the member
  // that finishes it earliest, taking the time inside the chains' running
  // transaction; linked lots are placed first where a link group needs them.
  // False when the order line is missing, a job finds no slot, or the link
  // groups make the lot wait for itself; the caller then rolls the
  // transaction back (the automatic allocation clears what was placed in it).
  bool ForwardPass(TDatabaseData& data, TLinkNode* job, bool include, std::vector<std::string>& lines, int passBit);

  // ---- Slot searches (slotsearch.cpp)

  // The latest placement of the job ending no later than latestEnd on the
  // members of its group (or its own resource when it is resource fixed):
  // the member with the latest start, the first in priority order at equal
  // starts. The frames are not changed. A job on night frames whose member
  // has none is searched on the member's day frames (DN_FG becomes 0 unless
  // the job was placed already).
  bool FindLatestSlot(TDatabaseData& data, TLinkNode* job, TDateTimeEx latestEnd, TDateTimeEx& start, TDateTimeEx& end,
                      std::string& resId);
  // Takes the job's required minutes on `resId` from `earliest` on, inside
  // the chains' running transaction (which it joins): on success `earliest`
  // holds the start and `end` the end, and `lines` gets the allocation lines.
  // Without `noFallback`, a job on night frames of a resource that has none
  // falls back to the day frames (DN_FG becomes 0). An outside resource
  // gives its time back at once. False when the resource has no such chain,
  // no free time from `earliest` on, or is unknown (its allocation then
  // stays for the caller to roll back). The job itself is not changed but
  // for that fallback.
  bool Occupy(TDatabaseData& data, TLinkNode* job, bool noFallback, std::vector<std::string>& lines,
              const std::string& resId, TDateTimeEx& earliest, TDateTimeEx& end);
  // Tries the job on every member of its group (or its own resource when it
  // is resource fixed) from `earliest` on without changing the frames, and
  // occupies the member that finishes it earliest (the first in priority
  // order at equal ends). True with the job's RES_ID, ST_TM, ED_TM and DN_FG
  // set; false with the job unchanged but for the night-to-day fallback.
  bool FindEarliestSlot(TDatabaseData& data, TLinkNode* job, std::vector<std::string>& lines, TDateTimeEx earliest);

  // ---- Log and state

  // Hands a line to the engine's log (and to the hooks).
  void WriteLog(void* owner, std::string_view text);
  // Why the last automatic allocation was broken off; kept until another is.
  const std::string& LastError() const { return lastError_; }
  // Hooks for tests and benchmarks; null for none. Not owned.
  void SetHooks(TEngineHooks* hooks) { hooks_ = hooks; }

  // ---- Rules shared with the plan checker

  // A job keeps its stored start when it, or a job of its link group, is
  // fixed in time or in progress and has a start: the passes then take the
  // stored times instead of searching a place. The link group decides as a
  // whole because its jobs are processed together; its place is held by
  // StartHolder, the first of its jobs in key order that keeps a start of its
  // own, and the passes hand that job's place to the others, never the
  // reverse. Null when the job keeps no start.
  static TLinkNode* StartHolder(const TLinkNodeManager& jobs, TLinkNode* job);
  static bool KeepsStart(const TLinkNodeManager& jobs, TLinkNode* job) { return StartHolder(jobs, job) != nullptr; }
  // The earliest start of an order line's jobs: its COM_DT, or `now` once
  // that day has come (also when it has none).
  static TDateTimeEx EarliestStart(const TT_ODRDETAIL_DATA& line, TDateTimeEx now);
  // The instant with seconds and milliseconds dropped.
  static TDateTimeEx WholeMinute(TDateTimeEx t);

 private:
  // ---- Shared by the operations of every source file (schedulingengine.cpp)

  // One member of a resource group as the searches try it.
  struct TMember {
    std::string RES_ID;
    int64_t RES_AV = 10000;                     // availability × 10000
    TTimeNode* Chains[2] = {nullptr, nullptr};  // day and night chain heads
  };

  // The members to try for the job: its group's members in priority order,
  // or its own resource when it is resource fixed and has one.
  const std::vector<TMember>& Candidates(TDatabaseData& data, const TLinkNode& job);
  // The member's chain for the job's frame kind; with `fallback`, a job on
  // night frames of a member without them gets the day chain, and `dnFg`
  // becomes 0. Null when there is none.
  static TTimeNode* ChainFor(TDatabaseData& data, const TMember& member, int& dnFg, bool fallback);
  // Required minutes of the job's link group on a member of availability rav.
  static int RequiredMinutes(const TDatabaseData& data, TLinkNode* job, int64_t rav);
  TDateTimeEx Now() const;

  const TClock& clock_;
  std::string lastError_;
  TLogControl log_;
  TTraceManager trace_;
  TEngineHooks* hooks_ = nullptr;

  // Why the last slot search or occupation failed.
  TAllocFailReason slotReason_ = TAllocFailReason::NoOperatingTime;
  // The cache of a running automatic allocation (null between runs), its
  // present moment, and the members of each group looked up so far.
  TDatabaseData* run_ = nullptr;
  TDateTimeEx now_;
  std::unordered_map<std::string, std::vector<TMember>> groups_;
  std::vector<TMember> scratch_;

  // ---- Automatic allocation, step by step (autoallocate.cpp)

  void RunSteps(void* owner, TDatabaseData& data, TAllocReport& report);
  void PrioritySteps(void* owner, TDatabaseData& data, std::vector<TLinkNode*>& order);
  void OccupyFixedTime(void* owner, TDatabaseData& data, TAllocReport& report);
  void OccupyFixedGroup(void* owner, TDatabaseData& data, TLinkNode* job, TAllocReport& report);
  void PlaceLot(void* owner, TDatabaseData& data, TLinkNode* head, TAllocReport& report);
  bool PlaceMatesPredecessors(TDatabaseData& data, TLinkNode* job, std::vector<std::string>& lines, int passBit,
                              TDateTimeEx& earliest);
  bool PlanMatesSuccessors(TDatabaseData& data, TLinkNode* job, int passBit, TDateTimeEx& latestEnd);
  void ClearLinkedBackward(TDatabaseData& data, TLinkNode* job);
  void ClearFailedLot(TDatabaseData& data, TLinkNode* head);
  void RecordPlacing(TDatabaseData& data, TLinkNode* job);
  bool EnterLot(TLinkNode* job);
  void BeginRun(TDatabaseData& data);
  void EndRun();
  bool Abort(void* owner, TDatabaseData& data, const char* message);
  void ClearFixedGroup(TDatabaseData& data, TLinkNode* job);
  void MarkAndPropagate(TDatabaseData& data, TLinkNode* job, int passBit);
  void Step();

  // State of a running automatic allocation; empty between runs.
  // Jobs given a place (or about to be) in the running chain transaction.
  std::vector<TLinkNode*> placing_;
  // Lots being planned by the running pass and its recursions (their first
  // jobs), so that a lot met again is a cycle, not an endless recursion.
  std::vector<TLinkNode*> planning_;
  // The lot being placed, cleared like a failed one when the run is broken off.
  TLinkNode* current_ = nullptr;
  // Jobs that lost their fixed time while the fixed time is occupied.
  TLinkNodeList cleared_;
  TAllocFailReason failReason_ = TAllocFailReason::NoOperatingTime;
};

}  // namespace mirelo
