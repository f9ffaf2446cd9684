// The wait indicator end to end. Its starter: the real wait program started
// without waiting for it, found ready through its channel, ended and reaped,
// also before it is up, or handed over; stand-ins that never get ready. The
// indicator: the process's one wait program kept between waits, its window
// shown at the planned instant of a long wait and never for a short one,
// nested waits of two modules, a killed starter, a missing program. What the
// wait program did is read from its report file.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/kickandkill.h"
#include "core/waitprogram.h"
#include "testplug.h"
#include "testsupport.h"
#include "widgets/holdon.h"

namespace fs = std::filesystem;
namespace waitprogram = mirelo::waitprogram;
using mirelo::THoldon;
using mirelo::THoldonScope;
using mirelo::TKickAndKill;
using mirelo::test::FreshFolder;
using mirelo::test::TestBinDir;
using mirelo::test::TestPlug;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

extern char** environ;

namespace {

// Ended and reaped: a zombie would still answer kill(pid, 0).
bool Gone(pid_t pid) { return kill(pid, 0) == -1 && errno == ESRCH; }

bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

// A child gone, but not reaped yet. Every thread of it has ended (its files
// closed), not only its main one, which shows as a zombie before the others.
bool Ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// What a helper wrote to a file, once the file is there; "" when it did not
// appear within the wait.
std::string WrittenFile(const std::string& file, std::chrono::milliseconds wait = 10s) {
  const auto deadline = Clock::now() + wait;
  while (!fs::exists(file) && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
  return fs::exists(file) ? mirelo::test::ReadFileBytes(file) : std::string();
}

// The process id a helper wrote to a file, 0 when none came.
pid_t PidFromFile(const std::string& file) { return std::atoi(WrittenFile(file).c_str()); }

bool ReapedWithin(pid_t pid, std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  while (Clock::now() < deadline) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

pid_t Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

std::string Holdon() { return TestBinDir() + "holdon"; }

// Every wait program of this test reports to one file, named before the
// first one starts.
std::string ReportFile() {
  static const std::string file = FreshFolder("holdon-report") + "report";
  return file;
}
[[maybe_unused]] const bool reportNamed = setenv(waitprogram::kReportVariable, ReportFile().c_str(), 1) == 0;

// A line of the report: "<pid> <what> [<instant> [<instant>]]".
struct TReport {
  pid_t pid = 0;
  std::string what;
  long long first = 0, second = 0;
};

std::vector<TReport> ReportLines() {
  std::ifstream in(ReportFile());
  std::vector<TReport> lines;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    TReport r;
    fields >> r.pid >> r.what >> r.first >> r.second;
    lines.push_back(r);
  }
  return lines;
}

// The program's lines after the first `mark` lines of the report, once
// `count` of them say `what` (or when 20 seconds are over).
std::vector<TReport> WaitForLines(size_t mark, pid_t pid, const std::string& what, int count = 1) {
  const auto deadline = Clock::now() + 20s;
  for (;;) {
    std::vector<TReport> lines = ReportLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(mark, lines.size())));
    std::erase_if(lines, [&](const TReport& r) { return r.pid != pid; });
    if (std::count_if(lines.begin(), lines.end(), [&](const TReport& r) { return r.what == what; }) >= count ||
        Clock::now() >= deadline)
      return lines;
    std::this_thread::sleep_for(5ms);
  }
}

// What the window was told and did, without the program's start.
std::vector<std::string> Steps(const std::vector<TReport>& lines) {
  std::vector<std::string> steps;
  for (const TReport& r : lines)
    if (r.what != "ready") steps.push_back(r.what);
  return steps;
}

const TReport* Find(const std::vector<TReport>& lines, const std::string& what) {
  for (const TReport& r : lines)
    if (r.what == what) return &r;
  return nullptr;
}

