// The planning board at a real shop's size: a shopgen shop of 20,000 open
// jobs (today 2026-12-14) in a data file of its own, and for the reload and
// the save also shops of 5,000 to 80,000 (the report ends with the growth
// per doubling). The board's reload
// (masters, orders, operating time, plan, indexes, lanes and the undo
// snapshot of the loaded plan) and its save of a plan in which nothing
// changed, each also on the same shop without its years of finished
// orders; the save after 割付, which places every job anew; 割付 with the
// repaint after it; a full repaint of the real board
// form's chart (corner, headers and a 1600 x 900 main area) at the default
// zoom, and the painting logic of that repaint alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/planboard.h"
#include "boardwindow.h"
#include "doubling.h"
#include "components/gantt.h"
#include "core/database.h"
#include "datafile.h"
#include "frmmain.h"
#include "model/databasedata.h"
#include "noteboxhook.h"
#include "qtmain.h"
#include "shopgen/shopgen.h"
#include "testsupport.h"

using namespace mirelo;

namespace {

constexpr int kJobs = 20000;

const TFixedClock& Clock() {
  static const TFixedClock clock(TDateTimeEx::FromParts(2026, 12, 14, 10, 0));
  return clock;
}

// The shop's data file of `jobs` open jobs, made once per size and kind and
// opened as the host opens it: with the shop's years of finished orders (as
// shopgen makes it) or without them. The connection is the process's: the
// last one opened is the one in use.
TDatabase& Shop(bool history = true, int jobs = kJobs) {
  static TDatabase db;
  static std::pair<int, bool> opened{0, false};
  static std::map<std::pair<int, bool>, std::string> files;
  if (opened == std::pair{jobs, history}) return db;
  std::string& file = files[{jobs, history}];
  std::string error;
  if (file.empty()) {
    shopgen::TShopParams params;
    params.jobs = jobs;
    params.today = "20261214";
    params.history = history;
    file = test::MakeDataFile("bench-board-" + std::to_string(jobs) + (history ? "" : "-nohistory"),
                              {shopgen::GenerateShop(params)}, &error);
  }
  db.ForceCloseDatabase();
  if (file.empty() || !db.OpenDatabase(file).empty()) {
    std::fprintf(stderr, "bench_board: no data file: %s\n", error.c_str());
    std::exit(1);
  }
  const std::string cache = test::TestBinDir() + "t/bench-board/cache";
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  opened = {jobs, history};
  return db;
}

std::unique_ptr<TPlanBoard> MakeBoard() {
  auto board = std::make_unique<TPlanBoard>(Clock());
  board->ReadSettings([](const std::string&) { return std::string(); });
  std::string error;
  board->OpenUndoFolder(TUndoFolder::DefaultBases(), error);
  return board;
}

// Arguments: the open jobs, then 1 with the shop's history or 0 without.
void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"jobs", "history"});
  for (int history : {1, 0})
    for (int jobs : {5000, 10000, 20000, 40000, 80000}) b->Args({jobs, history});
}

void BM_Reload(benchmark::State& state) {
  TDatabase& db = Shop(state.range(1) != 0, static_cast<int>(state.range(0)));
  auto board = MakeBoard();
  for (auto _ : state) {
    const TReloadOutcome outcome = board->Reload(db);
    if (!outcome.loaded) state.SkipWithError(outcome.error.c_str());
  }
  state.counters["jobs"] = static_cast<double>(board->Data().LinkNodeManager.Count());
}
BENCHMARK(BM_Reload)->Apply(Sizes)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
  TDatabase& db = Shop(state.range(1) != 0, static_cast<int>(state.range(0)));
  auto board = MakeBoard();
  board->Reload(db);
  std::string error;
  for (auto _ : state) {
    board->MarkChanged();  // a change to save
    if (!board->Save(db, error)) state.SkipWithError(error.c_str());
  }
  state.counters["jobs"] = static_cast<double>(board->Data().LinkNodeManager.Count());
}
BENCHMARK(BM_Save)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The save after 割付, which places every job anew: the plan loaded and
// allocated (untimed), saved (timed), then put back as it was loaded
// (undone to the loaded plan and saved, untimed), so that every iteration
// saves the same change.
void BM_SaveAfterAllocation(benchmark::State& state) {
  TDatabase& db = Shop();
  auto board = MakeBoard();
  std::string error;
  size_t changed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const TReloadOutcome outcome = board->Reload(db);
    if (!outcome.loaded) state.SkipWithError(outcome.error.c_str());
    std::vector<std::pair<std::string, std::string>> before;
    for (const auto& [key, job] : board->Data().LinkNodeManager.Jobs()) before.emplace_back(key, job->ToLine());
    if (!board->AutoAllocate(nullptr).completed) state.SkipWithError("割付 failed");
    changed = 0;
    for (const auto& [key, line] : before) {
      const auto& jobs = board->Data().LinkNodeManager.Jobs();
      auto it = jobs.find(key);
      changed += it == jobs.end() || it->second->ToLine() != line;
    }
    if (!board->PushUndo(error)) state.SkipWithError(error.c_str());
    state.ResumeTiming();
    if (!board->Save(db, error)) state.SkipWithError(error.c_str());
    state.PauseTiming();
    if (!board->Undo(error)) state.SkipWithError(error.c_str());
    board->MarkChanged();
    if (!board->Save(db, error)) state.SkipWithError(error.c_str());
    state.ResumeTiming();
  }
  state.counters["jobs"] = static_cast<double>(board->Data().LinkNodeManager.Count());
  state.counters["changed"] = static_cast<double>(changed);
}
BENCHMARK(BM_SaveAfterAllocation)->Unit(benchmark::kMillisecond)->Iterations(5);

