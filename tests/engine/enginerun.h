// Running the engine on a shop in a test: the shop loaded into a cache of its
// own, the allocation run with a plan recorder at a fixed instant, and what
// came out (the plan, the report, the log and the checker's faults).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/allocreport.h"
#include "engine/checkplan.h"
#include "model/databasedata.h"
#include "shop.h"

namespace mirelo::test {

// Records the log lines besides what the checker needs.
class TRecordingHooks : public TPlanRecorder {
 public:
  void Log(std::string_view line) override { LogLines.emplace_back(line); }
  std::vector<std::string> LogLines;
};

struct TEngineRun {
  std::unique_ptr<TDatabaseData> data = std::make_unique<TDatabaseData>();
  TRecordingHooks hooks;
  TAllocReport report;
  bool ok = false;
  std::vector<std::string> faults;  // CheckPlan after the run
  std::string error;                // loading the shop

  TLinkNode* Job(const std::string& odr, const std::string& drw, int cnt, int mnf, int dtl = 0) const;
  // "R1 2025-03-06 09:00-11:00" (the end's date only when it differs), "-" when unplaced.
  std::string Placement(const std::string& odr, const std::string& drw, int cnt, int mnf, int dtl = 0) const;
};

// Loads the shop and runs the automatic allocation at `now`.
void RunEngine(TEngineRun& run, const TShop& shop, TDateTimeEx now);

std::string ShowPlacement(const TLinkNode& job);
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace mirelo::test
