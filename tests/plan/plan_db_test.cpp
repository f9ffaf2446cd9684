// The plan read from and saved to T_MNFINFO of a real data file: what the
// plan query takes, that a save and a second read give back the same jobs,
// that rows the board does not hold stay as they were, and that a save which
// fails midway leaves the table exactly as before.
#include <gtest/gtest.h>

#include "core/clock.h"
#include "dbtest.h"
#include "planprint.h"
#include "core/valstorecall.h"

namespace mirelo {
namespace {

using test::Dec;
using test::Exec;
using test::JobLines;
using test::Rows;
using test::Value;

// Two order lines of O1 with the board's jobs, a job of O1/D1 with RLT_FG 1
// that the board never reads, and a finished order line O2/D1.
const char kFixture[] = R"(
INSERT INTO T_ORDER (ODR_ID, STS_FG) VALUES ('O1', 0), ('O2', 1);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, STS_FG) VALUES ('O1', 'D1', 0), ('O1', 'D2', 1), ('O2', 'D1', 2);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, SC_FG, STS_FG, RLT_FG, REMARK, ARV_FG, MAN_CT, ATT_FG, ATT_RMK,
                       CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR) VALUES
  ('O1', 'D1', 1, 10, 0, 'S01', 'L01', 4, 30, 'G1', 'M1', '202612140800', '202612141000', 0, 0, 2, 0,
   'done, "ok"' || char(13, 10) || '100% o''k', 0, 1, 0, NULL, '2006/01/05 08:30:00', 'OLD', '2006/01/05 08:30:00',
   'old::unit', 'Old::Fn', 'OLD'),
  ('O1', 'D1', 1, 20, 0, 'S02', 'L02', 3, 10, 'G1', NULL, NULL, NULL, 0, 2147483656, 0, 0,
   '10〜20 ¥500', 1, NULL, 1, '要注意', '2006/01/05 08:30:00', 'OLD', '2006/01/05 08:30:00', 'old::unit', 'Old::Fn',
   'OLD'),
  ('O1', 'D1', 1, 20, 1, 'S03', 'L03', 2, 10, 'G1', 'M2', '202612150800', '202612150900', 1, 4, 1, 0,
   NULL, 0, 2, 0, NULL, '2006/01/05 08:30:00', 'OLD', '2006/01/05 08:30:00', 'old::unit', 'Old::Fn', 'OLD'),
  ('O1', 'D1', 1, 30, 0, 'S04', 'L02', 3, 15, 'G2', 'M1', '202612151000', '202612151200', 0, 8, 0, 0,
   NULL, 0, 1, 0, NULL, '2006/01/05 08:30:00', 'OLD', '2006/01/05 08:30:00', 'old::unit', 'Old::Fn', 'OLD'),
  ('O1', 'D1', 1, 40, 0, 'S05', 'L05', 3, 15, 'G2', NULL, NULL, NULL, 0, 0, 0, 1,
   'unplanned work', 0, 1, 0, NULL, '2006/01/05 08:30:00', 'OLD', '2006/01/05 08:30:00', 'old::unit', 'Old::Fn',
   'OLD'),
  ('O1', 'D2', 1, 10, 0, 'S06', 'L06', 1, 60, 'G1', 'M2', '202612141300', '202612141400', 0, 2, 0, 0,
   NULL, 0, 1, 0, NULL, '2006/01/05 08:30:00', 'OLD', '2006/01/05 08:30:00', 'old::unit', 'Old::Fn', 'OLD'),
  ('O1', 'D2', 2, 10, 0, 'S07', 'L07', 1, 60, 'G1', 'M2', '202612141400', '202612141500', 0, 0, 0, 0,
   NULL, 0, 1, 0, NULL, '2006/01/05 08:30:00', 'OLD', '2006/01/05 08:30:00', 'old::unit', 'Old::Fn', 'OLD'),
  ('O2', 'D1', 1, 10, 0, 'S08', 'L08', 1, 60, 'G1', 'M1', '202612100800', '202612100900', 0, 0, 2, 0,
   NULL, 0, 1, 0, NULL, '2006/01/05 08:30:00', 'OLD', '2006/01/05 08:30:00', 'old::unit', 'Old::Fn', 'OLD');
)";

