// Deleting an actual on the actuals fixture with a few rows of its own:
// the cases of the cascade as one table (what goes, what is rolled up,
// which stamps are asked for), the lot row of the grid after it, and a
// read that fails in the middle leaving the data file as it was to the
// byte.
#include <gtest/gtest.h>

#include "actualsfixture.h"
#include "logic/deleteresult.h"

namespace mirelo::actuals {
namespace {

using test::Exec;
using test::Rows;
using Texts = std::vector<std::string>;

// O2 is rolled up already (both jobs finished). U1 is an order made for
// unplanned work with one line and one job; U2 one with two jobs on its
// line; P2/D1 a planned line whose only job is unplanned work. S32, the
// unplanned job between the held S31 and S33 of the planned line O1/D2,
// gets an actual. Each unplanned job has one actual.
constexpr char kOwnRows[] = R"(
UPDATE T_ODRDETAIL SET STS_FG = 2 WHERE ODR_ID = 'O2';
UPDATE T_ORDER SET STS_FG = 2 WHERE ODR_ID = 'O2';
INSERT INTO T_ORDER (ODR_ID, PR_NM, STS_FG, RLT_FG, UD_FNC) VALUES
  ('U1', '（予定外作業）', 2, 1, 'OLD'), ('U2', '（予定外作業）', 1, 1, 'OLD'), ('P2', '製品D', 1, 0, 'OLD');
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, IND_FG, STS_FG, RLT_FG, UD_FNC) VALUES
  ('U1', 'D1', '（予定外作業）', 0, 2, 1, 'OLD'), ('U2', 'D1', '（予定外作業）', 0, 1, 1, 'OLD'),
  ('P2', 'D1', '部品5', 0, 1, 0, 'OLD');
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RES_ID, ST_TM, ED_TM,
                       STS_FG, RLT_FG, UD_FNC) VALUES
  ('U1', 'D1', 0, 0, 0, 'U11', 'LU11', 1, 60, 'R1', '202612141300', '202612141400', 2, 1, 'OLD'),
  ('U2', 'D1', 0, 0, 0, 'U21', 'LU21', 1, 60, 'R1', '202612141300', '202612141400', 2, 1, 'OLD'),
  ('U2', 'D1', 0, 1, 0, 'U22', 'LU22', 1, 60, 'R1', '202612141400', '202612141500', 0, 1, 'OLD'),
  ('P2', 'D1', 0, 0, 0, 'P21', 'LP21', 1, 60, 'R1', '202612141300', '202612141400', 1, 1, 'OLD');
INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, STS_FG) VALUES
  ('U11', '202612141300', 'U1', 'D1', 'R1', '202612141400', 60, 1, 60, 2),
  ('U21', '202612141300', 'U2', 'D1', 'R1', '202612141400', 60, 1, 60, 2),
  ('P21', '202612141300', 'P2', 'D1', 'R1', NULL, 0, 1, 0, 1),
  ('S32', '202612150700', 'O1', 'D2', 'R1', NULL, 0, 1, 0, 1);
)";

// The record of a deletion: the work and the start of its actual.
TJissekiData Record(const char* odrId, const char* drwId, const char* spcId, const char* start) {
  TJissekiData record;
  record.ODR_ID = odrId;
  record.DRW_ID = drwId;
  record.SPC_ID = spcId;
  record.ST_TM = record.PreviousStart = TDateTimeEx::Parse(start);
  return record;
}

class DeleteActual : public test::ActualsDb {
 protected:
  void Open() { OpenOwnFile({test::ReadFileBytes(ACTUALS_FIXTURE), kOwnRows}); }
  Texts Jobs(const std::string& odrId) {
    return Rows(db, "SELECT SPC_ID, STS_FG, RLT_FG FROM T_MNFINFO WHERE ODR_ID = '" + odrId + "' ORDER BY SPC_ID",
                {"SPC_ID", "STS_FG", "RLT_FG"});
  }
  Texts Lines(const std::string& odrId) {
    return Rows(db, "SELECT DRW_ID, STS_FG, IND_FG FROM T_ODRDETAIL WHERE ODR_ID = '" + odrId + "' ORDER BY DRW_ID",
                {"DRW_ID", "STS_FG", "IND_FG"});
  }
  Texts Order(const std::string& odrId) {
    return Rows(db, "SELECT STS_FG FROM T_ORDER WHERE ODR_ID = '" + odrId + "'", {"STS_FG"});
  }
  Texts Actuals(const std::string& spcId) {
    return Rows(db, "SELECT ST_TM FROM T_MNFDATA WHERE SPC_ID = '" + spcId + "' ORDER BY ST_TM", {"ST_TM"});
  }

