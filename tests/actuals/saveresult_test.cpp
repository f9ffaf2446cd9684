// Saving an actual from the detail pane, driven through the screen's logic
// on the actuals fixture: the input checks, the choice of the work, the
// rows of unplanned work, replacing and correcting an actual, and saves
// that must write nothing (no work number, a failing roll-up, an exception
// inside the transaction).
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

#include "actualsfixture.h"
#include "core/noteboxcall.h"
#include "logic/saveresult.h"
#include "model/datetimecomp.h"
#include "model/updatecontrol.h"

namespace mirelo::actuals {
namespace {

using test::Exec;
using test::Rows;
using test::Value;

// The user's answers, and what was asked.
class Answers : public TEntryQuestions {
 public:
  // The codes each question hands back; in the cases below 6 means yes or unplanned, 7 planned and
  // 2 no or cancel, while for the dialog 1 means a work was chosen and 2 that it was cancelled, so
  // these defaults take every forward branch.
  int yesNo = 6, unplanned = 6, select = 1;
  std::string selectedWork;
  int selectedLot = 0;
  std::vector<std::string> asked;  // the red title of every question, "SelectWork O/D" for the dialog

  // Records only the first line of the message (the red title), and at() throws if the message is
  // empty; the answer is the fixed yesNo, however many times it is asked.
  int AskYesNo(const TMessage& message) override {
    asked.push_back(message.at(0).Text);
    return yesNo;
  }
  // The title and the three captions are joined as "title c1/c2/c3", which is the form kUnknown
  // spells out in the work-choice cases.
  int AskUnplanned(const TMessage& message, const std::string& c1, const std::string& c2,
                   const std::string& c3) override {
    asked.push_back(message.at(0).Text + " " + c1 + "/" + c2 + "/" + c3);
    return unplanned;
  }
  // The lot and work are written back through the out-parameters before the answer is returned,
  // even when the answer is the cancel code 2.
  int SelectWork(const std::string& odrId, const std::string& drwId, int& cntId, std::string& spcId) override {
    asked.push_back("SelectWork " + odrId + "/" + drwId);
    cntId = selectedLot;
    spcId = selectedWork;
    return select;
  }
};

// A clock that fails when read more than `limit` times.
class FailingClock : public TClock {
 public:
  // limit counts the reads that succeed: with 1, the first Now() returns and the second throws.
  explicit FailingClock(int limit) : limit_(limit) {}
  TDateTimeEx Now() const override {
    // calls_ goes up before the comparison, so call number limit + 1 is the first to throw; each
    // read that gets through returns the same fixed time.
    if (++calls_ > limit_) throw std::runtime_error("clock failed");
    return TDateTimeEx::FromParts(2026, 12, 16, 9, 15);
  }

 private:
  int limit_;
  // mutable because Now() is a const override and still has to count its calls.
  mutable int calls_ = 0;
};

class SaveActual : public test::ActualsDb {
 protected:
  // The model stamps are deleted before each test, so watch starts out not latest (asserted in the
  // unplanned-work test) and a failing save can be shown to leave T_MNFDATA_CHANGED empty.
  void SetUp() override {
    test::ActualsDb::SetUp();
    OpenFixture();
    for (const std::string& key : TUpdateControl::ModelKeys()) store.DeleteValue(key);
  }
  void TearDown() override {
    // The stamps are deleted again so that this test's stamps do not reach later tests that share
    // the store.
    for (const std::string& key : TUpdateControl::ModelKeys()) store.DeleteValue(key);
    test::ActualsDb::TearDown();
  }

