// The wait indicator end to end: the real wait program started without
// waiting for it, found ready through its pipe, ended and reaped, also before
// it is up; stand-ins that never get ready; and a wait program whose starter
// is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCursor>
#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "widgets/holdon.h"
#include "core/kickandkill.h"
#include "testsupport.h"

using mirelo::THoldon;
using mirelo::TKickAndKill;
using mirelo::test::FreshFolder;
using mirelo::test::TestBinDir;
using namespace std::chrono_literals;

extern char** environ;

namespace {

// Ended and reaped: a zombie would still answer kill(pid, 0).
bool Gone(pid_t pid) { return kill(pid, 0) == -1 && errno == ESRCH; }

bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

// The process id a helper wrote to a file, once the file is there; 0 when it
// did not appear within the wait.
pid_t PidFromFile(const std::string& file, std::chrono::milliseconds wait = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    std::ifstream in(file);
    int pid = 0;
    if (in >> pid) return pid;
    if (std::chrono::steady_clock::now() >= deadline) return 0;
    std::this_thread::sleep_for(10ms);
  }
}

bool ReapedWithin(pid_t pid, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

std::string Holdon() { return TestBinDir() + "holdon"; }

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

// A zombie: gone, but not reaped yet.
bool Ended(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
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

TEST(Holdon, StartShowsTheWaitProgramAndStopEndsIt) {
  QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));  // something other than the default
  THoldon holdon;
  holdon.Start();
  pid_t pid = holdon.Launcher().Pid();
  ASSERT_GT(pid, 0) << "not started: " << THoldon::ProgramPath();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_TRUE(holdon.Launcher().WaitReady(20s)) << "no ready line from " << THoldon::ProgramPath();

  holdon.Start();  // running already: nothing new
  EXPECT_EQ(holdon.Launcher().Pid(), pid);

  holdon.Stop();
  TKickAndKill::FinishEnding();
  EXPECT_TRUE(Gone(pid));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the default cursor after Stop";
  holdon.Stop();  // idle: harmless
}

TEST(Holdon, StopRightAfterStartEndsTheProgramBeforeItIsUp) {
  // Work shorter than the wait program's start: it is ended on its way up and
  // leaves nothing behind, the next Start starts it again.
  for (int round = 0; round < 3; ++round) {
    THoldon holdon;
    holdon.Start();
    const pid_t pid = holdon.Launcher().Pid();
    ASSERT_GT(pid, 0);
    holdon.Stop();
    TKickAndKill::FinishEnding();
    EXPECT_TRUE(Gone(pid)) << round;
    EXPECT_FALSE(holdon.Launcher().Held());
  }
}

TEST(Holdon, NestedIndicatorsEachStartTheirOwnProgram) {
  THoldon outer, inner;
  outer.Start();
  inner.Start();
  pid_t a = outer.Launcher().Pid(), b = inner.Launcher().Pid();
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_NE(a, b);
  inner.Stop();
  TKickAndKill::FinishEnding();
  EXPECT_TRUE(Gone(b));
  EXPECT_TRUE(Alive(a));
  outer.Stop();
  TKickAndKill::FinishEnding();
  EXPECT_TRUE(Gone(a));
}

TEST(Holdon, WaitProgramEndsWhenItsStarterIsKilled) {
  // Orphans come to this process, so that the wait program can be reaped here.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const std::string pidFile = FreshFolder("kickstarter") + "pid";
  std::string program = TestBinDir() + "kickstarter", holdonPath = Holdon(), file = pidFile;
  char* argv[] = {program.data(), holdonPath.data(), file.data(), nullptr};
  pid_t starter = 0;
  ASSERT_EQ(posix_spawn(&starter, program.c_str(), nullptr, nullptr, argv, environ), 0);
  pid_t waitProgram = PidFromFile(pidFile);
  ASSERT_GT(waitProgram, 0) << "the starter did not get the wait program ready";
  EXPECT_TRUE(Alive(waitProgram));

  kill(starter, SIGKILL);
  ASSERT_EQ(waitpid(starter, nullptr, 0), starter);
  EXPECT_TRUE(ReapedWithin(waitProgram, 10s)) << "the wait program outlived its starter";
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}