  TReplaceStrings replace{nullptr};
};

TEST_F(DeleteActual, TheCasesOfTheCascade) {
  Open();
  const struct {
    const char* name;
    TJissekiData request;
    Texts stamps;
    bool job, line, order;  // the rows that went
    Texts jobs, lines, orderStatus, actuals;
  } cases[] = {
      {"one of two actuals: only that row goes",
       Record("O1", "D1", "S11", "202612140930"),
       {"T_MNFDATA_CHANGED"},
       false, false, false,
       {"S01|1|1", "S11|2|0", "S12|1|0", "S13|0|4", "S31|2|4", "S32|0|1", "S33|0|4"},
       {"D1|0|1", "D2|0|0"}, {"0"}, {"202612140800"}},
      {"the only actual of a planned job: not started, rolled up",
       Record("O2", "D1", "S41", "202612100800"),
       {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED", "T_MNFDATA_CHANGED"},
       false, false, false,
       {"S41|0|0", "S42|2|0"}, {"D1|1|0"}, {"1"}, {}},
      {"an unplanned job on an unplanned order: job, line and order go",
       Record("U1", "D1", "U11", "202612141300"),
       {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED", "T_MNFDATA_CHANGED"},
       true, true, true,
       {}, {}, {}, {}},
      {"an unplanned job on a planned line: the lot released, IND_FG recomputed",
       Record("O1", "D2", "S32", "202612150700"),
       {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED", "T_MNFDATA_CHANGED"},
       true, false, false,
       {"S01|1|1", "S11|2|0", "S12|1|0", "S13|0|4", "S31|2|0", "S33|0|0"},
       {"D1|1|1", "D2|1|1"}, {"1"}, {}},
      {"an unplanned job with a sibling: the job only",
       Record("U2", "D1", "U21", "202612141300"),
       {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED", "T_MNFDATA_CHANGED"},
       true, false, false,
       {"U22|0|1"}, {"D1|0|0"}, {"0"}, {}},
      {"the only job of a planned line: the line stays, without jobs",
       Record("P2", "D1", "P21", "202612141300"),
       {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED", "T_MNFDATA_CHANGED"},
       true, false, false,
       {}, {"D1|0|0"}, {"0"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJissekiData record = c.request;
    const TDeleteOutcome outcome = DeleteResult(db, clock, replace, record);
    ASSERT_TRUE(outcome.Ok) << (outcome.Message.empty() ? "" : outcome.Message[0].Text);
    EXPECT_EQ(outcome.Stamps.Keys(), c.stamps);
    EXPECT_EQ(std::make_tuple(record.JobRowChanged, record.LineRowChanged, record.OrderRowChanged),
              std::make_tuple(c.job, c.line, c.order));
    EXPECT_EQ(Jobs(c.request.ODR_ID), c.jobs);
    EXPECT_EQ(Lines(c.request.ODR_ID), c.lines);
    EXPECT_EQ(Order(c.request.ODR_ID), c.orderStatus);
    EXPECT_EQ(Actuals(c.request.SPC_ID), c.actuals);
  }
  EXPECT_EQ(Rows(db, "SELECT UD_FNC, UD_USR FROM T_MNFINFO WHERE SPC_ID = 'S41'", {"UD_FNC", "UD_USR"}),
            Texts{"TFrmMain::DeleteResult|CLERK"});
  EXPECT_EQ(Rows(db, "SELECT COUNT(*) AS V FROM T_MNFDATA", {"V"}), Texts{"5"}) << "no other actual went";
}

// The grid's lot row after a deletion: without its order line it goes;
// without the job it loses that work, and goes with its last one.
TEST(DeleteActualRow, TheLotRowFollowsWhatWent) {
  auto row = [](std::initializer_list<const char*> works) {
    TDrwData d;
    for (const char* spc : works) {
      d.Works.push_back(std::make_unique<TSpcData>());
      d.Works.back()->SPC_ID = spc;
    }
    return d;
  };
  TJissekiData outcome;
  outcome.SPC_ID = "A";
  TDrwData kept = row({"A", "B"});
  ApplyDeletion(kept, outcome);
  EXPECT_EQ(std::make_pair(kept.Works.size(), kept.Removed), std::make_pair(size_t{2}, false)) << "no row went";
  outcome.JobRowChanged = true;
  ApplyDeletion(kept, outcome);
  ASSERT_EQ(std::make_pair(kept.Works.size(), kept.Removed), std::make_pair(size_t{1}, false));
  EXPECT_EQ(kept.Works[0]->SPC_ID, "B");
  outcome.SPC_ID = "B";
  ApplyDeletion(kept, outcome);
  EXPECT_TRUE(kept.Removed);
  outcome.LineRowChanged = true;
  TDrwData line = row({"A", "B"});
  ApplyDeletion(line, outcome);
  EXPECT_TRUE(line.Removed);
}

// The count of the remaining actuals fails after the DELETE went through:
// T_MNFDATA is hidden behind a view without ODR_ID to count by, whose
// deletes reach the table through a trigger of the data file. The deletion
// is a failure with the query's error, and the file has not changed by a
// byte.
TEST_F(DeleteActual, AFailingCountDeletesNothing) {
  OpenOwnFile({test::ReadFileBytes(ACTUALS_FIXTURE), kOwnRows,
               "CREATE TABLE PASS_DELETE (SPC_ID TEXT, ST_TM TEXT);"
               "CREATE TRIGGER PassDelete AFTER INSERT ON PASS_DELETE BEGIN DELETE FROM T_MNFDATA WHERE SPC_ID = "
               "NEW.SPC_ID AND ST_TM = NEW.ST_TM; DELETE FROM PASS_DELETE; END;"});
  ASSERT_EQ(Exec(db, "CREATE TEMP VIEW T_MNFDATA AS SELECT SPC_ID, ST_TM FROM main.T_MNFDATA"), "");
  ASSERT_EQ(Exec(db, "CREATE TEMP TRIGGER Pass INSTEAD OF DELETE ON T_MNFDATA BEGIN INSERT INTO PASS_DELETE VALUES "
                     "(OLD.SPC_ID, OLD.ST_TM); END"),
            "");
  ASSERT_EQ(Exec(db, "SAVEPOINT probe"), "");
  ASSERT_EQ(Exec(db, "DELETE FROM T_MNFDATA WHERE SPC_ID = 'U11'"), "");
  ASSERT_EQ(Rows(db, "SELECT COUNT(*) AS V FROM main.T_MNFDATA WHERE SPC_ID = 'U11'", {"V"}), Texts{"0"})
      << "the view deletes";
  ASSERT_EQ(Exec(db, "ROLLBACK TO probe"), "");
  ASSERT_EQ(Exec(db, "RELEASE probe"), "");
  const std::string before = FileBytes();
  for (TJissekiData record : {Record("U1", "D1", "U11", "202612141300"), Record("O2", "D1", "S41", "202612100800")}) {
    SCOPED_TRACE(record.SPC_ID);
    const TDeleteOutcome outcome = DeleteResult(db, clock, replace, record);
    EXPECT_FALSE(record.JobRowChanged);
    EXPECT_FALSE(outcome.Ok);
    ASSERT_EQ(outcome.Message.size(), 3u);
    EXPECT_NE(outcome.Message[0].Text.find("ODR_ID"), std::string::npos) << outcome.Message[0].Text;
    EXPECT_NE(outcome.Message[0].Text.find("SELECT COUNT(*) AS DATA_CNT FROM T_MNFDATA"), std::string::npos);
    EXPECT_EQ(FileBytes(), before);
  }
  ASSERT_EQ(Exec(db, "DROP VIEW temp.T_MNFDATA"), "");
  EXPECT_EQ(Actuals("U11"), Texts{"202612141300"});
  EXPECT_EQ(Jobs("U1"), Texts{"U11|2|1"});
  EXPECT_EQ(FileBytes(), before);
}

}  // namespace
}  // namespace mirelo::actuals
