// The host program as a user meets it, timed from outside as whole processes
// on a virtual X display of the benchmark's own: from the start of the
// program to its login window on screen, and from the keys that log in to the
// main window on screen. Each case runs on a copy of the program folder, with
// the seed data file or one holding 20,000 jobs, and with or without the wait
// program beside the host (without it the wait indicator only changes the
// cursor), so that the two show what the wait program adds to the way in.
// The first board: with the planning board as the only screen, on a shopgen
// shop of 20,000 open jobs with and without its years of history, with the
// first start's empty password or with a password set (stored as the login
// dialog stores it), from the keys that log in to the board's first paint
// with the shop's resources. The exit: on that shop with its password, from
// the key that answers the exit question to the end of the process, the
// exit backup included. The wait window: from the click that starts a long
// or a short wait to the window mapped (or not at all). Needs Xvfb; a run
// ends the program with SIGTERM once it has what it waits for.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "datafile.h"
#include "testsupport.h"
#include "xprogram.h"

namespace fs = std::filesystem;
using namespace mirelo::bench;

namespace {

// 1,000 orders of two lines, each line ten steps: 20,000 jobs, half of them
// placed, on 20 resources.
const char kJobs[] = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
  SELECT printf('R%02d', i), 0, i, 0 FROM n;
INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, QTY_CT, STS_FG)
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999)
  SELECT printf('26-%04d', i), '製品' || i, strftime('%Y%m%d', '2026-10-01', '+' || (i % 200) || ' days'), 10, 0
  FROM n;
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, STS_FG)
  WITH l(k) AS (VALUES (1), (2))
  SELECT ODR_ID, 'D-' || k, '部品' || k, PAY_DT, 10, '20260901', 0 FROM T_ORDER, l;
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM)
  WITH RECURSIVE s(m) AS (SELECT 1 UNION ALL SELECT m + 1 FROM s WHERE m < 10)
  SELECT ODR_ID, DRW_ID, 1, m * 10, 0, ODR_ID || '-' || DRW_ID || '-' || m, ODR_ID || DRW_ID || m, 10, 15,
         'G' || (m % 5), CASE WHEN m % 2 = 0 THEN printf('R%02d', m + 1) END,
         CASE WHEN m % 2 = 0 THEN strftime('%Y%m%d', '2026-09-01', '+' || m || ' days') || '0800' END,
         CASE WHEN m % 2 = 0 THEN strftime('%Y%m%d', '2026-09-01', '+' || m || ' days') || '1030' END
  FROM T_ODRDETAIL, s;
)";

// A copy of the deliverables' program folder with its own data file: the
// seed rows, or those and 20,000 jobs; with or without the wait program.
std::string ProgramFolder(bool jobs, bool waitProgram) {
  const std::string name = std::string("bench-startup-") + (jobs ? "jobs" : "seed") + (waitProgram ? "" : "-nowait");
  const std::string folder = mirelo::test::TestBinDir() + "t/" + name + "/";
  const auto take = [&](const std::string& file) { return waitProgram || file != "holdon"; };
  if (ReuseProgramFolder(folder, take)) return folder;
  std::string error;
  std::string data = mirelo::test::MakeDataFile(name + "-data", jobs ? std::vector<std::string>{kJobs}
                                                                      : std::vector<std::string>{},
                                                &error);
  if (data.empty()) Fail(error);
  FillProgramFolder(name, data, take);
  return folder;
}

struct TRun {
  double toLogin = 0;  // start to the login window, seconds
  double toMain = 0;   // the keys that log in to the main window, seconds
};

std::optional<TRun> RunOnce(const std::string& folder) {
  TDisplay& display = Display();
  Clock::time_point deadline;
  const auto start = Clock::now();
  pid_t pid = StartProgram(folder, deadline);
  if (pid == 0) return std::nullopt;
  std::optional<TRun> run;
  if (auto login = display.WaitForWindow("ログイン", deadline)) {
    const auto shown = Clock::now();
    display.LogIn(*login, "");
    const auto keys = Clock::now();
    if (display.WaitForWindow("Mirelo (", deadline)) {
      run = TRun{std::chrono::duration<double>(shown - start).count(),
                 std::chrono::duration<double>(Clock::now() - keys).count()};
    }
  }
  EndProcess(pid);
  return run;
}

