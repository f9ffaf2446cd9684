// The fixing of jobs by hand: the three toggles (their cycles, and the link
// group following the job) and the period fix (which jobs of which
// resources a period touches, and which bits it sets or clears).
#include <gtest/gtest.h>

#include "engine/fixtoggles.h"
#include "handkit.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"

namespace mirelo::test {
namespace {

// Bits of SC_FG as the rows use them: kFix is the time fixing, kRes the resource fixing and kFwd
// the forward setting. "Fixed in both" is kFix | kRes.
constexpr uint32_t kNone = 0, kFix = 2, kRes = 4, kFwd = 8;

using TToggle = bool (*)(TLinkNodeManager&, TLinkNode*);

struct TToggleRow {
  const char* name;
  TToggle toggle;
  uint32_t before;
  uint32_t after;
};

// As the rows show, ToggleResourceFix clears kRes when the job is resource fixed only and
// otherwise leaves kRes alone with kFix cleared. ToggleFix clears both bits when kFix is set and
// sets both otherwise. Only ToggleForward changes kFwd.
const TToggleRow kToggles[] = {
    {"resource fix: none -> resource fixed", ToggleResourceFix, kNone, kRes},
    {"resource fix: resource fixed -> none", ToggleResourceFix, kRes, kNone},
    {"resource fix: fixed in both -> resource fixed only", ToggleResourceFix, kFix | kRes, kRes},
    {"resource fix: time fixed alone -> resource fixed only", ToggleResourceFix, kFix, kRes},
    {"resource fix keeps the forward setting", ToggleResourceFix, kFwd, kFwd | kRes},
    {"fix: none -> fixed in both", ToggleFix, kNone, kFix | kRes},
    {"fix: resource fixed -> fixed in both", ToggleFix, kRes, kFix | kRes},
    {"fix: fixed in both -> none", ToggleFix, kFix | kRes, kNone},
    {"fix: time fixed alone -> none", ToggleFix, kFix, kNone},
    {"fix keeps the forward setting", ToggleFix, kFwd | kRes, kFwd | kFix | kRes},
    {"forward: off -> on", ToggleForward, kNone, kFwd},
    {"forward: on -> off, fixing kept", ToggleForward, kFwd | kFix | kRes, kFix | kRes},
};

TEST(HandFix, TogglesGoRoundTheirCyclesAndCarryTheLinkGroup) {
  for (const TToggleRow& row : kToggles) {
    SCOPED_TRACE(row.name);
    TShop shop = HandShop();
    TShop::Job a = Placed(1, 1, 0, 30, 1, "G1", "R1", "202503030800", "202503030900");
    TShop::Job b = Placed(2, 1, 0, 30, 1, "G1", "R1", "202503030800", "202503030900");
    // Lots 1 and 2 share the link "LK" and start with the same bits. The toggle is given lot 2,
    // and lot 1 must end with the same value.
    a.lnk = b.lnk = "LK";
    a.sc = b.sc = row.before;
    shop.jobs = {a, b};
    TDatabaseData data;
    std::string error;
    ASSERT_TRUE(LoadShop(shop, data, &error)) << error;
    EXPECT_TRUE(row.toggle(data.LinkNodeManager, FindJob(data, 2, 1)));
    EXPECT_EQ(FindJob(data, 2, 1)->SC_FG.Value(), row.after);
    EXPECT_EQ(FindJob(data, 1, 1)->SC_FG.Value(), row.after) << "the link mate follows";
    EXPECT_EQ(CheckJobSet(data.LinkNodeManager), std::vector<std::string>{});
  }
}

TEST(HandFix, ResourceFixTwiceComesBackAndFixTwiceComesBack) {
  TShop shop = HandShop();
  shop.jobs = {Placed(1, 1, 0, 30, 1, "G1", "R1", "202503030800", "202503030830")};
  TDatabaseData data;
  std::string error;
  ASSERT_TRUE(LoadShop(shop, data, &error)) << error;
  TLinkNode* job = FindJob(data, 1, 1);
  // The comparison is on the saved text file, so a change to any field shows, not just a change to
  // SC_FG.
  const std::string before = SavedBytes(data, "handfix-cycle");
  // From no bits, each toggle's cycle has length two: none, resource fixed, none; none, both,
  // none; off, on, off.
  for (TToggle toggle : {ToggleResourceFix, ToggleFix, ToggleForward}) {
    toggle(data.LinkNodeManager, job);
    toggle(data.LinkNodeManager, job);
    EXPECT_EQ(SavedBytes(data, "handfix-cycle"), before);
  }
}

TEST(HandFix, ANullJobIsRefusedAndChangesNothing) {
  TShop shop = HandShop();
  shop.jobs = {Placed(1, 1, 0, 30, 1, "G1", "R1", "202503030800", "202503030830")};
  TDatabaseData data;
  std::string error;
  ASSERT_TRUE(LoadShop(shop, data, &error)) << error;
  const std::string before = SavedBytes(data, "handfix-null");
  EXPECT_FALSE(ToggleResourceFix(data.LinkNodeManager, nullptr));
  EXPECT_FALSE(ToggleFix(data.LinkNodeManager, nullptr));
  EXPECT_FALSE(ToggleForward(data.LinkNodeManager, nullptr));
  // An empty resource set touches nothing and returns 0, even over a five-day period.
  EXPECT_EQ(ApplySpanFix(data.LinkNodeManager, {}, At(0, 0, 0), At(5, 0, 0), TSpanFix::Fix), 0);
  EXPECT_EQ(SavedBytes(data, "handfix-null"), before);
}

// The period fix: jobs of O1/D1 named by their lot, with their resource,
// days (of 2025-03) and status; the period and the resources chosen; the
// lots whose bits must change.
struct TSpanRow {
  const char* name;
  int first, last;  // days of March 2025
  std::set<std::string> resources;
  TSpanFix kind;
  std::vector<int> touched;  // lots
};

struct TSpanJob {
  int lot;
  std::string res;
  int startDay, endDay;  // 0 for an unplaced job
  int sts;
  uint32_t sc;
};

// With the period 5..7, a job is touched when it starts on or before the last day and ends on or
// after the first. Neither a finished status nor existing bits keep a job out, and an unplaced job
// has no days to match.
const std::vector<TSpanJob> kSpanJobs = {
    {1, "R1", 4, 8, 0, kNone},          // spans 5..7
    {2, "R1", 3, 4, 0, kNone},          // ends the day before 5
    {3, "R1", 7, 9, 0, kNone},          // starts on the last day
    {4, "R1", 2, 5, 0, kNone},          // ends on the first day
    {5, "R2", 5, 6, 0, kNone},          // inside, on R2
    {6, "R1", 6, 6, STS_FINISHED, kNone},  // finished, inside
    {7, "R1", 0, 0, 0, kNone},          // not placed
    {8, "R1", 8, 9, 0, kFix | kRes},    // starts the day after 7
    {9, "R1", 6, 6, 0, kFix | kRes},    // inside, fully fixed
};

// The count is of jobs met, not of bits changed: lot 9 is already fixed in both, yet Fix counts
// it.
const TSpanRow kSpans[] = {
    {"a job spanning the period is touched, one ending the day before is not", 5, 7, {"R1"}, TSpanFix::Fix,
     {1, 3, 4, 6, 9}},
    {"jobs of resources not chosen keep their bits", 5, 7, {"R1"}, TSpanFix::ResourceFix, {1, 3, 4, 6, 9}},
    {"both resources chosen", 5, 7, {"R1", "R2"}, TSpanFix::Fix, {1, 3, 4, 5, 6, 9}},
    // Only the spanning test can hold, and for jobs that end no earlier
    // than they start it takes in the same jobs as the period in order.
    {"a reversed period touches what starts on or before its first day and ends on or after its last", 7, 5,
     {"R1"}, TSpanFix::Fix, {1, 3, 4, 6, 9}},
    {"no resource chosen touches nothing", 5, 7, {}, TSpanFix::Fix, {}},
    {"unfixing clears both bits", 5, 7, {"R1"}, TSpanFix::FixOff, {1, 3, 4, 6, 9}},
};

// Follows the toggles' bit rules, and every kind keeps kFwd.
uint32_t Expected(TSpanFix kind, uint32_t before) {
  switch (kind) {
    case TSpanFix::Fix:
      return before | kFix | kRes;
    case TSpanFix::ResourceFix:
      return (before & ~kFix) | kRes;
    case TSpanFix::FixOff:
      return before & ~(kFix | kRes);
  }
  // Reached only for a value outside the three enumerators; the bits then come back unchanged.
  return before;
}

TEST(HandFix, PeriodFixTouchesTheJobsOfTheChosenResourcesInThePeriod) {
  for (const TSpanRow& row : kSpans) {
    SCOPED_TRACE(row.name);
    TShop shop = HandShop();
    for (const TSpanJob& j : kSpanJobs) {
      // Day 0 gives an empty time, and together with the empty resource below it loads the job
      // unplaced. Any other day places it at 09:00.
      auto day = [](int d) { return d == 0 ? std::string() : TDateTimeEx::FromParts(2025, 3, d, 9, 0).YYYYMMDDHHNN(); };
      TShop::Job job = Placed(j.lot, 1, 0, 30, 1, "G", j.startDay ? j.res : "", day(j.startDay), day(j.endDay));
      job.sts = j.sts;
      job.sc = j.sc;
      shop.jobs.push_back(job);
    }
    TDatabaseData data;
    std::string error;
    ASSERT_TRUE(LoadShop(shop, data, &error)) << error;
    const int touched = ApplySpanFix(data.LinkNodeManager, row.resources, TDateTimeEx::FromParts(2025, 3, row.first),
                                     TDateTimeEx::FromParts(2025, 3, row.last), row.kind);
    EXPECT_EQ(touched, static_cast<int>(row.touched.size()));
    for (const TSpanJob& j : kSpanJobs) {
      const bool hit = std::find(row.touched.begin(), row.touched.end(), j.lot) != row.touched.end();
      // Lots not listed must keep exactly the bits they were loaded with.
      EXPECT_EQ(FindJob(data, j.lot, 1)->SC_FG.Value(), hit ? Expected(row.kind, j.sc) : j.sc) << "lot " << j.lot;
    }
  }
}

TEST(HandFix, ResourceFixOfAFullyFixedJobLeavesItResourceFixedOnly) {
  TShop shop = HandShop();
  TShop::Job job = Placed(1, 1, 0, 30, 1, "G1", "R1", "202503050800", "202503050830");
  job.sc = kFix | kRes | kFwd;
  shop.jobs = {job};
  TDatabaseData data;
  std::string error;
  ASSERT_TRUE(LoadShop(shop, data, &error)) << error;
  EXPECT_EQ(ApplySpanFix(data.LinkNodeManager, {"R1"}, TDateTimeEx::FromParts(2025, 3, 5),
                         TDateTimeEx::FromParts(2025, 3, 5), TSpanFix::ResourceFix),
            1);
  // Even a one-day period, 5 to 5, counts the job: kFix is cleared, kRes set and kFwd kept.
  EXPECT_EQ(FindJob(data, 1, 1)->SC_FG.Value(), kRes | kFwd);
}

}  // namespace
}  // namespace mirelo::test
