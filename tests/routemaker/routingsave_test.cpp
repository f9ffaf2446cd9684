// The save: the line's rows rewritten from the manager and rolled up in one
// transaction; lots stored from 1 or beside unplanned work; and every
// refusal or failure leaving the data file exactly as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "logic/saverouting.h"
#include "routingfixture.h"

namespace mirelo::test {
namespace {

using routemaker::SaveMessage;
using routemaker::SaveRouting;
using routemaker::TRoutingSaveResult;
using routemaker::TSaveOutcome;

using RoutingSave = RoutingDb;

// Collects each line's Text in order, so a whole message compares as a string vector; a message
// with no lines gives an empty vector, which is how a silent success is checked.
std::vector<std::string> Texts(const TMessage& message) {
  std::vector<std::string> texts;
  for (const TMessageLine& line : message) texts.push_back(line.Text);
  return texts;
}

// One save runs through the full path: edits in the manager, then the rewrite of the line's rows
// and the roll-up to the line and the order.
TEST_F(RoutingSave, ChangedMovedAndDeletedStepsAreSavedAndRolledUp) {
  TLinkNode2Manager m(clock);
  ASSERT_TRUE(m.Read(db, "O1", "L1"));
  TLinkNode2* b0 = m.FindNode(0, 1, 0);
  b0->MNF_TM = 45;
  b0->RESGRP_ID = "G9";
  b0->REMARK = "変更";
  b0->Modified = true;
  m.ModifyStep(*b0);
  m.DeleteStep(0);            // J-A0 and its linked J-A1
  m.MoveStep(0, 1, b0);       // the split step after the gap
  // The save below depends on this layout: columns 1 and 2 become MNF_ID 1 and 2 in the stored
  // rows, and the placeholders in column 0 get no row.
  ASSERT_EQ(Matrix(m), "_ J-B0 J-B2/1 J-D0 | _ J-B1 _");
  // Right after a read CanSave reports false (see the read tests); the edits above are what make
  // it true.
  ASSERT_TRUE(m.CanSave());

  // SaveRouting reports the outcome in a result rather than by its return value, with the error
  // text, the failing statement and whether the order's status changed.
  const TRoutingSaveResult saved = SaveRouting(db, m, "O1", "L1");
  ASSERT_EQ(saved.Outcome, TSaveOutcome::Committed) << saved.Error;
  EXPECT_TRUE(saved.OrderChanged);
  // A committed save shows no message lines at all.
  EXPECT_EQ(Texts(SaveMessage(TReplaceStrings(nullptr), saved)), std::vector<std::string>{});

  // No placeholder written: the gap at step 0 stays. Lot 0's step 3 came
  // to column 2; every flag released by the roll-up.
  EXPECT_EQ(Jobs("O1", "L1"), (std::vector<std::string>{
                                  "0.1.0 J-B0 LB0 4 45 G9 0 0",
                                  "0.1.1 J-B2 LB2 2 20 G9 0 0",
                                  "0.2.0 J-D0 LD0 6 15 G3 0 0",
                                  "1.1.0 J-B1 LB1 4 20 G9 0 0",
                              }));
  // The rewrite deletes and re-inserts the row, so CR_DT and CR_USR are stamped again with the
  // fixed clock and SetUp's user; UD_FNC names the roll-up, not the insert, so the roll-up was the
  // last write to this row.
  EXPECT_EQ(Rows(db, "SELECT * FROM T_MNFINFO WHERE SPC_ID = 'J-B0'",
                 {"REMARK", "CR_DT", "CR_USR", "UD_DT", "UD_MOD", "UD_FNC", "UD_USR"}),
            std::vector<std::string>{"変更|2026/12/14 09:30:15|CLERK|2026/12/14 09:30:15|routemaker_test::stsclasses|"
                                     "TRltFlgControl::UpdateMnfInfoRTL|CLERK"});
  // A kept row the edits did not touch is still re-inserted, so CR_USR is the current user here
  // too.
  EXPECT_EQ(Rows(db, "SELECT * FROM T_MNFINFO WHERE SPC_ID = 'J-D0'",
                 {"RES_ID", "ST_TM", "DN_FG", "SC_FG", "ARV_FG", "MAN_CT", "ATT_FG", "ATT_RMK", "CR_USR"}),
            std::vector<std::string>{"||0|0|0|1|0||CLERK"});
  // The second row belongs to another line of O1 that this save does not touch: it keeps its
  // stored UD_FNC.
  EXPECT_EQ(Rows(db, "SELECT IND_FG, STS_FG, UD_FNC FROM T_ODRDETAIL WHERE ODR_ID = 'O1' ORDER BY DRW_ID",
                 {"IND_FG", "STS_FG", "UD_FNC"}),
            (std::vector<std::string>{"1|0|TRltFlgControl::UpdateOrderIND", "1|2|OLD"}));
  // The order's status change recorded here is what sets OrderChanged in the result.
  EXPECT_EQ(Rows(db, "SELECT STS_FG, UD_DT, UD_MOD, UD_FNC FROM T_ORDER WHERE ODR_ID = 'O1'",
                 {"STS_FG", "UD_DT", "UD_MOD", "UD_FNC"}),
            std::vector<std::string>{"1|2026/12/14 09:30:15|routemaker_test::stsclasses|TStatusUpdate::UpdateOdrDetail"});
}

// Builds the statements without running them, to check the exact SQL text.
TEST_F(RoutingSave, TheRewriteWritesEveryColumnOfTheRowsItKeeps) {
  TLinkNode2Manager m(clock);
  ASSERT_TRUE(m.Read(db, "O1", "L1"));
  std::vector<std::string> statements;
  std::string error;
  ASSERT_TRUE(m.BuildUpdateQuery(db, "O1", error, statements, "L1")) << error;
  // One DELETE plus one INSERT for each of the six jobs: 1 + 6 = 7. The three placeholders get no
  // INSERT.
  ASSERT_EQ(statements.size(), 7u);
  // The whole line is deleted first, so the inserts that follow recreate every row the manager
  // keeps and drop every row it no longer holds.
  EXPECT_EQ(statements[0], "DELETE FROM T_MNFINFO WHERE (ODR_ID='O1') AND (DRW_ID='L1')");
  // The insert for J-A0 carries every column as read, with ST_TM and ED_TM as YYYYMMDDHHNN text
  // and RLT_FG written as 4.
  EXPECT_EQ(statements[1],
            "INSERT INTO T_MNFINFO (ODR_ID,DRW_ID,CNT_ID,MNF_ID,DTL_ID,SPC_ID,LNK_ID,MNF_CT,MNF_TM,RESGRP_ID,RES_ID,"
            "ST_TM,ED_TM,DN_FG,SC_FG,STS_FG,ARV_FG, MAN_CT, ATT_FG, ATT_RMK,REMARK, RLT_FG,CR_DT,CR_USR,UD_DT,UD_MOD,"
            "UD_FNC,UD_USR) VALUES('O1','L1',0,0,0,'J-A0','LA',6,30,'G1','R1','202612140800','202612141100',1,3,0,2, 2, "
            "1, '注意','切断', 4,'2026/12/14 09:30:15','CLERK','2026/12/14 09:30:15','routemaker_test::mclasses',"
            "'TLinkNode2::BuildInsertQuery','CLERK')");
  // BuildUpdateQuery also records one entry per lot of the line it is saving.
  ASSERT_EQ(m.SavedLots.size(), 2u);
  EXPECT_EQ(m.SavedLots.at(1).DRW_ID, "L1");

  // A node read with a deficient flag is written as held; a quote in a
  // remark stays text.
  m.FindNode(0, 3, 0)->RLT_FG = 2;
  // A quote and a semicolon in a value; the checks below show it was stored as plain text and that
  // T_ORDER still holds its 3 rows.
  m.FindNode(0, 3, 0)->REMARK = "it's; DROP TABLE T_ORDER";
  m.FindNode(0, 3, 0)->Modified = true;
  const TRoutingSaveResult saved = SaveRouting(db, m, "O1", "L1");
  ASSERT_TRUE(saved.Ok()) << saved.Error;
  EXPECT_EQ(Value(db, "SELECT REMARK AS V FROM T_MNFINFO WHERE SPC_ID = 'J-D0'"), "it's; DROP TABLE T_ORDER");
  // J-D0 was written with RLT_FG 2, yet no row of O1 keeps a nonzero flag once the roll-up has
  // run.
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM T_MNFINFO WHERE ODR_ID = 'O1' AND RLT_FG <> 0"), "0");
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM T_ORDER"), "3");
}

// The file changes after the read, so the manager's copy of J-A1's status is out of date when the
// save runs.
TEST_F(RoutingSave, ALinkedJobStartedMeanwhileKeepsItsStatus) {
  TLinkNode2Manager m(clock);
  ASSERT_TRUE(m.Read(db, "O1", "L1"));
  TLinkNode2* d = m.FindNode(0, 3, 0);
  d->RESGRP_ID = "G5";
  d->Modified = true;
  m.ModifyStep(*d);
  // J-A1 is the job linked under J-A0 in lot 1; it is started directly in the file after the read.
  ASSERT_EQ(Exec(db, "UPDATE T_MNFINFO SET STS_FG = 1 WHERE SPC_ID = 'J-A1'"), "");
  const TRoutingSaveResult saved = SaveRouting(db, m, "O1", "L1");
  ASSERT_TRUE(saved.Ok()) << saved.Error;
  // The save does not write the manager's old status over the started job; the line and the order
  // roll up from it to 1, and the manager's node picks up the new status.
  EXPECT_EQ(Value(db, "SELECT STS_FG AS V FROM T_MNFINFO WHERE SPC_ID = 'J-A1'"), "1");
  EXPECT_EQ(Value(db, "SELECT STS_FG AS V FROM T_ODRDETAIL WHERE DRW_ID = 'L1'"), "1");
  EXPECT_EQ(Value(db, "SELECT STS_FG AS V FROM T_ORDER WHERE ODR_ID = 'O1'"), "1");
  EXPECT_EQ(m.Lots()[1].front()->STS_FG, 1);
}

// A clock that throws once it has been read `left` times.
class FailingClock : public TClock {
 public:
  explicit FailingClock(int left) : left_(left) {}
  TDateTimeEx Now() const override {
    // Post-decrement: with left 1 the first call returns the time and the second throws; every
    // call after that keeps throwing.
    if (left_-- <= 0) throw std::runtime_error("clock stopped");
    return TDateTimeEx::FromParts(2026, 12, 14, 9, 30, 15);
  }

