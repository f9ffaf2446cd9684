/*
 * Keeps one copy per job, found by the job's address through positions_, so Restore finds it at
 * once, while RestoreAll and PropagateAll walk originals_ and copies_ side by side in backup
 * order.
 */
#include "model/linknodebackup.h"

#include "model/linknodemanager.h"

namespace mirelo {

void TLinkNodeBackup::Backup(TLinkNode* job) {
  // Checking positions_ first keeps the copy from the first call, the state before the move began.
  if (!job || positions_.count(job) != 0) return;
  auto copy = std::make_unique<TLinkNode>();
  copy->Assign(*job);
  positions_.emplace(job, originals_.size());
  originals_.push_back(job);
  copies_.push_back(std::move(copy));
}

void TLinkNodeBackup::Restore(TLinkNode* job) {
  auto it = positions_.find(job);
  if (it != positions_.end()) job->Assign(*copies_[it->second]);
}

void TLinkNodeBackup::RestoreAll() {
  for (size_t i = 0; i < originals_.size(); ++i) originals_[i]->Assign(*copies_[i]);
}

void TLinkNodeBackup::PropagateAll(const TLinkNodeManager& jobs) const {
  for (TLinkNode* job : originals_) jobs.Linker.Propagate(job);
}

void TLinkNodeBackup::Clear() {
  originals_.clear();
  copies_.clear();
  positions_.clear();
}

}  // namespace mirelo
