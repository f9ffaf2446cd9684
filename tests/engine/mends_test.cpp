// The faults the engine guards against, one row each: a small shop on which
// a more naive allocation goes wrong, and the plan the engine gives. Every
// row also passes the plan checker.
#include <gtest/gtest.h>

#include "core/clock.h"
#include "engine/schedulingengine.h"
#include "enginerun.h"
#include "model/linknode.h"

namespace mirelo::test {
namespace {

const TDateTimeEx kNow = TDateTimeEx::FromParts(2025, 3, 3, 7, 0);  // a Monday
const TDateTimeEx kFirst = TDateTimeEx::FromParts(2025, 3, 1), kLast = TDateTimeEx::FromParts(2025, 3, 20);

TShop::Job Job(const std::string& odr, int cnt, int mnf, int minutes, uint32_t sc = 0, const std::string& grp = "G1") {
  return LineJob(odr, cnt, mnf, minutes, grp, sc);
}

TShop::Job At(TShop::Job job, const std::string& res, const std::string& start, int sts = 0) {
  job.res = res;
  job.st = start;
  job.ed = start;
  job.sts = sts;
  return job;
}

TShop::Job Linked(TShop::Job job, const std::string& link) {
  job.lnk = link;
  return job;
}

// R1 alone in G1; R1 and R2 in G at priorities 1 and 2; R3 in G3; every day
// 08:00-12:00 and 13:00-17:00 on R1 and R2, R3 only on 1 and 2 March; O1 to
// O3 due 2025-03-14 without an earliest start.
TShop Base() {
  TShop shop;
  shop.resources = {{"R1"}, {"R2"}, {"R3"}};
  shop.groups = {"G", "G1", "G3"};
  shop.members = {{"G", "R1", "1", 1}, {"G", "R2", "1", 2}, {"G1", "R1", "1", 1}, {"G3", "R3", "1", 1}};
  for (const char* odr : {"O1", "O2", "O3"}) shop.lines.push_back({odr, "D1", "20250314", ""});
  for (const char* r : {"R1", "R2"}) shop.AddDayFrames(r, kFirst, kLast, {{"0800", 240}, {"1300", 240}});
  shop.AddDayFrames("R3", kFirst, TDateTimeEx::FromParts(2025, 3, 2), {{"0800", 240}});
  return shop;
}

struct TMend {
  const char* fault;
  void (*build)(TShop&);
  std::vector<std::pair<std::string, std::string>> expect;  // "ODR,CNT,MNF" and placement or "sts N"
};

const TMend kMends[] = {
    // O1/1 is planned first. Its step 2 runs with O2/1 step 2, which waits
    // for O2/1 step 1, which runs with O3/1 step 2, which waits for O3/1
    // step 1: O3/1 step 1, two links away, is placed inside O1/1's
    // transaction (at 09:00). O1/1 then finds no time for step 3 and is
    // rolled back, and everything its transaction placed is cleared with it,
    // O3/1 step 1 too: it gets its place again in its own turn (08:00),
    // instead of keeping 09:00 on time handed back to the chain. O2/1 then
    // places O1/1's first two steps as the link group needs them.
    {"a failed lot clears what its transaction placed two links away",
     [](TShop& s) {
       s.jobs = {Job("O1", 1, 1, 60, kForward),
                 Linked(Job("O1", 1, 2, 60, kForward), "A"),
                 Job("O1", 1, 3, 60, kForward, "G3"),
                 Linked(Job("O2", 1, 1, 60, kForward), "B"),
                 Linked(Job("O2", 1, 2, 60, kForward), "A"),
                 Job("O3", 1, 1, 60, kForward),
                 Linked(Job("O3", 1, 2, 60, kForward), "B")};
       s.lines[0].payDt = "20250303";
     },
     {{"O3,1,1", "R1 2025-03-03 08:00-09:00"},
      {"O3,1,2", "R1 2025-03-03 09:00-11:00"},
      {"O2,1,1", "R1 2025-03-03 09:00-11:00"},
      {"O1,1,1", "R1 2025-03-03 11:00-12:00"},
      {"O1,1,2", "R1 2025-03-03 13:00-15:00"},
      {"O2,1,2", "R1 2025-03-03 13:00-15:00"},
      {"O1,1,3", "-"}}},
    // An in-progress job and a job not started share a link group: the
    // status stays each job's own, and the in-progress job keeps its place
    // (the group keeps it through its in-progress job).
    {"a link group copies no status and keeps an in-progress job in place",
     [](TShop& s) {
       s.jobs = {Linked(At(Job("O1", 1, 1, 60), "R1", "202503050900", 1), "A"), Linked(Job("O2", 1, 1, 30), "A")};
     },
     {{"O1,1,1", "R1 2025-03-05 09:00-10:30"},
      {"O2,1,1", "R1 2025-03-05 09:00-10:30"},
      {"O1,1,1", "sts 1"},
      {"O2,1,1", "sts 0"}}},
    // An in-progress job planned to end in the past does not pull the next
    // job back before the present moment.
    {"a kept job ending before the earliest start does not pull its successor back",
     [](TShop& s) {
       s.jobs = {At(Job("O1", 1, 1, 60), "R1", "202503011000", 1), Job("O1", 1, 2, 60, kForward)};
     },
     {{"O1,1,1", "R1 2025-03-01 10:00-11:00"}, {"O1,1,2", "R1 2025-03-03 08:00-09:00"}}},
    // A link group runs together: it starts no earlier than the earliest
    // start of any of its order lines.
    {"a link group waits for the earliest start of each of its jobs",
     [](TShop& s) {
       s.lines[1].comDt = "20250305";
       s.jobs = {Linked(Job("O1", 1, 1, 60, kForward), "A"), Linked(Job("O2", 1, 1, 60, kForward), "A")};
     },
     {{"O1,1,1", "R1 2025-03-05 08:00-10:00"}, {"O2,1,1", "R1 2025-03-05 08:00-10:00"}}},
    // The lot cannot meet its due date, so its backward pass fails and
    // clears its latest starts; its fixed night job keeps its night frames.
    {"a failed backward pass leaves a kept job's frame kind alone",
     [](TShop& s) {
       s.AddDayFrames("R1", kFirst, kLast, {{"2200", 120}}, 1);
       s.lines[0].payDt = "20250228";
       TShop::Job night = At(Job("O1", 1, 1, 60, kFixed), "R1", "202503042200");
       night.dn = 1;
       s.jobs = {night, Job("O1", 1, 2, 60)};
     },
     {{"O1,1,1", "R1 2025-03-04 22:00-23:00 night"}, {"O1,1,2", "R1 2025-03-05 08:00-09:00"}}},
    // A link mate's successor is fixed at 13:00: the group must end by then,
    // so it is planned backward from there, not failed for want of a latest
    // start.
    {"a link mate's kept successor bounds the backward pass by its start",
     [](TShop& s) {
       s.jobs = {Linked(Job("O1", 1, 1, 60), "A"), Linked(Job("O2", 1, 1, 60), "A"),
                 At(Job("O2", 1, 2, 60, kFixed, "G"), "R2", "202503061300")};
     },
     {{"O1,1,1", "R1 2025-03-06 10:00-12:00"}, {"O2,1,2", "R2 2025-03-06 13:00-14:00"}}},
    // The fixed job that holds the group's time cannot occupy it (R3 has no
    // time left): the whole group loses its fixing, so its other job does
    // not keep a time nobody occupied, and both are planned together.
    {"a link group whose fixed time cannot be occupied is planned anew as a whole",
     [](TShop& s) {
       s.jobs = {Linked(At(Job("O1", 1, 1, 60, kFixed), "R3", "202503050900"), "A"),
                 Linked(At(Job("O2", 1, 1, 60, kFixed), "R1", "202503050900"), "A")};
     },
     {{"O1,1,1", "R1 2025-03-14 15:00-17:00"}, {"O2,1,1", "R1 2025-03-14 15:00-17:00"}}},
};

TEST(EngineMends, Table) {
  for (const TMend& mend : kMends) {
    SCOPED_TRACE(mend.fault);
    TShop shop = Base();
    mend.build(shop);
    TEngineRun run;
    RunEngine(run, shop, kNow);
    ASSERT_TRUE(run.error.empty()) << run.error;
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(JoinLines(run.faults), "");
    for (const auto& [job, expected] : mend.expect) {
      const size_t c1 = job.find(','), c2 = job.rfind(',');
      TLinkNode* j =
          run.Job(job.substr(0, c1), "D1", std::stoi(job.substr(c1 + 1, c2 - c1 - 1)), std::stoi(job.substr(c2 + 1)));
      ASSERT_NE(j, nullptr) << job;
      const std::string got = expected.rfind("sts ", 0) == 0 ? "sts " + std::to_string(j->STS_FG) : ShowPlacement(*j);
      EXPECT_EQ(got, expected) << job;
    }
  }
}

// R1 works nights from 06:00 and is tried first on its night frames; R2 has
// none, so the job falls back to day frames from R2 on. R1 ends first and
// is given the job on the night frames it was tried on, not on its day
// frames.
TEST(EngineMends, TheWinnerIsOccupiedOnTheFramesItWasTriedOn) {
  TShop shop = Base();
  shop.AddDayFrames("R1", kFirst, kLast, {{"0600", 120}}, 1);
  TShop::Job job = Job("O1", 1, 1, 60, kForward, "G");
  job.dn = 1;
  shop.jobs = {job};
  TDatabaseData data;
  std::string error;
  ASSERT_TRUE(LoadShop(shop, data, &error)) << error;
  TLinkNode* j = data.LinkNodeManager.Jobs().begin()->second.get();
  TFixedClock clock(kNow);
  TSchedulingEngine engine(clock);
  std::vector<std::string> lines;
  ASSERT_TRUE(engine.FindEarliestSlot(data, j, lines, kNow));
  EXPECT_EQ(ShowPlacement(*j), "R1 2025-03-03 07:00-08:00 night");
  data.TimeManager.RollbackTrans();
}

}  // namespace
}  // namespace mirelo::test
