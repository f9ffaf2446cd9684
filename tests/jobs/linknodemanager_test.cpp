// The job set on a small plan worked out by hand: two order lines, five lots,
// link groups across lots and order lines, two damaged jobs without a link
// id, finished and in-progress jobs, day and night chains on two resources
// and a third resource outside the display order. Every index is checked
// after Rebuild, and again after jobs are added, removed and re-keyed.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "core/commatext.h"
#include "jobprint.h"
#include "model/linknodemanager.h"

namespace mirelo {
namespace {

using test::Dec;
using test::Labels;
using test::MakeJob;
using test::Walk;

// label, ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, STS_FG, RES_ID, DN_FG, ST_TM, ED_TM, LNK_ID, MNF_TM, MNF_CT
const test::JobRow kPlan[] = {
    {"c3", "O2", "D1", 1, 20, 1, 0, "M2", 0, Dec(16, 10), Dec(16, 11), "", 10, 2},  // damaged: no link id
    {"a1", "O1", "D1", 1, 10, 0, 2, "M1", 0, Dec(14, 8), Dec(14, 10), "L1", 30, 4},
    {"a2", "O1", "D1", 1, 20, 0, 1, "M1", 0, Dec(14, 10), Dec(14, 12), "G20", 10, 3},
    {"a3", "O1", "D1", 1, 30, 0, 0, "M2", 0, Dec(15, 8), Dec(15, 9), "L3", 5, 2},
    {"b1", "O1", "D1", 2, 10, 0, 0, "M1", 0, Dec(14, 13), Dec(14, 15), "L4", 20, 5},
    {"b2", "O1", "D1", 2, 20, 0, 0, "M1", 0, Dec(14, 10), Dec(14, 12), "G20", 7, 1},
    {"b3", "O1", "D1", 2, 30, 0, 0, "", 0, {}, {}, "L6", 5, 1},
    {"f1", "O1", "D1", 3, 5, 0, 2, "M2", 0, Dec(13, 8), Dec(13, 9), "L15", 10, 1},
    {"c1", "O2", "D1", 1, 10, 0, 0, "M2", 0, Dec(14, 13), Dec(16, 10), "L7", 60, 1},
    {"c2", "O2", "D1", 1, 20, 0, 0, "M2", 0, Dec(16, 10), Dec(16, 12), "", 15, 2},  // damaged: no link id
    {"c4", "O2", "D1", 1, 30, 0, 0, "M1", 0, Dec(14, 13), Dec(14, 15), "L4", 4, 5},
    {"d1", "O2", "D1", 12, 10, 0, 0, "M1", 1, Dec(14, 22), Dec(15, 6), "L10", 40, 3},
    {"d2", "O2", "D1", 12, 20, 0, 1, "M2", 0, Dec(15, 8), Dec(15, 9), "L11", 30, 2},
    {"d3", "O2", "D1", 12, 30, 0, 0, "M1", 0, Dec(15, 8), Dec(15, 12), "L12", 60, 4},
    {"e1", "O2", "D1", 12, 40, 0, 0, "M3", 0, Dec(15, 9), Dec(15, 10), "L13", 60, 1},
};

// Fixture that loads kPlan into a fresh TLinkNodeManager for each test, then renders each index as
// a text of labels. Each expectation then compares a single string, in the order the index walks
// its jobs.
class JobSet : public ::testing::Test {
 protected:
  // The order matters. Add only fills the key map, so the fixed flags and the lane resources must
  // be set before Rebuild for the sequences, chains and lanes to see them.
  void SetUp() override {
    for (const auto& row : kPlan) {
      auto job = MakeJob(row);
      // kPlan is not in key order (c3 comes first), so this also shows that Add accepts keys out
      // of order. A refused row stops SetUp and names its label.
      ASSERT_TRUE(jobs.Add(job)) << row.label;
    }
    J("b1")->SC_FG.SetBit(SC_FIXED);
    J("d3")->SC_FG.SetBit(SC_FIXED);
    // The list gives the resources that get lanes. M3 is left out on purpose, so its chain is
    // still built but it gets no lanes.
    jobs.SetLaneResources({"M2", "M1"});
    jobs.Rebuild();
  }

