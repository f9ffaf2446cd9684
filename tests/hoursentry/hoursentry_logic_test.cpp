// The operating-hours screen's logic on a data file for September 2006:
// company holidays on the weekends and the 18th; A and B share their basic
// frames (08:00 for 480 and a night to 06:00 of the next day), C has others;
// A has per-date frames on the 20th, C on the 6th (whose date row is an old
// one), and the 12th has a date row without frames.
#include <gtest/gtest.h>

#include "builtframes.h"
#include "cachebuilder.h"
#include "core/valstorecall.h"
#include "dbtest.h"
#include "logic/monthdays.h"
#include "logic/resources.h"
#include "logic/savedates.h"
#include "model/databasedata.h"
#include "model/frameedit.h"
#include "model/framelist.h"

namespace mirelo {
namespace {

using Strings = std::vector<std::string>;
using test::Exec;
using test::Rows;

// Across the month, HOL_FG 1 marks seven days (2, 3, 10, 17, 18, 24, 30), which gives 7 holidays
// and 23 business days. Days with no calendar row, such as the 5th, count as business days. A's
// and B's night is two rows: 22:00 for 120 minutes and 00:00 of the next day for 360, so it ends
// at 06:00. LATE's history starts on 2006/10/01, so it has no row on any September date.
const char kSeptember[] = R"(
INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES
  ('20060901', 0), ('20060902', 1), ('20060903', 1), ('20060904', 0), ('20060909', 0), ('20060910', 1),
  ('20060917', 1), ('20060918', 1), ('20060924', 1), ('20060930', 1);
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES
  ('A', 0, 1, 255, '旋盤'), ('B', 1, 2, 0, NULL), ('C', 0, 3, 0, NULL), ('LATE', 0, 4, 0, NULL);
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES
  ('A', '20060101', 1000, 'T1'), ('B', '20060101', 1000, 'T1'), ('C', '20060101', 1000, 'T1'),
  ('LATE', '20061001', 1000, 'T1');
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('A', '20060101', '200601010800', 0, 480), ('A', '20060101', '200601012200', 1, 120),
  ('A', '20060101', '200601020000', 1, 360),
  ('B', '20060101', '200601010800', 0, 480), ('B', '20060101', '200601012200', 1, 120),
  ('B', '20060101', '200601020000', 1, 360),
  ('C', '20060101', '200601010900', 0, 300);
INSERT INTO M_RESCALENDAR (HOL_DT, REMARK, CR_DT, CR_USR) VALUES
  ('20060906', '点検', '2006/08/01 10:00:00', 'OLD'), ('20060912', NULL, NULL, NULL), ('20060920', NULL, NULL, NULL);
INSERT INTO M_RESCALDETAIL (RES_ID, HOL_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('A', '20060920', '200609201000', 0, 240), ('C', '20060906', '200609060900', 0, 120);
)";

// Each frame is based on 2026/12/14, which is the fixed clock's day. endDay and startDay move the
// end or the start to the next day. For example, F(1, "22:00", "06:00", 1) is a night ending at
// 06:00 the next morning.
TOpeFrame F(int dn, const char* start, const char* end, int endDay = 0, int startDay = 0) {
  const char* date = "2026/12/14";
  return TOpeFrame(dn, TDateTimeEx::Parse(date), TOpeFrame::TimeFromEdit(date, start, startDay),
                   TOpeFrame::TimeFromEdit(date, end, endDay));
}

// This clock pins "now" to 2026/12/14 09:00. That is why newly created date rows get CR_DT
// "2026/12/14 09:00:00".
class TFixedClock : public TClock {
 public:
  TDateTimeEx Now() const override { return TDateTimeEx::FromParts(2026, 12, 14, 9, 0, 0); }
};

class Hours : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // USER_NAME becomes CR_USR and UD_USR of saved date rows. TearDown removes it so it does not
    // carry into other fixtures.
    store.SetValue("USER_NAME", "CLERK");
    OpenOwnFile({kSeptember});
  }
  void TearDown() override {
    store.DeleteValue("USER_NAME");
    DbTest::TearDown();
  }
  // Each row comes back as its columns joined by "|". NULL columns show as empty text.
  Strings Details(const std::string& date) {
    return Rows(db, "SELECT RES_ID, ST_TM, DN_FG, OPE_LN FROM M_RESCALDETAIL WHERE HOL_DT = '" + date +
                        "' ORDER BY RES_ID, ST_TM",
                {"RES_ID", "ST_TM", "DN_FG", "OPE_LN"});
  }
  Strings DateRows() {
    return Rows(db, "SELECT HOL_DT, REMARK, CR_USR FROM M_RESCALENDAR ORDER BY HOL_DT", {"HOL_DT", "REMARK", "CR_USR"});
  }
  // The resources of the date with the named ones selected in order.
  void Select(std::vector<TResourceRow>& rows, TResourceSelection& sel, const std::string& date, const Strings& ids) {
    std::string error;
    // Ids are selected in the given order, so the first id becomes the editor resource.
    // SetSelected's error text is not checked here.
    ASSERT_TRUE(LoadResourceRows(db, date, clock, rows, error)) << error;
    for (const std::string& id : ids)
      for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].ResId == id) sel.SetSelected(db, rows, i, true, date, error);
  }

  TValStoreCall store;
  TFixedClock clock;
};

