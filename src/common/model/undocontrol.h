// TUndoControl: the undo history of the planning board. After every load and
// every change the whole job set is written to a numbered snapshot file in a
// folder of its own; undo and redo read an earlier or later one back.
#pragma once
#include <cstdint>
#include <set>
#include <string>

namespace mirelo {

class TLinkNodeManager;

// Snapshot n is the file Directory() + n + ".txt", written by
// TLinkNodeManager::SaveToFile. Index is the snapshot that matches the jobs
// in memory, Top the highest one redo may reach; snapshot 0 is the state
// after the last load. Index and Top move only when the file they name has
// been written (or read back) whole, so a failure never leaves the history
// pointing at a state it does not hold: the failing call returns false,
// changes neither the jobs nor Index nor Top, and LastError tells why.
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

  // Index := Top := 0, and the jobs are written to snapshot 0. On a failed
  // write the history is still restarted, but without a snapshot 0: undo
  // cannot go back to it.
  bool Reset(const TLinkNodeManager& jobs);
  // The jobs are written to snapshot Index + 1; then Index := Top := Index
  // + 1. On a failed write Index stays and the redo states are dropped (the
  // jobs in memory no longer follow from them).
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

 private:
  bool Write(const TLinkNodeManager& jobs, int64_t n);
  bool Load(TLinkNodeManager& jobs, int64_t n);

  std::string directory_;
  int64_t index_ = 0;
  int64_t top_ = 0;
  bool hasBase_ = false;            // snapshot 0 holds the state of the last Reset
  std::set<std::string> written_;   // files this object wrote, for the clean-up
  std::set<std::string> folders_;   // folders it wrote them in
  std::string error_;
};

}  // namespace mirelo