  // The pane with a whole input for S11 (O1/D1), by "完了登録".
  static TInputTexts Filled() {
    // The run crosses midnight: 2006/01/05 22:00 to 2006/01/06 02:00 is 240 minutes, and for 3
    // pieces that is 80 minutes each, the MNF_SM and MNF_TM that the saves below expect.
    TInputTexts in;
    in.SPC_ID = "S11";
    in.ODR_ID = "O1";
    in.DRW_ID = "D1";
    in.ResourceChosen = true;
    in.RES_ID = "R1";
    in.STDate = "2006/01/05";
    in.ST_TM = "22:00";
    in.EDDate = "2006/01/06";
    in.ED_TM = "02:00";
    in.MNF_CT = "3";
    return in;
  }
  TCheckResult Check(const TInputTexts& in, bool finish, TJissekiData& record) {
    return CheckInput(db, replace, parser, in, finish, answers, record);
  }
  // Check, then save; the stamps written as the screen writes them.
  TSaveResult CheckAndSave(const TInputTexts& in, bool finish, TJissekiData& record) {
    // The save runs only after a passing check has filled record; a failing check is reported
    // through EXPECT and yields a default result with nothing saved.
    const TCheckResult check = Check(in, finish, record);
    EXPECT_TRUE(check.Ok) << (check.Message.empty() ? "" : check.Message[0].Text);
    if (!check.Ok) return {};
    // The job status is set by hand: 2 when finishing and 1 when the job stays in progress.
    record.JobStatus = finish ? 2 : 1;
    TSaveResult saved = SaveResult(db, clock, replace, record);
    // Stamps are written only when the save succeeded, so a failed save leaves the store without
    // them; they go through watch, which therefore stays latest.
    if (saved.Ok) WriteChangeStamps(store, watch, saved.Stamps, clock.Now());
    return saved;
  }
  std::vector<std::string> Actuals(const std::string& spcId) {
    // Ordered by start, so the 2006 actuals the tests save come before the fixture's 2026 ones;
    // each row is its columns joined by "|".
    return Rows(db, "SELECT ST_TM, ED_TM, MNF_SM, MNF_CT, MNF_TM, STS_FG, RES_ID FROM T_MNFDATA WHERE SPC_ID = '" +
                        spcId + "' ORDER BY ST_TM",
                {"ST_TM", "ED_TM", "MNF_SM", "MNF_CT", "MNF_TM", "STS_FG", "RES_ID"});
  }
  std::string Count(const std::string& table) { return Value(db, "SELECT COUNT(*) AS V FROM " + table); }

