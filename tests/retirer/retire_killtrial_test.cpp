// Kill trials of the retirement: a child retires every order due more than
// a year back from a copy of a shopgen shop with history (2,000 open jobs,
// its day 2025-12-01, the child's 2026-12-14)
// and is killed (SIGKILL) at a random moment, most of them inside its
// transaction. After each kill the file opens with the key, the engine's
// integrity check finds nothing wrong, and it holds exactly the shop before
// or exactly the shop after the retirement: never a mix.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "datafile.h"
#include "shopgen/shopgen.h"
#include "testsupport.h"

extern char** environ;

namespace mirelo {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr int kTrials = 20;
constexpr unsigned kSeed = 56;  // the moments of the kills
constexpr auto kPatience = std::chrono::seconds(120);

// A retiresaver child and what it wrote.
class Child {
 public:
  explicit Child(std::vector<std::string> args) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    std::string path = test::TestBinDir() + "retiresaver";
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
  // Reads what it writes until the moment comes.
  void ReadUntil(steady_clock::time_point moment) {
    for (;;) {
      auto left = std::chrono::duration_cast<milliseconds>(moment - steady_clock::now()).count();
      if (left <= 0) return;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) > 0 && !ReadSome()) return;
    }
  }
  int Finish() {
    while (ReadSome()) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    Finish();
  }
  std::string CheckLine() const { return out.substr(0, out.find('\n')); }

  std::string out;

 private:
  bool ReadSome() {
    char buf[256];
    ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) return false;
    out.append(buf, static_cast<size_t>(n));
    return true;
  }
  pid_t pid_ = -1;
  int out_ = -1;
};

std::string CheckOf(const std::string& file) {
  Child check({"check", file});
  check.Finish();
  return check.CheckLine();
}

TEST(RetireKillTrial, AKilledRetirementLeavesTheShopBeforeOrAfterNeverAMix) {
  std::string error;
  shopgen::TShopParams params;
  params.jobs = 2000;
  // The shop's day a year and two weeks back: its history lies more than a
  // year before the child's clock.
  params.today = "20251201";
  const std::string shop = test::MakeDataFile("retire_kill", {shopgen::GenerateShop(params)}, &error);
  ASSERT_FALSE(shop.empty()) << error;
  const std::string folder = test::TestBinDir() + "t/retire_kill/";
  auto copy = [&](const std::string& name) {
    std::filesystem::remove(folder + name + "-journal");
    std::filesystem::copy_file(test::TestBinDir() + shop, folder + name,
                               std::filesystem::copy_options::overwrite_existing);
    return "t/retire_kill/" + name;
  };

  // The shop before and, retired without a kill, after.
  const std::string before = CheckOf(shop);
  ASSERT_EQ(before.rfind("T_ORDER=", 0), 0u) << before;
  const std::string whole = copy("whole.dat");
  double retireMs = 0;
  {
    Child run({"retire", whole});
    ASSERT_EQ(run.Finish(), 0) << run.out;
    const size_t done = run.out.find("RD ");
    ASSERT_NE(done, std::string::npos) << run.out;
    retireMs = std::stod(run.out.substr(done + 3)) / 1000;
  }
  const std::string after = CheckOf(whole);
  ASSERT_NE(after, before);
  ASSERT_NE(after.find("T_MNFDATA="), std::string::npos) << after;
  std::printf("before: %s\nafter:  %s\nretirement: %.0f ms\n", before.c_str(), after.c_str(), retireMs);

  std::mt19937 random(kSeed);
  // Most moments fall inside the transaction, a few after it.
  std::uniform_real_distribution<double> moment(0, retireMs * 1.2);
  int keptBefore = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const std::string file = copy("trial.dat");
    {
      Child run({"retire", file});
      ASSERT_TRUE(run.WaitFor("R")) << run.out;
      run.ReadUntil(steady_clock::now() + std::chrono::microseconds(static_cast<int64_t>(moment(random) * 1000)));
      run.Kill();
    }
    const std::string left = CheckOf(file);
    EXPECT_TRUE(left == before || left == after) << left;
    if (left == before) ++keptBefore;
  }
  std::printf("kills: %d, the shop before after %d of them\n", kTrials, keptBefore);
}

}  // namespace
}  // namespace mirelo