// The real form in a window whose chart has a 1600 x 900 main area.
struct TBoardWindow {
  TBoardWindow() {
    Shop();
    form = bench::ShowBoardForm(host, Clock(), QSize(1600, 900));
    form->ReloadPlan();
  }
  QWidget host;
  TFrmMain* form = nullptr;
  test::NoteboxHook hook;
};

void BM_RepaintBoard(benchmark::State& state) {
  TBoardWindow window;
  TCustomGantt& chart = window.form->Gantt();
  QImage target(chart.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    chart.render(&target);
    benchmark::DoNotOptimize(target.bits());
  }
  state.counters["main_w"] = chart.GanttMainBox()->width();
  state.counters["main_h"] = chart.GanttMainBox()->height();
  target.save(QString::fromStdString(test::TestBinDir() + "t/bench-board/repaint.png"));
}
BENCHMARK(BM_RepaintBoard)->Unit(benchmark::kMillisecond);

// 割付 as the button runs it (the engine over the whole plan, the snapshot
// of the result, the wait indicator) and the repaint of the chart after it.
void BM_AllocateAndRepaint(benchmark::State& state) {
  TBoardWindow window;
  TCustomGantt& chart = window.form->Gantt();
  QImage target(chart.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    state.PauseTiming();
    window.form->ReloadPlan();
    state.ResumeTiming();
    window.form->SpbAutoClick();
    chart.render(&target);
    benchmark::DoNotOptimize(target.bits());
  }
  const TAllocOutcome last = window.form->Board().AutoAllocate(nullptr);
  state.counters["lots"] = last.report.LotsPlaced;
  state.counters["unplaced"] = static_cast<double>(last.report.Failures.size());
}
BENCHMARK(BM_AllocateAndRepaint)->Unit(benchmark::kMillisecond);

// What the repaint asks of the board's Qt-free painting logic alone: the
// looks of every cell of the repainted area and the overlay.
void BM_CellLooks(benchmark::State& state) {
  TBoardWindow window;
  TCustomGantt& chart = window.form->Gantt();
  TPlanBoard& board = window.form->Board();
  const TGanttMap map = chart.Map();
  const std::vector<TGanttColumn> cols = map.VisibleCols(0, 1600);
  const std::vector<TGanttSlot> rowSlots = map.VisibleSlots(0, 900);
  size_t bars = 0;
  for (auto _ : state) {
    bars = 0;
    for (const TGanttSlot& slot : rowSlots) {
      if (slot.row >= map.RowCount()) continue;
      const std::string& resource = chart.GanttResources()[static_cast<size_t>(slot.row)];
      for (const TGanttColumn& col : cols) {
        const TDateTimeEx day = TDateTimeEx::FromDayNumber(map.LeftDay() + col.col);
        const TCellLook look = CellLook(board.Data(), board.Params, TBoardMode::Move, resource, day,
                                        TGanttBox{0, 0, map.ColWidth(), map.RowHeight()});
        bars += look.bars.size();
      }
    }
    const TOverlay overlay = BuildOverlay(
        board.Data(), board.Params, chart.GanttResources(), TDateTimeEx::FromDayNumber(map.LeftDay() + cols.front().col),
        TDateTimeEx::FromDayNumber(map.LeftDay() + cols.back().col), [&](const TLinkNode& job, TGanttBox& box) {
          QRect rect;
          if (!window.form->JobBarRect(job, rect)) return false;
          box = {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
          return true;
        });
    benchmark::DoNotOptimize(overlay.marks.data());
  }
  state.counters["bars"] = static_cast<double>(bars);
}
BENCHMARK(BM_CellLooks)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return mirelo::bench::RunWithApplication(argc, argv, mirelo::bench::RunWithDoubling);
}
