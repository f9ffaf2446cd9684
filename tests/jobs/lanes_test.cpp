// The resource chains and the Gantt lanes on their own: the lane rules day by
// day, and the sorted filling of the chains against the walking insertion
// that defines their order.
#include <gtest/gtest.h>

#include <random>

#include "model/accummanager.h"
#include "jobprint.h"
#include "model/resourcenodemanager.h"

namespace mirelo {
namespace {

using test::Dec;
using test::Labels;
using test::MakeJob;

class Lanes : public ::testing::Test {
 protected:
  // A job on M1 from (day, hour) to (day, hour), added at once.
  TLinkNode* Put(const char* label, int d1, int h1, int d2, int h2, const char* res = "M1") {
    jobs.push_back(MakeJob({label, "O", "D", 1, int(jobs.size()), 0, 0, res, 0, Dec(d1, h1), Dec(d2, h2), label, 1, 1}));
    accum.Add(jobs.back().get());
    return jobs.back().get();
  }
  std::string Day(int day, const char* res = "M1") {
    const auto* list = accum.GetDayJobs(res, Dec(day, 23, 59));
    return list ? Labels(*list) : "none";
  }

  std::vector<std::unique_ptr<TLinkNode>> jobs;
  TAccumManager accum;
};

TEST_F(Lanes, AJobKeepsItsFirstDayLane) {
  // Lane 0 taken on the first day only: lane 1 on all three days.
  Put("x", 15, 8, 15, 9);
  Put("y", 15, 10, 17, 12);
  EXPECT_EQ(Day(15), "x y");
  EXPECT_EQ(Day(16), ". y");
  EXPECT_EQ(Day(17), ". y");
  EXPECT_EQ(accum.GetLanes("M1"), 2);
  // A job starting on the 16th takes the first free lane there.
  Put("w", 16, 8, 16, 9);
  EXPECT_EQ(Day(16), "w y");
  EXPECT_EQ(accum.GetLanes("M1"), 2);
}

TEST_F(Lanes, ATakenLaneOnALaterDayAppends) {
  Put("x", 15, 8, 15, 9);
  Put("z1", 16, 8, 16, 9);
  Put("z2", 16, 9, 16, 10);
  Put("y", 15, 10, 17, 12);  // lane 1 on the 15th; lane 1 of the 16th is z2's
  EXPECT_EQ(Day(15), "x y");
  EXPECT_EQ(Day(16), "z1 z2 y");
  EXPECT_EQ(Day(17), ". y");
  EXPECT_EQ(accum.GetLanes("M1"), 3);
}

TEST_F(Lanes, CountsAndMisses) {
  Put("a", 15, 8, 15, 9);
  Put("b", 15, 8, 15, 9);
  Put("other", 15, 8, 15, 9, "M2");
  jobs.push_back(MakeJob({"nores", "O", "D", 1, 99, 0, 0, "", 0, Dec(15, 8), Dec(15, 9), "N", 1, 1}));
  accum.Add(jobs.back().get());
  EXPECT_EQ(Day(15), "a b") << "a job without resource takes no lane";
  EXPECT_EQ(Day(15, "M2"), "other");
  EXPECT_EQ(Day(14), "none") << "a day without jobs has no list, not an empty one";
  EXPECT_EQ(accum.GetLanes("M2"), 1);
  EXPECT_EQ(accum.GetLanes("M7"), 0);
  accum.SetLanes("M7", 4);
  EXPECT_EQ(accum.GetLanes("M7"), 4);
  accum.Clear();
  EXPECT_EQ(Day(15), "none");
  EXPECT_EQ(accum.GetLanes("M1"), 0);
  Put("again", 15, 8, 15, 9);
  EXPECT_EQ(Day(15), "again") << "the lists are refilled after Clear";
}

TEST(ResourceChains, ForceAndDummyHeads) {
  TResourceNodeManager chains;
  auto a = MakeJob({"a", "O", "D", 1, 10, 0, 0, "M1", 1, Dec(14, 22), Dec(15, 2), "G", 1, 1});
  auto c = MakeJob({"c", "O", "D", 2, 10, 0, 0, "M1", 1, Dec(14, 21), Dec(14, 22), "C", 1, 1});
  auto b = MakeJob({"b", "O", "D", 3, 10, 0, 0, "M1", 1, Dec(14, 20), Dec(14, 21), "G", 1, 1});
  auto d = MakeJob({"d", "O", "D", 4, 10, 0, 0, "M1", 1, Dec(15, 3), Dec(15, 4), "G", 1, 1});
  auto none = MakeJob({"none", "O", "D", 5, 10, 0, 0, "", 0, Dec(14, 20), Dec(14, 21), "H", 1, 1});
  EXPECT_TRUE(chains.Add(a.get(), false));
  EXPECT_TRUE(chains.Add(c.get(), false));
  EXPECT_FALSE(chains.Add(b.get(), false)) << "G has a job on a chain";
  EXPECT_FALSE(chains.Add(none.get(), true));
  EXPECT_EQ(chains.GetChain("M1", 0), nullptr);
  TLinkNode* head = chains.GetChain("M1", 1);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->LNK_ID, "DUMMY");
  EXPECT_TRUE(head->ST_TM.IsEmpty());
  // Forced past the placed groups: b goes in before c and never meets a;
  // d would have to pass a.
  EXPECT_TRUE(chains.Add(b.get(), true));
  EXPECT_FALSE(chains.Add(d.get(), true));
  EXPECT_EQ(test::Walk(head->ResNext, &TLinkNode::ResNext), "b c a");
  EXPECT_EQ(chains.FindAt("M1", 1, Dec(15, 1)), a.get());
  chains.Clear();
  EXPECT_EQ(chains.GetChain("M1", 1), nullptr);
  EXPECT_TRUE(chains.Add(d.get(), false)) << "Clear forgets the placed groups";
}

// The sorted fill must give every chain exactly the order that adding the
// jobs one by one gives: many equal starts, shared and empty link ids, jobs
// without resource, on three resources and both frame kinds.
TEST(ResourceChains, SortedFillMatchesAddingOneByOne) {
  std::mt19937 rng(20261214);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const char* resources[] = {"", "M1", "M2", "M3"};
  std::vector<std::unique_ptr<TLinkNode>> a, b;
  for (int i = 0; i < 3000; ++i) {
    int lnk = pick(4000);
    std::string lnkId = lnk < 400 ? "" : "L" + std::to_string(lnk / 2);
    TDateTimeEx st = pick(10) == 0 ? TDateTimeEx() : Dec(14 + pick(3), 8 + pick(4), 15 * pick(2));
    test::JobRow row{"", "O", "D", i, 10, 0, 0, resources[pick(4)], pick(2), st, st.AddMinutes(30), "", 1, 1};
    for (auto* side : {&a, &b}) {
      side->push_back(MakeJob(row));
      side->back()->SPC_ID = "j" + std::to_string(i);
      side->back()->LNK_ID = lnkId;
    }
  }
  TResourceNodeManager walked, sorted;
  std::vector<TLinkNode*> inOrder;
  for (auto& job : a) walked.Add(job.get(), false);
  for (auto& job : b) inOrder.push_back(job.get());
  sorted.AddInKeyOrder(inOrder);
  for (const char* res : resources) {
    for (int dn : {0, 1}) {
      TLinkNode* hw = walked.GetChain(res, dn);
      TLinkNode* hs = sorted.GetChain(res, dn);
      ASSERT_EQ(hw == nullptr, hs == nullptr) << res << "/" << dn;
      if (!hw) continue;
      std::string chain = test::Walk(hs->ResNext, &TLinkNode::ResNext);
      EXPECT_EQ(chain, test::Walk(hw->ResNext, &TLinkNode::ResNext)) << res << "/" << dn;
      EXPECT_GT(chain.size(), 100u);
      for (TLinkNode* p = hs->ResNext; p; p = p->ResNext) ASSERT_EQ(p->ResPrev->ResNext, p);
    }
  }

  // Filling a manager that holds chains already falls back to adding one by one.
  auto late = MakeJob({"late", "O", "D", 9999, 10, 0, 0, "M1", 0, {}, {}, "Z", 1, 1});
  sorted.AddInKeyOrder({late.get()});
  EXPECT_EQ(late->ResPrev, sorted.GetChain("M1", 0)) << "no start: in front of every job";
}

}  // namespace
}  // namespace mirelo
