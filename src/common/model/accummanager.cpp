#include "model/accummanager.h"

#include <algorithm>

#include "model/linknode.h"

namespace mirelo {

void TAccumManager::Clear() {
  for (auto& [id, res] : resources_) {
    for (int32_t d : res.used) res.days[static_cast<size_t>(d)].clear();
    res.used.clear();
    res.lanes = 0;
    res.counted = false;
  }
}

void TAccumManager::SetDayRange(int32_t firstDay, int32_t lastDay) {
  if (firstDay == firstDay_ && lastDay == lastDay_) return;
  resources_.clear();
  last_ = nullptr;
  firstDay_ = firstDay;
  lastDay_ = lastDay;
}

TAccumManager::TResourceLanes& TAccumManager::LanesOf(std::string_view resId) {
  if (last_ && lastId_ == resId) return *last_;
  auto it = resources_.find(resId);
  if (it == resources_.end()) it = resources_.emplace(std::string(resId), TResourceLanes()).first;
  last_ = &it->second;
  lastId_ = resId;
  return *last_;
}

void TAccumManager::Add(TLinkNode* job) {
  if (job->RES_ID.empty()) return;
  TResourceLanes& res = LanesOf(job->RES_ID);
  size_t lanes = static_cast<size_t>(res.lanes);
  const int32_t from = std::max(job->ST_TM.DayNumber(), firstDay_);
  const int32_t to = std::min(job->ED_TM.DayNumber(), lastDay_);
  if (from <= to && res.days.empty()) res.days.resize(static_cast<size_t>(lastDay_ - firstDay_) + 1);
  size_t lane = 0;
  for (int32_t d = from; d <= to; ++d) {
    TLaneList& list = res.days[static_cast<size_t>(d - firstDay_)];
    const bool firstDay = d == from;
    if (list.empty()) {
      res.used.push_back(d - firstDay_);
      if (firstDay) lane = 0;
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
  const int32_t d = date.DayNumber();
  if (d < firstDay_ || d > lastDay_) return nullptr;
  auto it = resources_.find(resId);
  if (it == resources_.end() || it->second.days.empty()) return nullptr;
  const TLaneList& list = it->second.days[static_cast<size_t>(d - firstDay_)];
  return list.empty() ? nullptr : &list;
}

}  // namespace mirelo
