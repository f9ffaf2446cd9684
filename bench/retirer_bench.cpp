// The data-retirement screen on the default shopgen shop (20,000 open jobs
// and years of actual results) on the shop's day, through dbbridge.so on the
// real form: the first activation, which lists every order due a year back
// or earlier, and the retirement of all of them (the question answered by
// the message hook) in one transaction, commit and the new list included.
// Each run works on a fresh copy of the shop. Reported besides the times:
// the rows that went, and the data file's size before the retirement, after
// it, and after the compaction the host's exit makes.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "actualsshop.h"
#include "core/dbsettings.h"
#include "frmmain.h"
#include "noteboxhook.h"
#include "qtmain.h"

namespace {

using namespace mirelo;
using std::chrono::steady_clock;

const std::string kShop = "bench-retirer";

double SizeKb(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<double>(st.st_size) / 1024 : 0;
}

double Ms(steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(steady_clock::now() - from).count();
}

int Count(TDatabase& db, const char* table) {
  return std::stoi(bench::Value(db, std::string("SELECT COUNT(*) AS N FROM ") + table, "N"));
}

// A fresh copy of the shop, opened.
std::string OpenCopy(TDatabase& db) {
  static bool made = false;
  if (!made) {  // the shop itself, made once
    bench::OpenShop(db, kShop);
    db.ForceCloseDatabase();
    made = true;
  }
  const std::string folder = test::TestBinDir() + "t/" + kShop + "/";
  std::filesystem::remove(folder + "run.dat-journal");
  std::filesystem::copy_file(folder + "MIRELO.DAT", folder + "run.dat",
                             std::filesystem::copy_options::overwrite_existing);
  const std::string error = db.OpenDatabase("t/" + kShop + "/run.dat");
  if (!error.empty()) bench::Fail(error);
  return folder + "run.dat";
}

void BM_FirstActivation(benchmark::State& state) {
  TDatabase db;
  TFixedClock clock(bench::kTo.AddMinutes(9 * 60));
  int rows = 0;
  for (auto _ : state) {
    OpenCopy(db);
    auto form = std::make_unique<retirer::TFrmMain>(nullptr, clock);
    form->resize(1200, 800);
    const auto start = steady_clock::now();
    form->Activate();
    state.SetIterationTime(Ms(start) / 1000);
    rows = form->findChild<TStringGrid*>("SGT_ORDER")->RowCount() - 1;
    form.reset();
    db.ForceCloseDatabase();
  }
  state.counters["orders"] = rows;
}

void BM_RetireAll(benchmark::State& state) {
  TDatabase db;
  TFixedClock clock(bench::kTo.AddMinutes(9 * 60));
  test::NoteboxHook hook;
  hook.Press(1);
  for (auto _ : state) {
    const std::string file = OpenCopy(db);
    const double sizeBefore = SizeKb(file);
    auto form = std::make_unique<retirer::TFrmMain>(nullptr, clock);
    form->resize(1200, 800);
    form->Activate();
    const int lines = Count(db, "T_ODRDETAIL"), jobs = Count(db, "T_MNFINFO"), actuals = Count(db, "T_MNFDATA");
    const int orders = Count(db, "T_ORDER");
    hook.Clear();
    const auto start = steady_clock::now();
    form->BtnDeleteClick();
    state.SetIterationTime(Ms(start) / 1000);
    if (hook.Messages().size() != 1) bench::Fail("the retirement showed a message besides its question");
    state.counters["orders"] = orders - Count(db, "T_ORDER");
    state.counters["lines"] = lines - Count(db, "T_ODRDETAIL");
    state.counters["jobs"] = jobs - Count(db, "T_MNFINFO");
    state.counters["actuals"] = actuals - Count(db, "T_MNFDATA");
    form.reset();
    db.ForceCloseDatabase();
    const double sizeAfter = SizeKb(file);
    TDbSettings settings;
    std::string error;
    if (!settings.Read(test::TestBinDir(), error)) bench::Fail(error);
    const std::string backup = file + ".backup";
    if (!db.CompactDatabase(file, backup, settings.password)) bench::Fail(db.GetLastError());
    state.counters["kb_before"] = sizeBefore;
    state.counters["kb_after"] = sizeAfter;
    state.counters["kb_compacted"] = SizeKb(file);
    std::filesystem::remove(backup);
  }
}

BENCHMARK(BM_FirstActivation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RetireAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return mirelo::bench::RunWithApplication(argc, argv); }