 private:
  // Mutable, because Now is const but must count its calls.
  mutable int left_;
};

// One row of the refusal table: a setup, the edits and a change made to the file during the edit,
// and the outcome and message expected.
struct Refusal {
  const char* name;
  const char* before;  // run before the read, or null
  // The edits, then what happens in the data file meanwhile.
  std::function<void(TLinkNode2Manager&, TDatabase&)> edit;
  TSaveOutcome outcome;
  std::vector<std::string> message;  // empty: only the first line checked
  // When set, the first message line must equal it, and the result's failing statement must
  // contain the key '26-AAAE'.
  const char* firstLine;
};

TEST_F(RoutingSave, RefusalsAndFailuresLeaveEverythingAsItWas) {
  // The two lines expected from SaveMessage for every case refused because a removed job has
  // started.
  const std::vector<std::string> started = {
      "工順作成", "削除しようとしている工程に実績が入力されています。\r\n実績入力済みの工程を削除することはできません。"};
  // Changes J-B0 so that the save has a row to write and goes on to the roll-up.
  auto modify = [](TLinkNode2Manager& m) {
    TLinkNode2* n = m.FindNode(0, 1, 0);
    n->MNF_TM = 99;
    n->Modified = true;
    m.ModifyStep(*n);
  };
  const Refusal cases[] = {
      {"removed step started meanwhile", nullptr,
       [](TLinkNode2Manager& m, TDatabase& db) {
         // Column 3 (J-D0) is removed, then J-D0 is started in the file; only a status check made
         // at save time can see it.
         m.DeleteStep(3);
         ASSERT_EQ(Exec(db, "UPDATE T_MNFINFO SET STS_FG = 1 WHERE SPC_ID = 'J-D0'"), "");
       },
       TSaveOutcome::Refused, started, nullptr},
      {"only its linked job of lot 1 started meanwhile", nullptr,
       [](TLinkNode2Manager& m, TDatabase& db) {
         // Removing column 0 also removes J-A1, linked under J-A0; J-A1 alone having started is
         // enough to refuse.
         m.DeleteStep(0);
         ASSERT_EQ(Exec(db, "UPDATE T_MNFINFO SET STS_FG = 1 WHERE SPC_ID = 'J-A1'"), "");
       },
       TSaveOutcome::Refused, started, nullptr},
      // A removed job linked under a head that stays: only its own key
      // finds its new status.
      {"a linked job of another column started meanwhile",
       "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, RESGRP_ID) "
       "VALUES ('O1', 'L1', 1, 3, 0, 'J-X1', 'LA', 4, 'G3')",
       [](TLinkNode2Manager& m, TDatabase& db) {
         // J-X1, added in lot 1 column 3 with LNK_ID LA, reads as linked under J-A0. Removing
         // column 3 removes J-X1 while its head stays.
         ASSERT_EQ(m.FindNode(0, 0, 0), m.Lots()[1].back()->Head);
         m.DeleteStep(3);
         ASSERT_EQ(Exec(db, "UPDATE T_MNFINFO SET STS_FG = 1 WHERE SPC_ID = 'J-X1'"), "");
       },
       TSaveOutcome::Refused, started, nullptr},
      {"a job number taken by another line meanwhile", nullptr,
       [](TLinkNode2Manager& m, TDatabase& db) {
         // A new step is added to the manager, and another line takes a job number in the file;
         // the failing statement containing '26-AAAE' shows that the number AddStep handed out is
         // the one now taken.
         auto t = std::make_unique<TLinkNode2>();
         t->ODR_ID = "O1";
         t->DRW_ID = "L1";
         t->RESGRP_ID = "G1";
         t->Modified = true;
         std::string error;
         ASSERT_TRUE(m.AddStep(db, std::move(t), error)) << error;
         ASSERT_EQ(Exec(db, "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID) "
                            "VALUES ('O1', 'L2', 0, 0, 0, '26-AAAE')"),
                   "");
       },
       TSaveOutcome::StatementFailed, {}, "工順作成はすでに登録されています。重複登録はできません。"},
      {"a roll-up that fails", nullptr,
       [&modify](TLinkNode2Manager& m, TDatabase& db) {
         modify(m);
         // Every update of T_MNFINFO aborts, while the delete and the inserts still succeed, so
         // the failure comes only once the roll-up starts.
         ASSERT_EQ(Exec(db, "CREATE TRIGGER RTL_LOCK BEFORE UPDATE ON T_MNFINFO BEGIN SELECT RAISE(ABORT, 'locked'); "
                            "END;"),
                   "");
       },
       TSaveOutcome::RollUpFailed, {"工順作成", "保存処理でエラーが発生したため、保存できませんでした。"}, nullptr},
      {"the order's roll-up ending the transaction", nullptr,
       [&modify](TLinkNode2Manager& m, TDatabase& db) {
         modify(m);
         // RAISE(ROLLBACK) ends the transaction itself; the save must still report RollUpFailed
         // and leave no transaction open.
         ASSERT_EQ(Exec(db, "CREATE TRIGGER ORDER_LOCK BEFORE UPDATE ON T_ORDER BEGIN SELECT RAISE(ROLLBACK, "
                            "'locked'); END;"),
                   "");
       },
       TSaveOutcome::RollUpFailed, {"工順作成", "保存処理でエラーが発生したため、保存できませんでした。"}, nullptr},
  };
  // Each case gets a data file of its own through Reopen, so triggers and rows added by one case
  // never reach the next.
  int n = 0;
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    Reopen(std::to_string(n++));
    // Runs before the read so that the manager sees the added row.
    if (c.before) ASSERT_EQ(Exec(db, c.before), "");
    TLinkNode2Manager m(clock);
    ASSERT_TRUE(m.Read(db, "O1", "L1"));
    c.edit(m, db);
    // Every case passes CanSave: the refusal must come from the save's own checks against the
    // file.
    ASSERT_TRUE(m.CanSave());
    const std::vector<std::string> before = Dump();
    const TRoutingSaveResult result = SaveRouting(db, m, "O1", "L1");
    EXPECT_EQ(result.Outcome, c.outcome) << result.Error;
    const std::vector<std::string> shown = Texts(SaveMessage(TReplaceStrings(nullptr), result));
    // An empty expected message means the lines are not compared as a whole.
    if (!c.message.empty()) {
      EXPECT_EQ(shown, c.message);
    }
    if (c.firstLine) {
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown[0], c.firstLine);
      EXPECT_NE(result.Statement.find("'26-AAAE'"), std::string::npos) << result.Statement;
    }
    // Every row and every audit column the save could touch must be exactly as it was.
    EXPECT_EQ(Dump(), before);
    // Nothing is left open: a write now stands on its own.
    ASSERT_TRUE(db.BeginTrans()) << db.GetLastError();
    ASSERT_TRUE(db.CommitTrans()) << db.GetLastError();
  }
}

