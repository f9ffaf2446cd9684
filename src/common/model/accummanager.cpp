#include "accummanager.h"

#include <algorithm>

#include "linknode.h"

namespace mirelo {

void TAccumManager::Clear() {
  lanes_.clear();
  laneCounts_.clear();
}

void TAccumManager::SetDayRange(int32_t firstDay, int32_t lastDay) {
  firstDay_ = firstDay;
  lastDay_ = lastDay;
}

void TAccumManager::Add(TLinkNode* job) {
  if (job->RES_ID.empty()) return;
  size_t lanes = static_cast<size_t>(GetLanes(job->RES_ID));
  const int32_t from = std::max(job->ST_TM.DayNumber(), firstDay_);
  const int32_t to = std::min(job->ED_TM.DayNumber(), lastDay_);
  if (from <= to) {
    auto& days = lanes_[job->RES_ID];
    size_t lane = 0;
    for (int32_t d = from; d <= to; ++d) {
      auto [it, made] = days.try_emplace(d);
      TLaneList& list = it->second;
      const bool firstDay = d == from;
      if (made) {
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
  }
  SetLanes(job->RES_ID, static_cast<int>(lanes));
}

int TAccumManager::GetLanes(std::string_view resId) const {
  auto it = laneCounts_.find(resId);
  return it == laneCounts_.end() ? 0 : it->second;
}

void TAccumManager::SetLanes(std::string_view resId, int lanes) {
  auto it = laneCounts_.find(resId);
  if (it == laneCounts_.end())
    laneCounts_.emplace(std::string(resId), lanes);
  else
    it->second = lanes;
}

const TAccumManager::TLaneList* TAccumManager::GetDayJobs(std::string_view resId, TDateTimeEx date) const {
  auto res = lanes_.find(resId);
  if (res == lanes_.end()) return nullptr;
  auto day = res->second.find(date.DayNumber());
  return day == res->second.end() ? nullptr : &day->second;
}

}  // namespace mirelo