TEST_F(Hours, TheMonthAfterThePrune) {
  bool removed = false;
  std::string error;
  // The first prune drops the 12th, the only date row without frames. A second prune finds
  // nothing, so removed is false.
  ASSERT_TRUE(PruneResCalendar(db, removed, error)) << error;
  EXPECT_TRUE(removed);
  EXPECT_EQ(DateRows(), (Strings{"20060906|点検|OLD", "20060920||"}));
  ASSERT_TRUE(PruneResCalendar(db, removed, error)) << error;
  EXPECT_FALSE(removed);

  const TDateTimeEx first = MonthOfTag(MonthTag(TDateTimeEx::FromParts(2006, 9, 14)));
  EXPECT_EQ(MonthCaption(first), "2006年9月");
  // Days is indexed by day minus one: Days[0] is 9/1 and Days[17] is 9/18.
  const TMonthDays month = LoadMonthDays(db, first);
  ASSERT_TRUE(month.CalendarRead && month.SettingsRead) << month.Error;
  ASSERT_EQ(month.Days.size(), 30u);
  EXPECT_EQ(month.Holidays, 7);
  EXPECT_EQ(month.BusinessDays(), 23);
  EXPECT_EQ(month.Days[0].Date, "20060901");
  EXPECT_EQ(month.Days[0].Weekday, "金");
  EXPECT_EQ(month.Days[2].Weekday, "日");
  EXPECT_EQ(month.Days[17].HolFg, "1");
  // A day without a calendar row has an empty HolFg. HolFg is not "0" there.
  EXPECT_EQ(month.Days[4].HolFg, "");
  EXPECT_EQ(month.Days[19].Resources, "A");
  EXPECT_EQ(month.Days[5].Resources, "C");
  EXPECT_EQ(month.Days[5].Remark, "点検");
  // The hint of a business day with a calendar row, of a plain day, and of a
  // company holiday with per-date frames and a remark.
  EXPECT_EQ(DayHint(month.Days[0], "  <休業日>"), "[日付]：2006(平成18)年9月1日(金)\n[リソース]：\n[備考]：");
  // The 6th is a business day with per-date frames, so the passed suffix is left out. Only the
  // holiday 9/18 below gets it.
  EXPECT_EQ(DayHint(month.Days[5], "  <休業日>"), "[日付]：2006(平成18)年9月6日(水)\n[リソース]：C\n[備考]：点検");
  TDayRow holiday = month.Days[17];
  holiday.Resources = "A,C";
  holiday.Remark = "停電";
  EXPECT_EQ(DayHint(holiday, "  <休日>"), "[日付]：2006(平成18)年9月18日(月)  <休日>\n[リソース]：A,C\n[備考]：停電");
  // February 2006 has 28 days, so the day count follows the month's length.
  EXPECT_EQ(LoadMonthDays(db, TDateTimeEx::FromParts(2006, 2, 1)).Days.size(), 28u);
}