// First the status check before the write fails because T_MNFINFO is missing; the save refuses and
// names the table, which is then renamed back.
TEST_F(RoutingSave, UnreadableStatusesAndAnExceptionWriteNothing) {
  {
    TLinkNode2Manager m(clock);
    ASSERT_TRUE(m.Read(db, "O1", "L1"));
    m.DeleteStep(3);
    ASSERT_EQ(Exec(db, "ALTER TABLE T_MNFINFO RENAME TO T_HIDDEN"), "");
    const TRoutingSaveResult result = SaveRouting(db, m, "O1", "L1");
    EXPECT_EQ(result.Outcome, TSaveOutcome::Refused);
    EXPECT_NE(result.Error.find("T_MNFINFO"), std::string::npos) << result.Error;
    ASSERT_EQ(Exec(db, "ALTER TABLE T_HIDDEN RENAME TO T_MNFINFO"), "");
  }
  // Taken after the table is renamed back, so it holds the fixture's rows.
  const std::vector<std::string> before = Dump();
  // The clock is read for the rows' audit times, then by the roll-up: the
  // second reading throws with every row already rewritten.
  FailingClock failing(1);
  TLinkNode2Manager m(failing);
  ASSERT_TRUE(m.Read(db, "O1", "L1"));
  m.DeleteStep(3);
  // The exception propagates out of SaveRouting; the unchanged dump shows the rows already
  // rewritten were rolled back.
  EXPECT_THROW(SaveRouting(db, m, "O1", "L1"), std::runtime_error);
  EXPECT_EQ(Dump(), before);
  // The transaction was closed even though the save ended in an exception.
  ASSERT_TRUE(db.BeginTrans()) << db.GetLastError();
  ASSERT_TRUE(db.CommitTrans()) << db.GetLastError();
}

