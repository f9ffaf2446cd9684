// Kill trials of the plan save: a child process saves a shop's 20,000-job
// plan again and again and is killed (SIGKILL) at random moments, most of
// them in the middle of a save. After each kill the data file opens with the
// key, the engine's integrity check finds nothing wrong, and the jobs are
// one whole plan: the one committed last or the one being saved, never a mix
// of the two and never a part of one. Four data files take five trials each,
// side by side, so that the trials take a fifth of the time they would in a
// row.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "datafile.h"
#include "shopplan.h"
#include "testsupport.h"

extern char** environ;

namespace mirelo {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr int kFiles = 4;
constexpr int kTrialsPerFile = 5;
constexpr unsigned kSeed = 16;  // the moments of the kills
constexpr auto kPatience = std::chrono::seconds(300);

// A plansaver child and what it wrote.
class Child {
 public:
  explicit Child(std::vector<std::string> args) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    std::string path = test::TestBinDir() + "plansaver";
    std::vector<char*> argv = {path.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~Child() {
    Kill();
    if (out_ >= 0) close(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Reads until the text has come; false when the child ended or time ran out.
  bool WaitFor(const std::string& text) {
    const auto end = steady_clock::now() + kPatience;
    while (out.find(text) == std::string::npos) {
      auto left = std::chrono::duration_cast<milliseconds>(end - steady_clock::now()).count();
      pollfd p{out_, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0 || !ReadSome()) return false;
    }
    return true;
  }

  // Reads all it writes until it ends by itself; its exit code.
  int Finish() {
    while (ReadSome()) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Kills and reaps it; what it wrote is then in `out`.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    Finish();
  }

  std::string out;

 private:
  bool ReadSome() {
    char buf[256];
    ssize_t n = read(out_, buf, sizeof buf);
    if (n > 0) out.append(buf, static_cast<size_t>(n));
    return n > 0;
  }

  pid_t pid_ = -1;
  int out_ = -1;
};

// The plan the file holds; -1 with what is wrong in `problem`.
int Inspect(const std::string& file, std::string& problem) {
  Child check({"check", file});
  int code = check.Finish();
  int plan = -1;
  if (code != 0 || std::sscanf(check.out.c_str(), "plan %d", &plan) != 1) problem = check.out;
  return plan;
}

struct Trials {
  std::string file;
  unsigned seed = 0;
  std::string problem;  // the first
  double saveMs = 0;
  int kept = 0;  // kills after which the plan before the save was found

  // A save of plan 0 measures the span the kills fall in; then each trial
  // kills a child that saves the next plans.
  void Run() {
    std::mt19937 rng(seed);
    int held = -1;
    for (int trial = 0; trial <= kTrialsPerFile && problem.empty(); ++trial) {
      Child saver({"save", file, std::to_string(held + 1)});
      if (!saver.WaitFor("R")) return Fail(trial, "the child did not start: " + saver.out);
      if (trial == 0) {
        const auto start = steady_clock::now();
        if (!saver.WaitFor("S")) return Fail(trial, "the first save did not end: " + saver.out);
        saveMs = std::chrono::duration<double, std::milli>(steady_clock::now() - start).count();
      } else {
        std::uniform_real_distribution<double> moment(0, saveMs * 1.25);
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(moment(rng)));
      }
      saver.Kill();
      const int saved = static_cast<int>(std::count(saver.out.begin(), saver.out.end(), 'S'));
      std::string wrong;
      const int plan = Inspect(file, wrong);
      if (plan < 0) return Fail(trial, wrong);
      // Save i of the child wrote plan held + i.
      if (plan != held + saved && plan != held + saved + 1)
        return Fail(trial, "plan " + std::to_string(plan) + " after " + std::to_string(saved) + " saves from plan " +
                               std::to_string(held));
      kept += trial > 0 && plan == held;
      held = plan;
    }
  }

  void Fail(int trial, const std::string& what) { problem = "trial " + std::to_string(trial) + ": " + what; }
};

TEST(KillTrials, AKilledSaveLeavesTheOldPlanOrTheNewOneWhole) {
  Trials trials[kFiles];
  for (int i = 0; i < kFiles; ++i) {
    std::string error;
    trials[i].file = test::MakeDataFile("killtrials-" + std::to_string(i), {test::ShopOrderSql()}, &error);
    ASSERT_FALSE(trials[i].file.empty()) << error;
    trials[i].seed = kSeed + static_cast<unsigned>(i);
  }
  std::vector<std::thread> threads;
  for (Trials& t : trials) threads.emplace_back([&t] { t.Run(); });
  for (std::thread& t : threads) t.join();
  for (const Trials& t : trials) {
    EXPECT_EQ(t.problem, "") << t.file;
    std::printf("%s: %d kills in saves of %.0f ms, the plan before the save found %d times\n", t.file.c_str(),
                kTrialsPerFile, t.saveMs, t.kept);
  }
}

}  // namespace
}  // namespace mirelo
