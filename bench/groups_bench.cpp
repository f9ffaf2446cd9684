// The group container and the version page as a user first opens them: in
// a host window with the real loader (as test::TPluginHost stands one),
// beside a data file of a default shopgen shop (20,000 open jobs with
// their history) opened in the process, as the host has it. Measured:
// opening "基本情報" (50mastermenu.qmx loaded and opened, its children of
// the group "Masters" found, loaded and sized, the first one activated:
// the master screens of the test program folder, the test plug-ins until
// the real ones exist), and the version page's first showing (95aboutbox.qmx
// loaded, every module of the folder read). Each iteration closes and
// releases what it opened, untimed. Targets: under 200 ms and under 100 ms.
#include <benchmark/benchmark.h>

#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/commatext.h"
#include "core/database.h"
#include "core/findfiles.h"
#include "core/modulepath.h"
#include "core/valstorecall.h"
#include "datafile.h"
#include "pluginhost.h"
#include "qtmain.h"
#include "shopgen/shopgen.h"
#include "testsupport.h"

namespace {

using namespace mirelo;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_groups: %s\n", what.c_str());
  std::exit(1);
}

struct Fixture {
  TDatabase db;
  TValStoreCall store;

  Fixture() {
    std::string error;
    const std::string file = test::MakeDataFile("bench-groups", {shopgen::GenerateShop({})}, &error);
    if (file.empty()) Fail(error);
    error = db.OpenDatabase(file);
    if (!error.empty()) Fail(error);
    // As the login publishes it: every plug-in of the folder.
    std::vector<std::string> names;
    for (const std::string& f : FindFilesByName(test::TestBinDir(), "*.qmx")) names.push_back(FileNameOf(f));
    store.SetValue("USER_OPERATION", ToCommaText(names));
    store.SetValue("PLUGIN_READING", "");
  }
};

Fixture& Shop() {
  return bench::KeptUntilExit([] { return std::make_unique<Fixture>(); });
}

// The plug-in opened, sized and activated as a press of its button does;
// the children (a container's) counted from its bar.
void OpenFirstTime(benchmark::State& state, const char* module) {
  Shop();
  test::TPluginHost host;
  if (!host.Show(1280, 800, 57)) Fail("no window");
  int children = 0;
  for (auto _ : state) {
    std::string failed = host.Open(module);
    state.PauseTiming();
    if (!failed.empty()) Fail(std::string(module) + ": " + failed);
    QWidget* top = static_cast<QWidget*>(host.loader.ActiveHandle())->findChild<QWidget*>("PnlTop");
    children = top ? static_cast<int>(top->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly).size()) : 0;
    host.loader.ClosePlugins();
    state.ResumeTiming();
  }
  state.counters["children"] = children;
}

void BM_OpenMastersContainer(benchmark::State& state) { OpenFirstTime(state, "50mastermenu.qmx"); }
void BM_VersionPageFirstShowing(benchmark::State& state) { OpenFirstTime(state, "95aboutbox.qmx"); }
void BM_GuideFirstShowing(benchmark::State& state) { OpenFirstTime(state, "10guide.qmx"); }

BENCHMARK(BM_OpenMastersContainer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VersionPageFirstShowing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuideFirstShowing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return mirelo::bench::RunWithApplication(argc, argv); }
