// Changing a stored order line of a routed order through the real library:
// a larger quantity adds a lot, a smaller one shrinks or deletes lots that
// have not started, a moved date unschedules the line's jobs; each case on
// a fresh copy of the fixture, with the stamps its commit calls for. And
// the draw of job numbers before the transaction: a lot that changed
// meanwhile, or a draw that fails, writes nothing.
#include <gtest/gtest.h>

#include "core/noteboxcall.h"
#include "noteboxhook.h"
#include "orderfixture.h"

namespace mirelo::orderentry::test {
namespace {

// The column names in the order Jobs joins them; printed beside a failing comparison so each
// '|'-separated field of a row can be matched to its column.
constexpr const char* kJobColumns = "CNT_ID|MNF_ID|DTL_ID|SPC_ID|MNF_CT|MNF_TM|RESGRP_ID|RES_ID|ST_TM|ED_TM|DN_FG|SC_FG";

class LotChange : public OrderDb {
 protected:
  // A fresh copy of the fixture for every case.
  void Reopen() {
    // The connection is closed before OpenFixture, so the next case starts from the fixture's rows
    // and not from the rows an earlier case committed.
    db.ForceCloseDatabase();
    OpenFixture();
  }
  // Each job of the line becomes one string of the twelve columns of kJobColumns joined by '|',
  // ordered by lot, step and detail. A job with no resource or times shows those fields empty, as
  // in the new lots' expected rows such as "3|10|0|26-AAAD|5|60|G1||||0|0".
  std::vector<std::string> Jobs(const std::string& odr, const std::string& drw) {
    return Rows(db,
                "SELECT * FROM T_MNFINFO WHERE ODR_ID = '" + odr + "' AND DRW_ID = '" + drw +
                    "' ORDER BY CNT_ID, MNF_ID, DTL_ID",
                {"CNT_ID", "MNF_ID", "DTL_ID", "SPC_ID", "MNF_CT", "MNF_TM", "RESGRP_ID", "RES_ID", "ST_TM", "ED_TM",
                 "DN_FG", "SC_FG"});
  }
  // Quantity, deadline, result flag and remark of the line.
  std::string LineRow(const TDetailInput& input) {
    // COALESCE turns a missing remark into '', so a line without a remark reads
    // "quantity|date|flag|" and compares with an input whose remark is empty.
    return Value(db, "SELECT QTY_CT || '|' || PAY_DT || '|' || RLT_FG || '|' || COALESCE(REMARK, '') AS V FROM "
                     "T_ODRDETAIL WHERE ODR_ID = '" + input.ODR_ID + "' AND DRW_ID = '" + input.DRW_ID + "'");
  }
  // The seed row's remark holds the counter of drawn job numbers; the cases compare it to show
  // whether a save drew numbers and how many.
  std::string Seed() { return Value(db, "SELECT REMARK AS V FROM M_SYSTEM WHERE SYS_ID = 'MRL_NUMBER_SEED'"); }
};

// The default due date is the deadline the routed lines keep when a case does not move it ("the
// same due date and a remark" expects no job statement with it).
TDetailInput Line(const std::string& odr, const std::string& drw, const std::string& qty,
                  const std::string& due = "2006/01/10", const std::string& remark = "") {
  return {odr, drw, "部品", due, qty, "", remark};
}

TEST_F(LotChange, EachChangeOfARoutedLine) {
  // An empty expected list stands for the jobs read before the save (see the comparison after
  // SaveDetail), so cases that must not touch jobs need not repeat them.
  const std::vector<std::string> asBefore;  // the line's jobs untouched
  const std::vector<std::string> lineAndJobs{"T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED"};
  const std::vector<std::string> lineOnly{"T_ODRDETAIL_CHANGED"};
  const struct {
    const char* name;
    TDetailInput input;
    TSaveOutcome outcome;
    std::vector<std::string> jobs;  // every job of the line afterwards (empty: as before)
    std::vector<std::string> stamps;
    // Every case starts from "AAAC". Each drawn number moves the counter on, so lot 3 of D1
    // drawing 26-AAAD, 26-AAAE and 26-AAAF leaves "AAAF", and a case that adds no lot leaves
    // "AAAC".
    const char* seed;  // the seed's counter afterwards
  } cases[] = {
      {"10 -> 15: lot 3 repeats lot 2's steps for 5", Line("P1", "D1", "15"), TSaveOutcome::Committed,
       {"0|10|0|J100|3|30|G1|R1|200601020800|200601020900|0|1", "0|20|0|J101|3|30|G1|R1|200601020900|200601021000|0|1",
        "0|30|0|J102|3|30|G1|R1|200601021000|200601021100|0|1", "1|10|0|J110|2|20|G1|R1|200601030800|200601030900|0|1",
        "1|20|0|J111|2|20|G1|R1|200601030900|200601031000|0|1", "1|30|0|J112|2|20|G1|R1|200601031000|200601031100|0|1",
        "2|10|0|J120|5|60|G1|R1|200601040800|200601040900|0|1", "2|20|0|J121|5|30|G2|R2|200601040900|200601041000|1|1",
        "2|20|1|J122|5|20|G1|R1|200601040900|200601041000|0|1", "2|30|0|J123|5|40|G2|R2|200601041000|200601041100|0|1",
        "3|10|0|26-AAAD|5|60|G1||||0|0", "3|20|0|26-AAAE|5|50|G1||||0|0", "3|30|0|26-AAAF|5|40|G2||||0|0"},
       lineAndJobs, "AAAF"},
      {"lots numbered from 1: the new lot lies above the highest", Line("P1", "D2", "15"), TSaveOutcome::Committed,
       {"1|10|0|J210|5|10|G1|R1|200601050800|200601050900|0|1", "1|20|0|J211|5|10|G1|R1|200601050900|200601051000|0|1",
        "2|10|0|J220|5|15|G1|R1|200601060800|200601060900|0|1", "2|20|0|J221|5|25|G2|R2|200601060900|200601061000|0|1",
        "3|10|0|26-AAAD|5|15|G1||||0|0", "3|20|0|26-AAAE|5|25|G2||||0|0"},
       lineAndJobs, "AAAE"},
      {"15 -> 12: lot 3 shrinks to 2 and loses its allocation", Line("P1", "D3", "12"), TSaveOutcome::Committed,
       {"1|10|0|J310|5|10|G1|R1|200601050800|200601050900|0|1", "2|10|0|J320|5|10|G1|R1|200601060800|200601060900|0|1",
        "3|10|0|J330|2|10|G1||||0|0"},
       lineAndJobs, "AAAC"},
      {"15 -> 10: lot 3 goes, no lot above it", Line("P1", "D3", "10"), TSaveOutcome::Committed,
       {"1|10|0|J310|5|10|G1|R1|200601050800|200601050900|0|1", "2|10|0|J320|5|10|G1|R1|200601060800|200601060900|0|1"},
       lineAndJobs, "AAAC"},
      {"15 -> 10: lot 0 goes, lots 1 and 2 become 0 and 1", Line("P1", "D4", "10"), TSaveOutcome::Committed,
       {"0|10|0|J410|5|10|G1|R1|200601060800|200601060900|0|1", "1|10|0|J420|5|10|G1|R1|200601070800|200601070900|0|1"},
       lineAndJobs, "AAAC"},
      {"20 -> 10: lots 2 and 0 go, the lots above each move down", Line("P1", "D8", "10"), TSaveOutcome::Committed,
       {"0|10|0|J810|5|10|G1|R1|200601060800|200601060900|0|1", "1|10|0|J830|5|10|G1|R1|200601080800|200601080900|0|1"},
       lineAndJobs, "AAAC"},
      {"a cut of 12 from lots 3 and 2 of 5 each is refused", Line("P1", "D3", "3"), TSaveOutcome::Refused, asBefore,
       {}, "AAAC"},
      {"every lot started: only the quantity", Line("P1", "D5", "5"), TSaveOutcome::Committed, asBefore, lineOnly,
       "AAAC"},
      {"no jobs, less: only the quantity", Line("P1", "D6", "5"), TSaveOutcome::Committed, asBefore, lineOnly, "AAAC"},
      {"no jobs, more: no lot, no number drawn", Line("P1", "D6", "15"), TSaveOutcome::Committed, asBefore, lineOnly,
       "AAAC"},
      {"due date moved two days: every job unscheduled", Line("P1", "D5", "10", "2006/01/12"),
       TSaveOutcome::Committed,
       {"1|10|0|J510|5|10|G1|R1|200601050800|200601050900|0|0", "2|10|0|J520|5|10|G1|R1|200601060800|200601060900|0|0"},
       lineAndJobs, "AAAC"},
      {"the same due date and a remark: no job statement", Line("P1", "D5", "10", "2006/01/10", "備考"),
       TSaveOutcome::Committed, asBefore, lineOnly, "AAAC"},
      {"a due date stored in eight digits, saved as the same day", Line("P1", "D7", "10"), TSaveOutcome::Committed,
       asBefore, lineOnly, "AAAC"},
      {"5 -> 8 on a finished order: the new lot reopens it", Line("P4", "F1", "8"), TSaveOutcome::Committed,
       {"1|10|0|J950|5|10|G1|R1|200601060800|200601060900|0|1", "2|10|0|26-AAAD|3|10|G1||||0|0"},
       {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED"}, "AAAD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reopens the fixture, so its expected jobs, stamps and seed hold against the
    // fixture alone and not against the case before it.
    Reopen();
    // The jobs and the line are read before the save, for the cases whose outcome is that nothing
    // changed.
    const std::vector<std::string> before = Jobs(c.input.ODR_ID, c.input.DRW_ID);
    const std::string lineBefore = LineRow(c.input);
    const TSaveResult result = SaveDetail(db, clock, generator, c.input, TDetailMode::Change);
    EXPECT_EQ(result.Outcome, c.outcome) << result.Error;
    // A case with an empty job list must leave the jobs exactly as read before the save.
    EXPECT_EQ(Jobs(c.input.ODR_ID, c.input.DRW_ID), c.jobs.empty() ? before : c.jobs) << kJobColumns;
    std::vector<std::string> stamps = c.stamps;
    // The selection keys are added only when the case expects stamps. A refused case expects no
    // stamp at all, not even the selected order and drawing.
    if (!stamps.empty()) {
      stamps.push_back("MRL_SELECTED_ODR_ID=" + c.input.ODR_ID);
      stamps.push_back("MRL_SELECTED_DRW_ID=" + c.input.DRW_ID);
    }
    EXPECT_EQ(Published(result), stamps);
    EXPECT_EQ(Seed(), c.seed);
    // A committed save stores the input quantity, the storage form of the typed date, result flag
    // 0 and the remark. A refused one leaves the row exactly as read before the save.
    EXPECT_EQ(LineRow(c.input), result.Committed()
                                    ? c.input.QTY_CT + "|" + StorageDate(c.input.PAY_DT) + "|0|" + c.input.REMARK
                                    : lineBefore);
    // The refusal's box names the field 受注数量変更 and gives the reason that started steps forbid the
    // cut.
    if (c.outcome == TSaveOutcome::Refused) {
      EXPECT_EQ(SaveMessage(replace, result),
                FieldMessage(replace, "受注数量変更", "着手済みの工程があるため数量を減らせません。"));
    }
  }
}

TEST_F(LotChange, EveryJobOfANewLotHasALinkGroupOfItsOwn) {
  OpenFixture();
  // Raising D1 from 10 to 15 adds lot 3 with three steps, as in the first case of the table above.
  ASSERT_TRUE(SaveDetail(db, clock, generator, Line("P1", "D1", "15"), TDetailMode::Change).Committed());
  // Only N and L are compared, because M is not in the column list. Three distinct link ids means
  // no two new jobs share one, and 38 is the length of the shortest of them.
  EXPECT_EQ(Rows(db,
                 "SELECT COUNT(DISTINCT LNK_ID) AS N, MIN(length(LNK_ID)) AS L, MIN(LNK_ID) AS M FROM T_MNFINFO WHERE "
                 "CNT_ID = 3 AND DRW_ID = 'D1'",
                 {"N", "L"}),
            std::vector<std::string>{"3|38"});
  // All three new jobs carry a link id in braces, the updater's name, and status and result flags
  // of 0.
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM T_MNFINFO WHERE DRW_ID = 'D1' AND CNT_ID = 3 AND LNK_ID LIKE '{%}' "
                      "AND UD_FNC = 'TFrmMain::UpdateFromInputT_ODRDETAIL' AND STS_FG = 0 AND RLT_FG = 0"),
            "3");
}

// The numbers are drawn for the last lot's three steps; then another user
// adds a step to it, or makes the stored quantity that of the input: the
// save is refused as a concurrent change and writes nothing. The drawn
// numbers stay used.
TEST_F(LotChange, AChangeMeanwhileWritesNothing) {
  OpenFixture();
  const TDetailInput input = Line("P1", "D1", "15");
  // The numbers are drawn apart from the save, so the table can be changed between the draw and
  // the transaction that uses them.
  const TJobNumberDraw draw = DrawJobNumbers(db, generator, input);
  ASSERT_FALSE(draw.Failure);
  // Lot 3 repeats the three steps (10, 20 and 30) of D1's last lot, so three numbers are drawn,
  // continuing the seed from "AAAC".
  ASSERT_EQ(draw.Ids, (std::vector<std::string>{"26-AAAD", "26-AAAE", "26-AAAF"}));
  const struct {
    const char* name;
    const char* meanwhile;
  } cases[] = {
      {"a step more", "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, SPC_ID) VALUES ('P1', 'D1', 2, 40, 'JX')"},
      {"the same quantity", "UPDATE T_ODRDETAIL SET QTY_CT = 15 WHERE ODR_ID = 'P1' AND DRW_ID = 'D1'"},
      {"a larger quantity", "UPDATE T_ODRDETAIL SET QTY_CT = 20 WHERE ODR_ID = 'P1' AND DRW_ID = 'D1'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Exec returns an empty string when the statement succeeds.
    ASSERT_EQ(Exec(db, c.meanwhile), "");
    // Comparing the data file's bytes before and after shows that the refused save wrote nothing
    // at all.
    const std::string before = FileBytes();
    // The numbers drawn before are passed in and no generator is, so this save draws nothing of
    // its own.
    const TSaveResult result = SaveStoredDetail(db, clock, input, TDetailMode::Change, draw.Ids);
    EXPECT_EQ(result.Outcome, TSaveOutcome::Refused);
    EXPECT_EQ(result.Refusal.Kind, TDetailRefusal::TKind::Concurrent);
    EXPECT_EQ(SaveMessage(replace, result),
              (TMessage{{"\"受注情報明細\"", TNoteboxCall::clRed},
                        {"", TNoteboxCall::clBlack},
                        {"この受注明細は他のユーザーによって数量変更されています。", TNoteboxCall::clBlack},
                        {"同時に複数のユーザーから数量変更を行うことはできません。", TNoteboxCall::clBlack},
                        {"", TNoteboxCall::clBlack}}));
    EXPECT_TRUE(Published(result).empty());
    EXPECT_EQ(FileBytes(), before);
    // The hook is made only after the save, so it records just the box that ShowSaveResult shows.
    mirelo::test::NoteboxHook hook;
    ShowSaveResult(NoteboxCall(), nullptr, replace, result);
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_EQ(hook.Messages()[0].kind, kNoteboxInfo) << "a refusal is information, not a warning";
    // The fixture is reopened so each case's change stands alone, and the same drawn numbers are
    // passed to every case.
    Reopen();
  }
}

// The seed row cannot be written: the increase stops before its
// transaction with the generator's reason in the database error box.
TEST_F(LotChange, AFailedDrawStopsBeforeTheSave) {
  OpenFixture();
  // The temp trigger aborts any update of M_SYSTEM with 'seed sealed', so writing the seed row
  // fails while the draw is being made.
  ASSERT_EQ(Exec(db, "CREATE TEMP TRIGGER Seal BEFORE UPDATE ON M_SYSTEM BEGIN SELECT RAISE(ABORT, 'seed sealed'); END"),
            "");
  const std::string before = FileBytes();
  const TSaveResult result = SaveDetail(db, clock, generator, Line("P1", "D1", "15"), TDetailMode::Change);
  // DrawFailed is a separate outcome from a failed statement: the save never reached its own
  // transaction.
  ASSERT_EQ(result.Outcome, TSaveOutcome::DrawFailed);
  EXPECT_NE(result.Error.find("seed sealed"), std::string::npos) << result.Error;
  const TMessage message = SaveMessage(replace, result);
  // The box has three lines: the generator's error in red, a middle line that is not checked here,
  // and the general error text.
  ASSERT_EQ(message.size(), 3u);
  EXPECT_EQ(message[0], (TMessageLine{result.Error, TNoteboxCall::clRed}));
  EXPECT_EQ(message[2].Text, "エラーが発生しました。");
  EXPECT_TRUE(Published(result).empty());
  EXPECT_EQ(FileBytes(), before);
  // D1 keeps its stored quantity of 10.
  EXPECT_EQ(Value(db, "SELECT QTY_CT AS V FROM T_ODRDETAIL WHERE ODR_ID = 'P1' AND DRW_ID = 'D1'"), "10");

  // A line gone since the screen read it is said so, and draws nothing.
  const TSaveResult gone = SaveDetail(db, clock, generator, Line("P1", "DX", "15"), TDetailMode::Change);
  EXPECT_EQ(gone.Outcome, TSaveOutcome::Refused);
  EXPECT_EQ(SaveMessage(replace, gone)[2].Text, "この受注明細は他のユーザーによって削除されている可能性があります。");
}

}  // namespace
}  // namespace mirelo::orderentry::test
