// Deleting a resource on the default shopgen shop (20,000 open jobs with
// its history), through dbbridge.so: DR03, an in-house resource with jobs
// on about a thousand order lines and started or finished orders by the
// hundred. Timed apart: the question (the started orders listed) and the
// deletion (the orders with their lines, jobs and actuals, the planning of
// the other lines, the roll-ups, one transaction and its commit). Each run
// works on a fresh copy of the shop. Reported besides the times: the jobs
// and lines of the resource, the listed orders, and the rows that went.
// Target: the deletion under 1 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "actualsshop.h"
#include "logic/resourcedelete.h"

namespace {

using namespace mirelo;
using std::chrono::steady_clock;

const std::string kShop = "bench-resdelete";
const char* const kResource = "DR03";

double Seconds(steady_clock::time_point from) {
  return std::chrono::duration<double>(steady_clock::now() - from).count();
}

int Count(TDatabase& db, const std::string& sql) { return std::stoi(bench::Value(db, sql, "N")); }
int Rows(TDatabase& db, const char* table) { return Count(db, std::string("SELECT COUNT(*) AS N FROM ") + table); }

void OpenCopy(TDatabase& db) {
  static bool made = false;
  if (!made) {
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
}

void BM_Question(benchmark::State& state) {
  TDatabase db;
  OpenCopy(db);
  const TReplaceStrings replace(nullptr);
  TMessage question;
  for (auto _ : state) {
    std::string error;
    if (!resentry::DeleteQuestion(db, kResource, replace, question, error)) bench::Fail(error);
  }
  state.counters["listed"] = question.size() > 5 ? static_cast<double>(question.size() - 5) : 0;
  db.ForceCloseDatabase();
}

void BM_Deletion(benchmark::State& state) {
  TDatabase db;
  const TFixedClock clock(bench::kTo.AddMinutes(9 * 60));
  for (auto _ : state) {
    OpenCopy(db);
    const std::string used = QuoteSql(kResource);
    state.counters["jobs_on_it"] = Count(db, "SELECT COUNT(*) AS N FROM T_MNFINFO WHERE RES_ID = " + used);
    state.counters["lines_on_it"] = Count(
        db, "SELECT COUNT(*) AS N FROM (SELECT DISTINCT ODR_ID, DRW_ID FROM T_MNFINFO WHERE RES_ID = " + used + ")");
    const int orders = Rows(db, "T_ORDER"), lines = Rows(db, "T_ODRDETAIL"), jobs = Rows(db, "T_MNFINFO"),
              actuals = Rows(db, "T_MNFDATA");
    const auto start = steady_clock::now();
    const std::clock_t cpu = std::clock();
    const resentry::TDeleteResult result = resentry::DeleteResourceRows(db, kResource, clock);
    state.SetIterationTime(Seconds(start));
    // The process's CPU time of the deletion alone: the machine is shared.
    state.counters["cpu_ms"] = 1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
    if (result.Kind != resentry::TDeleteResult::Done) bench::Fail(result.Error);
    state.counters["orders"] = orders - Rows(db, "T_ORDER");
    state.counters["lines"] = lines - Rows(db, "T_ODRDETAIL");
    state.counters["jobs"] = jobs - Rows(db, "T_MNFINFO");
    state.counters["actuals"] = actuals - Rows(db, "T_MNFDATA");
    state.counters["all_jobs"] = jobs;
    state.counters["all_actuals"] = actuals;
    db.ForceCloseDatabase();
  }
}

BENCHMARK(BM_Question)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deletion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
