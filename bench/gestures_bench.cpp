// A drop on the planning board at a real shop's size: a shopgen shop of
// 20,000 open jobs (today 2026-12-14) in the real board form, its chart
// with a 1600 x 900 main area at the default zoom. A job is dropped onto a
// job 25 places before it on a busy in-house chain, so that it lands behind
// that job and pushes what follows. Timed: the drop (the move with its push,
// the fix the group-4 button gives, the link group's copy, the lanes laid
// out again) with the repaint of the two changed rows; the same with the
// undo snapshot the board pushes; and the whole gesture as the planner makes
// it, pointer events on the chart from the press to the release (selection,
// panels, drop, snapshot) with the repaint of the window after it. Between
// iterations the plan is put back from a text file and the undo history
// restarts, untimed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/boardgestures.h"
#include "board/planboard.h"
#include "boardwindow.h"
#include "components/gantt.h"
#include "core/database.h"
#include "datafile.h"
#include "frmmain.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "noteboxhook.h"
#include "qtmain.h"
#include "shopgen/shopgen.h"
#include "testsupport.h"

using namespace mirelo;

namespace {

constexpr int kJobs = 20000;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_gestures: %s\n", what.c_str());
  std::exit(1);
}

const TFixedClock& Clock() {
  static const TFixedClock clock(TDateTimeEx::FromParts(2026, 12, 14, 10, 0));
  return clock;
}

TDatabase& Shop() {
  static TDatabase db;
  static bool opened = false;
  if (opened) return db;
  shopgen::TShopParams params;
  params.jobs = kJobs;
  params.today = "20261214";
  params.history = false;
  std::string error;
  const std::string file = test::MakeDataFile("bench-gestures", {shopgen::GenerateShop(params)}, &error);
  if (file.empty() || !(error = db.OpenDatabase(file)).empty()) Fail("no data file: " + error);
  const std::string cache = test::TestBinDir() + "t/bench-gestures/cache";
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  opened = true;
  return db;
}

TLinkNode* Job(TPlanBoard& board, const std::string& key) {
  const auto& jobs = board.Data().LinkNodeManager.Jobs();
  const auto found = jobs.find(key);
  if (found == jobs.end()) Fail("no job " + key);
  return found->second.get();
}

// The real form in a window whose chart has a 1600 x 900 main area, the
// plan loaded, the drop picked.
struct TBoardWindow {
  TBoardWindow() {
    Shop();
    form = bench::ShowBoardForm(host, Clock(), QSize(1600, 900));
    if (!form->ReloadPlan()) Fail("the plan did not load");
    base = test::FreshFolder("bench-gestures-plan") + "base.txt";
    std::string error;
    if (!Board().Data().LinkNodeManager.SaveToFile(base, &error)) Fail(error);
    PickDrop();
  }

  TPlanBoard& Board() { return form->Board(); }
  TCustomGantt& Chart() { return form->Gantt(); }

  // Busy in-house chains: the job 25 places on goes onto the start of a job
  // in the middle, pushing what follows; the try with the most pushes.
  void PickDrop() {
    TDatabaseData& data = Board().Data();
    data.LinkNodeManager.ResourceNodes.ForEachChain([&](const std::string& resId, int dnFg, TLinkNode* head) {
      const TM_RESOURCE_DATA* res = data.Resources().Find(resId);
      std::vector<TLinkNode*> chain;
      for (TLinkNode* job = head->ResNext; job; job = job->ResNext) chain.push_back(job);
      if (res == nullptr || res->OUT_FG != 0 || chain.size() < 60 || !moverKey.empty()) return;
      const size_t i = chain.size() / 2;
      if (MinutesBetween(chain[i]->ST_TM, chain[i + 25]->ST_TM) > 20 * 1440) return;
      targetKey = TLinkNodeManager::MakeKey(*chain[i]);
      moverKey = TLinkNodeManager::MakeKey(*chain[i + 25]);
      resource = resId;
      lane = dnFg;
    });
    if (moverKey.empty()) Fail("no chain to drop on");
    TLinkNode* target = Job(Board(), targetKey);
    at = target->ST_TM.AddMinutes(30);
    std::vector<std::pair<std::string, int64_t>> before;
    for (TLinkNode* j = target->ResNext; j != nullptr; j = j->ResNext)
      if (TLinkNodeManager::MakeKey(*j) != moverKey) before.push_back({TLinkNodeManager::MakeKey(*j), j->ST_TM.Ms()});
    std::string error;
    if (!DropJob(Board(), Job(Board(), moverKey), resource, lane, at, TDropFix::Resource, error))
      Fail("the drop is refused " + error);
    for (const auto& [key, start] : before) pushed += Job(Board(), key)->ST_TM.Ms() != start;
    Restore();
  }

