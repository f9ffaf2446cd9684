// TAccumManager: the Gantt lanes of the job set. Per resource and day, the
// jobs on it in lanes, so that jobs that share a resource and a day are drawn
// one above the other; and per resource the number of lanes it needs.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetimeex.h"

namespace mirelo {

class TLinkNode;

class TAccumManager {
 public:
  // Lane list of one resource and day: index = lane, null = free lane.
  using TLaneList = std::vector<TLinkNode*>;

  // Empties every lane list and forgets the lane counts; the day range stays.
  void Clear();

  // The days (day numbers, both included) for which lanes are kept: the
  // range the operating time was built for. A job is laid out on the days
  // of its span inside this range only, so a wild end (year 9999) or a
  // missing start costs nothing. Until it is set the range is empty and no
  // job gets a lane. Each resource with jobs in the range keeps one list per
  // day of it. A new range drops every list.
  void SetDayRange(int32_t firstDay, int32_t lastDay);
  int32_t FirstDay() const { return firstDay_; }
  int32_t LastDay() const { return lastDay_; }

  // Lays the job out from the day of ST_TM to the day of ED_TM (both
  // included, clamped to the day range). On its first day it takes the first
  // free lane; on the later days it keeps that lane when free there and is
  // appended behind the others when not. A job with an empty RES_ID is left out.
  void Add(TLinkNode* job);

  // Lanes the resource needs (the longest lane list seen for it); 0 when unknown.
  int GetLanes(std::string_view resId) const;
  void SetLanes(std::string_view resId, int lanes);
  // The lane list of the resource on the day of the date; null when there is
  // none. The list belongs to the manager; it is valid until the next Clear,
  // Add or SetDayRange.
  const TLaneList* GetDayJobs(std::string_view resId, TDateTimeEx date) const;

 private:
  // One resource: a lane list per day of the range (an empty list is no
  // list) and the days that hold one. Clear empties them but keeps their
  // memory, so the refill after every Rebuild and move allocates nothing.
  struct TResourceLanes {
    std::vector<TLaneList> days;
    std::vector<int32_t> used;
    int lanes = 0;
    bool counted = false;
  };

  TResourceLanes& LanesOf(std::string_view resId);

  std::map<std::string, TResourceLanes, std::less<>> resources_;
  // The resource of the last Add: the job set adds resource by resource.
  TResourceLanes* last_ = nullptr;
  std::string lastId_;
  int32_t firstDay_ = 1;
  int32_t lastDay_ = 0;
};

}  // namespace mirelo
