/*
 * Notes each order line (ODR_ID with DRW_ID, keyed by their comma text) met among the added jobs,
 * and which of those lines hold a job past in-progress status. HasFinished and ListOrderLines read
 * only what Add gathered.
 */
#include "model/ordermanager.h"

#include "core/commatext.h"
#include "model/linknode.h"

namespace mirelo {

void TOrderManager::Clear() {
  lines_.clear();
  finished_.clear();
  hasLast_ = false;
  lastOdr_.clear();
  lastDrw_.clear();
  lastKey_.clear();
}

std::string TOrderManager::MakeKey(const TLinkNode& job) { return ToCommaText({job.ODR_ID, job.DRW_ID}); }

void TOrderManager::Add(const TLinkNode* job) {
  // The key text is rebuilt only when the order line differs from the previous job's.
  if (!hasLast_ || job->ODR_ID != lastOdr_ || job->DRW_ID != lastDrw_) {
    hasLast_ = true;
    lastOdr_ = job->ODR_ID;
    lastDrw_ = job->DRW_ID;
    lastKey_ = MakeKey(*job);
    // Hinting at the end is cheap while keys arrive ascending; an existing key is kept, not
    // replaced.
    lines_.emplace_hint(lines_.end(), lastKey_, std::make_pair(job->ODR_ID, job->DRW_ID));
  }
  if (job->STS_FG > STS_IN_PROGRESS) finished_.insert(lastKey_);
}

bool TOrderManager::HasFinished(const TLinkNode* job) const { return finished_.count(MakeKey(*job)) != 0; }

void TOrderManager::ListOrderLines(std::vector<std::string>& odrIds, std::vector<std::string>& drwIds) const {
  for (const auto& [key, line] : lines_) {
    odrIds.push_back(line.first);
    drwIds.push_back(line.second);
  }
}

}  // namespace mirelo
