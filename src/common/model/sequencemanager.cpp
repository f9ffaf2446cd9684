/*
 * Indexes the lots of a job set by lot key, each mapped to the job that opened it, in an ordered
 * map using the TCp932Less comparison. Add opens an entry when a job's lot differs from the lot
 * handled just before; otherwise it links the job into the sequence of that remembered entry. The
 * last lot is remembered by its three fields and an entry pointer, which Clear resets together
 * with the map. The lookup and collect methods only read the map, walking it in key order.
 */
#include "model/sequencemanager.h"

#include "core/commatext.h"
#include "model/linknode.h"
#include "model/linknodelist.h"
#include "core/textformat.h"

namespace mirelo {

void TSequenceManager::Clear() {
  lots_.clear();
  hasLast_ = false;
  lastEntry_ = nullptr;
  lastOdr_.clear();
  lastDrw_.clear();
  lastCnt_ = 0;
}

std::string TSequenceManager::MakeKey(const TLinkNode& job) {
  // Format("%.4d") pads CNT_ID to at least four digits, so 7 gives 0007 and counts up to 9999 have
  // equal width in the key text.
  return ToCommaText({job.ODR_ID, job.DRW_ID, Format("%.4d", {job.CNT_ID})});
}

void TSequenceManager::Add(TLinkNode* job, bool full) {
  // hasLast_ makes the first job after Clear always open an entry, even if its fields happen to
  // equal the empty defaults.
  bool sameLot = hasLast_ && job->CNT_ID == lastCnt_ && job->ODR_ID == lastOdr_ && job->DRW_ID == lastDrw_;
  if (!sameLot) {
    hasLast_ = true;
    lastOdr_ = job->ODR_ID;
    lastDrw_ = job->DRW_ID;
    lastCnt_ = job->CNT_ID;
    // Rebuild hands the lots in key order: the hint makes each insert O(1).
    lastEntry_ = lots_.emplace_hint(lots_.end(), MakeKey(*job), job)->second;
    return;
  }
  // lastEntry_ is the job stored in the map, not necessarily the one passed in. When the key was
  // already held, later jobs of the lot link onto that older entry.
  if (full)
    lastEntry_->LinkFullSequence(job);
  else
    lastEntry_->LinkSequence(job);
}

void TSequenceManager::AddActive(TLinkNode* job) { Add(job, false); }

void TSequenceManager::AddFull(TLinkNode* job) { Add(job, true); }

// Looking up by string_view without first building a std::string requires TCp932Less to be a
// transparent comparator.
TLinkNode* TSequenceManager::Find(std::string_view lotKey) const {
  auto it = lots_.find(lotKey);
  return it == lots_.end() ? nullptr : it->second;
}

void TSequenceManager::GetHeads(TLinkNodeList& list) const {
  for (const auto& [key, job] : lots_) list.Append(job);
}

void TSequenceManager::CollectLotsByStatus(int status, TLinkNodeList& seen, TLinkNodeList& out) const {
  for (const auto& [key, job] : lots_) {
    // With &&, `seen` is only touched for matching entries. Passing the same `seen` to several
    // calls emits each entry to `out` at most once across them.
    if (job->HasStatus(status) && seen.AddUnique(job)) out.Append(job);
  }
}

void TSequenceManager::CollectLotsByFlag(int bit, TLinkNodeList& seen, TLinkNodeList& out) const {
  for (const auto& [key, job] : lots_) {
    if (job->HasFlag(bit) && seen.AddUnique(job)) out.Append(job);
  }
}

void TSequenceManager::CollectJobsByStatus(int status, TLinkNodeList& list) const {
  // No deduplication here: each entry appends whatever its own CollectStatus finds.
  for (const auto& [key, job] : lots_) job->CollectStatus(status, list);
}

void TSequenceManager::CollectJobsByFlag(int bit, TLinkNodeList& list) const {
  for (const auto& [key, job] : lots_) job->CollectFlag(bit, list);
}

}  // namespace mirelo
