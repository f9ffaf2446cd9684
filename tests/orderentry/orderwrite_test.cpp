// Saving orders and lines through the real library: a new order with its
// lines in one transaction, a modified order, a line added to a stored
// order, and what a failure leaves (nothing written, no stamp, the box).
#include <gtest/gtest.h>

#include "core/noteboxcall.h"
#include "core/sqlhelpers.h"
#include "noteboxhook.h"
#include "orderfixture.h"

namespace mirelo::orderentry::test {
namespace {

TOrderInput NewOrder() { return {"A100", "O'Neil", "2006/01/20", "1,500,000", "", "", "", "", ""}; }
std::vector<TGridLine> TwoLines() {
  return {{"*", "DA", "部品A", "200601100000", "3", "", "メモ"}, {"*", "DB", "部品B", "200601120000", "12", "200601050000", ""}};
}

using OrderWrite = OrderDb;

// Each save stamps who and when through the fixture's clock, so the expected rows below can hold
// exact times and the clerk's name.
TEST_F(OrderWrite, ANewOrderAndItsLinesAreWrittenTogether) {
  OpenFixture();
  // SaveNewOrder writes the order row and every grid line in one transaction. It returns an
  // outcome, not a bool, so each failing test below can tell a refusal, a statement failure and a
  // roll-up failure apart.
  const TSaveResult result = SaveNewOrder(db, clock, NewOrder(), TwoLines());
  // The error text is streamed so a failed commit shows the database's own message.
  ASSERT_EQ(result.Outcome, TSaveOutcome::Committed) << result.Error;
  // Both table notices come first, then the selected order. The drawing id is empty because a new
  // order selects no line.
  EXPECT_EQ(Published(result), (std::vector<std::string>{"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED",
                                                         "MRL_SELECTED_ODR_ID=A100", "MRL_SELECTED_DRW_ID="}));
  // Worked case: the input due date "2006/01/20" is stored as "200601200000", and the budget
  // "1,500,000" loses its separators and is stored as the integer 1500000. The five empty inputs
  // each become NULL, so the NULL sum is 5, and both flags start at 0.
  EXPECT_EQ(Rows(db,
                 "SELECT PR_NM, PAY_DT, BUD_CT, typeof(BUD_CT) AS T, (CST_NM IS NULL) + (INC_DT IS NULL) + "
                 "(QTY_CT IS NULL) + (AMT_CT IS NULL) + (REMARK IS NULL) AS NULLS, STS_FG, RLT_FG FROM T_ORDER "
                 "WHERE ODR_ID = 'A100'",
                 {"PR_NM", "PAY_DT", "BUD_CT", "T", "NULLS", "STS_FG", "RLT_FG"}),
            std::vector<std::string>{"O'Neil|200601200000|1500000|integer|5|0|0"});
  // The grid's quantities are stored as integers. The first line's empty completion date and the
  // second line's empty remark become NULL, which COALESCE shows as 'NULL'. The completion date
  // '200601050000' is kept as given.
  EXPECT_EQ(Rows(db,
                 "SELECT DRW_ID, PT_NM, PAY_DT, QTY_CT, typeof(QTY_CT) AS T, COALESCE(COM_DT, 'NULL') AS C, IND_FG, "
                 "STS_FG, COALESCE(REMARK, 'NULL') AS R FROM T_ODRDETAIL WHERE ODR_ID = 'A100' ORDER BY DRW_ID",
                 {"DRW_ID", "PT_NM", "PAY_DT", "QTY_CT", "T", "C", "IND_FG", "STS_FG", "R"}),
            (std::vector<std::string>{"DA|部品A|200601100000|3|integer|NULL|0|0|メモ",
                                      "DB|部品B|200601120000|12|integer|200601050000|0|0|NULL"}));
  // UD_MOD is expected to be the running module's name with "::MainUnit" appended.
  const std::string module = ExtractModuleName() + "::MainUnit";
  // UNION ALL gives the order row and then both line rows. UD_FNC is the insert path's name with
  // the table name joined to it, and both stamps come from the stopped clock.
  EXPECT_EQ(Rows(db,
                 "SELECT UD_FNC, UD_MOD, CR_USR, UD_USR, CR_DT, UD_DT FROM T_ORDER WHERE ODR_ID = 'A100' UNION ALL "
                 "SELECT UD_FNC, UD_MOD, CR_USR, UD_USR, CR_DT, UD_DT FROM T_ODRDETAIL WHERE ODR_ID = 'A100'",
                 {"UD_FNC", "UD_MOD", "CR_USR", "UD_USR", "CR_DT", "UD_DT"}),
            (std::vector<std::string>{
                "TFrmMain::InsertFromInputT_ORDER|" + module + "|CLERK|CLERK|2026/12/14 09:00:00|2026/12/14 09:00:00",
                "TFrmMain::InsertFromGridT_ODRDETAIL|" + module + "|CLERK|CLERK|2026/12/14 09:00:00|2026/12/14 09:00:00",
                "TFrmMain::InsertFromGridT_ODRDETAIL|" + module +
                    "|CLERK|CLERK|2026/12/14 09:00:00|2026/12/14 09:00:00"}));
}

// The second line repeats the first one's drawing number: the key refuses
// it, the order row goes with the rollback, the box names the subject.
TEST_F(OrderWrite, AFailingStatementWritesNothing) {
  OpenFixture();
  // The data file's bytes are taken before the save, so the end of the test can show the rollback
  // left the file byte for byte as it was.
  const std::string before = FileBytes();
  std::vector<TGridLine> lines = TwoLines();
  // The order row and line DA are written before this second DA line hits the key, so the rollback
  // has something to undo.
  lines[1].DRW_ID = "DA";
  const TSaveResult result = SaveNewOrder(db, clock, NewOrder(), lines);
  EXPECT_EQ(result.Outcome, TSaveOutcome::StatementFailed);
  // The subject is the order's, even though the duplicate was a line. Compare the line subject
  // named when SaveDetail repeats a drawing.
  EXPECT_EQ(result.Subject, "受注情報");
  // SaveMessage builds three lines: the duplicate text in red, a blank line, then the closing
  // error line in black.
  EXPECT_EQ(SaveMessage(replace, result),
            (TMessage{{"受注情報はすでに登録されています。重複登録はできません。", TNoteboxCall::clRed},
                      {"", TNoteboxCall::clBlack},
                      {"エラーが発生しました。", TNoteboxCall::clBlack}}));
  // A failed save publishes no change notice.
  EXPECT_TRUE(Published(result).empty());
  EXPECT_EQ(FileBytes(), before);

  // A refused input begins nothing and shows its check.
  TOrderInput order = NewOrder();
  // This budget text fails the input check, so no transaction is begun.
  order.BUD_CT = "$1F";
  const TSaveResult refused = SaveNewOrder(db, clock, order, TwoLines());
  EXPECT_EQ(refused.Outcome, TSaveOutcome::Refused);
  // The refusal carries the field's label, the kind kInvalid and the edit control's name,
  // EdtBUD_CT.
  EXPECT_EQ(refused.Refusal.Input, (TInputError{"予算", kInvalid, "EdtBUD_CT"}));
  // An empty line list is refused as well, and its label is the lines' subject.
  EXPECT_EQ(SaveNewOrder(db, clock, NewOrder(), {}).Refusal.Input.Label, "受注情報明細");
  // Neither refusal touched the file.
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(OrderWrite, ModifyingAnOrderReleasesItsFlagAndKeepsItsStatus) {
  OpenFixture();
  ASSERT_TRUE(SaveNewOrder(db, clock, NewOrder(), TwoLines()).Committed());
  // These values are set by hand to show what a modification keeps: CR_DT and STS_FG must survive,
  // and RLT_FG must come back to 0.
  ASSERT_EQ(Exec(db, "UPDATE T_ORDER SET RLT_FG = 4, STS_FG = 1, CR_DT = 'FIRST' WHERE ODR_ID = 'A100'"), "");
  // The lines are held too, so the release done by the order's save can be seen on them.
  ASSERT_EQ(Exec(db, "UPDATE T_ODRDETAIL SET RLT_FG = 4 WHERE ODR_ID = 'A100'"), "");
  TOrderInput order = NewOrder();
  order.PR_NM = "製品X";
  order.CST_NM = "顧客";
  order.INC_DT = "2006/01/02";
  order.QTY_CT = "5";
  order.AMT_CT = "2,000,000";
  order.REMARK = "備考";
  // SaveStoredOrder takes no lines. It updates the existing order row and then releases that
  // order's lines.
  const TSaveResult result = SaveStoredOrder(db, clock, order);
  ASSERT_EQ(result.Outcome, TSaveOutcome::Committed) << result.Error;
  EXPECT_EQ(Published(result), (std::vector<std::string>{"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED",
                                                         "MRL_SELECTED_ODR_ID=A100", "MRL_SELECTED_DRW_ID="}));
  // Worked case: the input "2006/01/02" is stored as "200601020000" and "2,000,000" as 2000000.
  // RLT_FG is back to 0 while STS_FG 1 and CR_DT 'FIRST' are kept, and UD_FNC names the update
  // path.
  EXPECT_EQ(Rows(db,
                 "SELECT PR_NM, CST_NM, INC_DT, QTY_CT, AMT_CT, REMARK, RLT_FG, STS_FG, CR_DT, UD_FNC FROM T_ORDER "
                 "WHERE ODR_ID = 'A100'",
                 {"PR_NM", "CST_NM", "INC_DT", "QTY_CT", "AMT_CT", "REMARK", "RLT_FG", "STS_FG", "CR_DT", "UD_FNC"}),
            std::vector<std::string>{
                "製品X|顧客|200601020000|5|2000000|備考|0|1|FIRST|TFrmMain::UpdateFromInputT_ORDER"});
  EXPECT_EQ(Rows(db, "SELECT RLT_FG FROM T_ODRDETAIL WHERE ODR_ID = 'A100'", {"RLT_FG"}),
            (std::vector<std::string>{"0", "0"}))
      << "the held lines are released";
}

// The release of the lines fails after the order's UPDATE: the save is
// rolled back and says so in the warning box, not silently.
TEST_F(OrderWrite, ARollUpFailureAfterSavingAStoredOrderIsShown) {
  // The extra fixture statement holds P2's lines, so the save has lines to release.
  OpenFixture({"UPDATE T_ODRDETAIL SET RLT_FG = 4 WHERE ODR_ID = 'P2';"});
  // This temporary trigger aborts every update of T_ODRDETAIL. The order's UPDATE succeeds, and
  // the release of the lines that follows it fails.
  ASSERT_EQ(Exec(db, "CREATE TEMP TRIGGER Stop BEFORE UPDATE ON T_ODRDETAIL BEGIN SELECT RAISE(ABORT, 'line locked'); "
                     "END"),
            "");
  const std::string before = FileBytes();
  const TSaveResult result = SaveStoredOrder(db, clock, {"P2", "製品X", "2006/01/20", "1000", "", "", "", "", ""});
  // The outcome is RollUpFailed, and the error carries the trigger's own message.
  ASSERT_EQ(result.Outcome, TSaveOutcome::RollUpFailed);
  EXPECT_NE(result.Error.find("line locked"), std::string::npos) << result.Error;

  // The hook records the boxes shown. It must be installed or nothing is captured.
  mirelo::test::NoteboxHook hook;
  ASSERT_TRUE(hook.Installed());
  // The box is shown without a parent widget.
  ShowSaveResult(NoteboxCall(), nullptr, replace, result);
  ASSERT_EQ(hook.Messages().size(), 1u);
  // A roll-up failure is shown as a warning box.
  EXPECT_EQ(hook.Messages()[0].kind, kNoteboxWarn);
  // The box shows a line break inside a line as a blank.
  std::string error = ReplaceString(ReplaceString(result.Error, "\r\n", " "), "\n", " ");
  // The flattened error comes first in red, then a blank line and the closing line.
  EXPECT_EQ(hook.Messages()[0].lines,
            (std::vector<mirelo::test::NoteLine>{
                {error, TNoteboxCall::clRed}, {"", TNoteboxCall::clBlack}, {"エラーが発生しました。", TNoteboxCall::clBlack}}));
  EXPECT_TRUE(Published(result).empty());
  ASSERT_EQ(Exec(db, "DROP TRIGGER temp.Stop"), "");
  // After the rollback the file is unchanged, and P2 keeps its fixture product name instead of the
  // saved one.
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(Value(db, "SELECT PR_NM AS V FROM T_ORDER WHERE ODR_ID = 'P2'"), "製品2");
}

// A line added to a stored order: the line's row, and the order's status
// rolled up with it (a finished order reopens).
TEST_F(OrderWrite, ALineAddedToAFinishedOrderReopensIt) {
  OpenFixture();
  // Add mode inserts line F2 into the stored order P4. The fields are order, drawing, part name,
  // due date, quantity, completion date and remark.
  const TSaveResult result =
      SaveDetail(db, clock, generator, {"P4", "F2", "部品", "2006/01/12", "4", "2006/01/03", "備考"}, TDetailMode::Add);
  ASSERT_EQ(result.Outcome, TSaveOutcome::Committed) << result.Error;
  // Unlike an order save, a line save also selects its drawing, F2.
  EXPECT_EQ(Published(result), (std::vector<std::string>{"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED",
                                                         "MRL_SELECTED_ODR_ID=P4", "MRL_SELECTED_DRW_ID=F2"}));
  // F1 is left as the fixture wrote it. F2 has both dates turned into the 12-digit form, status 0,
  // and the insert-from-input function.
  EXPECT_EQ(Rows(db, "SELECT DRW_ID, PAY_DT, QTY_CT, COM_DT, STS_FG, UD_FNC FROM T_ODRDETAIL WHERE ODR_ID = 'P4' "
                     "ORDER BY DRW_ID",
                 {"DRW_ID", "PAY_DT", "QTY_CT", "COM_DT", "STS_FG", "UD_FNC"}),
            (std::vector<std::string>{"F1|200601100000|5||2|OLD",
                                      "F2|200601120000|4|200601030000|0|TFrmMain::InsertFromInputT_ODRDETAIL"}));
  // With F1 at status 2 and the new F2 at 0, the order's STS_FG is rolled up to 1.
  EXPECT_EQ(Value(db, "SELECT STS_FG AS V FROM T_ORDER WHERE ODR_ID = 'P4'"), "1");

  // The same drawing again: the key names the line's subject.
  const TSaveResult twice =
      SaveDetail(db, clock, generator, {"P4", "F2", "部品", "2006/01/12", "4", "", ""}, TDetailMode::Add);
  // Repeating drawing F2 breaks the key, and unlike the order save, the first message line names
  // the line's subject.
  EXPECT_EQ(twice.Outcome, TSaveOutcome::StatementFailed);
  EXPECT_EQ(SaveMessage(replace, twice)[0].Text, "受注情報明細はすでに登録されています。重複登録はできません。");
  // A failed statement publishes no change notice.
  EXPECT_TRUE(Published(twice).empty());
}

}  // namespace
}  // namespace mirelo::orderentry::test
