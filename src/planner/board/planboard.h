// TPlanBoard: the planning board without its widgets: the module's master
// and order cache with the plan, the board state, the undo history in a
// private folder, and the toolbar's operations on them (reload, save, undo
// and redo with the selection kept). The form gathers the user's input,
// calls one of these and redraws from the result; tests call them directly.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "board/ganttparams.h"
#include "board/undofolder.h"
#include "core/clock.h"
#include "engine/allocreport.h"
#include "engine/schedulingengine.h"
#include "model/messagelines.h"
#include "model/undocontrol.h"

namespace mirelo {

class TDatabase;
class TDatabaseData;

struct TAllocOutcome {
  // The run came to its end (lots it could not place are in the report).
  bool completed = false;
  // Why a run was broken off: the engine's LastError.
  std::string error;
  TAllocReport report;
};

struct TReloadOutcome {
  // Every read succeeded and the new cache is in place.
  bool loaded = false;
  // Why a read failed: the database's text.
  std::string error;
  // Set when the plan was loaded but snapshot 0 could not be written: undo
  // cannot go back to the loaded plan.
  std::string snapshotError;
};

class TPlanBoard {
 public:
  // Today, the present moment of saves and the audit times come from
  // `clock`, which must outlive the board.
  explicit TPlanBoard(const TClock& clock);
  ~TPlanBoard();
  TPlanBoard(const TPlanBoard&) = delete;
  TPlanBoard& operator=(const TPlanBoard&) = delete;

  const TClock& Clock() const { return clock_; }
  // The cache with the plan: replaced as a whole by every successful
  // reload, so a reference is good until the next Reload.
  TDatabaseData& Data() { return *data_; }
  const TDatabaseData& Data() const { return *data_; }
  TUndoControl& UndoControl() { return undo_; }
  const TUndoFolder& UndoFolder() const { return folder_; }

  TGanttParams Params;

  // The settings through `value` (a shared value by key) and today from the
  // clock (TGanttParams::ReadSettings).
  void ReadSettings(const std::function<std::string(const std::string&)>& value);

  // Makes the board's private snapshot folder in the first of `bases` that
  // takes it (TUndoFolder::Create) and points the undo history there. False,
  // with `error` naming each base tried and why it failed (one line each),
  // when none does: the board then works without undo, and a reload's
  // snapshotError repeats that error.
  bool OpenUndoFolder(const std::vector<std::string>& bases, std::string& error);

  // True from a reload that read everything until a reload fails.
  bool Loaded() const { return loaded_; }
  // The plan differs from what the last reload or save read or wrote: set
  // by every operation that changes it (AutoAllocate, MoveJob, the board's
  // gestures, MarkChanged), cleared by a reload, a save, and an undo back
  // to the loaded plan. Save and the leaving warning go by it, whether or
  // not undo snapshots can be written.
  bool Changed() const { return changed_; }
  void MarkChanged() { changed_ = true; }
  // Undo and redo are offered only while the history holds the plan in
  // memory: a snapshot that could not be written switches them off until
  // the next one is written.
  bool CanUndo() const { return loaded_ && snapshotsOk_ && undo_.CanUndo(); }
  bool CanRedo() const { return loaded_ && snapshotsOk_ && undo_.CanRedo(); }

  // Reads resources, resource groups, open orders and order lines, the
  // operating time of the board's span and the planned jobs into a new
  // cache, checking every read. All read: the new cache replaces the old
  // one, nothing is selected and the undo history restarts from the loaded
  // plan. A read failed: the cache and the undo history stay as they were,
  // the board counts as not loaded (nothing may be allocated or saved) and
  // the outcome holds the database's text. The selection's jobs are gone in
  // either case of success; callers clear what refers to them first.
  TReloadOutcome Reload(TDatabase& database);

  // Writes the plan in one transaction (TLinkNodeManager::Save). False,
  // writing nothing, when the board is not loaded or nothing Changed();
  // false with the database's text when the save fails (the plan in memory
  // stays as it was, and still counts as changed).
  bool Save(TDatabase& database, std::string& error);

  // The automatic allocation of the engine over the cache. Nothing runs
  // while the board is not loaded (completed false, no error).
  TAllocOutcome AutoAllocate(void* owner);
  TSchedulingEngine& Engine() { return engine_; }
  // The engine's move of a placed job on the board's plan (the hand
  // operations draw job numbers from the database of the last reload).
  // False, with nothing changed, when the engine refuses it or the board is
  // not loaded.
  bool MoveJob(void* owner, TLinkNode* job, const std::string& resId, int dnFg, TDateTimeEx start);

  // A snapshot of the plan after a change. False, with the reason, when it
  // cannot be written (redo is then lost, and undo is off until a snapshot
  // is written again).
  bool PushUndo(std::string& error);
  // Undo or redo: the plan replaced by the previous or next snapshot. False
  // when there is none, or with `error` when it cannot be read (the plan
  // stays). The selection must be cleared first: its jobs go.
  bool Undo(std::string& error);
  bool Redo(std::string& error);
  // Clears the selection and returns the SPC_ID of the job that was
  // selected ("" for none); Reselect selects the job of that SPC_ID again
  // when the plan still holds one, and answers whether it did.
  std::string ClearSelection();
  bool Reselect(const std::string& spcId);

 private:
  // Why snapshots cannot be written: the folder's error when there is none.
  std::string SnapshotError() const;

  const TClock& clock_;
  TSchedulingEngine engine_;
  TUndoFolder folder_;  // outlives the history, which deletes its files first
  TUndoControl undo_;
  std::unique_ptr<TDatabaseData> data_;
  std::unique_ptr<TPlanStore> store_;
  std::string folderError_;  // why no snapshot folder could be made
  bool loaded_ = false;
  bool changed_ = false;
  bool snapshotsOk_ = false;
};

// The information message after a run that could not place everything:
// the counts of lots and fixed jobs, then the first `listed` of them, one
// line each ("[ODR_ID]DRW_ID ロットn 工程m-d：reason"), and how many more
// there are. Empty when everything was placed.
TMessage AllocFailureMessage(const TAllocReport& report, size_t listed = 10);

}  // namespace mirelo
