// The board's side panels at a real shop's size: a shopgen shop of 20,000
// open jobs (no history) loaded into the real board form with its five
// panels, offscreen. Measured: the order list's reload (its rows built from
// the job set, the grid sized), the same with the grid painted, and one
// selection broadcast from the board to every panel (information,
// properties, routing filled, the list's row moved), alternating between
// lots. Targets: reload under 50 ms, broadcast under 10 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "components/stringgrid.h"
#include "core/database.h"
#include "datafile.h"
#include "frmmain.h"
#include "model/databasedata.h"
#include "model/linknodelist.h"
#include "panels/orderlistpanel.h"
#include "qtmain.h"
#include "shopgen/shopgen.h"
#include "core/clock.h"
#include "testsupport.h"

namespace {

using namespace mirelo;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_panels: %s\n", what.c_str());
  std::exit(1);
}

struct Fixture {
  TFixedClock clock{TDateTimeEx::FromParts(2026, 12, 14, 10, 0)};
  TDatabase db;
  std::unique_ptr<TFrmMain> form;
  TFrm2* list = nullptr;
  std::vector<TLinkNode*> heads;

  Fixture() {
    shopgen::TShopParams params;
    params.history = false;
    std::string error;
    const std::string file = test::MakeDataFile("bench-panels", {shopgen::GenerateShop(params)}, &error);
    if (file.empty()) Fail(error);
    error = db.OpenDatabase(file);
    if (!error.empty()) Fail(error);
    setenv("XDG_CACHE_HOME", test::FreshFolder("bench-panels-cache").c_str(), 1);
    form = std::make_unique<TFrmMain>(nullptr, clock);
    form->resize(1600, 900);
    form->show();
    form->Activate();
    if (!form->Board().Loaded()) Fail("the board did not load");
    list = dynamic_cast<TFrm2*>(form->findChild<QWidget*>("TFrm2"));
    if (list == nullptr) Fail("no order list");
    TLinkNodeList lots;
    form->Board().Data().LinkNodeManager.ActiveSequences.GetHeads(lots);
    heads.assign(lots.begin(), lots.end());
    if (heads.size() < 2) Fail("too few lots");
  }
};

Fixture& Shop() {
  return bench::KeptUntilExit([] { return std::make_unique<Fixture>(); });
}

void BM_OrderListReload(benchmark::State& state) {
  Fixture& f = Shop();
  for (auto _ : state) f.list->ReloadPanel();
  state.counters["jobs"] = static_cast<double>(f.form->Board().Data().LinkNodeManager.Count());
  state.counters["rows"] = f.list->List().Count();
}
BENCHMARK(BM_OrderListReload)->Unit(benchmark::kMillisecond);

void BM_OrderListReloadAndPaint(benchmark::State& state) {
  Fixture& f = Shop();
  for (auto _ : state) {
    f.list->ReloadPanel();
    f.list->Grid()->viewport()->repaint();
  }
}
BENCHMARK(BM_OrderListReloadAndPaint)->Unit(benchmark::kMillisecond);

void BM_SelectionBroadcast(benchmark::State& state) {
  Fixture& f = Shop();
  size_t i = 0;
  for (auto _ : state) {
    // Lots far apart in the list, as a click on the board picks them.
    TLinkNode* job = f.heads[(i++ * 997) % f.heads.size()];
    f.form->Params().SelectJob(job);
    f.form->BroadcastSelection(f.form.get(), job);
  }
}
BENCHMARK(BM_SelectionBroadcast)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return mirelo::bench::RunWithApplication(argc, argv); }
