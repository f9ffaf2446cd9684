// The edge cases of the automatic allocation as one table, each a small shop
// changed from one base, with the placements it must give; then the
// failures the run reports and the order of the priority list.
#include <gtest/gtest.h>

#include "engine/priorityorder.h"
#include "enginerun.h"
#include "model/linknode.h"

namespace mirelo::test {
namespace {

// The run's moment, 07:00 on the Monday. Day frames open at 08:00, so a forward job starts at
// 08:00 unless a frame opens earlier, as R2's 07:50 frame does in the second row.
const TDateTimeEx kNow = TDateTimeEx::FromParts(2025, 3, 3, 7, 0);  // a Monday
// Every DayFrames call builds frames for each day from kFirst to kLast. That makes 08:00 on 03-01,
// two days before kNow, the earliest operating minute, and the fixed job without a start takes it.
const TDateTimeEx kFirst = TDateTimeEx::FromParts(2025, 3, 1), kLast = TDateTimeEx::FromParts(2025, 3, 20);

// Puts the scheduling flags before the group, unlike LineJob. With the defaults the job is in
// group G with no flags; the rows place such jobs back from the due day.
TShop::Job Job(const std::string& odr, int cnt, int mnf, int minutes, uint32_t sc = 0, const std::string& grp = "G") {
  return LineJob(odr, cnt, mnf, minutes, grp, sc);
}

// The end is set equal to the start. The expected places still span the job's full minutes
// (09:30-10:30 for 60), so the run takes the length from the minutes, not from the stored end.
TShop::Job Kept(TShop::Job job, const std::string& res, const std::string& start) {
  job.res = res;
  job.st = start;
  job.ed = start;
  return job;
}

// R1 and R2 in G at priorities 1 and 2, R1 alone in G1, every day
// 08:00-12:00 and 13:00-17:00; O1/D1 due 2025-03-06 without an earliest
// start, so that its jobs start no earlier than the run's moment.
TShop Base() {
  TShop shop;
  shop.resources = {{"R1"}, {"R2"}};
  shop.groups = {"G", "G1"};
  // Each member is group, resource, availability as text and priority. At equal ends R1 goes
  // before R2 in G, and the RES_AV row changes this first member's "1" to "0.5".
  shop.members = {{"G", "R1", "1", 1}, {"G", "R2", "1", 2}, {"G1", "R1", "1", 1}};
  shop.lines = {{"O1", "D1", "20250306", ""}};
  return shop;
}

// Each pair is a start as "hhmm" and a length in minutes, added for every day from kFirst to
// kLast; the default gives 08:00-12:00 and 13:00-17:00.
void DayFrames(TShop& shop, const std::string& res,
               std::vector<std::pair<std::string, int>> hours = {{"0800", 240}, {"1300", 240}}) {
  shop.AddDayFrames(res, kFirst, kLast, hours);
}

struct TEdge {
  const char* name;
  void (*build)(TShop&);
  std::vector<std::pair<std::string, std::string>> expect;  // "ODR,CNT,MNF" and placement
};

// Each row starts from a fresh Base(). Its build adds frames and jobs, and its expectations name
// jobs of drawing D1 only, because the test looks them up there.
const TEdge kEdges[] = {
    {"equal ends: the first member in priority order",
     [](TShop& s) {
       DayFrames(s, "R1");
       DayFrames(s, "R2");
       // R1 and R2 both give 08:00-09:00, so the tie on the end goes to R1, the member with
       // priority 1.
       s.jobs = {Job("O1", 1, 1, 60, kForward)};
     },
     {{"O1,1,1", "R1 2025-03-03 08:00-09:00"}}},
    {"the second member ends ten minutes earlier",
     [](TShop& s) {
       DayFrames(s, "R1");
       // R2 opens at 07:50, after kNow, so a 60-minute job ends at 08:50 there against 09:00 on
       // R1. The earlier end wins over R1's priority.
       DayFrames(s, "R2", {{"0750", 240}, {"1300", 240}});
       s.jobs = {Job("O1", 1, 1, 60, kForward)};
     },
     {{"O1,1,1", "R2 2025-03-03 07:50-08:50"}}},
    {"RES_AV 0.5 halves 3 x 30 minutes",
     [](TShop& s) {
       // members[0] is R1 in G. Three pieces of 30 minutes make 90 minutes, halved to 45, so R1
       // ends at 08:45 and beats R2's full-rate 09:30.
       s.members[0].av = "0.5";
       DayFrames(s, "R1");
       DayFrames(s, "R2");
       TShop::Job job = Job("O1", 1, 1, 30, kForward);
       job.ct = 3;
       s.jobs = {job};
     },
     {{"O1,1,1", "R1 2025-03-03 08:00-08:45"}}},
    {"the last job may end at midnight after the due day",
     [](TShop& s) {
       // Neither job carries the forward flag, so both are placed back from the due day. Step 2
       // (30 minutes) ends at 24:00 of 03-06, shown as 03-07 00:00, and step 1 (60 minutes) ends
       // where step 2 starts, 23:30.
       DayFrames(s, "R1", {{"0800", 240}, {"1300", 240}, {"2000", 240}});
       DayFrames(s, "R2", {{"0800", 240}, {"1300", 240}, {"2000", 240}});
       s.jobs = {Job("O1", 1, 1, 60), Job("O1", 1, 2, 30)};
     },
     {{"O1,1,1", "R1 2025-03-06 22:30-23:30"}, {"O1,1,2", "R1 2025-03-06 23:30-2025-03-07 00:00"}}},
    {"a fixed job keeps its start",
     [](TShop& s) {
       DayFrames(s, "R1");
       DayFrames(s, "R2");
       // The fixed job stays on R2 at 09:30 on 03-05. Step 2 is forward but starts only when step
       // 1 ends at 10:30, and it takes R1 because both members would end at 11:30.
       s.jobs = {Kept(Job("O1", 1, 1, 60, kFixed), "R2", "202503050930"), Job("O1", 1, 2, 60, kForward)};
     },
     {{"O1,1,1", "R2 2025-03-05 09:30-10:30"}, {"O1,1,2", "R1 2025-03-05 10:30-11:30"}}},
    {"a kept start on taken time moves to the first free minute",
     [](TShop& s) {
       DayFrames(s, "R1");
       // O2 gets an order line of its own; without one, the failures test shows such a lot
       // reported as not found.
       s.lines.push_back({"O2", "D1", "20250306", ""});
       // Both fixed jobs ask for 09:00 on R1 in G1. O1 keeps it, and O2 moves to 10:00, the first
       // free minute after O1 ends.
       s.jobs = {Kept(Job("O1", 1, 1, 60, kFixed, "G1"), "R1", "202503050900"),
                 Kept(Job("O2", 1, 1, 60, kFixed, "G1"), "R1", "202503050900")};
     },
     {{"O1,1,1", "R1 2025-03-05 09:00-10:00"}, {"O2,1,1", "R1 2025-03-05 10:00-11:00"}}},
    {"an in-progress job keeps its start, from the first operating minute",
     [](TShop& s) {
       DayFrames(s, "R1");
       // The kept start, 07:30, lies before the day's first frame. With sts 1 the job runs from
       // 08:00, the first operating minute, and pushes step 2 to 09:00.
       TShop::Job job = Kept(Job("O1", 1, 1, 60, 0, "G1"), "R1", "202503030730");
       job.sts = 1;
       s.jobs = {job, Job("O1", 1, 2, 60, kForward, "G1")};
     },
     {{"O1,1,1", "R1 2025-03-03 08:00-09:00"}, {"O1,1,2", "R1 2025-03-03 09:00-10:00"}}},
    {"link mates share a place sized by both",
     [](TShop& s) {
       DayFrames(s, "R1");
       DayFrames(s, "R2");
       TShop::Job a = Job("O1", 1, 1, 30, kForward), b = Job("O1", 2, 1, 45, kForward);
       // Lots 1 and 2 share the link "LINK", so their 30 + 45 = 75 minutes make one place,
       // 08:00-09:15, for both.
       a.lnk = b.lnk = "LINK";
       s.jobs = {a, b};
     },
     {{"O1,1,1", "R1 2025-03-03 08:00-09:15"}, {"O1,2,1", "R1 2025-03-03 08:00-09:15"}}},
    // The fallback stays on the job: the next member is tried on its day
    // frames too.
    {"a night job on a member without night frames falls back to the day",
     [](TShop& s) {
       DayFrames(s, "R1");
       DayFrames(s, "R2");
       // R2 also gets a night frame from 06:00 to 08:00 (last argument 1), which would end the job
       // at 08:00. The job still lands on R1: after R1 falls back to the day, R2 is tried on its
       // day frames too, both end at 09:00, and priority decides.
       s.AddDayFrames("R2", kFirst, kLast, {{"0600", 120}}, 1);
       TShop::Job job = Job("O1", 1, 1, 60, kForward);
       job.dn = 1;
       s.jobs = {job};
     },
     {{"O1,1,1", "R1 2025-03-03 08:00-09:00"}}},
    {"a night job on night frames",
     [](TShop& s) {
       DayFrames(s, "R1");
       // R1's night frame runs 22:00-24:00. With dn 1 the job is placed there on kNow's day, and
       // ShowPlacement adds "night".
       s.AddDayFrames("R1", kFirst, kLast, {{"2200", 120}}, 1);
       TShop::Job job = Job("O1", 1, 1, 60, kForward, "G1");
       job.dn = 1;
       s.jobs = {job};
     },
     {{"O1,1,1", "R1 2025-03-03 22:00-23:00 night"}}},
    {"a fixed job without a start takes the first operating time built",
     [](TShop& s) {
       DayFrames(s, "R1");
       DayFrames(s, "R2");
       TShop::Job job = Job("O1", 1, 1, 60, kFixed);
       // A resource is given but no start, so the job takes R2's first built frame, 08:00 on
       // 03-01, even though that lies before kNow.
       job.res = "R2";
       s.jobs = {job};
     },
     {{"O1,1,1", "R2 2025-03-01 08:00-09:00"}}},
    {"lot 10 is planned before lot 9",
     [](TShop& s) {
       DayFrames(s, "R1");
       // Both lots are placed back from 17:00 of the due day. Lot 10 is placed first and gets
       // 16:00-17:00, so lot 9 ends where lot 10 starts.
       s.jobs = {Job("O1", 9, 1, 60, 0, "G1"), Job("O1", 10, 1, 60, 0, "G1")};
     },
     {{"O1,10,1", "R1 2025-03-06 16:00-17:00"}, {"O1,9,1", "R1 2025-03-06 15:00-16:00"}}},
    {"order numbers compare without case",
     [](TShop& s) {
       DayFrames(s, "R1");
       s.lines = {{"a2", "D1", "20250306", ""}, {"B1", "D1", "20250306", ""}};
       // Compared without case, "a2" comes before "B1", so a2 is placed first and takes
       // 16:00-17:00. A byte compare would put "B1" first, because upper-case letters sort below
       // lower-case ones.
       s.jobs = {Job("a2", 1, 1, 60, 0, "G1"), Job("B1", 1, 1, 60, 0, "G1")};
     },
     {{"a2,1,1", "R1 2025-03-06 16:00-17:00"}, {"B1,1,1", "R1 2025-03-06 15:00-16:00"}}},
};

TEST(EngineEdges, Table) {
  for (const TEdge& edge : kEdges) {
    SCOPED_TRACE(edge.name);
    TShop shop = Base();
    edge.build(shop);
    TEngineRun run;
    RunEngine(run, shop, kNow);
    // ASSERT returns from the whole test function, so a load error ends the table at this row
    // instead of skipping only the row.
    ASSERT_TRUE(run.error.empty()) << run.error;
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(JoinLines(run.faults), "");
    EXPECT_TRUE(run.report.Failures.empty());
    for (const auto& [job, placement] : edge.expect) {
      // The text "ODR,CNT,MNF" is cut at its first and last comma. The order number must therefore
      // hold no comma, and the drawing is always D1.
      const size_t c1 = job.find(','), c2 = job.rfind(',');
      EXPECT_EQ(run.Placement(job.substr(0, c1), "D1", std::stoi(job.substr(c1 + 1, c2 - c1 - 1)),
                              std::stoi(job.substr(c2 + 1))),
                placement)
          << job;
    }
  }
}

TEST(EngineEdges, PriorityOrder) {
  // Lot 10 before lot 9; letters without case; equal keys latest first.
  const std::vector<std::string> keys = {"202503061600,O1,D1,9,1,0", "202503061600,O1,D1,10,1,0",
                                         "202503061600,B1,D1,1,1,0", "202503061600,a2,D1,1,1,0",
                                         "189912300000,O1,D1,1,1,0", "202503061600,b1,D1,1,1,0"};
  std::vector<size_t> order = PriorityOrder(keys);
  // Index 4 has the earliest time and comes first. Among the 16:00 keys, a2 (3) comes before b1
  // and B1, which are equal without case, so the later of those, 5, precedes 2. O1 comes last,
  // with lot 10 (1) before lot 9 (0).
  EXPECT_EQ(order, (std::vector<size_t>{4, 3, 5, 2, 1, 0}));
}

// What a run could not do is reported with its reason, and the run ends
// true all the same.
TEST(EngineEdges, Failures) {
  TShop shop = Base();
  DayFrames(shop, "R1");
  shop.resources.push_back({"R3"});
  // GE gets no member, so O2's lot in GE has no resource to take.
  shop.groups.insert(shop.groups.end(), {"GE", "GP"});
  shop.members.push_back({"GP", "R3", "1", 1});
  // R3's only frames are on 03-01 and 03-02, before kNow. So O3's lot in GP and the fixed job kept
  // on R3 on 03-05 find no free time.
  shop.AddDayFrames("R3", kFirst, TDateTimeEx::FromParts(2025, 3, 2), {{"0800", 240}});
  shop.lines.push_back({"O2", "D1", "20250306", ""});
  shop.lines.push_back({"O3", "D1", "20250306", ""});
  shop.lines.push_back({"O5", "D1", "20250306", ""});
  TShop::Job linked = Job("O5", 1, 2, 60, 0, "G1");
  TShop::Job missing = Job("O4", 1, 1, 60, 0, "G1");
  TShop::Job fixed = Kept(Job("O1", 2, 1, 60, kFixed, "G1"), "R3", "202503050800");
  missing.lnk = "K";
  // O5's step 2 is linked by "K" to O4's step 1, and O4 has no order line, so O5's lot fails for
  // its link.
  linked.lnk = "K";
  // O4 has two jobs (steps 0 and 1) but is reported once, as lot O4,1,0.
  shop.jobs = {Job("O1", 1, 1, 60, 0, "G1"), fixed,   Job("O2", 1, 1, 60, 0, "GE"), Job("O3", 1, 1, 60, 0, "GP"),
               Job("O4", 1, 0, 60, 0, "G1"), missing, Job("O5", 1, 1, 60, 0, "G1"), linked};
  TEngineRun run;
  RunEngine(run, shop, kNow);
  ASSERT_TRUE(run.error.empty()) << run.error;
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(JoinLines(run.faults), "");
  std::vector<std::string> failures;
  for (const TAllocFailure& f : run.report.Failures)
    failures.push_back(std::string(f.FixedJob ? "job " : "lot ") + f.ODR_ID + "," + std::to_string(f.CNT_ID) + "," +
                       std::to_string(f.MNF_ID) + " " + AllocFailReasonText(f.Reason));
  // Sorted, so the check does not depend on the order in which the run reports failures.
  std::sort(failures.begin(), failures.end());
  EXPECT_EQ(JoinLines(failures), JoinLines({
                                     "job O1,2,1 空いている稼働時間がありません。",
                                     "lot O2,1,1 割付できるリソースがありません。",
                                     "lot O3,1,1 空いている稼働時間がありません。",
                                     "lot O4,1,0 受注明細が見つかりません。",
                                     "lot O5,1,1 リンクされたロットを割付できません。",
                                 }));
  // The placed lots are O1's lots 1 and 2. The failed lots are those of O2, O3, O4 and O5; the
  // fixed job's failure does not count as a failed lot.
  EXPECT_EQ(run.report.LotsPlaced, 2);
  EXPECT_EQ(run.report.LotsFailed, 4);
  // The fixed job lost its fixing and was planned anew; its lot kept its
  // place at the head of the priority list.
  EXPECT_EQ(run.Placement("O1", "D1", 2, 1), "R1 2025-03-06 16:00-17:00");
  // Lot 1 is placed back from lot 2's start, so it ends at 16:00.
  EXPECT_EQ(run.Placement("O1", "D1", 1, 1), "R1 2025-03-06 15:00-16:00");
  // "-" means the job was loaded but has neither resource nor start, so even O4's jobs, which have
  // no order line, must be loaded.
  for (const char* odr : {"O2", "O3", "O4", "O5"}) EXPECT_EQ(run.Placement(odr, "D1", 1, 1), "-") << odr;
}

}  // namespace
}  // namespace mirelo::test