long long Nanos(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// The process's wait program, up: started by a wait of its own if none runs.
pid_t UpWaitProgram() {
  const size_t mark = ReportLines().size();
  THoldon holdon;
  holdon.Start();
  holdon.Stop();
  const pid_t pid = THoldon::ProgramPid();
  WaitForLines(mark, pid, "hide");
  return pid;
}

// Kills the process's wait program; it stays a zombie until the next wait
// finds it gone and starts a fresh one.
void KillWaitProgram() {
  const pid_t pid = UpWaitProgram();
  kill(pid, SIGKILL);
  const auto deadline = Clock::now() + 10s;
  while (!Ended(pid) && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
}

// Up for a case's wait, or killed so that the wait starts a fresh one.
void PrepareWaitProgram(bool fresh) {
  if (fresh)
    KillWaitProgram();
  else
    UpWaitProgram();
}

}  // namespace

TEST(KickAndKill, StartsOnceEndsAndReaps) {
  pid_t first = 0;
  {
    TKickAndKill starter;
    starter.Kill();  // nothing held: nothing happens
    EXPECT_FALSE(starter.WaitReady(0ms));
    ASSERT_TRUE(starter.Kick(Holdon(), THoldon::kArgument));
    first = starter.Pid();
    ASSERT_GT(first, 0);
    EXPECT_TRUE(starter.WaitReady(20s)) << "the wait program came up and said so";
    EXPECT_TRUE(Alive(first));

    EXPECT_TRUE(starter.Kick(Holdon(), THoldon::kArgument));  // held already: starts nothing
    EXPECT_EQ(starter.Pid(), first);

    starter.Kill();
    EXPECT_FALSE(starter.Held());
    TKickAndKill::FinishEnding();
    EXPECT_TRUE(Gone(first));

    ASSERT_TRUE(starter.Kick(Holdon(), THoldon::kArgument));  // again after Kill
    pid_t second = starter.Pid();
    EXPECT_NE(second, first);
    first = second;
  }
  TKickAndKill::FinishEnding();
  EXPECT_TRUE(Gone(first)) << "the destructor leaves no wait program behind";
}

TEST(KickAndKill, AProgramThatNeverGetsReadyDelaysNothingAndIsEndedAtKill) {
  const std::string pidFile = FreshFolder("neverready") + "pid";
  setenv("NEVERREADY_PIDFILE", pidFile.c_str(), 1);
  TKickAndKill starter;
  EXPECT_TRUE(starter.Kick(TestBinDir() + "neverready", THoldon::kArgument)) << "the start does not wait for it";
  unsetenv("NEVERREADY_PIDFILE");
  ASSERT_TRUE(starter.Held());
  const pid_t pid = starter.Pid();
  EXPECT_EQ(PidFromFile(pidFile), pid);
  EXPECT_FALSE(starter.WaitReady(100ms));
  EXPECT_TRUE(Alive(pid));
  starter.Kill();
  EXPECT_FALSE(starter.Held());
  EXPECT_EQ(TKickAndKill::EndingCount(), 1u) << "Kill does not wait for it to go";
  TKickAndKill::FinishEnding();
  EXPECT_EQ(TKickAndKill::EndingCount(), 0u);
  EXPECT_TRUE(Gone(pid)) << "a stand-in that ignores SIGTERM is still ended and reaped";
}

TEST(KickAndKill, KillLeavesTheReapToTheNextStartOrTheEnd) {
  TKickAndKill starter;
  ASSERT_TRUE(starter.Kick(Holdon(), THoldon::kArgument));
  const pid_t first = starter.Pid();
  ASSERT_TRUE(starter.WaitReady(20s));
  starter.Kill();
  EXPECT_FALSE(starter.Held());
  ASSERT_EQ(TKickAndKill::EndingCount(), 1u) << "not reaped by Kill itself";
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!Ended(first) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  ASSERT_TRUE(Ended(first));

  // Another starter's start reaps it.
  TKickAndKill other;
  ASSERT_TRUE(other.Kick(Holdon(), THoldon::kArgument));
  EXPECT_TRUE(Gone(first)) << "reaped at the next start";
  EXPECT_EQ(TKickAndKill::EndingCount(), 0u);
  const pid_t second = other.Pid();
  other.Kill();
  TKickAndKill::FinishEnding();
  EXPECT_TRUE(Gone(second));
  EXPECT_EQ(TKickAndKill::EndingCount(), 0u);
}

TEST(KickAndKill, StartsNothingItCannotRun) {
  struct Case {
    const char* what;
    std::string program;
  } cases[] = {
      {"missing file", TestBinDir() + "no-such-program"},
      {"a folder", TestBinDir()},
      {"not executable", TestBinDir() + "mirelo.conf"},
  };
  for (const Case& c : cases) {
    TKickAndKill starter;
    EXPECT_FALSE(starter.Kick(c.program, THoldon::kArgument)) << c.what;
    EXPECT_FALSE(starter.Held()) << c.what;
    EXPECT_EQ(starter.Pid(), 0) << c.what;
  }
  // A program that ends by itself without its ready line is held until Kill
  // reaps it.
  TKickAndKill starter;
  ASSERT_TRUE(starter.Kick("/bin/false", THoldon::kArgument));
  const pid_t pid = starter.Pid();
  EXPECT_FALSE(starter.WaitReady(20s)) << "the pipe closed without the line";
  starter.Kill();
  TKickAndKill::FinishEnding();
  EXPECT_TRUE(Gone(pid));
}


TEST(KickAndKill, ReleaseHandsTheProgramOverUntilItsChannelCloses) {
  TKickAndKill starter;
  ASSERT_TRUE(starter.Kick(Holdon(), THoldon::kArgument));
  ASSERT_TRUE(starter.WaitReady(20s));
  const TKickAndKill::TReleased released = starter.Release();
  EXPECT_FALSE(starter.Held());
  ASSERT_GT(released.pid, 0);
  starter.Kill();  // holds nothing: the released program goes on
  TKickAndKill::FinishEnding();
  EXPECT_TRUE(Alive(released.pid));
  EXPECT_TRUE(TKickAndKill::Send(released.channel, "hide\n"));
  close(released.channel);
  EXPECT_TRUE(ReapedWithin(released.pid, 10s)) << "the program ends when its channel closes";
  EXPECT_EQ(starter.Release().pid, 0) << "nothing left to hand over";
}

TEST(KickAndKill, SendToAGoneProgramFailsWithoutSigpipe) {
  TKickAndKill starter;
  ASSERT_TRUE(starter.Kick("/bin/true", THoldon::kArgument));
  EXPECT_FALSE(starter.WaitReady(20s)) << "its channel closed when it ended";
  const TKickAndKill::TReleased released = starter.Release();
  ASSERT_TRUE(ReapedWithin(released.pid, 10s));
  EXPECT_FALSE(TKickAndKill::Send(released.channel, "show 0\n"));  // this process is still here
  close(released.channel);
}

TEST(Holdon, StartAndStopSetTheCursorAndKeepOneProgram) {
  QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));  // something other than the default
  const size_t mark = ReportLines().size();
  THoldon holdon;
  holdon.Start();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  const pid_t pid = THoldon::ProgramPid();
  ASSERT_GT(pid, 0) << "not started: " << THoldon::ProgramPath();
  holdon.Start();  // started already: counts nothing, so that one Stop ends the wait
  holdon.Stop();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the default cursor after Stop";
  EXPECT_TRUE(Find(WaitForLines(mark, pid, "hide"), "hide")) << "the wait did not end";
  holdon.Stop();  // idle: harmless
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  THoldonScope next(holdon);
  EXPECT_EQ(THoldon::ProgramPid(), pid) << "the program is kept for the next wait";
}