  TReplaceStrings replace{nullptr};
  // Dates are parsed with the fixture's clock, the same clock the saves read.
  TDateTimeComp parser{clock};
  Answers answers;
  TUpdateControl watch;
};

// A blank work number on order U1, whose line has no jobs: the save makes the order, the order
// line, the job and the actual without asking a question.
TEST_F(SaveActual, UnplannedWorkOnANewOrderMakesItsOrderLineAndJob) {
  // Checked first, so the IsLatest at the end shows that the save's own stamps were recorded in
  // watch.
  ASSERT_FALSE(watch.IsLatest(store));
  TInputTexts in = Filled();
  in.SPC_ID = "";
  in.ODR_ID = "U1";
  TJissekiData record;
  const TSaveResult saved = CheckAndSave(in, true, record);
  ASSERT_TRUE(saved.Ok) << (saved.Message.empty() ? "" : saved.Message[0].Text);
  EXPECT_TRUE(answers.asked.empty()) << "a line without jobs is unplanned work without a question";

  EXPECT_EQ(Rows(db, "SELECT RLT_FG, PR_NM, PAY_DT, STS_FG, UD_FNC, UD_USR FROM T_ORDER WHERE ODR_ID = 'U1'",
                 {"RLT_FG", "PR_NM", "PAY_DT", "STS_FG", "UD_FNC", "UD_USR"}),
            std::vector<std::string>{"1|（予定外作業）|200601050000|2|TStatusUpdate::UpdateOrder|CLERK"});
  EXPECT_EQ(Rows(db, "SELECT QTY_CT, IND_FG, RLT_FG, PT_NM, PAY_DT, STS_FG FROM T_ODRDETAIL WHERE ODR_ID = 'U1'",
                 {"QTY_CT", "IND_FG", "RLT_FG", "PT_NM", "PAY_DT", "STS_FG"}),
            std::vector<std::string>{"3|0|1|（予定外作業）|200601050000|2"});
  const std::vector<std::string> job =
      Rows(db,
           "SELECT CNT_ID, MNF_ID, DTL_ID, RLT_FG, STS_FG, MNF_CT, MNF_TM, RES_ID, ST_TM, ED_TM, UD_FNC FROM T_MNFINFO "
           "WHERE ODR_ID = 'U1'",
           {"CNT_ID", "MNF_ID", "DTL_ID", "RLT_FG", "STS_FG", "MNF_CT", "MNF_TM", "RES_ID", "ST_TM", "ED_TM", "UD_FNC"});
  // MNF_CT 3 and MNF_TM 80 are the entered count and 240 minutes divided by 3; the job carries the
  // typed start and end.
  EXPECT_EQ(job, std::vector<std::string>{"0|0|0|1|2|3|80|R1|200601052200|200601060200|TFrmMain::MakeOrderMnf"});
  const std::string spcId = Value(db, "SELECT SPC_ID AS V FROM T_MNFINFO WHERE ODR_ID = 'U1'");
  const std::string lnkId = Value(db, "SELECT LNK_ID AS V FROM T_MNFINFO WHERE ODR_ID = 'U1'");
  // The work and link numbers are generated, so only their shape is checked.
  EXPECT_TRUE(std::regex_match(spcId, std::regex("^[0-9]{2}-[A-Z]{4}$"))) << spcId;
  EXPECT_TRUE(std::regex_match(lnkId, std::regex("^\\{[0-9A-F-]{36}\\}$"))) << lnkId;
  EXPECT_EQ(record.SPC_ID, spcId);
  EXPECT_EQ(Actuals(spcId), std::vector<std::string>{"200601052200|200601060200|240|3|80|2|R1"});
  EXPECT_EQ(Rows(db, "SELECT ODR_ID, DRW_ID, REMARK, MAN_CT, RFL_FG, OUT_FG, RESGRP_ID, UD_MOD FROM T_MNFDATA WHERE "
                     "SPC_ID = '" + spcId + "'",
                 {"ODR_ID", "DRW_ID", "REMARK", "MAN_CT", "RFL_FG", "OUT_FG", "RESGRP_ID", "UD_MOD"}),
            std::vector<std::string>{"U1|D1||1|0|0||actuals_screen_test::MainUnit"});

  // A new order touches all four tables, and the stamps come in this order.
  EXPECT_EQ(saved.Stamps.Keys(), (std::vector<std::string>{"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED",
                                                           "T_MNFINFO_CHANGED", "T_MNFDATA_CHANGED"}));
  // Every stamp holds the fixture clock's time as YYYYMMDDHHNNSS.
  for (const std::string& key : saved.Stamps.Keys()) EXPECT_EQ(store.FindValue(key), "20261216091500") << key;
  EXPECT_TRUE(watch.IsLatest(store)) << "the screen does not reload for its own save";
}

TEST_F(SaveActual, InProgressWithoutAnEndAndAStatusSaveStampsTheJobs) {
  TInputTexts in = Filled();
  // Without an end the actual is stored with an empty ED_TM, 0 minutes and STS_FG 1.
  in.EDDate = in.ED_TM = "";
  in.MNF_CT = "2";
  TJissekiData record;
  const TSaveResult saved = CheckAndSave(in, false, record);
  ASSERT_TRUE(saved.Ok);
  // front() is the new 2006 actual because Actuals orders by start.
  EXPECT_EQ(Actuals("S11").front(), "200601052200||0|2|0|1|R1");
  EXPECT_EQ(Value(db, "SELECT ED_TM AS V FROM T_MNFDATA WHERE SPC_ID = 'S11' AND ST_TM = '200601052200'"), "");
  EXPECT_EQ(Value(db, "SELECT STS_FG AS V FROM T_MNFINFO WHERE SPC_ID = 'S11'"), "1");
  // S11 was finished: its line goes back to in progress (it already was), and
  // the job's own status write calls for its stamp.
  EXPECT_TRUE(saved.Stamps.MnfInfo);
  EXPECT_TRUE(saved.Stamps.MnfData);
  EXPECT_EQ(Value(db, "SELECT STS_FG AS V FROM T_ORDER WHERE ODR_ID = 'O1'"), "1");
  // Still the fixture's three orders.
  EXPECT_EQ(Count("T_ORDER"), "3") << "no order made for planned work";
}

// Each case breaks one field of the filled pane; the check must fail with the quoted field name in
// red, its reason in black and the focus on that field, and must ask no question.
TEST_F(SaveActual, TenChecksInOrderEachWithItsFieldAndNothingWritten) {
  struct Case {
    const char* name;
    void (*edit)(TInputTexts&);
    bool finish;
    const char* title;
    const char* line;
    TInputField focus;
  };
  constexpr char kMissing[] = "の入力が行われていません。";
  // The last two cases fail on the time span: an end of 2006/01/05 02:00 is before the 22:00
  // start, and an end equal to the start is refused even for work still in progress; both put the
  // focus on the start date.
  const Case cases[] = {
      {"no order", [](TInputTexts& in) { in.ODR_ID = ""; }, true, "受注番号", kMissing, TInputField::ODR_ID},
      {"no drawing", [](TInputTexts& in) { in.DRW_ID = ""; }, true, "図面番号", kMissing, TInputField::DRW_ID},
      {"no resource", [](TInputTexts& in) { in.ResourceChosen = false; }, true, "作業リソース",
       "の選択が行われていません。", TInputField::RES_ID},
      {"no start date", [](TInputTexts& in) { in.STDate = ""; }, true, "作業開始日時", kMissing, TInputField::STDate},
      {"a start date that is no date", [](TInputTexts& in) { in.STDate = "2006/13/45"; }, true, "作業開始日時", kMissing,
       TInputField::STDate},
      {"no start time", [](TInputTexts& in) { in.ST_TM = ""; }, true, "作業開始日時", kMissing, TInputField::ST_TM},
      {"a start time past 23:59", [](TInputTexts& in) { in.ST_TM = "2500"; }, true, "作業開始日時", kMissing,
       TInputField::ST_TM},
      {"finished without an end date", [](TInputTexts& in) { in.EDDate = in.ED_TM = ""; }, true, "作業終了日時",
       kMissing, TInputField::EDDate},
      {"without an end time", [](TInputTexts& in) { in.ED_TM = ""; }, true, "作業終了日時", kMissing,
       TInputField::ED_TM},
      {"in progress with only an end date", [](TInputTexts& in) { in.ED_TM = ""; }, false, "作業終了日時", kMissing,
       TInputField::ED_TM},
      {"no quantity", [](TInputTexts& in) { in.MNF_CT = ""; }, true, "加工数量", kMissing, TInputField::MNF_CT},
      {"quantity 0", [](TInputTexts& in) { in.MNF_CT = "0"; }, true, "加工数量", "を正しく入力してください。",
       TInputField::MNF_CT},
      {"end before start", [](TInputTexts& in) { in.EDDate = "2006/01/05"; }, true, "作業時間",
       "がありません。作業開始日時 および 作業終了日時を確認してください", TInputField::STDate},
      {"end equal to start", [](TInputTexts& in) { in.EDDate = "2006/01/05", in.ED_TM = "22:00"; }, false, "作業時間",
       "がありません。作業開始日時 および 作業終了日時を確認してください", TInputField::STDate},
  };
  // The data file's bytes are compared after all the cases, to show the checks wrote nothing.
  const std::string before = FileBytes();
  for (const Case& c : cases) {
    TInputTexts in = Filled();
    c.edit(in);
    TJissekiData record;
    const TCheckResult result = Check(in, c.finish, record);
    EXPECT_FALSE(result.Ok) << c.name;
    EXPECT_EQ(result.Message, (TMessage{{std::string("\"") + c.title + "\"", TNoteboxCall::clRed},
                                        {c.line, TNoteboxCall::clBlack}}))
        << c.name;
    EXPECT_EQ(result.Focus, c.focus) << c.name;
  }
  // A failing field check stops before any question about the work is asked.
  EXPECT_TRUE(answers.asked.empty());
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(SaveActual, FieldsAreReadFromTheirTextsInTheShortForms) {
  TInputTexts in = Filled();
  // Short forms: "060105" and "6/1/5" both read as 2006/01/05, the full-width "８：３０" as 08:30, and
  // "1005" as 10:05.
  in.STDate = "060105";
  in.ST_TM = "８：３０";
  in.EDDate = "6/1/5";
  in.ED_TM = "1005";
  in.MNF_CT = "3";
  TJissekiData record;
  ASSERT_TRUE(Check(in, false, record).Ok);
  EXPECT_EQ(record.ST_TM.YYYYMMDDHHNN(), "200601050830");
  EXPECT_EQ(record.ED_TM.YYYYMMDDHHNN(), "200601051005");
  // From 08:30 to 10:05 is 95 minutes; 95 / 3 pieces gives 31, the fraction dropped.
  EXPECT_EQ(record.MNF_SM, 95);
  EXPECT_EQ(record.MNF_TM, 31);
  // The check is run as in progress (finish false), but an end was typed, so the status is 2.
  EXPECT_EQ(record.ResultStatus, 2) << "an end typed: saved with its end";
  EXPECT_EQ(record.SPC_ID, "S11");
  EXPECT_FALSE(record.Unplanned || record.Choose);
}

// Each case sets the answers and a work, order and line, and then checks what was asked, whether
// the check passed, and which work, or unplanned work, the record ended up with.
TEST_F(SaveActual, TheWorkAsTheAnswersLead) {
  struct Case {
    const char* name;
    const char *spcId, *odrId, *drwId;
    int yesNo, unplanned, select;
    const char* selected;
    bool ok;
    std::vector<std::string> asked;
    std::string wantSpc;
    bool wantUnplanned;
  };
  // The question asked for a work number that is not found, with its three choices of unplanned,
  // planned or cancel.
  const std::string kUnknown = "\"作業番号\" はい（予定外作業）/いいえ（予定作業）/中止（再入力）";
  // A mismatch question names what differs; yes opens the dialog on the typed order and line, and
  // a blank selection from it makes the work unplanned.
  const Case cases[] = {
      {"another order and drawing, yes", "S41", "O1", "D2", 6, 6, 1, "S32", true,
       {"\"受注番号、図面番号の相違\"", "SelectWork O1/D2"}, "S32", false},
      {"another order, no", "S41", "O1", "D1", 2, 6, 1, "", false, {"\"受注番号の相違\""}, "", false},
      {"another drawing, yes, new work", "S31", "O1", "D1", 6, 6, 1, "", true,
       {"\"図面番号の相違\"", "SelectWork O1/D1"}, "", true},
      {"unknown work on a line with jobs: unplanned", "X9", "O1", "D1", 6, 6, 1, "", true, {kUnknown}, "", true},
      {"unknown work: planned, chosen", "X9", "O1", "D1", 6, 7, 1, "S12", true, {kUnknown, "SelectWork O1/D1"}, "S12",
       false},
      {"unknown work: cancelled", "X9", "O1", "D1", 6, 2, 1, "", false, {kUnknown}, "", false},
      {"unknown work on a new line: unplanned, no question", "X9", "O1", "D9", 6, 6, 1, "", true, {}, "", true},
      {"no work number, jobs on the line: the dialog", "", "O2", "D1", 6, 6, 1, "S42", true, {"SelectWork O2/D1"},
       "S42", false},
      {"no work number, the dialog cancelled", "", "O2", "D1", 6, 6, 2, "", false, {"SelectWork O2/D1"}, "", false},
  };
  for (const Case& c : cases) {
    // A fresh Answers for each case, so that asked does not carry over from earlier cases.
    answers = Answers();
    answers.yesNo = c.yesNo;
    answers.unplanned = c.unplanned;
    answers.select = c.select;
    answers.selectedWork = c.selected;
    TInputTexts in = Filled();
    in.SPC_ID = c.spcId;
    in.ODR_ID = c.odrId;
    in.DRW_ID = c.drwId;
    TJissekiData record;
    const TCheckResult result = Check(in, true, record);
    EXPECT_EQ(result.Ok, c.ok) << c.name;
    // A message is expected from no case: a cancelled answer stops the check without one.
    EXPECT_TRUE(result.Message.empty()) << c.name << ": answers need no message";
    EXPECT_EQ(answers.asked, c.asked) << c.name;
    // When the check stops, the record is not looked at.
    if (!c.ok) continue;
    EXPECT_EQ(record.SPC_ID, c.wantSpc) << c.name;
    EXPECT_EQ(record.Unplanned, c.wantUnplanned) << c.name;
  }
}

TEST_F(SaveActual, TheSameStartReplacesAndACorrectionMovesTheStart) {
  TInputTexts in = Filled();
  TJissekiData first;
  // The first save uses the 22:00 start; the second keeps that start and moves the end.
  ASSERT_TRUE(CheckAndSave(in, true, first).Ok);
  in.ED_TM = "03:00";
  TJissekiData second;
  ASSERT_TRUE(CheckAndSave(in, true, second).Ok);
  const std::vector<std::string> stored = Actuals("S11");
  // Three actuals: the fixture's two for S11 and one 2006 actual, which the second save replaced
  // instead of adding a new one.
  ASSERT_EQ(stored.size(), 3u);
  // 22:00 to 03:00 is 300 minutes; divided by 3 pieces that is 100.
  EXPECT_EQ(stored[0], "200601052200|200601060300|300|3|100|2|R1") << "replaced";

  // The stored actual of 2026-12-14 08:00 corrected to start at 07:30.
  in = Filled();
  in.STDate = "2026/12/14";
  in.ST_TM = "07:30";
  in.EDDate = "2026/12/14";
  in.ED_TM = "09:10";
  in.MNF_CT = "2";
  TJissekiData corrected;
  // Correction with PreviousStart makes the save replace the stored 08:00 actual instead of adding
  // one at 07:30.
  corrected.Correction = true;
  corrected.PreviousStart = TDateTimeEx::Parse("202612140800");
  ASSERT_TRUE(CheckAndSave(in, true, corrected).Ok);
  // Still three rows: 07:30 to 09:10 is 100 minutes, 50 for each of 2 pieces; the untouched 09:30
  // to 10:15 row is 45 minutes, and 45 / 2 gives 22.
  EXPECT_EQ(Actuals("S11"), (std::vector<std::string>{"200601052200|200601060300|300|3|100|2|R1",
                                                      "202612140730|202612140910|100|2|50|2|R1",
                                                      "202612140930|202612141015|45|2|22|2|R1"}));
}

TEST_F(SaveActual, NoWorkNumberNoRows) {
  // Making the work number for unplanned work updates M_SYSTEM, so this trigger makes the save
  // fail before any row is written; it is created before the file is snapshotted.
  ASSERT_EQ(Exec(db, "CREATE TRIGGER NoSeed BEFORE UPDATE ON M_SYSTEM BEGIN SELECT RAISE(ABORT, 'seed locked'); END"),
            "");
  const std::string before = FileBytes();
  TInputTexts in = Filled();
  in.SPC_ID = "";
  in.ODR_ID = "U1";
  TJissekiData record;
  const TSaveResult saved = CheckAndSave(in, true, record);
  EXPECT_FALSE(saved.Ok);
  ASSERT_FALSE(saved.Message.empty());
  EXPECT_NE(saved.Message[0].Text.find("seed locked"), std::string::npos) << saved.Message[0].Text;
  EXPECT_EQ(saved.Message[0].Color, TNoteboxCall::clRed);
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM T_ORDER WHERE ODR_ID = 'U1'"), "0");
  // Seven actuals, as many as the fixture holds.
  EXPECT_EQ(Count("T_MNFDATA"), "7");
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(store.FindValue("T_MNFDATA_CHANGED"), "");
}

TEST_F(SaveActual, AnUnreadableCountStopsUnplannedWorkWithItsReason) {
  TInputTexts in = Filled();
  in.SPC_ID = "";
  in.ODR_ID = "U1";
  TJissekiData record;
  // The check runs before the view exists; only the save reads through it.
  ASSERT_TRUE(Check(in, true, record).Ok);
  const std::string before = FileBytes();
  // The order table as a view that fails when it is read.
  ASSERT_EQ(Exec(db, "CREATE TEMP VIEW T_ORDER AS SELECT ODR_ID FROM main.T_ORDER WHERE "
                     "abs(-9223372036854775807 - 1) > 0"),
            "");
  const TSaveResult saved = SaveResult(db, clock, replace, record);
  // Dropped before the assertions, so the queries that follow see the real table again.
  ASSERT_EQ(Exec(db, "DROP VIEW temp.T_ORDER"), "");
  EXPECT_FALSE(saved.Ok);
  ASSERT_FALSE(saved.Message.empty());
  EXPECT_NE(saved.Message[0].Text.find("integer overflow"), std::string::npos) << saved.Message[0].Text;
  // The failed read of the order leaves OrderRowChanged unset.
  EXPECT_FALSE(record.OrderRowChanged);
  // RollbackTrans returning false shows that the failed save left no transaction open.
  EXPECT_FALSE(db.RollbackTrans()) << "nothing left open";
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(SaveActual, AFailingStatementOrRollUpIsRolledBackWithItsReason) {
  const std::string before = FileBytes();
  // The insert of the actual is aborted; the message has three lines and ends with the generic
  // error line.
  ASSERT_EQ(Exec(db, "CREATE TEMP TRIGGER NoActuals BEFORE INSERT ON T_MNFDATA BEGIN SELECT RAISE(ABORT, 'actuals "
                     "locked'); END"),
            "");
  TJissekiData record;
  TSaveResult saved = CheckAndSave(Filled(), true, record);
  EXPECT_FALSE(saved.Ok);
  ASSERT_EQ(saved.Message.size(), 3u);
  EXPECT_NE(saved.Message[0].Text.find("actuals locked"), std::string::npos);
  EXPECT_EQ(saved.Message[2].Text, "エラーが発生しました。");
  ASSERT_EQ(Exec(db, "DROP TRIGGER temp.NoActuals"), "");

  // S42 on O2 gets past its insert, and the roll-up's update of T_ORDER is aborted; the reason
  // shown is the roll-up's own.
  ASSERT_EQ(Exec(db, "CREATE TEMP TRIGGER NoOrders BEFORE UPDATE ON T_ORDER BEGIN SELECT RAISE(ABORT, 'orders "
                     "locked'); END"),
            "");
  TInputTexts in = Filled();
  in.SPC_ID = "S42";
  in.ODR_ID = "O2";
  TJissekiData other;
  saved = CheckAndSave(in, true, other);
  EXPECT_FALSE(saved.Ok);
  ASSERT_FALSE(saved.Message.empty());
  EXPECT_NE(saved.Message[0].Text.find("orders locked"), std::string::npos) << "the roll-up's own reason";
  ASSERT_EQ(Exec(db, "DROP TRIGGER temp.NoOrders"), "");
  EXPECT_FALSE(db.RollbackTrans()) << "nothing left open";
  // Both failed saves were rolled back in full: the file is unchanged and no stamp was written.
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(store.FindValue("T_MNFDATA_CHANGED"), "");
}

TEST_F(SaveActual, AnExceptionInsideTheSaveLeavesNoTransactionOpen) {
  TJissekiData record;
  ASSERT_TRUE(Check(Filled(), true, record).Ok);
  // Set by hand, because Check alone does not set the job status.
  record.JobStatus = 2;
  // Read once for the statements; the roll-up's read throws inside the
  // transaction, after the actual was inserted.
  FailingClock failing(1);
  EXPECT_THROW(SaveResult(db, failing, replace, record), std::runtime_error);
  // The fixture's two S11 actuals remain, so the insert was rolled back when the exception left
  // the save.
  EXPECT_EQ(Actuals("S11").size(), 2u) << "the inserted actual is undone";

  // The next statement of another module runs on its own and stays.
  TDatabase other;
  ASSERT_EQ(Exec(other, "INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('20060101', 1)"), "");
  EXPECT_FALSE(other.RollbackTrans());
  // Closed and reopened so the count is read from the file.
  db.ForceCloseDatabase();
  ASSERT_EQ(db.OpenDatabase(file), "");
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM M_CALENDAR WHERE REC_DT = '20060101'"), "1");
  EXPECT_EQ(Actuals("S11").size(), 2u);
}

}  // namespace
}  // namespace mirelo::actuals
