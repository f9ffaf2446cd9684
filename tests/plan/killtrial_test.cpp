// Kill trials of the plan save: a child process saves a shop's 20,000-job
// plan again and again and is killed (SIGKILL) at random moments, most of
// them in the middle of a save. After each kill the data file opens with the
// key, the engine's integrity check finds nothing wrong, and the jobs are
// one whole plan: the one committed last or the one being saved, never a mix
// of the two and never a part of one; so also when the saves write only the
// rows that changed. Four data files take five trials each,
// side by side, so that the trials take a fifth of the time they would in a
// row.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "datafile.h"
#include "processes.h"
#include "shopplan.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr int kFiles = 4;
constexpr int kTrialsPerFile = 5;
constexpr unsigned kSeed = 16;  // the moments of the kills
constexpr auto kPatience = std::chrono::seconds(300);

// A plansaver child and what it wrote: the check's line, then the signs of
// the save.
class Child : public test::TPipedChild {
 public:
  explicit Child(std::vector<std::string> args) : TPipedChild("plansaver", std::move(args)) {}

  bool WaitFor(const std::string& text) { return TPipedChild::WaitFor(text, kPatience); }

  // How long its first save took, from "R" to the first "S"; 0 when it has
  // not reported one.
  double FirstSaveMs() const {
    if (saved_ == steady_clock::time_point()) return 0;
    return std::chrono::duration<double, std::milli>(saved_ - ready_).count();
  }

  std::string Signs() const {
    size_t end = out.find('\n');
    return end == std::string::npos ? std::string() : out.substr(end + 1);
  }

 protected:
  void Received(steady_clock::time_point now) override {
    if (ready_ == steady_clock::time_point() && Signs().find('R') != std::string::npos) ready_ = now;
    if (saved_ == steady_clock::time_point() && Signs().find('S') != std::string::npos) saved_ = now;
  }

 private:
  steady_clock::time_point ready_, saved_;
};

// The plan of a check's line ("plan N", "plan none": -1); false for any
// other line, which says what is wrong.
bool PlanOf(const std::string& line, int& plan) {
  plan = -1;
  return line == "plan none" || std::sscanf(line.c_str(), "plan %d", &plan) == 1;
}

struct Trials {
  std::string file;
  std::string mode = "save";  // of the saving children
  unsigned seed = 0;
  std::string problem;  // the first
  double saveMs = 0;
  int kills = 0;  // at random moments
  int kept = 0;   // of them, those after which the plan before was found

  // Each child checks what the kill of the one before left, then saves the
  // next plans until it is killed; a last child only checks. The first
  // child's first whole save measures the span the kills fall in, and every
  // save a child reports before its kill measures it again: the machine's
  // load changes meanwhile.
  void Run() {
    std::mt19937 rng(seed);
    int low = -1, high = -1;  // the plans the file may hold
    int before = -1;          // the plan before the last kill
    for (int child = 0; child <= kTrialsPerFile + 1 && problem.empty(); ++child) {
      const bool last = child == kTrialsPerFile + 1;
      Child saver({last ? "check" : mode, file});
      int held = -1;
      if (!saver.WaitFor("\n") || !PlanOf(saver.CheckLine(), held)) return Fail(child, saver.out);
      if (held < low || held > high)
        return Fail(child, "plan " + std::to_string(held) + " where " + std::to_string(low) + " or " +
                               std::to_string(high) + " was saved");
      if (child > 1) kept += held == before;
      if (last) break;
      if (!saver.WaitFor("R")) return Fail(child, "the child did not start: " + saver.out);
      if (child == 0) {
        if (!saver.WaitFor("S")) return Fail(child, "the first save did not end: " + saver.out);
      } else {
        std::uniform_int_distribution<long> moment(0, static_cast<long>(saveMs * 1.25));
        if (!saver.ReadUntil(steady_clock::now() + milliseconds(moment(rng))))
          return Fail(child, "the child ended by itself: " + saver.out);
        kills += 1;
      }
      if (saver.FirstSaveMs() > 0) saveMs = saver.FirstSaveMs();
      saver.Kill();
      // Save i of the child wrote plan held + i; the one after the last
      // reported may have been committed too.
      const std::string signs = saver.Signs();
      low = held + static_cast<int>(std::count(signs.begin(), signs.end(), 'S'));
      high = low + 1;
      before = held;
    }
  }

  void Fail(int child, const std::string& what) { problem = "child " + std::to_string(child) + ": " + what; }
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
    EXPECT_EQ(t.kills, kTrialsPerFile) << t.file;
    std::printf("%s: %d kills at random moments in saves of %.0f ms, the plan before found after %d\n",
                t.file.c_str(), t.kills, t.saveMs, t.kept);
  }
}

// The children read the plan and change it in place: every save after the
// first writes the changed columns of every job, not the whole set.
TEST(KillTrials, AKilledSaveOfTheChangesLeavesTheOldPlanOrTheNewOneWhole) {
  constexpr int kChangeFiles = 2;
  Trials trials[kChangeFiles];
  for (int i = 0; i < kChangeFiles; ++i) {
    std::string error;
    trials[i].file = test::MakeDataFile("killtrials-changes-" + std::to_string(i), {test::ShopOrderSql()}, &error);
    ASSERT_FALSE(trials[i].file.empty()) << error;
    trials[i].seed = kSeed + kFiles + static_cast<unsigned>(i);
    trials[i].mode = "resave";
  }
  std::vector<std::thread> threads;
  for (Trials& t : trials) threads.emplace_back([&t] { t.Run(); });
  for (std::thread& t : threads) t.join();
  for (const Trials& t : trials) {
    EXPECT_EQ(t.problem, "") << t.file;
    EXPECT_EQ(t.kills, kTrialsPerFile) << t.file;
    std::printf("%s: %d kills at random moments in saves of %.0f ms, the plan before found after %d\n",
                t.file.c_str(), t.kills, t.saveMs, t.kept);
  }
}

}  // namespace
}  // namespace mirelo
