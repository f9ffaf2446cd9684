/*
 * Lays jobs out in lanes per resource and day. Each day's lane list sits in a 64-day block, found
 * through a per-resource map. Add walks a job's days, taking a lane on its first day and keeping
 * it on later days where it is free; GetDayJobs and GetLanes read the result. Clear empties only
 * the lists recorded in used and keeps blocks allocated. LanesOf and BlockOf cache the last
 * resource and block to skip map lookups.
 */
#include "model/accummanager.h"

#include <algorithm>

#include "model/linknode.h"

namespace mirelo {

void TAccumManager::Clear() {
  for (auto& [id, res] : resources_) {
    for (TLaneList* list : res.used) list->clear();
    res.used.clear();
    res.lanes = 0;
    res.counted = false;
  }
}

TAccumManager::TResourceLanes& TAccumManager::LanesOf(std::string_view resId) {
  // Repeated Adds on one resource cost one string comparison; last_ stays valid because std::map
  // never moves its nodes and Clear erases no entries.
  if (last_ && lastId_ == resId) return *last_;
  auto it = resources_.find(resId);
  if (it == resources_.end()) it = resources_.emplace(std::string(resId), TResourceLanes()).first;
  last_ = &it->second;
  lastId_ = resId;
  return *last_;
}

TAccumManager::TBlock& TAccumManager::BlockOf(TResourceLanes& res, int32_t day) {
  // The shift rounds down, so a negative day keeps its own block: day -1 gives block -1 and, with
  // the mask, slot 63.
  const int32_t number = day >> kBlockShift;
  if (res.lastBlock && res.lastBlockNumber == number) return *res.lastBlock;
  std::unique_ptr<TBlock>& block = res.blocks[number];
  if (!block) block = std::make_unique<TBlock>();
  res.lastBlock = block.get();
  res.lastBlockNumber = number;
  return *block;
}

void TAccumManager::Add(TLinkNode* job) {
  if (job->RES_ID.empty() || job->ST_TM.IsEmpty()) return;
  TResourceLanes& res = LanesOf(job->RES_ID);
  size_t lanes = static_cast<size_t>(res.lanes);
  const int32_t from = job->ST_TM.DayNumber();
  const int32_t to = std::min(job->ED_TM.DayNumber(), from + kMaxSpanDays - 1);
  size_t lane = 0;
  TBlock* block = nullptr;
  for (int32_t d = from; d <= to; ++d) {
    const int32_t inBlock = d & kBlockMask;
    // A block is fetched on the first day and again whenever the day reaches slot 0 of the next
    // block.
    if (!block || inBlock == 0) block = &BlockOf(res, d);
    TLaneList& list = (*block)[static_cast<size_t>(inBlock)];
    const bool firstDay = d == from;
    if (list.empty()) {
      res.used.push_back(&list);
      if (firstDay) lane = 0;
      // On a later day the empty list is padded so the job keeps its lane: a job in lane 2 gives
      // {null, null, job}.
      list.assign(lane, nullptr);
      list.push_back(job);
    } else if (firstDay) {
      auto freeLane = std::find(list.begin(), list.end(), nullptr);
      lane = static_cast<size_t>(freeLane - list.begin());
      if (freeLane != list.end())
        *freeLane = job;
      else
        list.push_back(job);
    } else {
      if (list.size() <= lane) list.resize(lane + 1, nullptr);
      if (!list[lane])
        list[lane] = job;
      else
        list.push_back(job);
    }
    // Starting from the stored count, a resource's lane count only grows across Adds until Clear.
    lanes = std::max(lanes, list.size());
  }
  res.lanes = static_cast<int>(lanes);
  res.counted = true;
}

int TAccumManager::GetLanes(std::string_view resId) const {
  auto it = resources_.find(resId);
  return it == resources_.end() || !it->second.counted ? 0 : it->second.lanes;
}

void TAccumManager::SetLanes(std::string_view resId, int lanes) {
  TResourceLanes& res = LanesOf(resId);
  res.lanes = lanes;
  res.counted = true;
}

const TAccumManager::TLaneList* TAccumManager::GetDayJobs(std::string_view resId, TDateTimeEx date) const {
  auto it = resources_.find(resId);
  if (it == resources_.end()) return nullptr;
  const int32_t d = date.DayNumber();
  auto block = it->second.blocks.find(d >> kBlockShift);
  if (block == it->second.blocks.end()) return nullptr;
  const TLaneList& list = (*block->second)[static_cast<size_t>(d & kBlockMask)];
  return list.empty() ? nullptr : &list;
}

}  // namespace mirelo