TEST_F(Hours, TheResourcesOfADateAndTheirSelection) {
  std::vector<TResourceRow> rows;
  TResourceSelection sel(clock);
  std::string error;
  // On 9/20, A has per-date frames, so its DateSet is that date and its hint says 指定日. B and C
  // fall back to their history of 2006/1/1.
  ASSERT_TRUE(LoadResourceRows(db, "20060920", clock, rows, error)) << error;
  // LATE's history starts later; A shows its per-date frames.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].ResId, "A");
  EXPECT_EQ(rows[0].DateSet, "20060920");
  EXPECT_EQ(rows[0].DispCl, 255);
  EXPECT_EQ(rows[1].OutFg, 1);
  EXPECT_EQ(rows[1].DateSet, "");
  // B has three history rows but only two frames. Its two night rows meet at midnight: 22:00 plus
  // 120 minutes is 00:00.
  EXPECT_EQ(rows[1].Frames->Count(), 2);
  const TReplaceStrings plain(nullptr);
  EXPECT_EQ(ResourceHint(rows[0], plain),
            "[リソース]：A（旋盤）\n[指定日]：2006(平成18)年9月20日\n[稼働時間]\n    基本　 10:00 ～ 　 14:00    4.00[H]");
  EXPECT_EQ(ResourceHint(rows[2], plain),
            "[リソース]：C\n[適用日]：2006(平成18)年1月1日\n[稼働時間]\n    基本　 09:00 ～ 　 14:00    5.00[H]");
  // The kinds go through the user's terms.
  store.SetValue("REPLACE_STRINGS", "\"基本,通常\",\"夜間,深夜\"");
  // The terms are read when the object is built. Deleting the stored value right after does not
  // change the hint.
  const TReplaceStrings terms(&store);
  store.DeleteValue("REPLACE_STRINGS");
  const std::string hint = ResourceHint(rows[1], terms);
  // B's basic frame is 08:00 plus 480 minutes, ending at 16:00 after 8.00 hours.
  EXPECT_NE(hint.find("\n    通常　 08:00 ～ 　 16:00    8.00[H]"), std::string::npos) << hint;
  EXPECT_NE(hint.find("\n    深夜"), std::string::npos) << hint;
  EXPECT_EQ(hint.find("基本"), std::string::npos) << hint;

  Select(rows, sel, "20060905", {"A"});
  EXPECT_EQ(sel.Label(), "A");
  for (size_t i : {size_t(1)}) sel.SetSelected(db, rows, i, true, "20060905", error);
  // A and B have equal frames, so the label only says that several are selected. Adding C, whose
  // frames differ, makes the label name the editor resource A. SameFrames then lists the resources
  // sharing A's frames.
  EXPECT_EQ(sel.Label(), "複数選択されています。");
  sel.SetSelected(db, rows, 2, true, "20060905", error);
  EXPECT_EQ(sel.Label(), "複数選択 (表示内容は A )");
  EXPECT_EQ(sel.SameFrames, (Strings{"A", "B"}));
  sel.SetSelected(db, rows, 2, false, "20060905", error);
  EXPECT_EQ(sel.Label(), "複数選択されています。");
  // The editor resource deselected: B's frames, and C joins only with equal ones.
  sel.SetSelected(db, rows, 2, true, "20060905", error);
  // Deselecting the editor resource A passes that role to B. C still differs from B, so SameFrames
  // is only B.
  sel.SetSelected(db, rows, 0, false, "20060905", error);
  EXPECT_EQ(sel.EditorResource, "B");
  EXPECT_EQ(sel.SameFrames, Strings{"B"});
  EXPECT_EQ(sel.Label(), "複数選択 (表示内容は B )");
  // Edited frames stay when the editor resource goes.
  sel.Edited = true;
  // With Edited set, B's frames stay in the editor even after B is deselected. The label then
  // names the one resource left, C.
  sel.SetSelected(db, rows, 1, false, "20060905", error);
  EXPECT_EQ(sel.EditorResource, "B");
  EXPECT_EQ(sel.Label(), "C");
  sel.SetSelected(db, rows, 2, false, "20060905", error);
  EXPECT_EQ(sel.Label(), "リソースが選択されていません。");
  // Once nothing is selected, the editor is emptied and Edited is reset.
  EXPECT_EQ(sel.Editing.Count(), 0);
  EXPECT_FALSE(sel.Edited);
}

