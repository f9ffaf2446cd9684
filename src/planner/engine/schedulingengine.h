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
// searches (slotsearch.cpp), the automatic allocation (autoallocate.cpp) and
// the hand operations of the board: the move (moveop.cpp), the splits
// (splitop.cpp) and the merge (mergeop.cpp), with the undo record they share
// (handtxn.h). The fixing toggles and the period fix change only flags and
// are functions of the job set (fixtoggles.h).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/clock.h"
#include "core/datetimeex.h"
#include "engine/allocreport.h"
#include "model/linknodebackup.h"
#include "model/linknodelist.h"
#include "model/logcontrol.h"
#include "model/tracemanager.h"

namespace mirelo {

class TDatabaseData;
class TEngineHooks;
class THandTxn;
class TPlanStore;
class TLinkNode;
class TLinkNodeManager;
class TTimeNode;
struct TT_ODRDETAIL_DATA;

// Pass numbers: the bit numbers of TLinkNode::PassFlags that the automatic
// allocation sets while it runs (all cleared when it ends).
inline constexpr int PASS_PRIORITY = 1;  // backward pass that orders the lots
inline constexpr int PASS_BACKWARD = 2;  // backward pass just before a lot is placed
inline constexpr int PASS_FORWARD = 3;   // forward pass that places a lot

// Why a merge cannot be made (TSchedulingEngine::MergeRefusal); the board
// paints a job it cannot merge in its "not a target" colour, and says why
// for OrderLineFinished and InProgress.
enum class TMergeRefusal {
  None,               // the merge can be made
  NoJob,              // no job, or a finished one
  OrderLineFinished,  // the job's order line holds a finished job
  InProgress,         // a job the merge would delete or change is in progress
  NothingToMerge,     // the step has no later or earlier part, or no other lot, to merge with
  PartsDiffer,        // the parts or lots do not match: other steps, pieces or minutes per piece
};

// Why a split cannot be made where it is asked for
// (TSchedulingEngine::QuantitySplitAt, TimeSplitRefusal); the board paints
// and hints from the same answer as the click gets.
enum class TSplitRefusal {
  None,              // the split can be made
  NoJob,             // no job, or a finished or unplaced one
  SinglePiece,       // the lot's jobs hold fewer than two pieces
  QuantitiesDiffer,  // the jobs of the lot hold different quantities
  NoPieceEachSide,   // the counts asked for leave a lot without a piece
  TooShort,          // a job of the link group has less than two minutes a piece
};

// A quantity split at a count: why not, or the two lots' pieces.
struct TQuantitySplit {
  TSplitRefusal refusal = TSplitRefusal::None;
  int first = 0;
  int second = 0;
};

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

  // ---- Hand operations of the board (moveop.cpp, splitop.cpp, mergeop.cpp)
  //
  // Each places what it changed on the chains' free time and ends with the
  // chains as built and the lanes laid out again. Each reports success; a
  // refused or failed operation leaves the job set exactly as it found it:
  // every stored field, every key, every link, every chain's order, and the
  // very same job objects. A merge that succeeds deletes the jobs it took in
  // (the job passed in may be one of them); the splits delete nothing. None
  // writes an undo snapshot: the board pushes one after every drop (refused
  // or not), after a split or merge that succeeded, and after every toggle.
  // Instants are used to the whole minute (seconds are dropped). `owner` is
  // the board's window, used for nothing but handed on. None throws: an
  // exception inside (out of memory) is a failure with HandError set.