  // Looks a job up by its SPC_ID, which MakeJob fills from the label. A missing label is recorded
  // as a failure, and nullptr comes back.
  TLinkNode* J(const char* label) {
    TLinkNode* job = jobs.FindBySpcId(label);
    EXPECT_NE(job, nullptr) << label;
    return job;
  }
  // Jobs() is walked in key order, so the text shows the order of the keys and not the order of
  // Add.
  std::string KeyOrder() {
    std::vector<TLinkNode*> all;
    for (const auto& [key, job] : jobs.Jobs()) all.push_back(job.get());
    return Labels(all);
  }
  // Walks Next from the lot's head, so only active jobs appear. "none" means the lot has no active
  // head.
  std::string Active(const char* lotKey) {
    TLinkNode* head = jobs.ActiveSequences.Find(lotKey);
    return head ? Walk(head, &TLinkNode::Next) : "none";
  }
  // FullNext also links finished jobs, so this walk covers the whole lot.
  std::string Full(const char* lotKey) {
    TLinkNode* head = jobs.FullSequences.Find(lotKey);
    return head ? Walk(head, &TLinkNode::FullNext) : "none";
  }
  // Each chain starts with a dummy node whose LNK_ID is "DUMMY". Its first real job must point
  // back to it. The walk starts after the dummy, so the dummy never shows in the text.
  std::string Chain(const char* res, int dn) {
    TLinkNode* head = jobs.ResourceNodes.GetChain(res, dn);
    if (!head) return "none";
    EXPECT_EQ(head->LNK_ID, "DUMMY");
    EXPECT_TRUE(!head->ResNext || head->ResNext->ResPrev == head);
    return Walk(head->ResNext, &TLinkNode::ResNext);
  }
  // The day is asked for at its noon. In the expected texts, a "." stands for a lane that has no
  // job on that day.
  std::string Lanes(const char* res, int day) {
    const auto* list = jobs.Accum.GetDayJobs(res, Dec(day, 12));
    return list ? Labels(*list) : "none";
  }
  // GetHeads gives one node per lot, in key order.
  std::string Heads(const TSequenceManager& lots) {
    TLinkNodeList list;
    lots.GetHeads(list);
    return Labels(list);
  }

