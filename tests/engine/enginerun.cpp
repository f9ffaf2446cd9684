/*
 * Runs the automatic allocation on a test shop and reads back what it placed. RunEngine loads the
 * shop into the run's own data, allocates at a fixed instant with the run's recording hooks, and
 * keeps the engine's result and CheckPlan's faults. Job and Placement then look a job up by its
 * key in that data and render its place as text.
 */
#include "enginerun.h"

#include "core/clock.h"
#include "engine/schedulingengine.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"

namespace mirelo::test {

std::string ShowPlacement(const TLinkNode& job) {
  // "-" only when both resource and start are empty; a job with just one of them still prints.
  if (job.RES_ID.empty() && job.ST_TM.IsEmpty()) return "-";
  std::string out = job.RES_ID + " " + job.ST_TM.FormatStringOrEmpty("yyyy-mm-dd hh:nn") + "-";
  // The end shows only its time on the start's day, else its full date, as in "23:30-2025-03-07
  // 00:00".
  out += job.ED_TM.DayNumber() == job.ST_TM.DayNumber() ? job.ED_TM.FormatString("hh:nn")
                                                        : job.ED_TM.FormatStringOrEmpty("yyyy-mm-dd hh:nn");
  if (job.DN_FG != 0) out += " night";
  return out;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

TLinkNode* TEngineRun::Job(const std::string& odr, const std::string& drw, int cnt, int mnf, int dtl) const {
  TLinkNode probe;
  probe.ODR_ID = odr;
  probe.DRW_ID = drw;
  probe.CNT_ID = cnt;
  probe.MNF_ID = mnf;
  probe.DTL_ID = dtl;
  auto found = data->LinkNodeManager.Jobs().find(TLinkNodeManager::MakeKey(probe));
  return found == data->LinkNodeManager.Jobs().end() ? nullptr : found->second.get();
}

std::string TEngineRun::Placement(const std::string& odr, const std::string& drw, int cnt, int mnf, int dtl) const {
  TLinkNode* job = Job(odr, drw, cnt, mnf, dtl);
  // "no such job" tells a missing key apart from an unplaced job's "-".
  return job ? ShowPlacement(*job) : "no such job";
}

void RunEngine(TEngineRun& run, const TShop& shop, TDateTimeEx now) {
  // On a load failure, error holds the reason and ok stays false; nothing is allocated.
  if (!LoadShop(shop, *run.data, &run.error)) return;
  TFixedClock clock(now);
  TSchedulingEngine engine(clock);
  engine.SetHooks(&run.hooks);
  run.ok = engine.AutoAllocate(nullptr, *run.data, &run.report);
  run.faults = CheckPlan(*run.data, run.hooks);
}

}  // namespace mirelo::test