  // Moves `job` to resource `resId`, lane `dnFg` (0 day frames, 1 night
  // frames), starting at the first free operating minute at or after
  // `start`, where the frames are taken as built: the other jobs of the
  // resource do not hold the job off, except that a drop inside a job of an
  // in-house resource lands behind that job. The jobs behind it on that
  // chain that it now overlaps are pushed behind it in turn, each to the
  // first operating minute after the one before. The moved job's link group
  // and each pushed job's take the same place. A link-group member that is
  // not the one on its resource chain moves the one that is. `newJob` is
  // false for a job on a resource chain and true for a job just made that is
  // on none. SC_FG is neither read nor changed. False, with nothing changed,
  // when the resource is unknown, the start is empty, the job (or its
  // group) is on no chain (not placed, or finished) though `newJob` is
  // false, or on one though it is true, the resource has no frames of that
  // lane (no fallback to the day lane), or the job or a pushed job finds no
  // free time.
  bool MoveJob(void* owner, TDatabaseData& data, bool newJob, int dnFg, TDateTimeEx start, const std::string& resId,
               TLinkNode* job);
  // Cuts `job`'s link group at the instant `at`: with a the operating
  // minutes of its resource and lane from its start to `at` (frames as
  // built) and c the group's minutes at factor 1, each member Q keeps
  // MNF_TM x a / c minutes per piece (rounded down) and a new job right
  // behind it in its step (DTL_ID + 1; the later parts of the step, finished
  // ones included, move up by one) gets the rest, so that no minute is lost.
  // The new jobs share one new link group (a new GUID), each has a new job
  // number. The job is placed again at its start, now shorter, and its new
  // part right behind it, pushing what follows. True when the split was
  // made and placed. False, with nothing changed: no job, a finished or
  // unplaced one, either part would get no minute per piece (`at` at or
  // before the start's first minute per piece, or at or after the end), a
  // job number cannot be drawn (HandError holds the generator's message),
  // or a part cannot be placed.
  bool SplitByTime(void* owner, TDatabaseData& data, TDateTimeEx at, TLinkNode* job);
  // Splits `job`'s lot by quantity: every job of the lot, finished ones
  // included, keeps `firstCount` pieces and a copy of it in a new lot gets
  // `secondCount`; the new lot's CNT_ID is one above the highest lot of the
  // order line among the loaded jobs and the rows of the data file. Each
  // copy has a new job number and a link group (GUID) of its own. Every
  // unfinished placed job is placed again at its start and its copy right
  // behind it on the same resource and lane, pushing what follows; unplaced
  // jobs stay unplaced. True when the split was made. False, with nothing
  // changed: no job or a finished one, counts that are not both at least 1
  // with firstCount + secondCount equal to the job's MNF_CT (the lot's own
  // quantity, not a link group's total), a lot whose jobs do not all hold
  // that quantity, no plan store, the store cannot tell the highest lot or
  // draw a job number (HandError says why), or a placement fails.
  bool SplitByQuantity(void* owner, TDatabaseData& data, TLinkNode* job, int firstCount, int secondCount);
  // What SplitByQuantity would answer for the job's lot with `firstCount`
  // pieces kept and the rest of the job's MNF_CT in the new lot, without
  // changing anything (the data file's part can still fail).
  static TQuantitySplit QuantitySplitAt(const TDatabaseData& data, const TLinkNode* job, int firstCount);
  // Whether the job's lot can be split by quantity at some count.
  static TSplitRefusal QuantitySplitRefusal(const TDatabaseData& data, const TLinkNode* job);
  // Whether SplitByTime can cut the job at some instant of its run: None,
  // NoJob, or TooShort.
  static TSplitRefusal TimeSplitRefusal(const TDatabaseData& data, TLinkNode* job);
  // Merges what a split made. When `job`'s step in its lot has later parts
  // (a time split), parts are merged: for each job of the link group, the
  // first part of a step takes in the part after it and any later part is
  // taken into the part before it (only a part of the same step and lot,
  // one DTL_ID apart); the later parts of the step move down by one and
  // the grown parts are placed again at their start. Otherwise lots are
  // merged: in the lowest lot the next higher lot is taken in; in any other
  // lot the lot goes into the next lower one and every higher lot of the
  // order line moves down by one, unless the data file holds rows the plan
  // does not load (RLT_FG not 0) above the kept lot: then the lot numbers
  // keep their gap (the store's failure to tell fails the merge). Parts are collapsed first; quantities are
  // added step by step (MNF_ID), and the kept lot's jobs are placed again at
  // their start. True when merged and placed. False, with nothing changed,
  // for every refusal of MergeRefusal and when a placement fails.
  bool MergeJob(void* owner, TDatabaseData& data, TLinkNode* job);
  // What MergeJob would refuse, without changing anything; None when it
  // would merge (its placement can still fail). Refused: no job or a
  // finished one; an order line holding a finished job; a job the merge
  // would delete or change in progress (its actual results hang on its job
  // number); no part or other lot to merge with; parts of other quantities,
  // or lots whose steps (by MNF_ID) or minutes per piece differ, which could
  // not be joined without changing a step's pieces or minutes.
  static TMergeRefusal MergeRefusal(const TDatabaseData& data, TLinkNode* job);

  // Where the splits draw job numbers and ask for the highest lot; null
  // (the default) makes every split fail. Not owned; set by the board to a
  // TDataFilePlanStore over its database.
  void SetPlanStore(TPlanStore* store) { store_ = store; }
  // The message to show for the last hand operation that failed because the
  // data file could not give what it needed (or an exception); empty after
  // any other result, which the board shows without a message.
  const std::string& HandError() const { return handError_; }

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
  TPlanStore* store_ = nullptr;
  std::string handError_;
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

  // ---- Hand operations, step by step (moveop.cpp, splitop.cpp, mergeop.cpp)

  // The move; with `outer`, every job it changes is also noted there, so
  // that an operation made of several moves can be undone whole.
  bool Move(TDatabaseData& data, bool newJob, int dnFg, TDateTimeEx start, const std::string& resId, TLinkNode* job,
            THandTxn* outer);
  // Pushes the jobs from `next` on along the chain of `resId` that start
  // before `end`; false when one finds no free time.
  bool Push(TDatabaseData& data, TLinkNode* next, const std::string& resId, TDateTimeEx end, TLinkNodeBackup& backup,
            THandTxn* outer);
  // Places the job again at its own start on its own resource and lane; true
  // as well when it is not placed (nothing to do).
  bool PlaceAgain(TDatabaseData& data, TLinkNode* job, THandTxn& txn);
  // Draws `count` job numbers; false with HandError set.
  bool DrawJobIDs(size_t count, std::vector<std::string>& ids);
  // Whether the lots above `keptLot` of the job's order line may move down
  // by one; false with HandError set when the store cannot tell.
  bool MayCloseLotGap(const TLinkNode& job, int keptLot, bool& may);
  // Runs a hand operation with HandError cleared, turning an exception into
  // a failure.
  bool Guarded(const std::function<bool()>& operation);
};

}  // namespace mirelo