  TLinkNodeManager jobs;
};

// Keys sort by ODR_ID, DRW_ID, then the padded CNT_ID, MNF_ID and DTL_ID. So f1 (lot 3) follows
// b3, and c3 (DTL 1) follows c2 (DTL 0) although c3 was added first.
TEST_F(JobSet, KeysOrderTheSet) {
  EXPECT_EQ(KeyOrder(), "a1 a2 a3 b1 b2 b3 f1 c1 c2 c3 c4 d1 d2 d3 e1");
  // The lot key drops MNF_ID and DTL_ID, and the order key keeps only the order line. The
  // duplicate key is the order line plus the unpadded MNF_ID.
  EXPECT_EQ(TLinkNodeManager::MakeKey(*J("d1")), "O2,D1,0012,0010,0000");
  EXPECT_EQ(TSequenceManager::MakeKey(*J("d1")), "O2,D1,0012");
  EXPECT_EQ(TOrderManager::MakeKey(*J("d1")), "O2,D1");
  EXPECT_EQ(TDuplicateManager::MakeKey(*J("d1")), "O2,D1,10");

  // A text with a blank, comma or quote is quoted, with its inner quotes doubled. A number wider
  // than four digits keeps all its digits.
  auto quoted = MakeJob({"q", "A B", "x,\"y\"", 1, 10000, 0, 0, "", 0, {}, {}, "Q", 1, 1});
  EXPECT_EQ(TLinkNodeManager::MakeKey(*quoted), "\"A B\",\"x,\"\"y\"\"\",0001,10000,0000");
  auto step9999 = MakeJob({"q", "A B", "x,\"y\"", 1, 9999, 0, 0, "", 0, {}, {}, "Q", 1, 1});
  // Keys compare as strings, so "10000" comes before "9999": '1' is less than '9'.
  EXPECT_LT(TLinkNodeManager::MakeKey(*quoted), TLinkNodeManager::MakeKey(*step9999))
      << "MNF_ID 10000 sorts before 9999";
}

// The key written item by item is the comma text of the texts and of
// "%.4d" of the numbers, for any text and any number.
TEST(JobKey, IsTheCommaTextOfItsItems) {
  // The texts cover empty, quote, comma and tab cases, an embedded NUL (kept by the length-6
  // constructor), multibyte text and a text longer than the short-string buffer.
  const std::vector<std::string> texts = {"", "O1", "A B", "x,\"y\"", "\"", "tab\there", std::string("nul\0in", 6),
                                          "図番 Ａ－１", "long order id past the short-string size"};
  // With "%.4d", negatives keep the sign in front of four digits: -1 becomes "-0001", while -10000
  // and INT_MIN keep all their digits.
  const std::vector<int> numbers = {0, 1, 9, 10, 999, 1000, 9999, 10000, 123456, -1, -10, -9999, -10000,
                                    INT_MAX, INT_MIN};
  // 32 bytes are enough for INT_MIN's eleven characters and the terminator.
  const auto padded = [](int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4d", n);
    return std::string(text);
  };
  // One job is reused for every case. Only the five key fields change between passes.
  TLinkNode job;
  for (const std::string& odr : texts)
    for (const std::string& drw : texts) {
      job.ODR_ID = odr;
      job.DRW_ID = drw;
      // The offsets of 3 and 7, taken modulo 15, give the three numbers different values on each
      // pass. For example, i = 0 gives CNT_ID 0, MNF_ID 10 and DTL_ID 10000.
      for (size_t i = 0; i < numbers.size(); ++i) {
        job.CNT_ID = numbers[i];
        job.MNF_ID = numbers[(i + 3) % numbers.size()];
        job.DTL_ID = numbers[(i + 7) % numbers.size()];
        EXPECT_EQ(TLinkNodeManager::MakeKey(job),
                  ToCommaText({odr, drw, padded(job.CNT_ID), padded(job.MNF_ID), padded(job.DTL_ID)}));
      }
    }
}

// Jobs with STS_FG 2 (a1 and f1) are left out of the active sequences but stay in the full ones.
// So lot 3 has no active head, and lot 1's head is a2.
TEST_F(JobSet, SequencesAfterRebuild) {
  EXPECT_EQ(Heads(jobs.ActiveSequences), "a2 b1 c1 d1");
  EXPECT_EQ(Active("O1,D1,0001"), "a2 a3") << "the finished a1 is no active job";
  EXPECT_EQ(Active("O1,D1,0002"), "b1 b2 b3");
  EXPECT_EQ(Active("O1,D1,0003"), "none") << "every job of the lot is finished";
  EXPECT_EQ(Active("O2,D1,0001"), "c1 c2 c3 c4");
  EXPECT_EQ(Active("O2,D1,0012"), "d1 d2 d3 e1");

  EXPECT_EQ(Heads(jobs.FullSequences), "a1 b1 f1 c1 d1");
  EXPECT_EQ(Full("O1,D1,0001"), "a1 a2 a3");
  EXPECT_EQ(Full("O1,D1,0003"), "f1");
  EXPECT_EQ(Full("O2,D1,0001"), "c1 c2 c3 c4");
  // Prev and FullPrev are separate links on the same node. a2 heads the active chain but follows
  // a1 in the full chain.
  EXPECT_EQ(J("a2")->Prev, nullptr);
  EXPECT_EQ(J("a2")->FullPrev, J("a1"));

  // The seen list is shared between the two calls. Lot d is in progress through d2 and is also
  // fixed through d3, so the first call takes it and the second reports only lot b.
  TLinkNodeList seen, inProgress, fixed;
  jobs.ActiveSequences.CollectLotsByStatus(STS_IN_PROGRESS, seen, inProgress);
  jobs.ActiveSequences.CollectLotsByFlag(SC_FIXED, seen, fixed);
  EXPECT_EQ(Labels(inProgress), "a2 d1");
  EXPECT_EQ(Labels(fixed), "b1") << "lot d is taken by the earlier list";
  TLinkNodeList notStarted;
  // Only jobs with STS_FG 0 are listed, in lot order. a2 and d2 are in progress, so they are
  // missing.
  jobs.ActiveSequences.CollectJobsByStatus(STS_NOT_STARTED, notStarted);
  EXPECT_EQ(Labels(notStarted), "a3 b1 b2 b3 c1 c2 c3 c4 d1 d3 e1");
  TLinkNodeList fixedJobs;
  jobs.ActiveSequences.CollectJobsByFlag(SC_FIXED, fixedJobs);
  EXPECT_EQ(Labels(fixedJobs), "b1 d3");
}

TEST_F(JobSet, ResourceChainsAfterRebuild) {
  // b2 shares G20 with a2, c4 shares L4 with b1: only the first in key order
  // enters. c2 and c3 have no link id: both enter. d2 starts with a3 and came
  // later, so it stands in front; so does c3 before c2.
  EXPECT_EQ(Chain("M1", 0), "a2 b1 d3");
  // d1 has DN_FG 1, so it goes on M1's night chain and not on the day chain.
  EXPECT_EQ(Chain("M1", 1), "d1");
  EXPECT_EQ(Chain("M2", 0), "c1 d2 a3 c3 c2");
  EXPECT_EQ(Chain("M2", 1), "none");
  EXPECT_EQ(Chain("M3", 0), "e1");
  // An unknown resource has no chain at all.
  EXPECT_EQ(Chain("M9", 0), "none");
  EXPECT_EQ(J("b3")->ResNext, nullptr) << "no resource, no chain";

  // 11:00 on the 14th falls inside a2's span from 10 to 12. b2 has the same span but is not on the
  // chain, so its partner a2 is found.
  EXPECT_EQ(jobs.ResourceNodes.FindAt("M1", 0, Dec(14, 11)), J("a2")) << "b2's span finds its partner";
  // 08:30 on the 15th lies inside c1, d2 and a3. c1 stands first, so it is returned.
  EXPECT_EQ(jobs.ResourceNodes.FindAt("M2", 0, Dec(15, 8, 30)), J("c1")) << "c1 runs to the 16th";
  EXPECT_EQ(jobs.ResourceNodes.FindAt("M2", 0, Dec(16, 10, 30)), J("c3")) << "c3 stands before c2";
  EXPECT_EQ(jobs.ResourceNodes.FindAt("M1", 1, Dec(15, 3)), J("d1"));
  // No M1 day job covers 12:30 on the 14th: a2 ends at 12:00 and b1 starts at 13:00.
  EXPECT_EQ(jobs.ResourceNodes.FindAt("M1", 0, Dec(14, 12, 30)), nullptr);
  // M2 has no night chain, so no job is found there.
  EXPECT_EQ(jobs.ResourceNodes.FindAt("M2", 1, Dec(15, 8, 30)), nullptr);
}

TEST_F(JobSet, LanesAfterRebuild) {
  // M2 day chain c1 d2 a3 c3 c2: c1 spans the 14th to the 16th in lane 0.
  EXPECT_EQ(Lanes("M2", 14), "c1");
  // c1 keeps lane 0 on each day of its span, and d2 and a3 take lanes 1 and 2.
  EXPECT_EQ(Lanes("M2", 15), "c1 d2 a3");
  EXPECT_EQ(Lanes("M2", 16), "c1 c3 c2");
  EXPECT_EQ(Lanes("M2", 17), "none");
  // The lane count is the widest day: three jobs on the 15th and three on the 16th.
  EXPECT_EQ(jobs.Accum.GetLanes("M2"), 3);
  // M1: day chain a2 b1 d3, then the night chain d1, which keeps lane 2 on the 15th.
  EXPECT_EQ(Lanes("M1", 14), "a2 b1 d1");
  EXPECT_EQ(Lanes("M1", 15), "d3 . d1");
  EXPECT_EQ(jobs.Accum.GetLanes("M1"), 3);
  // M3 has a chain but is not among the resources shown.
  EXPECT_EQ(Lanes("M3", 15), "none");
  // M3 is not in the resources set in SetUp, so it gets no lane.
  EXPECT_EQ(jobs.Accum.GetLanes("M3"), 0);
  // f1 (the 13th, finished) is on no chain and so in no lane.
  EXPECT_EQ(Lanes("M2", 13), "none");
}

// A hand move relinks one job and lays the lanes out again without a Rebuild.
TEST_F(JobSet, LanesFollowARelinkedChain) {
  // The job leaves M1's day chain first. Then its resource and times are changed, and it is linked
  // into M2's day chain through that chain's dummy head.
  TLinkNode* d3 = J("d3");
  d3->UnlinkResource();
  d3->RES_ID = "M2";
  d3->ST_TM = Dec(16, 12);
  d3->ED_TM = Dec(16, 14);
  ASSERT_TRUE(jobs.ResourceNodes.GetChain("M2", 0)->LinkResource(d3));
  // Only the lanes are laid out again. The sequences and chains stay as they were linked by hand.
  jobs.BuildLanes();
  EXPECT_EQ(Chain("M1", 0), "a2 b1");
  // d3 starts at 12:00 on the 16th, after every other M2 day job, so it ends up last.
  EXPECT_EQ(Chain("M2", 0), "c1 d2 a3 c3 c2 d3");
  EXPECT_EQ(Lanes("M2", 16), "c1 c3 c2 d3");
  // With d3 gone, lanes 0 and 1 are empty on the 15th, and d1 keeps lane 2.
  EXPECT_EQ(Lanes("M1", 15), ". . d1");
  // The 16th now holds four jobs, so M2 needs a fourth lane.
  EXPECT_EQ(jobs.Accum.GetLanes("M2"), 4);
}

TEST_F(JobSet, LinkGroupsAndRequiredMinutes) {
  // RequiredMinutes sums MNF_TM × MNF_CT over the group's active members, scales the sum and
  // truncates. G20 is a2 (10×3 = 30) plus b2 (7×1 = 7), which gives 37, and 37 × 1.5 = 55.5
  // becomes 55.
  EXPECT_EQ(jobs.Linker.RequiredMinutes(J("a2"), 1.5), 55) << "(10 x 3 + 7 x 1) x 1.5 = 55.5";
  EXPECT_EQ(jobs.Linker.RequiredMinutes(J("b2"), 1.5), 55);
  // TotalMinutes is the unscaled 37. TotalCount sums MNF_CT: 3 + 1 = 4.
  EXPECT_EQ(jobs.Linker.TotalMinutes(J("a2")), 37);
  EXPECT_EQ(jobs.Linker.TotalCount(J("a2")), 4);
  EXPECT_EQ(jobs.Linker.RequiredMinutes(J("b1"), 1.0), 120) << "20 x 5 + 4 x 5, across order lines";
  // d1 alone in L10: 40 × 3 = 120, and 120 × 0.5 = 60.
  EXPECT_EQ(jobs.Linker.RequiredMinutes(J("d1"), 0.5), 60);
  EXPECT_EQ(jobs.Linker.RequiredMinutes(J("c2"), 1.0), 30) << "no link id: a group of its own";
  EXPECT_EQ(jobs.Linker.RequiredMinutes(J("c3"), 1.0), 20);
  EXPECT_EQ(jobs.Linker.RequiredMinutes(J("a1"), 1.0), 0) << "a finished job counts for nothing";
  EXPECT_EQ(jobs.Linker.TotalCount(J("a1")), 0);

  TLinkNodeList group;
  // c4 is already in the list, so Collect appends only b1, and the list holds each member once.
  group.Append(J("c4"));
  EXPECT_EQ(jobs.Linker.Collect(J("b1"), group), 2);
  EXPECT_EQ(Labels(group), "c4 b1");
  TLinkNodeList loner;
  EXPECT_EQ(jobs.Linker.Collect(J("c2"), loner), 1);
  EXPECT_EQ(Labels(loner), "c2");

  TLinkNode* a2 = J("a2");
  a2->RES_ID = "M2";
  a2->ST_TM = Dec(17, 8);
  a2->ED_TM = Dec(17, 9);
  a2->SC_FG.SetBit(SC_RESFIXED);
  // Bit 3 gives the value 8, which b2 should read back after Propagate.
  a2->PassFlags.SetBit(3);
  a2->BackRES_ID = "M1";
  a2->BackST_TM = Dec(16, 8);
  // Propagate copies the resource, times, SC_FG, pass flags and backward fields to the group's
  // other members. It leaves out STS_FG and the quantities.
  jobs.Linker.Propagate(a2);
  TLinkNode* b2 = J("b2");
  EXPECT_EQ(b2->RES_ID, "M2");
  EXPECT_EQ(test::Show(b2->ST_TM), "2026-12-17 08:00");
  EXPECT_EQ(test::Show(b2->ED_TM), "2026-12-17 09:00");
  EXPECT_EQ(b2->SC_FG, a2->SC_FG);
  EXPECT_EQ(b2->STS_FG, 0) << "the status follows the actual results, not the group";
  EXPECT_EQ(b2->PassFlags.Value(), 8u);
  EXPECT_EQ(b2->BackRES_ID, "M1");
  EXPECT_EQ(b2->MNF_TM, 7) << "quantities are the job's own";
  jobs.Linker.Propagate(b2);
  // Propagating from b2 (STS_FG 0) back to a2 leaves a2's STS_FG 1 in place.
  EXPECT_EQ(a2->STS_FG, 1) << "an in-progress job is not turned back to not started";

  // ResetPasses clears the pass flags and the backward resource and start on every job, but keeps
  // the allocation.
  jobs.ResetPasses();
  EXPECT_EQ(b2->PassFlags.Value(), 0u);
  EXPECT_EQ(b2->BackRES_ID, "");
  EXPECT_TRUE(a2->BackST_TM.IsEmpty());
  EXPECT_EQ(a2->RES_ID, "M2") << "the allocation stays";

  // Once b2 is out of the link index, G20's count falls from 4 to 3, a2's 3 alone.
  jobs.Linker.Remove(b2);
  EXPECT_EQ(jobs.Linker.TotalCount(a2), 3);
  // c2 and c3 have no link id. Removing c2 empties c2's own group, and c3's count of 2 is
  // untouched.
  jobs.Linker.Remove(J("c2"));
  EXPECT_EQ(jobs.Linker.TotalCount(J("c2")), 0);
  EXPECT_EQ(jobs.Linker.TotalCount(J("c3")), 2);
}

// ListOrderLines fills two parallel lists, one entry per order line, in key order.
TEST_F(JobSet, OrderLinesAndSteps) {
  std::vector<std::string> odr, drw;
  jobs.Orders.ListOrderLines(odr, drw);
  EXPECT_EQ(odr, (std::vector<std::string>{"O1", "O2"}));
  EXPECT_EQ(drw, (std::vector<std::string>{"D1", "D1"}));
  // O1 holds the finished a1 and f1. O2 has only d2 in progress, so c1's order line counts as not
  // finished.
  EXPECT_TRUE(jobs.Orders.HasFinished(J("b1")));
  EXPECT_FALSE(jobs.Orders.HasFinished(J("c1"))) << "in progress is not finished";

  // The duplicate key O2,D1,20 gathers c2, c3 and d2, all of them active.
  EXPECT_EQ(jobs.Duplicates.Count(J("c2")), 3) << "c2, its split part c3 and d2 of lot 12";
  EXPECT_EQ(jobs.Duplicates.Count(J("b1")), 1) << "a1 of the same step is finished";
  EXPECT_EQ(jobs.Duplicates.MaxCntId(J("c3")), 12);
  EXPECT_EQ(jobs.Duplicates.MinCntId(J("c3")), 1);
  EXPECT_EQ(jobs.Duplicates.MaxCntId(J("a3")), 2);
  // Step 5 of O1 exists only in lot 3, which has no active job. So 9999 and 0 come back for the
  // smallest and largest lot.
  EXPECT_EQ(jobs.Duplicates.MinCntId(J("f1")), 9999) << "its step is in no active lot";
  EXPECT_EQ(jobs.Duplicates.MaxCntId(J("f1")), 0);
  TLinkNodeList heads;
  // Step 30 of O2 has c4 in lot 1 and d3 in lot 12, so the heads of those two lots come back.
  jobs.Duplicates.CollectLotHeads(J("d3"), heads);
  EXPECT_EQ(Labels(heads), "c1 d1");
}

TEST_F(JobSet, LinkedLots) {
  TLinkNodeList lots;
  // The job's own lot comes first. Then b1's L4 brings in lot c (through c4), and b2's G20 brings
  // in lot a (through a2). Each lot is reported by its active head.
  jobs.CollectLinkedLots(J("b2"), lots);
  EXPECT_EQ(Labels(lots), "b1 c1 a2") << "b1 shares L4 with c4, b2 shares G20 with a2";
  TLinkNodeList alone;
  jobs.CollectLinkedLots(J("e1"), alone);
  EXPECT_EQ(Labels(alone), "d1");
  TLinkNodeList none;
  jobs.CollectLinkedLots(nullptr, none);
  EXPECT_TRUE(none.Empty());

  // Every job gets a backward resource first, so the fields that ClearLinkedBackward clears can be
  // told apart from those it leaves.
  for (const auto& [key, job] : jobs.Jobs()) job->BackRES_ID = "M1";
  jobs.ClearLinkedBackward(J("e1"));
  EXPECT_EQ(J("d2")->BackRES_ID, "");
  EXPECT_EQ(J("c2")->BackRES_ID, "M1");

  // The allocation is cleared for the active jobs of lots a, b and c, and b1 loses its SC_FIXED
  // flag as well.
  jobs.ClearLinkedAllocation(J("b2"));
  for (const char* cleared : {"a2", "a3", "b1", "b2", "c1", "c2", "c3", "c4"}) {
    EXPECT_EQ(J(cleared)->RES_ID, "") << cleared;
    EXPECT_TRUE(J(cleared)->ST_TM.IsEmpty()) << cleared;
  }
  EXPECT_EQ(J("b1")->SC_FG.Value(), 0u);
  EXPECT_EQ(J("a1")->RES_ID, "M1") << "finished, so not in the active sequence";
  EXPECT_EQ(J("d1")->RES_ID, "M1") << "not linked to lot b";
}

TEST_F(JobSet, AddingAJob) {
  // MNF_ID 25 places g between b2 (20) and b3 (30) in lot b.
  auto g = MakeJob({"g", "O1", "D1", 2, 25, 0, 0, "M1", 0, Dec(14, 15), Dec(14, 16), "L20", 5, 1});
  TLinkNode* gp = g.get();
  // Add takes the pointer by reference and moves it only when it succeeds.
  ASSERT_TRUE(jobs.Add(g));
  EXPECT_EQ(g, nullptr) << "the set owns it now";
  EXPECT_EQ(gp->Next, nullptr) << "Add touches only the key map";
  jobs.Rebuild();
  EXPECT_EQ(Active("O1,D1,0002"), "b1 b2 g b3");
  EXPECT_EQ(Chain("M1", 0), "a2 b1 g d3");
  EXPECT_EQ(Lanes("M1", 14), "a2 b1 g d1");
  // g takes lane 2 on the 14th, which pushes d1 to lane 3. d1 keeps lane 3 on the 15th, so M1 now
  // has four lanes.
  EXPECT_EQ(Lanes("M1", 15), "d3 . . d1");
  EXPECT_EQ(jobs.Accum.GetLanes("M1"), 4);
  EXPECT_EQ(jobs.Count(), 16u);

  // A taken key is refused and the caller keeps the object.
  auto twin = MakeJob({"twin", "O1", "D1", 2, 20, 0, 0, "M2", 0, Dec(17, 8), Dec(17, 9), "L21", 1, 1});
  // twin has b2's key O1,D1,2,20,0.
  EXPECT_FALSE(jobs.Add(twin));
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->SPC_ID, "twin");
  EXPECT_EQ(jobs.Count(), 16u);
  EXPECT_EQ(jobs.FindBySpcId("twin"), nullptr);
  EXPECT_EQ(J("b2")->RES_ID, "M1");
}

// Loads add in key order; a repeat of the last key is refused all the same.
TEST_F(JobSet, ARepeatOfTheLastKeyIsRefused) {
  // The key O9 sorts after every O1 and O2 key, so z becomes the last key in the map.
  auto z = MakeJob({"z", "O9", "D9", 1, 10, 0, 0, "", 0, {}, {}, "X", 1, 1});
  ASSERT_TRUE(jobs.Add(z));
  auto again = MakeJob({"z2", "O9", "D9", 1, 10, 0, 0, "", 0, {}, {}, "X", 1, 1});
  EXPECT_FALSE(jobs.Add(again));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(jobs.Count(), 16u);
  EXPECT_EQ(jobs.FindBySpcId("z2"), nullptr);
  EXPECT_EQ(jobs.Jobs().rbegin()->second->SPC_ID, "z");
}

TEST_F(JobSet, RemovingAJob) {
  TLinkNode* b1 = J("b1");
  // A different object under b1's key is not b1: nothing is taken out.
  auto stranger = MakeJob({"s", "O1", "D1", 2, 10, 0, 0, "", 0, {}, {}, "X", 1, 1});
  // Remove matches the object held, not the key: stranger has b1's key.
  EXPECT_EQ(jobs.Remove(stranger.get()), nullptr);
  EXPECT_EQ(jobs.Count(), 15u);

  std::unique_ptr<TLinkNode> out = jobs.Remove(b1);
  ASSERT_EQ(out.get(), b1);
  EXPECT_EQ(jobs.Count(), 14u);
  EXPECT_EQ(jobs.FindBySpcId("b1"), nullptr);
  EXPECT_EQ(jobs.Remove(b1), nullptr) << "no longer held";
  // Out of the chains and the link index before it goes.
  b1->UnlinkSequence();
  b1->UnlinkResource();
  jobs.Linker.Remove(b1);
  out.reset();

  jobs.Rebuild();
  EXPECT_EQ(Active("O1,D1,0002"), "b2 b3");
  EXPECT_EQ(Heads(jobs.ActiveSequences), "a2 b2 c1 d1");
  // With b1 gone, c4 is L4's only member and takes b1's place on the day chain.
  EXPECT_EQ(Chain("M1", 0), "a2 c4 d3") << "L4 now has c4 first";
  EXPECT_EQ(Lanes("M1", 14), "a2 c4 d1");
  EXPECT_EQ(jobs.Linker.RequiredMinutes(J("c4"), 1.0), 20);
  TLinkNodeList lots;
  jobs.CollectLinkedLots(J("b3"), lots);
  // Lot b no longer holds an L4 member, so lot c is no longer linked to it.
  EXPECT_EQ(Labels(lots), "b2 a2");
}

TEST_F(JobSet, RekeyingNeverLosesAJob) {
  TLinkNode* c3 = J("c3");
  // The three numbers are CNT_ID, MNF_ID and DTL_ID. Here DTL_ID moves from 1 to 2, and the key
  // changes with it.
  ASSERT_TRUE(jobs.Rekey(c3, 1, 20, 2));
  EXPECT_EQ(c3->DTL_ID, 2);
  EXPECT_EQ(jobs.Jobs().count("O2,D1,0001,0020,0002"), 1u);
  EXPECT_EQ(jobs.Jobs().count("O2,D1,0001,0020,0001"), 0u);

  // The new key is c2's: refused, c3 stays as and where it was.
  EXPECT_FALSE(jobs.Rekey(c3, 1, 20, 0));
  EXPECT_EQ(c3->DTL_ID, 2);
  EXPECT_EQ(jobs.Jobs().at("O2,D1,0001,0020,0002").get(), c3);
  EXPECT_EQ(jobs.Jobs().at("O2,D1,0001,0020,0000").get(), J("c2"));
  EXPECT_EQ(jobs.Count(), 15u);

  auto loose = MakeJob({"loose", "O9", "D9", 1, 10, 0, 0, "", 0, {}, {}, "X", 1, 1});
  EXPECT_FALSE(jobs.Rekey(loose.get(), 1, 10, 1)) << "not held by the set";
  EXPECT_EQ(loose->DTL_ID, 0);

  jobs.Rebuild();
  EXPECT_EQ(Active("O2,D1,0001"), "c1 c2 c3 c4");
  // c2 answers 2 as well, so the value does not come from the job's own DTL_ID alone.
  EXPECT_EQ(c3->LastDtlId(*c3), 2);
  EXPECT_EQ(J("c2")->LastDtlId(*J("c2")), 2);
}

TEST_F(JobSet, StatusChangesFollowAtRebuild) {
  // Status changes reach the indexes only through the Rebuild that follows.
  J("c2")->STS_FG = STS_FINISHED;
  J("d2")->STS_FG = STS_NOT_STARTED;
  jobs.Rebuild();
  EXPECT_EQ(Active("O2,D1,0001"), "c1 c3 c4");
  EXPECT_EQ(Full("O2,D1,0001"), "c1 c2 c3 c4");
  // The finished c2 leaves M2's day chain and the active sequence, but stays in the full sequence.
  EXPECT_EQ(Chain("M2", 0), "c1 d2 a3 c3");
  EXPECT_TRUE(jobs.Orders.HasFinished(J("c1")));
  // The step now gathers only c3 and d2. d2 is not started but is still active.
  EXPECT_EQ(jobs.Duplicates.Count(J("c3")), 2);
  TLinkNodeList seen, inProgress;
  jobs.ActiveSequences.CollectLotsByStatus(STS_IN_PROGRESS, seen, inProgress);
  EXPECT_EQ(Labels(inProgress), "a2");
}

TEST_F(JobSet, DeleteAllEmptiesEverything) {
  jobs.DeleteAll();
  EXPECT_EQ(jobs.Count(), 0u);
  EXPECT_EQ(Heads(jobs.ActiveSequences), "");
  EXPECT_EQ(Chain("M1", 0), "none");
  EXPECT_EQ(Lanes("M1", 14), "none");
  // Rebuilding an empty set leaves no lanes.
  jobs.Rebuild();
  EXPECT_EQ(jobs.Accum.GetLanes("M1"), 0);
}

// Every job lies on the real days of its span, whatever range a screen
// shows: one that runs into a range keeps the lane of its real first day. A
// damaged span costs no more than the cap, and a job without a start has no
// day to lie on.
TEST(JobSetLanes, LieOnTheRealDaysOfEachSpan) {
  // Each row is a lot of its own on M1's day chain. nostart has an end but no start.
  TLinkNodeManager jobs;
  const TDateTimeEx endOfTime = TDateTimeEx::FromParts(9999, 12, 31, 23, 59);
  const test::JobRow rows[] = {
      {"nostart", "O", "D", 1, 10, 0, 0, "M1", 0, {}, endOfTime, "A", 1, 1},
      {"x", "O", "D", 2, 10, 0, 0, "M1", 0, Dec(10, 6), Dec(10, 7), "B", 1, 1},
      {"early", "O", "D", 3, 10, 0, 0, "M1", 0, Dec(10, 8), Dec(15, 9), "C", 1, 1},
      {"wild", "O", "D", 4, 10, 0, 0, "M1", 0, Dec(16, 8), endOfTime, "D", 1, 1},
      {"later", "O", "D", 5, 10, 0, 0, "M1", 0, Dec(20, 8), Dec(21, 9), "E", 1, 1},
  };
  for (const auto& row : rows) {
    auto job = MakeJob(row);
    ASSERT_TRUE(jobs.Add(job));
  }
  jobs.Rebuild();
  // Rebuild lays out lanes only for resources that have been set, and none are set yet.
  EXPECT_EQ(jobs.Accum.GetLanes("M1"), 0) << "no resources yet";
  EXPECT_EQ(jobs.Accum.GetDayJobs("M1", Dec(15)), nullptr);

  jobs.SetLaneResources({"M1"});
  // Setting the resources takes effect through BuildLanes alone.
  jobs.BuildLanes();
  auto lanes = [&](TDateTimeEx day) {
    const auto* list = jobs.Accum.GetDayJobs("M1", day);
    return list ? Labels(*list) : "none";
  };
  EXPECT_EQ(lanes(Dec(9)), "none");
  EXPECT_EQ(lanes(Dec(10)), "x early");
  // x ends on the 10th, but early keeps lane 1 through the 15th, so lane 0 shows as empty.
  EXPECT_EQ(lanes(Dec(14)), ". early") << "the lane of its first day, the 10th";
  EXPECT_EQ(lanes(Dec(15)), ". early");
  EXPECT_EQ(lanes(Dec(16)), "wild");
  EXPECT_EQ(lanes(Dec(20)), "wild later");
  EXPECT_EQ(lanes(Dec(22)), "wild");
  // wild's span is cut to kMaxSpanDays days counted from the 16th.
  const TDateTimeEx lastOfWild = Dec(16).AddDays(TAccumManager::kMaxSpanDays - 1);
  EXPECT_EQ(lanes(lastOfWild), "wild");
  EXPECT_EQ(lanes(lastOfWild.AddDays(1)), "none") << "a wild end is cut at the cap";
  EXPECT_EQ(lanes(TDateTimeEx()), "none") << "no start, no lane";
  // At most two jobs share a day: the 10th and the 20th.
  EXPECT_EQ(jobs.Accum.GetLanes("M1"), 2);
}

}  // namespace
}  // namespace mirelo