const std::vector<std::string> kColumns = {
    "ODR_ID", "DRW_ID", "CNT_ID", "MNF_ID", "DTL_ID", "SPC_ID", "LNK_ID",  "MNF_CT", "MNF_TM", "RESGRP_ID",
    "RES_ID", "ST_TM",  "ED_TM",  "DN_FG",  "SC_FG",  "STS_FG", "RLT_FG",  "REMARK", "ARV_FG", "MAN_CT",
    "ATT_FG", "ATT_RMK", "CR_DT", "CR_USR", "UD_DT",  "UD_MOD", "UD_FNC", "UD_USR"};

// Every row and column, NULL shown apart from an empty text.
std::vector<std::string> Table(TDatabase& db, const std::string& where = "1 = 1") {
  std::string select;
  for (const std::string& c : kColumns)
    select += (select.empty() ? "" : ", ") + ("IIF(" + c + " IS NULL, '<null>', " + c + ") AS " + c);
  return Rows(db, "SELECT " + select + " FROM T_MNFINFO WHERE " + where + " ORDER BY ODR_ID, DRW_ID, CNT_ID, " +
                      "MNF_ID, DTL_ID",
              kColumns);
}

std::string Labels(const TLinkNodeManager& set) {
  std::vector<TLinkNode*> jobs;
  for (const auto& [key, job] : set.Jobs()) jobs.push_back(job.get());
  return test::Labels(jobs);
}

std::unique_ptr<TLinkNode> NewJob(const char* spc, const char* drw, int cnt, int mnf) {
  return test::MakeJob({spc, "O1", drw, cnt, mnf, 0, 0, "M1", 0, Dec(16, 8), Dec(16, 9), spc, 10, 1});
}

class PlanDb : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    store.SetValue("USER_NAME", "PLANNER");
    OpenOwnFile({kFixture});
  }
  void TearDown() override {
    store.DeleteValue("USER_NAME");
    DbTest::TearDown();
  }

  TValStoreCall store;
  TFixedClock clock{TDateTimeEx::FromParts(2026, 12, 14, 9, 15, 30)};
  std::string error;
};

TEST_F(PlanDb, LoadSaveLoadGivesTheSameJobs) {
  TLinkNodeManager first;
  ASSERT_TRUE(first.ReadPlan(db, &error)) << error;
  // Neither the RLT_FG 1 job nor the jobs of the finished order line.
  EXPECT_EQ(Labels(first), "S01 S02 S03 S04 S06 S07");
  const TLinkNode* s02 = first.FindBySpcId("S02");
  EXPECT_EQ(s02->NewFlag, 1);
  EXPECT_EQ(s02->MAN_CT, 1);
  EXPECT_EQ(s02->SC_FG.Value(), 2147483656u);
  EXPECT_TRUE(s02->ST_TM.IsEmpty());
  EXPECT_EQ(first.FindBySpcId("S01")->REMARK, "done, \"ok\"\r\n100% o'k");

  const auto notHeld = Table(db, "RLT_FG <> 0 OR ODR_ID = 'O2'");
  ASSERT_TRUE(first.Save(db, &error, clock)) << error;
  EXPECT_EQ(Table(db, "RLT_FG <> 0 OR ODR_ID = 'O2'"), notHeld);
  EXPECT_EQ(Rows(db, "SELECT DISTINCT RLT_FG, CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR FROM T_MNFINFO "
                     "WHERE ODR_ID = 'O1' AND SPC_ID <> 'S05'",
                 {"RLT_FG", "CR_DT", "CR_USR", "UD_DT", "UD_MOD", "UD_FNC", "UD_USR"}),
            std::vector<std::string>{"0|2026/12/14 09:15:30|PLANNER|2026/12/14 09:15:30|plan_test::sclasses|"
                                     "TLinkNodeManager::Save|PLANNER"});
  // Empty texts and times are written as NULL, not as empty texts.
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM T_MNFINFO WHERE RES_ID IS NULL AND ST_TM IS NULL AND ED_TM IS NULL "
                      "AND REMARK IS NOT NULL AND ATT_RMK = '要注意' AND SC_FG = 2147483656"),
            "1");

  TLinkNodeManager second;
  ASSERT_TRUE(second.ReadPlan(db, &error)) << error;
  EXPECT_EQ(JobLines(second), JobLines(first));
  EXPECT_EQ(test::Chains(second), test::Chains(first));

  // A changed plan: a job moved, a remark edited, a lot gone, a lot new.
  TLinkNode* s03 = first.FindBySpcId("S03");
  s03->RES_ID = "M1";
  s03->DN_FG = 0;
  s03->ST_TM = Dec(17, 8);
  s03->ED_TM = Dec(17, 9, 30);
  first.FindBySpcId("S06")->REMARK = "別の, \"備考\" '引用'";
  auto gone = first.Remove(first.FindBySpcId("S07"));
  ASSERT_NE(gone, nullptr);
  first.UnlinkAll();
  auto added = NewJob("S09", "D2", 3, 10);
  ASSERT_TRUE(first.Add(added));
  first.Rebuild();
  ASSERT_TRUE(first.Save(db, &error, clock)) << error;

  TLinkNodeManager third;
  ASSERT_TRUE(third.ReadPlan(db, &error)) << error;
  EXPECT_EQ(Labels(third), "S01 S02 S03 S04 S06 S09");
  EXPECT_EQ(JobLines(third), JobLines(first));
  EXPECT_EQ(test::Chains(third), test::Chains(first));
  EXPECT_EQ(Table(db, "RLT_FG <> 0 OR ODR_ID = 'O2'"), notHeld);
}

