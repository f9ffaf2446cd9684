// The allocation trace (only committed routings are kept) and the backup of
// the jobs a move touches (a failed move gets them back, links included).
#include <gtest/gtest.h>

#include "core/commatext.h"
#include "model/linknodebackup.h"
#include "planprint.h"
#include "model/tracemanager.h"

namespace mirelo {
namespace {

using test::Dec;

TEST(Trace, OnlyCommittedRoutingsAreKept) {
  TLinkNode job;
  job.ODR_ID = "O1";
  job.DRW_ID = "図 1";
  job.RES_ID = "M1";
  std::vector<std::string> lines = {"202612140800,00000030", "202612141300,00000015"};

  TTraceManager trace;
  trace.Add(job, lines);
  EXPECT_TRUE(lines.empty());
  const std::string first = trace.Pending().at(0);
  EXPECT_EQ(first, "O1,\"図 1\",M1,\"\"\"202612140800,00000030\"\",\"\"202612141300,00000015\"\"\"");
  const auto items = FromCommaText(first);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(FromCommaText(items[3]), (std::vector<std::string>{"202612140800,00000030", "202612141300,00000015"}));

  job.RES_ID = "M2";
  lines = {"202612150800,00000010"};
  trace.Add(job, lines);
  trace.Commit();
  EXPECT_TRUE(trace.Pending().empty());
  ASSERT_EQ(trace.Committed().size(), 2u);
  EXPECT_EQ(trace.Committed()[0], first);
  EXPECT_EQ(trace.Committed()[1], "O1,\"図 1\",M2,\"\"\"202612150800,00000010\"\"\"");

  lines = {"202612160800,00000005"};
  trace.Add(job, lines);
  trace.Rollback();
  EXPECT_TRUE(trace.Pending().empty());
  EXPECT_EQ(trace.Committed().size(), 2u);
  trace.Clear();
  EXPECT_TRUE(trace.Committed().empty());
}

// label, ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, STS_FG, RES_ID, DN_FG, ST_TM, ED_TM, LNK_ID, MNF_TM, MNF_CT
const test::JobRow kPlan[] = {
    {"a1", "O1", "D1", 1, 10, 0, 0, "M1", 0, Dec(14, 8), Dec(14, 10), "L1", 30, 4},
    {"a2", "O1", "D1", 1, 20, 0, 0, "M1", 0, Dec(14, 10), Dec(14, 12), "L2", 10, 3},
    {"a3", "O1", "D1", 1, 30, 0, 0, "M1", 0, Dec(14, 13), Dec(14, 14), "L3", 5, 2},
    {"b1", "O2", "D1", 1, 10, 0, 0, "M2", 0, Dec(14, 8), Dec(14, 9), "L4", 40, 3},
    {"b2", "O2", "D1", 1, 20, 0, 0, "M2", 0, Dec(14, 10), Dec(14, 12), "L2", 10, 1},  // with a2
};

class Backup : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& row : kPlan) {
      auto job = test::MakeJob(row);
      ASSERT_TRUE(set.Add(job));
    }
    set.Rebuild();
  }
  TLinkNode* J(const char* label) { return set.FindBySpcId(label); }
  std::string Chain(const char* res) {
    return test::Walk(set.ResourceNodes.GetChain(res, 0)->ResNext, &TLinkNode::ResNext);
  }

  TLinkNodeManager set;
};

TEST_F(Backup, RestoreAllPutsMovedJobsBack) {
  TLinkNode* a2 = J("a2");
  const std::string before = a2->ToLine();
  TLinkNodeBackup backup;
  backup.Backup(a2);
  backup.Backup(J("a3"));

  // A move of a2 to M2 at night, fixed, with a pass mark; then a second
  // backup of a2, which must keep the first copy.
  a2->UnlinkResource();
  a2->RES_ID = "M2";
  a2->DN_FG = 1;
  a2->ST_TM = Dec(15, 22);
  a2->ED_TM = Dec(16, 1);
  a2->SC_FG.SetBit(SC_FIXED);
  a2->NewFlag = 1;
  a2->PassFlags.SetBit(3);
  backup.Backup(a2);
  J("a3")->ST_TM = Dec(14, 10);
  ASSERT_EQ(Chain("M1"), "a1 a3");
  EXPECT_EQ(backup.Originals().size(), 2u);

  backup.RestoreAll();
  EXPECT_EQ(a2->ToLine(), before);
  EXPECT_EQ(J("a3")->ST_TM, Dec(14, 13));
  // Its own links are back, and so the walk from it, not the chain's head.
  EXPECT_EQ(a2->ResPrev, J("a1"));
  EXPECT_EQ(a2->ResNext, J("a3"));
  EXPECT_EQ(test::Walk(a2, &TLinkNode::ResNext), "a2 a3");
  EXPECT_TRUE(a2->PassFlags.HasBit(3));  // pass marks are not part of the copy

  // Restore of a job never backed up changes nothing; Clear forgets all.
  J("b1")->RES_ID = "M9";
  backup.Restore(J("b1"));
  EXPECT_EQ(J("b1")->RES_ID, "M9");
  backup.Clear();
  EXPECT_TRUE(backup.Originals().empty());
}

TEST_F(Backup, PropagateAllCopiesToTheLinkGroup) {
  TLinkNodeBackup backup;
  backup.Backup(J("a2"));
  J("a2")->RES_ID = "M3";
  J("a2")->ST_TM = Dec(17, 8);
  J("a2")->ED_TM = Dec(17, 9);
  backup.PropagateAll(set);
  EXPECT_EQ(J("b2")->RES_ID, "M3");
  EXPECT_EQ(J("b2")->ST_TM, Dec(17, 8));
  EXPECT_EQ(J("b1")->RES_ID, "M2");
}

}  // namespace
}  // namespace mirelo
