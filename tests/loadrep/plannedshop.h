// A shop planned once by the engine, as the planning board's 割付 and 保存
// leave it: the plan read as the board reads it, every lot allocated, the
// jobs written back. For the load table's end-to-end run and benchmark.
#pragma once
#include <string>

#include "core/clock.h"
#include "core/database.h"
#include "engine/schedulingengine.h"
#include "model/databasedata.h"

namespace mirelo::test {

// "" on success, else what failed.
inline std::string PlanShop(TDatabase& db, TDateTimeEx now) {
  TDatabaseData data;
  const TDateTimeEx today = now.DayStart();
  std::string error;
  if (data.ReadResource(db) != 1 || data.ReadResGroup(db) != 1 || data.ReadOrder(db) != 1 ||
      data.BuildTime(db, today.AddDays(-180), today.AddDays(365)) != 1)
    return data.LastError();
  if (!data.LinkNodeManager.ReadPlan(db, &error)) return error;
  TFixedClock clock(now);
  TSchedulingEngine engine(clock);
  engine.AutoAllocate(nullptr, data);
  if (!data.LinkNodeManager.Save(db, &error, clock)) return error;
  return {};
}

}  // namespace mirelo::test