TEST_F(Hours, SavingTwoDatesForTwoResources) {
  std::vector<TResourceRow> rows;
  TResourceSelection sel(clock);
  Select(rows, sel, "20060905", {"A", "B"});
  sel.Editing.Clear();
  sel.Editing.Add(F(0, "05:00", "13:00"));
  std::string error;
  // The check passes, so there is no refusal.
  ASSERT_FALSE(CheckSave(2, 2, sel.Editing));
  // 05:00 for 480 minutes is typed for two dates. On 9/5, A's and B's 9/4 history night runs to
  // 06:00, so the frame starts at 06:00 and becomes 420 minutes, still ending at 13:00. On 9/6,
  // the day before is the saved 9/5, which ends at 13:00, so the full 480 minutes stay. C on 9/6
  // was not selected and keeps its row.
  ASSERT_TRUE(SaveDates(db, {"20060905", "20060906"}, sel.Selected, "特別", sel.Editing, clock, error)) << error;
  // 9/5 cut at 9/4's night, which is not saved with it; 9/6 after the saved 9/5 is not.
  EXPECT_EQ(Details("20060905"), (Strings{"A|200609050600|0|420", "B|200609050600|0|420"}));
  EXPECT_EQ(Details("20060906"), (Strings{"A|200609060500|0|480", "B|200609060500|0|480", "C|200609060900|0|120"}));
  EXPECT_EQ(Rows(db, "SELECT HOL_DT, REMARK, CR_DT, CR_USR, UD_USR, UD_FNC FROM M_RESCALENDAR WHERE HOL_DT IN "
                     "('20060905', '20060906') ORDER BY HOL_DT",
                 {"HOL_DT", "REMARK", "CR_DT", "CR_USR", "UD_USR", "UD_FNC"}),
            (Strings{"20060905|特別|2026/12/14 09:00:00|CLERK|CLERK|TFrmMain::InsertData",
                     "20060906|特別|2006/08/01 10:00:00|OLD|CLERK|TFrmMain::InsertData"}));

  // The stop after 9/4's night: one row at 00:00 of length 0.
  TFrameList stop(clock);
  // A default frame is the stop: one row at 00:00 with length 0 replaces that day's frames.
  stop.Add(TOpeFrame());
  ASSERT_FALSE(CheckSave(1, 2, stop));
  ASSERT_TRUE(SaveDates(db, {"20060905"}, {"A", "B"}, "", stop, clock, error)) << error;
  EXPECT_EQ(Details("20060905"), (Strings{"A|200609050000|0|0", "B|200609050000|0|0"}));
  // Saving with an empty remark replaces the earlier 特別.
  EXPECT_EQ(test::Value(db, "SELECT REMARK AS V FROM M_RESCALENDAR WHERE HOL_DT = '20060905'"), "");
}

TDateTimeEx Sep(int day) { return TDateTimeEx::FromParts(2006, 9, day); }

// The fixture's resources, history and calendar written by code; the
// per-date frames are the caller's.
void SeptemberByCode(test::TCacheBuilder& b) {
  // These calls build in code the same master data the data file holds.
  b.Resource("A").OutsideResource("B").Resource("C").Resource("LATE");
  for (const char* res : {"A", "B"})
    b.History(res, TDateTimeEx::FromParts(2006, 1, 1), 1000, "T1").Day("08:00", 480).Night("22:00", 480);
  b.History("C", TDateTimeEx::FromParts(2006, 1, 1), 1000, "T1").Day("09:00", 300);
  b.History("LATE", TDateTimeEx::FromParts(2006, 10, 1), 1000, "T1");
  // Only the calendar days inside 9/4 to 9/7 matter for the build below.
  for (int day : {1, 4, 9}) b.WorkingDay(Sep(day));
  for (int day : {2, 3, 10, 17, 18, 24, 30}) b.Holiday(Sep(day));
}

