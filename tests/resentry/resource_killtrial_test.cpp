// Kill trials of the new-resource save: a child saves new resources one
// after another, as the screen's 保存 does, and is killed (SIGKILL) at a
// random moment; the next child checks what the kill left. After every kill
// the file opens with the key, the engine's integrity check finds nothing
// wrong, the resources are those reported saved (or one more, committed
// before its report), and every one of them has its history row, its frame,
// its own group and its membership: never a resource without its group, nor
// a group without its resource.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "datafile.h"
#include "processes.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using std::chrono::steady_clock;

constexpr int kKills = 48;
constexpr int kMeasuredSaves = 20;
constexpr unsigned kSeed = 65;  // the moments of the kills
constexpr auto kPatience = std::chrono::seconds(120);

// A child that saves resources, or only checks the file.
test::TPipedChild Saver(bool save, const std::string& file) {
  return test::TPipedChild("resourcesaver", {save ? "save" : "check", file});
}

// The saves a child reported after its "R".
int Saves(const test::TPipedChild& child) {
  const size_t ready = child.out.find('R', child.out.find('\n'));
  return ready == std::string::npos ? 0 : static_cast<int>(std::count(child.out.begin() + ready, child.out.end(), 'S'));
}

// The resources of a check's line; -1 when the line says something is wrong.
int WholeResources(const std::string& line) {
  int resources = -1, halves = -1, strays = -1;
  if (std::sscanf(line.c_str(), "resources=%d halves=%d strays=%d", &resources, &halves, &strays) != 3) return -1;
  return halves == 0 && strays == 0 ? resources : -1;
}

TEST(ResourceKillTrial, AKilledSaveLeavesEveryResourceWithItsGroup) {
  std::string error;
  const std::string file = test::MakeDataFile("resource_kill", {}, &error);
  ASSERT_FALSE(file.empty()) << error;
  const std::string journal = test::TestBinDir() + file + "-journal";

  // The first child measures how long a save takes.
  double saveMs = 0;
  int low = 0;
  {
    test::TPipedChild first = Saver(true, file);
    ASSERT_TRUE(first.WaitFor("R", kPatience)) << first.out;
    const auto start = steady_clock::now();
    ASSERT_TRUE(first.WaitFor(std::string(kMeasuredSaves, 'S'), kPatience)) << first.out;
    saveMs = std::chrono::duration<double, std::milli>(steady_clock::now() - start).count() / kMeasuredSaves;
    first.Kill();
    low = Saves(first);
  }

  std::mt19937 random(kSeed);
  // Over a few saves, so that the kills fall at every point of one.
  std::uniform_real_distribution<double> moment(0, saveMs * 4);
  int midTransaction = 0, unreported = 0;
  for (int kill = 0; kill <= kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const bool hot = std::filesystem::exists(journal) && std::filesystem::file_size(journal) > 0;
    test::TPipedChild child = Saver(kill < kKills, file);
    ASSERT_TRUE(child.WaitFor("\n", kPatience)) << child.out;
    const int held = WholeResources(child.CheckLine());
    ASSERT_TRUE(held == low || held == low + 1) << child.CheckLine() << ", " << low << " reported saved";
    midTransaction += hot ? 1 : 0;
    unreported += held == low + 1 ? 1 : 0;
    if (kill == kKills) break;
    ASSERT_TRUE(child.WaitFor("R", kPatience)) << child.out;
    child.ReadUntil(steady_clock::now() + std::chrono::microseconds(static_cast<int64_t>(moment(random) * 1000)));
    child.Kill();
    low = held + Saves(child);
  }
  std::printf("%d kills (%d at random moments) over saves of %.1f ms: %d inside a transaction (its journal "
              "left), %d after a commit before its report; %d resources, each with its group\n",
              kKills + 1, kKills, saveMs, midTransaction, unreported, low);
}

}  // namespace
}  // namespace mirelo
