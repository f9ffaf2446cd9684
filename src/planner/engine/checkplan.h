// CheckPlan: what an automatic allocation must leave behind, checked on the
// cache after the run. A TPlanRecorder, set as the engine's hooks, records
// what the check compares with: the jobs and chains as the run found them,
// the jobs that keep their stored start, and the backward start each
// placement obeyed. Tests and benchmarks run it after every allocation.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/datetimeex.h"
#include "engine/enginehooks.h"

namespace mirelo {

class TDatabaseData;

class TPlanRecorder : public TEngineHooks {
 public:
  void RunStarted(const TDatabaseData& data, TDateTimeEx now) override;
  void FixedTimeOccupied(const TDatabaseData& data) override;
  void Placed(const TDatabaseData& data, const TLinkNode& job) override;
  void RunEnded(const TDatabaseData& data, bool completed) override;

  struct TFrame {
    int64_t StartMs;
    int Length;
    uint32_t Flags;
    friend bool operator==(const TFrame&, const TFrame&) = default;
  };
  // A placement: when HasBound, the job was held to start no earlier than Bound.
  struct TPlacement {
    bool HasBound = false;
    TDateTimeEx Bound;
  };

  TDateTimeEx Now;
  bool Started = false;
  bool Completed = false;
  // By job key: the 22 items of every job when the run started.
  std::map<std::string, std::vector<std::string>> JobsBefore;
  // By (RES_ID, DN_FG): the frames of every chain when the run started.
  std::map<std::pair<std::string, int>, std::vector<TFrame>> Chains;
  // Job keys of the active jobs that keep their stored start once the fixed
  // time is occupied; empty until then.
  std::set<std::string> Keepers;
  bool FixedTimeDone = false;
  // By job key: the last placement of the job (or of its link group).
  std::map<std::string, TPlacement> Placements;
};

// The faults of the plan in the cache, one text each ("<job key>: what"),
// empty when there are none. The cache's chains are read (and left as they
// are); the job indexes must be current, as AutoAllocate leaves them.
std::vector<std::string> CheckPlan(const TDatabaseData& data, const TPlanRecorder& record);

// The frames of every chain of the resources of the cache, by (RES_ID, DN_FG).
std::map<std::pair<std::string, int>, std::vector<TPlanRecorder::TFrame>> ChainFrames(const TDatabaseData& data);

}  // namespace mirelo