using LotNumbers = RoutingDb;

// O2/L3 stores its lots as 1 and 2; they are read as lots 0 and 1.
TEST_F(LotNumbers, LotsStoredFromOneReadAndSaveFromZero) {
  TLinkNode2Manager m(clock);
  ASSERT_TRUE(m.Read(db, "O2", "L3"));
  EXPECT_EQ(Matrix(m), "K10 K11 | K20 K21");
  EXPECT_EQ(Broken(m), std::vector<std::string>{});
  // OrgCNT_ID keeps the stored lot number, here 1 for lot 0 and 2 for lot 1.
  EXPECT_EQ(m.FindNode(0, 1, 0)->OrgCNT_ID, 1);
  EXPECT_EQ(m.FindNode(1, 1, 0)->OrgCNT_ID, 2);
  EXPECT_FALSE(m.CanDeleteStep(1));  // K11 is in progress

  TLinkNode2* k10 = m.FindNode(0, 0, 0);
  k10->REMARK = "段取り";
  k10->Modified = true;
  m.ModifyStep(*k10);
  const TRoutingSaveResult saved = SaveRouting(db, m, "O2", "L3");
  ASSERT_TRUE(saved.Ok()) << saved.Error;
  EXPECT_FALSE(saved.OrderChanged);  // the line was in progress, so is the order
  // The lots are written back numbered from 0, and K11 keeps its status of 1.
  EXPECT_EQ(Jobs("O2", "L3"), (std::vector<std::string>{
                                  "0.0.0 K10 LK10 4 10 G1 0 0",
                                  "0.1.0 K11 LK11 4 10 G2 1 0",
                                  "1.0.0 K20 LK20 4 10 G1 0 0",
                                  "1.1.0 K21 LK21 4 10 G2 0 0",
                              }));
  // The actual results still reach their job by its number.
  EXPECT_EQ(Rows(db,
                 "SELECT I.CNT_ID||'.'||I.MNF_ID AS J, COUNT(*) AS N FROM T_MNFDATA D JOIN T_MNFINFO I "
                 "ON I.SPC_ID = D.SPC_ID WHERE D.ODR_ID = 'O2' GROUP BY I.SPC_ID",
                 {"J", "N"}),
            std::vector<std::string>{"0.1|2"});

  // And it reads back as it was saved.
  ASSERT_TRUE(m.Read(db, "O2", "L3"));
  EXPECT_EQ(Matrix(m), "K10 K11 | K20 K21");
  // Read back, lot 1 was stored as 1, so OrgCNT_ID is now 1 instead of 2.
  EXPECT_EQ(m.FindNode(1, 1, 0)->OrgCNT_ID, 1);
}