// The rule is the program's: a hide sent before the planned instant is taken
// first, however late the program gets to it. A test held up past that
// instant (a loaded machine) cannot tell, and checks only the plan.
TEST(Holdon, AWaitThatEndsBeforeItsDelayShowsNothing) {
  enum class TProgram {
    Up,
    Starting,  // the lines wait in the channel until it is up
    HeldUp,    // stopped once it has set its timer, let go after the instant
  };
  struct Case {
    const char* what;
    TProgram program;
    std::chrono::milliseconds work;
  } cases[] = {
      {"program up, stopped at once", TProgram::Up, 0ms},
      {"program up, stopped after 50 ms", TProgram::Up, 50ms},
      {"program starting, stopped after 50 ms", TProgram::Starting, 50ms},
      {"program held up past the instant", TProgram::HeldUp, 0ms},
  };
  for (const Case& c : cases) {
    PrepareWaitProgram(c.program == TProgram::Starting);
    const size_t mark = ReportLines().size();
    THoldon holdon;
    const auto before = Clock::now();
    holdon.Start();
    const pid_t pid = THoldon::ProgramPid();
    std::vector<TReport> early;  // held up: what it took before it was stopped
    if (c.program == TProgram::HeldUp) early = WaitForLines(mark, pid, "show");
    const TReport* taken = Find(early, "show");
    if (taken) kill(pid, SIGSTOP);
    std::this_thread::sleep_for(c.work);
    holdon.Stop();
    const auto stopped = Clock::now();
    if (taken) {
      std::this_thread::sleep_until(Clock::time_point(std::chrono::nanoseconds(taken->first)) + 50ms);
      kill(pid, SIGCONT);
    }
    const std::vector<TReport> lines = WaitForLines(mark, pid, "hide");
    const TReport* show = Find(lines, "show");
    ASSERT_NE(show, nullptr) << c.what;
    EXPECT_GE(show->first, Nanos(before + THoldon::kShowDelay)) << c.what;
    EXPECT_LE(show->first, Nanos(stopped + THoldon::kShowDelay)) << c.what;
    if (Nanos(stopped) < show->first)
      EXPECT_EQ(Steps(lines), (std::vector<std::string>{"show", "hide"})) << c.what;
  }
}

