// TAccumManager: the Gantt lanes of the job set. Per resource and day, the
// jobs on it in lanes, so that jobs that share a resource and a day are drawn
// one above the other; and per resource the number of lanes it needs.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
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

  // The most days a job is laid out on (three years): a damaged span, such
  // as an end in the year 9999, costs no more than that.
  static constexpr int32_t kMaxSpanDays = 1096;

  // Empties every lane list and forgets the lane counts.
  void Clear();

  // Lays the job out from the day of ST_TM to the day of ED_TM (both
  // included), on the days of its real span whatever the range a screen
  // shows, so that a job that runs into a shown range keeps the lane of its
  // real first day there. On its first day it takes the first free lane; on
  // the later days it keeps that lane when free there and is appended behind
  // the others when not. Left out: a job with an empty RES_ID, or without a
  // start (it has no first day); a span longer than kMaxSpanDays keeps its
  // first kMaxSpanDays days.
  void Add(TLinkNode* job);

  // Lanes the resource needs (the longest lane list seen for it); 0 when unknown.
  int GetLanes(std::string_view resId) const;
  void SetLanes(std::string_view resId, int lanes);
  // The lane list of the resource on the day of the date; null when there is
  // none. The list belongs to the manager; it is valid until the next Clear
  // or Add.
  const TLaneList* GetDayJobs(std::string_view resId, TDateTimeEx date) const;

 private:
  // The days of a resource in blocks of 64 consecutive days, made when a job
  // first reaches them and kept, with their lists' memory, through Clear: the
  // refill after every Rebuild and move allocates nothing.
  static constexpr int32_t kBlockShift = 6;
  static constexpr int32_t kBlockMask = (int32_t{1} << kBlockShift) - 1;
  using TBlock = std::array<TLaneList, size_t{1} << kBlockShift>;

  struct TResourceLanes {
    std::map<int32_t, std::unique_ptr<TBlock>> blocks;  // by day number >> kBlockShift
    std::vector<TLaneList*> used;                       // the lists that hold jobs
    TBlock* lastBlock = nullptr;                        // the block the last Add reached
    int32_t lastBlockNumber = 0;
    int lanes = 0;
    bool counted = false;
  };

  TResourceLanes& LanesOf(std::string_view resId);
  // The block that holds the day, made when missing.
  static TBlock& BlockOf(TResourceLanes& res, int32_t day);

  std::map<std::string, TResourceLanes, std::less<>> resources_;
  // The resource of the last Add: the job set adds resource by resource.
  TResourceLanes* last_ = nullptr;
  std::string lastId_;
};

}  // namespace mirelo