// O3/L4 has unplanned work stored in lot 0 beside planned lots; they read as three lots, with a
// placeholder filling the unplanned lot's second step.
TEST_F(LotNumbers, UnplannedWorkInLotZeroBesideLotsFromOne) {
  TLinkNode2Manager m(clock);
  ASSERT_TRUE(m.Read(db, "O3", "L4"));
  EXPECT_EQ(Matrix(m), "U00 _ | M10 M11 | M20 M21");
  EXPECT_EQ(Broken(m), std::vector<std::string>{});
  EXPECT_EQ(m.LotCount(), 3);
  const TLinkNode2* unplanned = m.FindNode(0, 0, 0);
  ASSERT_NE(unplanned, nullptr);
  // Neither the unplanned job nor a planned job in that lot's column can be moved, and step 0
  // cannot be deleted.
  EXPECT_FALSE(m.IsStepMovable(*unplanned));
  EXPECT_FALSE(m.CanMoveStep(*m.FindNode(1, 1, 0), true));
  EXPECT_FALSE(m.CanDeleteStep(0));

  TLinkNode2* m11 = m.FindNode(1, 1, 0);
  m11->MNF_TM = 12;
  m11->Modified = true;
  m.ModifyStep(*m11);
  EXPECT_FALSE(m.CanSave());  // the unplanned job has no resource group
  // The const_cast is needed only because unplanned was declared as a const pointer.
  const_cast<TLinkNode2*>(unplanned)->RESGRP_ID = "G1";
  EXPECT_TRUE(m.CanSave());
}

}  // namespace
}  // namespace mirelo::test
