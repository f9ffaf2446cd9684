// TEngineHooks: where a test or a benchmark watches an automatic allocation
// from inside: the log lines, the state at the start, after the fixed jobs
// took their time and at every placement, and points at which a test may
// throw. The engine runs the same with or without them.
#pragma once
#include <string_view>

#include "core/datetimeex.h"

namespace mirelo {

class TDatabaseData;
class TLinkNode;

class TEngineHooks {
 public:
  virtual ~TEngineHooks() = default;

  // Every log line, as handed to the log.
  virtual void Log(std::string_view /*line*/) {}
  // Before anything is changed; `now` is the present moment the run uses
  // (whole minutes).
  virtual void RunStarted(const TDatabaseData& /*data*/, TDateTimeEx /*now*/) {}
  // After the fixed and in-progress jobs occupied their time: from here on a
  // job keeps its stored start or is planned.
  virtual void FixedTimeOccupied(const TDatabaseData& /*data*/) {}
  // A forward pass placed `job` (and gave its link mates the same place);
  // its pass marks and backward results are those the placement obeyed.
  virtual void Placed(const TDatabaseData& /*data*/, const TLinkNode& /*job*/) {}
  // The run is over: `completed` when it came to its end, false when it was
  // broken off.
  virtual void RunEnded(const TDatabaseData& /*data*/, bool /*completed*/) {}
  // Called often during a run, between steps that change jobs or chains; a
  // test throws here to see that the engine stays sound.
  virtual void Step() {}
};

}  // namespace mirelo