// The board reads what the screen saved: the operating time built from the
// data file gives A on 9/4 to 9/7 the frames of the same rows written by
// code, first the frames from 05:00, then the stop on 9/5.
TEST_F(Hours, TheBoardReadsTheSavedFrames) {
  TFrameList frames(clock);
  frames.Add(F(0, "05:00", "13:00"));
  std::string error;
  ASSERT_TRUE(SaveDates(db, {"20060905", "20060906"}, {"A", "B"}, "", frames, clock, error)) << error;
  const std::vector<std::string> a = {"A"};

  TDatabaseData fromFile;
  ASSERT_EQ(fromFile.ReadResource(db), 1) << fromFile.LastError();
  ASSERT_EQ(fromFile.BuildTime(db, Sep(4), Sep(7)), 1) << fromFile.LastError();
  test::TCacheBuilder saved;
  SeptemberByCode(saved);
  // The per-date frames written by code repeat what SaveDates stored. 9/5 is cut to 06:00 for 420
  // minutes, and 9/6 keeps 05:00 for 480.
  saved.Date("A", Sep(5)).Day("06:00", 420);
  saved.Date("A", Sep(6)).Day("05:00", 480);
  saved.Date("C", Sep(6)).Day("09:00", 120);
  TDatabaseData byCode;
  ASSERT_EQ(saved.Build(byCode, Sep(4), Sep(7)), 1) << byCode.LastError();
  const auto built = test::BuiltFrames(fromFile, a);
  // A has one entry for each of the four days 9/4 to 9/7.
  EXPECT_EQ(built.size(), 4u);
  EXPECT_EQ(test::BuiltFrames(byCode, a), built);

  // 停止 on 9/5: A has no frame that day.
  TFrameList stop(clock);
  stop.Add(TOpeFrame());
  ASSERT_TRUE(SaveDates(db, {"20060905"}, {"A", "B"}, "", stop, clock, error)) << error;
  TDatabaseData closedFile;
  ASSERT_EQ(closedFile.ReadResource(db), 1) << closedFile.LastError();
  ASSERT_EQ(closedFile.BuildTime(db, Sep(4), Sep(7)), 1) << closedFile.LastError();
  test::TCacheBuilder closed;
  SeptemberByCode(closed);
  closed.Closed("A", Sep(5));
  closed.Date("A", Sep(6)).Day("05:00", 480);
  closed.Date("C", Sep(6)).Day("09:00", 120);
  TDatabaseData closedCode;
  ASSERT_EQ(closed.Build(closedCode, Sep(4), Sep(7)), 1) << closedCode.LastError();
  const auto afterStop = test::BuiltFrames(closedFile, a);
  // After the stop, A has no entry for 9/5, which leaves three days.
  EXPECT_EQ(afterStop.count("A 09-05"), 0u);
  EXPECT_EQ(afterStop.size(), 3u);
  EXPECT_EQ(test::BuiltFrames(closedCode, a), afterStop);
}

