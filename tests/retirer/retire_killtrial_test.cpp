// Kill trials of the retirement: a child retires every order due more than
// a year back from a copy of a shopgen shop with history (2,000 open jobs,
// its day 2025-12-01, the child's 2026-12-14)
// and is killed (SIGKILL) at a random moment, most of them inside its
// transaction. After each kill the file opens with the key, the engine's
// integrity check finds nothing wrong, and it holds exactly the shop before
// or exactly the shop after the retirement: never a mix.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "datafile.h"
#include "processes.h"
#include "shopgen/shopgen.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using std::chrono::steady_clock;

constexpr int kTrials = 20;
constexpr unsigned kSeed = 56;  // the moments of the kills
constexpr auto kPatience = std::chrono::seconds(120);

// A retiresaver child and what it wrote.
class Child : public test::TPipedChild {
 public:
  explicit Child(std::vector<std::string> args) : TPipedChild("retiresaver", std::move(args)) {}
  bool WaitFor(const std::string& text) { return TPipedChild::WaitFor(text, kPatience); }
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
