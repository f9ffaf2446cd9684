// TUndoControl: the undo history of the planning board. After every load the
// whole job set is written to snapshot 0, after every change only what
// changed since the snapshot before; undo and redo read one snapshot each
// and step the jobs back or on. Snapshots are compressed, so that a session
// of a thousand gestures on a large plan keeps its folder small.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "model/linknodemanager.h"

namespace mirelo {

// Snapshot n is the file Directory() + n + ".txt": snapshot 0 holds every
// job's line (TLinkNodeManager::SnapshotLines), each later one the lines of
// the jobs that differ from snapshot n - 1, as they were and as they became,
// so that one file steps the jobs either way from the lines of the state
// in memory, which the history keeps. Index is the snapshot that matches the
// jobs in memory, Top the highest one redo may reach. Index and Top move
// only when the file they name has been written (or read back) whole, so a
// failure never leaves the history pointing at a state it does not hold:
// the failing call returns false, changes neither the jobs nor Index nor
// Top, and LastError tells why.
class TUndoControl {
 public:
  TUndoControl() = default;
  // Deletes the snapshot files this object wrote (nothing else of the
  // folder), then the folder when that left it empty.
  ~TUndoControl();
  TUndoControl(const TUndoControl&) = delete;
  TUndoControl& operator=(const TUndoControl&) = delete;

  // The folder := path with a trailing '/', made with any missing parent
  // folders; temporary copies left there by a killed process are removed;
  // the history starts again (Index = Top = 0, no snapshot 0).
  // False when it cannot be made (the folder is then unset).
  bool SetDirectory(const std::string& path);
  const std::string& Directory() const { return directory_; }

  // Index := Top := 0, the jobs become the state of snapshot 0 and are
  // written to it. A failed write still restarts the history (false with
  // LastError); the next Push that succeeds can be undone as always.
  bool Reset(const TLinkNodeManager& jobs);
  // What changed since snapshot Index is written to snapshot Index + 1; then
  // Index := Top := Index + 1. On a failed write Index stays and the redo
  // states are dropped (the jobs in memory no longer follow from them); the
  // next Push that succeeds holds the changes of both.
  bool Push(const TLinkNodeManager& jobs);
  // With Index above 0 / below Top: the jobs are replaced by snapshot
  // Index - 1 / Index + 1 and Index moves there. False without reading
  // anything when there is nothing to undo / redo (LastError empty).
  bool Undo(TLinkNodeManager& jobs);
  bool Redo(TLinkNodeManager& jobs);

  bool CanUndo() const { return index_ > 0; }
  bool CanRedo() const { return index_ < top_; }
  int64_t Index() const { return index_; }
  int64_t Top() const { return top_; }
  // The snapshot file of number n.
  std::string FileName(int64_t n) const;
  // Why the last call failed; empty after a call that succeeded.
  const std::string& LastError() const { return error_; }

  // The jobs of snapshot n of a history's folder, built up from snapshot 0
  // (for a look from outside the history's module, such as a test's). False
  // with `error` when a snapshot on the way is missing or damaged.
  static bool LoadSnapshot(const std::string& directory, int64_t n, TLinkNodeManager& jobs, std::string& error);

 private:
  using TLines = std::vector<TLinkNodeManager::TJobLine>;
  // Writes snapshot n from the lines of the jobs: all of them (n = 0) or
  // those that differ from `current_`.
  bool Write(const TLines& lines, int64_t n);
  // The state of snapshot n = Index + step (step -1 or +1) from `current_`
  // and the snapshot file that joins the two, loaded into the jobs.
  bool Step(TLinkNodeManager& jobs, int step);
  // The state across snapshot n of the folder from `lines` (forward: from
  // snapshot n - 1's state to n's; else back).
  static bool Cross(const std::string& directory, int64_t n, const TLines& lines, bool forward, TLines& out,
                    std::string& error);

  std::string directory_;
  int64_t index_ = 0;
  int64_t top_ = 0;
  TLines current_;                  // the lines of snapshot Index
  TLines spare_;                    // an earlier snapshot's lines, written over by the next
  std::set<std::string> written_;   // files this object wrote, for the clean-up
  std::set<std::string> folders_;   // folders it wrote them in
  std::string error_;
};

}  // namespace mirelo