TEST_F(Hours, AFailingStatementKeepsNothing) {
  // The trigger aborts any frame insert for B. A's insert for the same dates comes before B's in
  // this save.
  ASSERT_EQ(Exec(db, "CREATE TRIGGER refuse_b BEFORE INSERT ON M_RESCALDETAIL WHEN NEW.RES_ID = 'B' "
                     "BEGIN SELECT RAISE(ABORT, 'B refused'); END"),
            "");
  const Strings before = DateRows();
  TFrameList frames(clock);
  frames.Add(F(0, "08:00", "12:00"));
  std::string error;
  // The failure returns false. The error carries both the database's message and the failing
  // statement.
  EXPECT_FALSE(SaveDates(db, {"20060905", "20060906"}, {"A", "B"}, "x", frames, clock, error));
  EXPECT_NE(error.find("B refused"), std::string::npos) << error;
  EXPECT_NE(error.find("INSERT INTO M_RESCALDETAIL"), std::string::npos) << error;
  // Nothing is kept: no date row changes, A's rows for 9/5 are gone too, and 9/6 keeps only its
  // earlier C row.
  EXPECT_EQ(DateRows(), before);
  EXPECT_EQ(Details("20060905"), Strings{});
  EXPECT_EQ(Details("20060906"), Strings{"C|200609060900|0|120"});
}

TEST_F(Hours, DeletingByResourcesOrByDates) {
  TFrameList frames(clock);
  frames.Add(F(0, "08:00", "12:00"));
  std::string error;
  ASSERT_TRUE(SaveDates(db, {"20060905", "20060906"}, {"A", "B"}, "", frames, clock, error)) << error;
  // Deleting by resource removes only A's rows on both dates. B and C stay.
  ASSERT_TRUE(DeleteDates(db, {"20060905", "20060906"}, {"A"}, error)) << error;
  EXPECT_EQ(Details("20060905"), Strings{"B|200609050800|0|240"});
  EXPECT_EQ(Details("20060906"), (Strings{"B|200609060800|0|240", "C|200609060900|0|120"}));
  ASSERT_TRUE(DeleteDates(db, {"20060905"}, {"B"}, error)) << error;
  bool removed = false;
  // The prune drops 9/5, whose last frame is gone, and the 12th, which never had frames. 9/6 keeps
  // the empty remark from the save and its creator OLD.
  ASSERT_TRUE(PruneResCalendar(db, removed, error));
  // 9/5 lost its last frame and goes; so does the 12th, which had none.
  EXPECT_EQ(DateRows(), (Strings{"20060906||OLD", "20060920||"}));

  // An empty resource list removes every frame of the given dates and their date rows as well.
  ASSERT_TRUE(DeleteDates(db, {"20060906", "20060920"}, {}, error)) << error;
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM M_RESCALDETAIL"), "0");
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM M_RESCALENDAR"), "0");
}

TEST_F(Hours, TheChecksInTheirOrder) {
  struct Case {
    const char* name;
    size_t dates, resources;
    std::vector<TOpeFrame> frames;
    std::string subject;
    TSaveRefusal::Focus focus;
  };
  using Fo = TSaveRefusal::Focus;
  // The cases follow the order in which the checks refuse. A case with an empty subject must pass.
  const std::vector<Case> cases = {
      {"no date", 0, 1, {F(0, "08:00", "12:00")}, "日付", Fo::Days},
      {"no resource", 1, 0, {F(0, "08:00", "12:00")}, "選択日に登録されているリソース", Fo::Resources},
      {"no frame", 1, 1, {}, "稼働時間", Fo::StartTime},
      {"night only", 1, 1, {F(1, "22:00", "06:00", 1)}, "基本稼働時間", Fo::StartTime},
      {"basic of 0 with a night", 1, 1, {F(0, "08:00", "08:00"), F(1, "22:00", "06:00", 1)}, "基本稼働時間",
       Fo::StartTime},
      {"first on the next day", 1, 1, {F(0, "01:00", "02:00", 1, 1)}, "最初の稼働時間", Fo::StartTime},
      {"1441 minutes", 1, 1, {F(0, "00:00", "00:01", 1)}, "稼働時間", Fo::StartTime},
      {"08:00 to 翌09:00", 1, 1, {F(0, "08:00", "12:00"), F(1, "20:00", "09:00", 1)}, "稼働時間の範囲",
       Fo::StartTime},
      {"1440 minutes", 1, 1, {F(0, "00:00", "00:00", 1)}, "", Fo::StartTime},
      {"08:00 to 翌07:00", 1, 1, {F(0, "08:00", "12:00"), F(1, "20:00", "07:00", 1)}, "", Fo::StartTime},
  };
  for (const Case& c : cases) {
    TFrameList frames(clock);
    for (const TOpeFrame& f : c.frames) frames.Add(f);
    // The frames are sorted before CheckSave, as the screen does, so the first frame is the
    // earliest.
    frames.Sort();
    const auto refusal = CheckSave(c.dates, c.resources, frames);
    if (c.subject.empty()) {
      EXPECT_FALSE(refusal) << c.name << ": " << refusal->Subject;
      continue;
    }
    ASSERT_TRUE(refusal) << c.name;
    EXPECT_EQ(refusal->Subject, c.subject) << c.name;
    EXPECT_EQ(refusal->FocusOn, c.focus) << c.name;
  }
  TFrameList big(clock);
  big.Add(F(0, "00:00", "00:01", 1));
  // 00:00 to 00:01 of the next day is 1441 minutes. That is one past 24 hours, so it is refused
  // with these two lines. 00:00 to 00:00 of the next day, exactly 1440 minutes, passes.
  EXPECT_EQ(CheckSave(1, 1, big)->Lines,
            (Strings{"に入力された範囲が大きすぎます。", "24 [H] 以内になるように入力してください。"}));
}