TEST(Holdon, ALongWaitShowsTheWindowAtItsPlannedInstant) {
  static_assert(THoldon::kShowDelay < 200ms, "on screen within 0.2 s of the start");
  for (const bool freshProgram : {false, true}) {
    PrepareWaitProgram(freshProgram);
    const size_t mark = ReportLines().size();
    THoldon holdon;
    const auto before = Clock::now();
    holdon.Start();
    const auto after = Clock::now();
    const pid_t pid = THoldon::ProgramPid();
    WaitForLines(mark, pid, "shown");
    holdon.Stop();
    const std::vector<TReport> lines = WaitForLines(mark, pid, "hide");
    EXPECT_EQ(Steps(lines), (std::vector<std::string>{"show", "shown", "hide"})) << freshProgram;
    const TReport* show = Find(lines, "show");
    const TReport* shown = Find(lines, "shown");
    ASSERT_TRUE(show && shown) << freshProgram;
    EXPECT_GE(show->first, Nanos(before + THoldon::kShowDelay)) << freshProgram;
    EXPECT_LE(show->first, Nanos(after + THoldon::kShowDelay)) << freshProgram;
    EXPECT_EQ(shown->first, show->first) << freshProgram;
    EXPECT_GE(shown->second, show->first) << "never before its instant; " << freshProgram;
  }
}

