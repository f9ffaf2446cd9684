// Kill trials of the plan save: a child process saves a shop's 20,000-job
// plan again and again and is killed (SIGKILL) at random moments, most of
// them in the middle of a save. After each kill the data file opens with the
// key, the engine's integrity check finds nothing wrong, and the jobs are
// one whole plan: the one committed last or the one being saved, never a mix
// of the two and never a part of one.
#include <gtest/gtest.h>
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

#include "core/database.h"
#include "core/query.h"
#include "datafile.h"
#include "shopplan.h"
#include "testsupport.h"

extern char** environ;

namespace mirelo {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr int kTrials = 20;
constexpr unsigned kSeed = 16;  // the moments of the kills
constexpr auto kPatience = std::chrono::seconds(120);

// The saving child, with the signs it wrote: "R" ready, "S" per commit.
class SaverChild {
 public:
  SaverChild(const std::string& file, int firstPlan) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string path = test::TestBinDir() + "plansaver";
    std::string plan = std::to_string(firstPlan);
    std::string name = file;
    char* argv[] = {path.data(), name.data(), plan.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~SaverChild() {
    Kill();
    if (out_ >= 0) close(out_);
  }

  // Reads until the sign comes; false when the child ended or time ran out.
  bool WaitFor(char sign) {
    const auto end = steady_clock::now() + kPatience;
    while (signs_.find(sign) == std::string::npos) {
      auto left = std::chrono::duration_cast<milliseconds>(end - steady_clock::now()).count();
      pollfd p{out_, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0 || !ReadSome()) return false;
    }
    return true;
  }

  // Kills the child and reaps it; the number of saves it had committed
  // (those it could still report).
  int Kill() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = -1;
      while (ReadSome()) {
      }
    }
    return static_cast<int>(std::count(signs_.begin(), signs_.end(), 'S'));
  }

 private:
  bool ReadSome() {
    char buf[64];
    ssize_t n = read(out_, buf, sizeof buf);
    if (n > 0) signs_.append(buf, static_cast<size_t>(n));
    return n > 0;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string signs_;
};

// Which whole plan the file holds; "" or what is wrong with it.
std::string Inspect(const std::string& file, int& plan) {
  plan = -1;
  TDatabase db;
  std::string error = db.OpenDatabase(file);
  if (!error.empty()) return "the file does not open: " + error;
  std::string problem;
  TQuery check(&db);
  if (!check.OpenRecordSet("PRAGMA integrity_check"))
    problem = check.GetLastError();
  else if (check.Fetch("integrity_check") != "ok")
    problem = "integrity check: " + check.Fetch("integrity_check");
  TLinkNodeManager read;
  if (problem.empty() && !read.ReadPlan(db, &error)) problem = error;
  db.ForceCloseDatabase();
  if (!problem.empty()) return problem;
  if (read.Count() != static_cast<size_t>(test::kShopJobs)) return std::to_string(read.Count()) + " jobs";
  // Each of the 20,000 keys is held once, so a job for job matching makes
  // the set the plan.
  plan = test::ShopPlanOf(*read.Jobs().begin()->second);
  for (const auto& [key, job] : read.Jobs()) {
    TLinkNode expected;
    test::FillShopJob(expected, test::ShopJobOf(*job), plan);
    if (job->ToLine() != expected.ToLine()) return "plan " + std::to_string(plan) + " mixed: " + job->ToLine();
  }
  return std::string();
}

TEST(KillTrials, AKilledSaveLeavesTheOldPlanOrTheNewOneWhole) {
  std::string error;
  const std::string file = test::MakeDataFile("killtrials", {test::ShopOrderSql()}, &error);
  ASSERT_FALSE(file.empty()) << error;
  {
    TDatabase db;
    ASSERT_EQ(db.OpenDatabase(file), "");
    TLinkNodeManager first;
    test::MakeShopPlan(first, 0);
    ASSERT_TRUE(first.Save(db, &error)) << error;
    db.ForceCloseDatabase();
  }
  std::mt19937 rng(kSeed);
  double saveMs = 0;
  int held = 0, kept = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    SaverChild child(file, held + 1);
    ASSERT_TRUE(child.WaitFor('R'));
    if (trial == 0) {  // one whole save measures the span the kills fall in
      const auto start = steady_clock::now();
      ASSERT_TRUE(child.WaitFor('S'));
      saveMs = std::chrono::duration<double, std::milli>(steady_clock::now() - start).count();
    } else {
      std::uniform_real_distribution<double> moment(0, saveMs * 1.1);
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(moment(rng)));
    }
    const int saved = child.Kill();
    int plan = -1;
    ASSERT_EQ(Inspect(file, plan), "");
    // Save i of the child wrote plan held + i.
    EXPECT_TRUE(plan == held + saved || plan == held + saved + 1)
        << "plan " << plan << " after " << saved << " saves from plan " << held;
    kept += plan == held;
    held = plan;
  }
  std::printf("%d kills in saves of %.0f ms: the plan before the save %d times, a newer plan %d times\n", kTrials,
              saveMs, kept, kTrials - kept);
}

}  // namespace
}  // namespace mirelo