// The frames shown for a day belong to the date they were read for (C's
// history row of 2006/1/1, A's per-date frames of 9/20), a typed frame to
// today: the span from the first start to the last end is still that of one
// day, so a day of frames passes and one of more than 24 hours is refused,
// whichever of them comes first.
TEST_F(Hours, TypedFramesBesideTheShownOnesSpanOneDay) {
  const struct {
    const char* name;
    const char* date;
    const char* res;
    TOpeFrame typed;
    std::string subject;
  } cases[] = {
      {"history of 1/1, 09:00 to 21:00", "20060905", "C", F(0, "18:00", "21:00"), ""},
      {"history of 1/1, 09:00 to 翌09:00", "20060905", "C", F(1, "22:00", "09:00", 1), ""},
      {"history of 1/1, 09:00 to 翌10:00", "20060905", "C", F(1, "22:00", "10:00", 1), "稼働時間の範囲"},
      {"history of 1/1 with its night, 04:00 to 翌06:00", "20060905", "A", F(0, "04:00", "05:00"), "稼働時間の範囲"},
      {"per-date of 9/20, 05:00 to 14:00", "20060920", "A", F(0, "05:00", "06:00"), ""},
      {"per-date of 9/20, 10:00 to 翌11:00", "20060920", "A", F(1, "22:00", "11:00", 1), "稼働時間の範囲"},
  };
  // Spans traced: C runs 09:00 to 14:00. A typed night to 09:00 the next day makes exactly 24
  // hours and passes; one to 10:00 makes 25 and is refused. A's history night ends at 06:00 the
  // next day, so 04:00 to 06:00 the next day is 26 hours. On 9/20, 05:00 to 14:00 passes, but
  // 10:00 to 11:00 the next day is 25 hours and is refused.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TResourceRow> rows;
    TResourceSelection sel(clock);
    Select(rows, sel, c.date, {c.res});
    ASSERT_GT(sel.Editing.Count(), 0);
    // The shown frames and the typed one have different base dates. This makes the span check
    // compare them by time of day within one day.
    ASSERT_NE(sel.Editing.GetFrame(0).BaseDateText(), c.typed.BaseDateText());
    int index = -1;
    TOpeFrame frame = c.typed;
    // An empty result means the typed frame was merged without a message.
    ASSERT_TRUE(MergeFrame(sel.Editing, index, frame, clock).empty());
    sel.Editing.Sort();
    const auto refusal = CheckSave(1, 1, sel.Editing);
    if (c.subject.empty()) {
      EXPECT_FALSE(refusal) << refusal->Subject;
    } else {
      ASSERT_TRUE(refusal);
      EXPECT_EQ(refusal->Subject, c.subject);
    }
  }
}

}  // namespace
}  // namespace mirelo