  // The loaded plan back, nothing selected, the history restarted, the
  // target's day at the left edge and its row in the middle.
  void Restore() {
    Board().ClearSelection();
    form->BroadcastSelection(form, nullptr);
    std::string error;
    if (!Board().Data().LinkNodeManager.LoadFromFile(base, &error)) Fail(error);
    Board().UndoControl().Reset(Board().Data().LinkNodeManager);
    form->ReloadPanels();
    Chart().GanttPullBoth(Job(Board(), targetKey)->ST_TM.DayStart().AddDays(-1), resource);
    form->RepaintBoard();
    QApplication::processEvents();
  }

  // The rows of the mover's resource and the target's, as the chart shows them.
  QRegion ChangedRows(const std::string& from) {
    const int width = Chart().GanttMainBox()->width();
    QRegion rows;
    for (const std::string& r : {from, resource}) {
      const QRect row = Chart().GanttRect(r, Board().Params.Today, Board().Params.Today);
      rows += QRect(0, row.top(), width, row.height());
    }
    return rows;
  }

  void Send(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* box = Chart().GanttMainBox();
    QMouseEvent event(type, p, box->mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(box, &event);
  }

  QWidget host;
  TFrmMain* form = nullptr;
  test::NoteboxHook hook;
  std::string base, targetKey, moverKey, resource;
  int lane = 0;
  TDateTimeEx at;
  int pushed = 0;
};

// Made once for every benchmark, and gone before the application is: a
// widget outliving it crashes the program at exit.
TBoardWindow* window = nullptr;

TBoardWindow& Window() {
  if (window == nullptr) {
    window = new TBoardWindow;
    qAddPostRoutine([] {
      delete window;
      window = nullptr;
    });
  }
  return *window;
}

void Drop(benchmark::State& state, bool snapshot) {
  TBoardWindow& w = Window();
  QImage target(w.Chart().GanttMainBox()->size(), QImage::Format_ARGB32_Premultiplied);
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    w.Restore();
    TLinkNode* mover = Job(w.Board(), w.moverKey);
    const std::string from = mover->RES_ID;
    state.ResumeTiming();
    if (!DropJob(w.Board(), mover, w.resource, w.lane, w.at, TDropFix::Resource, error)) Fail("refused " + error);
    if (snapshot && !w.Board().PushUndo(error)) Fail(error);
    w.Chart().GanttMainBox()->render(&target, QPoint(), w.ChangedRows(from));
    benchmark::DoNotOptimize(target.bits());
  }
  state.counters["jobs"] = static_cast<double>(w.Board().Data().LinkNodeManager.Count());
  state.counters["pushed"] = w.pushed;
}

void BM_Drop(benchmark::State& state) { Drop(state, false); }
void BM_DropAndSnapshot(benchmark::State& state) { Drop(state, true); }

// Press on the mover's bar, a move past the threshold, a move to the target
// and the release, then the window's repaint.
void BM_DropGesture(benchmark::State& state) {
  TBoardWindow& w = Window();
  for (auto _ : state) {
    state.PauseTiming();
    w.Restore();
    QRect bar;
    if (!w.form->JobBarRect(*Job(w.Board(), w.moverKey), bar)) Fail("the mover has no bar");
    const QRect row = w.Chart().GanttRect(w.resource, w.at, w.at);
    const QPoint press(bar.left(), bar.top() + bar.height() / 2);
    const QPoint drop(row.left(), row.top() + (w.lane == 0 ? 6 : 18));
    if (!w.Chart().GanttMainBox()->rect().contains(press) || !w.Chart().GanttMainBox()->rect().contains(drop))
      Fail("the drop does not fit on the screen");
    state.ResumeTiming();
    w.Send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    w.Send(QEvent::MouseMove, press + QPoint(0, 8), Qt::NoButton, Qt::LeftButton);
    w.Send(QEvent::MouseMove, drop, Qt::NoButton, Qt::LeftButton);
    w.Send(QEvent::MouseButtonRelease, drop, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    state.PauseTiming();
    if (w.Board().UndoControl().Index() != 1) Fail("the gesture took no snapshot");
    if (Job(w.Board(), w.moverKey)->RES_ID != w.resource) Fail("the gesture moved nothing");
    state.ResumeTiming();
  }
}

BENCHMARK(BM_Drop)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropAndSnapshot)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropGesture)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return mirelo::bench::RunWithApplication(argc, argv); }
