// TLinkNodeBackup: copies of the jobs that a move on the planning board may
// change, so that a move that fails can put every job back as it was. It
// lives for one move.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/linknode.h"

namespace mirelo {

class TLinkNodeManager;

// The originals belong to the job set and must outlive the backup (or be
// cleared from it first); the copies belong to the backup.
class TLinkNodeBackup {
 public:
  TLinkNodeBackup() = default;
  TLinkNodeBackup(const TLinkNodeBackup&) = delete;
  TLinkNodeBackup& operator=(const TLinkNodeBackup&) = delete;

  // Keeps a copy (TLinkNode::Assign) of a job not backed up yet; a job
  // backed up already keeps its first copy.
  void Backup(TLinkNode* job);
  // Assigns its copy back to a backed-up job: stored fields, NewFlag and the
  // links Prev, Next, ResPrev and ResNext as they were at Backup. Pass marks
  // and backward-pass fields stay as they are now. Nothing for another job.
  void Restore(TLinkNode* job);
  // Restore for every backed-up job, in the order they were backed up.
  void RestoreAll();
  // Copies each backed-up job's allocation to its link group
  // (TLinkerManager::Propagate of the job set), in backup order.
  void PropagateAll(const TLinkNodeManager& jobs) const;
  // Deletes the copies and forgets the jobs.
  void Clear();

  const std::vector<TLinkNode*>& Originals() const { return originals_; }

 private:
  std::vector<TLinkNode*> originals_;
  std::vector<std::unique_ptr<TLinkNode>> copies_;  // copies_[i] belongs to originals_[i]
  std::unordered_map<const TLinkNode*, size_t> positions_;
};

}  // namespace mirelo