// The board painted with its resources: the row headers (left of the
// chart, under the date header) hold the names.
bool WaitForBoard(xcb_window_t main, Clock::time_point deadline) {
  return Display().WaitForDarkPixels(main, 300, 200, 80, 200, 60, deadline);
}

// From the keys that log in to the board painted with its resources.
std::optional<double> RunToBoard(const std::string& folder, const std::string& password) {
  TDisplay& display = Display();
  Clock::time_point deadline;
  pid_t pid = StartProgram(folder, deadline);
  if (pid == 0) return std::nullopt;
  std::optional<double> seconds;
  if (auto login = display.WaitForWindow("ログイン", deadline)) {
    display.LogIn(*login, password);
    const auto keys = Clock::now();
    if (auto main = display.WaitForWindow("Mirelo (", deadline))
      if (WaitForBoard(*main, deadline)) seconds = std::chrono::duration<double>(Clock::now() - keys).count();
  }
  EndProcess(pid);
  return seconds;
}

// The seconds of each iteration's run, after one untimed run: the first
// start pays for the caches of the system. A run that gives none ends the
// benchmark with the failure.
void TimeRuns(benchmark::State& state, const std::function<std::optional<double>()>& run, const char* failure) {
  if (!run()) {
    state.SkipWithError(failure);
    return;
  }
  for (auto _ : state) {
    std::optional<double> seconds = run();
    if (!seconds) {
      state.SkipWithError(failure);
      return;
    }
    state.SetIterationTime(*seconds);
  }
}

void SevenRuns(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
}

