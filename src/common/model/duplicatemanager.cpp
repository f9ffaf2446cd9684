#include "duplicatemanager.h"

#include <algorithm>

#include "commatext.h"
#include "linknode.h"
#include "linknodelist.h"

namespace mirelo {

namespace {

bool ByCntId(const TLinkNode* a, const TLinkNode* b) { return a->CNT_ID < b->CNT_ID; }

}  // namespace

void TDuplicateManager::Clear() { steps_.clear(); }

std::string TDuplicateManager::MakeKey(const TLinkNode& job) {
  return ToCommaText({job.ODR_ID, job.DRW_ID, std::to_string(job.MNF_ID)});
}

void TDuplicateManager::Add(TLinkNode* job) { steps_[MakeKey(*job)].push_back(job); }

const std::vector<TLinkNode*>* TDuplicateManager::Entries(const TLinkNode& job) const {
  auto it = steps_.find(MakeKey(job));
  return it == steps_.end() ? nullptr : &it->second;
}

int TDuplicateManager::Count(const TLinkNode* job) const {
  const auto* entries = Entries(*job);
  return entries ? static_cast<int>(entries->size()) : 0;
}

void TDuplicateManager::CollectLotHeads(TLinkNode* job, TLinkNodeList& list) const {
  const auto* entries = Entries(*job->SequenceHead());
  if (!entries) return;
  for (TLinkNode* entry : *entries)
    if (entry->DTL_ID == 0) list.Append(entry);
}

int TDuplicateManager::MaxCntId(TLinkNode* job) const {
  const auto* entries = Entries(*job->SequenceHead());
  if (!entries || entries->empty()) return 0;
  return (*std::max_element(entries->begin(), entries->end(), ByCntId))->CNT_ID;
}

int TDuplicateManager::MinCntId(TLinkNode* job) const {
  const auto* entries = Entries(*job->SequenceHead());
  if (!entries || entries->empty()) return 9999;
  return (*std::min_element(entries->begin(), entries->end(), ByCntId))->CNT_ID;
}

}  // namespace mirelo