// A job that the table refuses, placed in the middle of the key order: the
// deletes and the first inserts have run when its insert fails.
struct RefusedJob {
  const char* what;
  const char* spc;
  int mnf;
};

TEST_F(PlanDb, SaveThatFailsMidwayLeavesTheTableAsItWas) {
  const RefusedJob cases[] = {
      {"the key of the job with RLT_FG 1, which the save keeps", "S10", 40},
      {"the job number of a job of the finished order line", "S08", 25},
  };
  for (const RefusedJob& c : cases) {
    SCOPED_TRACE(c.what);
    TLinkNodeManager set;
    ASSERT_TRUE(set.ReadPlan(db, &error)) << error;
    set.FindBySpcId("S01")->REMARK = "changed";
    set.FindBySpcId("S06")->ST_TM = Dec(18, 8);
    auto refused = NewJob(c.spc, "D1", 1, c.mnf);
    TLinkNode* job = refused.get();
    ASSERT_TRUE(set.Add(refused));
    set.Rebuild();
    ASSERT_NE(std::next(set.Jobs().find(TLinkNodeManager::MakeKey(*job))), set.Jobs().end());

    const auto before = Table(db);
    EXPECT_FALSE(set.Save(db, &error, clock));
    EXPECT_NE(error.find("値が重複している"), std::string::npos) << error;
    EXPECT_EQ(Table(db), before);

    // The transaction is over: without the refused job the save goes through.
    auto removed = set.Remove(job);
    set.UnlinkAll();
    set.Rebuild();
    ASSERT_TRUE(set.Save(db, &error, clock)) << error;
    EXPECT_EQ(Value(db, "SELECT REMARK AS V FROM T_MNFINFO WHERE SPC_ID = 'S01'"), "changed");
  }
}

TEST_F(PlanDb, ClampEmptySetAndErrors) {
  TLinkNodeManager set;
  // With the clamp a finished job takes part in the active sequence.
  ASSERT_TRUE(set.Read(db, TLinkNodeManager::kPlanQuery, true, &error)) << error;
  TLinkNode* s01 = set.FindBySpcId("S01");
  EXPECT_EQ(s01->STS_FG, STS_IN_PROGRESS);
  EXPECT_EQ(test::Walk(set.ActiveSequences.Find(TSequenceManager::MakeKey(*s01)), &TLinkNode::Next),
            "S01 S02 S03 S04");

  EXPECT_FALSE(set.Read(db, "SELECT * FROM NO_SUCH_TABLE", false, &error));
  EXPECT_EQ(set.Count(), 0u);
  EXPECT_NE(error.find("NO_SUCH_TABLE"), std::string::npos) << error;

  // An empty set deletes and inserts nothing.
  const auto before = Table(db);
  ASSERT_TRUE(set.Save(db, &error, clock)) << error;
  EXPECT_EQ(Table(db), before);

  // Without a connection no transaction begins, and nothing runs.
  db.ForceCloseDatabase();
  EXPECT_FALSE(set.ReadPlan(db, &error));
  auto job = NewJob("S20", "D1", 9, 10);
  ASSERT_TRUE(set.Add(job));
  set.Rebuild();
  error.clear();
  EXPECT_FALSE(set.Save(db, &error, clock));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace mirelo