// Two indicators, of one module or of the test program and the test
// plug-in (each with its own copy of the code), one inside the other's wait:
// one show, and the hide only at the last Stop, whichever stops first.
TEST(Holdon, NestedWaitsKeepTheWindowUntilTheLastStop) {
  TestPlug plug;
  ASSERT_TRUE(plug.Loaded());
  struct TIndicator {
    std::function<void()> start, stop;
  };
  THoldon a, b;
  TIndicator first{[&] { a.Start(); }, [&] { a.Stop(); }};
  TIndicator second{[&] { b.Start(); }, [&] { b.Stop(); }};
  TIndicator plugin{[&] { plug.Call("holdon.start"); }, [&] { plug.Call("holdon.stop"); }};
  struct Case {
    const char* what;
    TIndicator *outer, *inner;
    bool innerStopsFirst;
  } cases[] = {
      {"one module, the inner stops first", &first, &second, true},
      {"one module, the outer stops first", &first, &second, false},
      {"the plug-in inside, it stops first", &first, &plugin, true},
      {"the plug-in outside, it stops first", &plugin, &first, false},
  };
  for (const Case& c : cases) {
    const pid_t pid = UpWaitProgram();
    EXPECT_EQ(plug.Call("holdon.pid"), pid) << "the plug-in finds the same program";
    const size_t mark = ReportLines().size();
    c.outer->start();
    c.inner->start();
    WaitForLines(mark, pid, "shown");
    (c.innerStopsFirst ? c.inner : c.outer)->stop();
    const auto lastStop = Clock::now();
    (c.innerStopsFirst ? c.outer : c.inner)->stop();
    WaitForLines(mark, pid, "hide");
    // A wait of its own after them: a late line for them comes before its
    // show, the last one.
    UpWaitProgram();
    std::vector<TReport> lines = WaitForLines(mark, pid, "show", 2);
    const auto fence = std::find_if(lines.rbegin(), lines.rend(), [](const TReport& r) { return r.what == "show"; });
    if (fence != lines.rend()) lines.erase(std::prev(fence.base()), lines.end());
    EXPECT_EQ(Steps(lines), (std::vector<std::string>{"show", "shown", "hide"})) << c.what;
    if (const TReport* hide = Find(lines, "hide"))
      EXPECT_GE(hide->first, Nanos(lastStop)) << "hidden before the last Stop: " << c.what;
  }
}

TEST(Holdon, TheWaitProgramEndsWhenItsStarterIsKilled) {
  // Orphans come to this process, so that the wait program can be reaped here.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  struct Case {
    const char* what;
    std::string how;  // kickstarter's first argument
  } cases[] = {
      {"held by TKickAndKill", Holdon()},
      {"kept by THoldon after its wait", "--holdon"},
  };
  for (const Case& c : cases) {
    const std::string pidFile = FreshFolder("kickstarter") + "pid";
    const pid_t starter = Spawn({TestBinDir() + "kickstarter", c.how, pidFile});
    ASSERT_GT(starter, 0) << c.what;
    const pid_t waitProgram = PidFromFile(pidFile);
    ASSERT_GT(waitProgram, 0) << "the starter started no wait program: " << c.what;
    EXPECT_TRUE(Find(WaitForLines(0, waitProgram, "ready"), "ready")) << "never up: " << c.what;
    EXPECT_TRUE(Alive(waitProgram)) << c.what;

    kill(starter, SIGKILL);
    ASSERT_EQ(waitpid(starter, nullptr, 0), starter) << c.what;
    EXPECT_TRUE(ReapedWithin(waitProgram, 10s)) << "the wait program outlived its starter: " << c.what;
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// The starter alone in a folder (with the value store): no wait program
// beside it.
TEST(Holdon, AMissingWaitProgramOnlyChangesTheCursor) {
  const std::string folder = FreshFolder("holdon-missing");
  for (const char* file : {"kickstarter", "valstore.so"}) fs::copy_file(TestBinDir() + file, folder + file);
  const pid_t starter = Spawn({folder + "kickstarter", "--holdon", folder + "result"});
  ASSERT_GT(starter, 0);
  std::istringstream result(WrittenFile(folder + "result"));
  int program = -1, during = 0, after = 0;
  EXPECT_TRUE(result >> program >> during >> after) << "no result from the starter";
  EXPECT_EQ(program, 0) << "no wait program";
  EXPECT_EQ(during, static_cast<int>(Qt::WaitCursor));
  EXPECT_EQ(after, -1) << "the default cursor after the wait";
  kill(starter, SIGKILL);
  waitpid(starter, nullptr, 0);
}