// Arguments: 1 with the shop's history, 1 with a password set.
void BM_LoginToFirstBoard(benchmark::State& state) {
  const bool password = state.range(1) != 0;
  const std::string folder = BoardFolder(state.range(0) != 0, password);
  const std::string typed = password ? kPassword : "";
  TimeRuns(state, [&] { return RunToBoard(folder, typed); }, "the board did not show its resources");
}
BENCHMARK(BM_LoginToFirstBoard)
    ->ArgNames({"history", "password"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Apply(SevenRuns);

// The exit as a user meets it on the board's shop with its history and
// password: logged in, the first screen drawn (the board, or with every
// screen the guide, the bar's buttons), 終了 clicked and the question
// answered with Return; timed from that key to the end of the process (the
// plug-ins closed, the ini file written, the backup made and pruned).
std::optional<double> RunToExit(const std::string& folder, bool everyScreen) {
  TDisplay& display = Display();
  Clock::time_point deadline;
  pid_t pid = StartProgram(folder, deadline);
  if (pid == 0) return std::nullopt;
  auto login = display.WaitForWindow("ログイン", deadline);
  if (login) display.LogIn(*login, kPassword);
  auto main = login ? display.WaitForWindow("Mirelo (", deadline) : std::nullopt;
  const bool drawn = main && (everyScreen ? display.WaitForDarkPixels(*main, 90, 8, 900, 45, 200, deadline)
                                          : WaitForBoard(*main, deadline));
  if (!drawn) {
    EndProcess(pid);
    return std::nullopt;
  }
  display.MovePointer(*main, 40, 28);
  display.PressButton();
  auto question = display.WaitForWindow("確認", deadline);
  if (!question) {
    EndProcess(pid);
    return std::nullopt;
  }
  display.PressReturn(*question);
  const auto answered = Clock::now();
  if (!WaitForEnd(pid, deadline)) return std::nullopt;
  return std::chrono::duration<double>(Clock::now() - answered).count();
}

// Argument: 1 with every screen of the deliverables, 0 with the board alone.
// The untimed first exit also leaves a data file of 4 KiB pages.
void BM_ExitToProcessEnd(benchmark::State& state) {
  const bool everyScreen = state.range(0) != 0;
  const std::string folder = BoardFolder(true, true, everyScreen);
  TimeRuns(state, [&] { return RunToExit(folder, everyScreen); }, "the program did not exit");
}
BENCHMARK(BM_ExitToProcessEnd)
    ->ArgName("every_screen")
    ->Arg(1)
    ->Arg(0)
    ->Apply(SevenRuns);

// Where a wait is started by a click: the board's 割付 once the board is
// drawn, or the board's button on the host's bar (after the close button's
// 81 pixels, the three screens before the board, 65 pixels each) once the
// bar is drawn.
struct TWaitClick {
  bool onBoard;
  int x, y;
};
constexpr TWaitClick kAllocate{true, 124, 85};
constexpr TWaitClick kBoardButton{false, 81 + 7 + 65 * 3 + 30, 28};

// Logged in, the first screen drawn, the click made. The seconds from the
// click to the wait window mapped, -1 when it did not map within
// `patience`; nothing when the program got not so far.
std::optional<double> RunToWaitWindow(const std::string& folder, TWaitClick click, Clock::duration patience) {
  TDisplay& display = Display();
  Clock::time_point deadline;
  pid_t pid = StartProgram(folder, deadline);
  if (pid == 0) return std::nullopt;
  auto login = display.WaitForWindow("ログイン", deadline);
  if (login) display.LogIn(*login, "");
  auto main = login ? display.WaitForWindow("Mirelo (", deadline) : std::nullopt;
  const bool drawn = main && (click.onBoard ? WaitForBoard(*main, deadline)
                                            : display.WaitForDarkPixels(*main, 90, 8, 900, 45, 200, deadline));
  std::optional<double> seconds;
  if (drawn) {
    display.MovePointer(*main, click.x, click.y);
    display.Sync();
    display.Drain();  // the wait windows of the start-up
    const auto clicked = Clock::now();
    display.PressButton();
    const bool mapped = display.WaitForWindow("処理中", clicked + patience).has_value();
    seconds = mapped ? std::chrono::duration<double>(Clock::now() - clicked).count() : -1.0;
  }
  EndProcess(pid);
  return seconds;
}

// Open jobs of the shop whose 割付 takes long: half a second and more, clear
// of the wait window's delay on any machine (on the default shop of 20,000
// jobs it takes some 200 ms here).
constexpr int kLongWaitJobs = 80000;

// Argument 1: a long wait, 割付 on the board of kLongWaitJobs open jobs; the
// time to the wait window mapped. Argument 0: a short one, the board's first
// load on the seed rows; the wait window must not map: `mapped` is 1 when it
// did in the timed run (the time is 0 without).
void BM_ClickToWaitWindow(benchmark::State& state) {
  const bool longWait = state.range(0) != 0;
  const std::string folder = longWait ? BoardFolder(false, false, false, kLongWaitJobs) : ProgramFolder(false, true);
  bool mapped = false;
  TimeRuns(
      state,
      [&]() -> std::optional<double> {
        std::optional<double> seconds =
            RunToWaitWindow(folder, longWait ? kAllocate : kBoardButton, std::chrono::seconds(2));
        if (!seconds || (longWait && *seconds < 0)) return std::nullopt;
        mapped = *seconds >= 0;  // the last run is the timed one
        return std::max(*seconds, 0.0);
      },
      longWait ? "the wait window did not show" : "the program did not reach its bar");
  state.counters["mapped"] = mapped;
}
BENCHMARK(BM_ClickToWaitWindow)
    ->ArgName("long_wait")
    ->Arg(1)
    ->Arg(0)
    ->Apply(SevenRuns);

void Measure(benchmark::State& state, double TRun::*figure) {
  const std::string folder = ProgramFolder(state.range(0) != 0, state.range(1) != 0);
  static std::vector<std::string> warm;
  if (std::find(warm.begin(), warm.end(), folder) == warm.end()) {
    warm.push_back(folder);
    if (!RunOnce(folder)) {  // the first start pays for the caches of the system
      state.SkipWithError("the program did not reach its main window");
      return;
    }
  }
  for (auto _ : state) {
    std::optional<TRun> run = RunOnce(folder);
    if (!run) {
      state.SkipWithError("the program did not reach its main window");
      return;
    }
    state.SetIterationTime((*run).*figure);
  }
}

void BM_StartToLoginWindow(benchmark::State& state) { Measure(state, &TRun::toLogin); }
void BM_LoginToMainWindow(benchmark::State& state) { Measure(state, &TRun::toMain); }

void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"jobs", "wait_program"});
  for (int jobs : {0, 20000})
    for (int wait : {1, 0}) b->Args({jobs, wait});
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_StartToLoginWindow)->Apply(Cases);
BENCHMARK(BM_LoginToMainWindow)->Apply(Cases);

}  // namespace

BENCHMARK_MAIN();
