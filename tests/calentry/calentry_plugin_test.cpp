// The company calendar as the host runs it: 52calentry.qmx loaded through the
// real loader of the group "Masters" on a data file of its own, on the
// host's connection, today 2026-12-14 09:00 (a Monday). December 2026 shows
// Sunday November 29 to Saturday January 9. The grid is read through the
// string grid's meta-object members and its pixels, messages through the
// message hook.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "core/valstorecall.h"
#include "dbtest.h"
#include "model/cacheloaders.h"
#include "model/cachetables.h"
#include "cachebuilder.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using test::Exec;
using Rows = std::vector<std::string>;

// This stored value is the change stamp that the screen reads. A save moves it, and another
// module's change is noticed through it at the next activation.
constexpr const char* kStamp = "M_CALENDAR_CHANGED";
// The text the screen shows when the day to insert is already registered.
const char* const kDuplicate = "指定された日はすでに登録されています。重複登録はできません。";

TDateTimeEx Day(int y, int m, int d) { return TDateTimeEx::FromParts(y, m, d); }

class Calentry : public test::DbTest {
 protected:
  // Each of these stored values steers the screen, so each test starts with all four removed from
  // the store.
  void SetUp() override {
    DbTest::SetUp();
    test::DeleteValues(store, {kStamp, "MRL_STARTOFWEEK", "PLUGIN_READING", "REPLACE_STRINGS"});
  }
  // The plug-in is closed before the base class tears down the data file it reads through the
  // host's connection.
  void TearDown() override {
    host.loader.ClosePlugins();
    DbTest::TearDown();
  }

  // The data file with the rows, then the screen shown as the container
  // shows it.
  void Open(const std::vector<std::string>& sql = {}) {
    // OpenOwnFile writes the rows into a fresh data file first, so the screen reads them at its
    // first load.
    OpenOwnFile(sql);
    Load();
  }
  // The screen loaded again on the same data file.
  void Load() {
    // Making the window active lets the focus and key events of SetRemark reach the line edit.
    ASSERT_TRUE(host.Show(1000, 700, 40));
    QApplication::setActiveWindow(&host.window);
    // The group name is set before AddPlugin so the module is loaded into the group "Masters".
    host.loader.SetGroupName("Masters");
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "52calentry.qmx"));
    ASSERT_EQ(host.loader.Count(), 1);
    host.ResizePanels();
    host.Activate(0);
    ASSERT_NE(Form(), nullptr);
  }
  void* Symbol(const char* name) { return dlsym(host.loader.GetModule(0), name); }
  // This calls the exported hook directly, as the host does before it activates the screen. The
  // screen rereads the month only when the stamp has changed.
  void BeforeActive() { reinterpret_cast<void (*)()>(Symbol("BeforeActive"))(); }

  QWidget* Form() { return host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain"); }
  template <class T = QWidget>
  T* Find(const char* name) {
    // A missing widget records a failure, but the null is still returned, so the next use of it
    // stops the test.
    T* w = Form()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QWidget* Grid() { return Find("SGCalendar"); }
  // Mouse events go to the scroll area's viewport, not to the grid widget itself.
  QWidget* Viewport() { return Grid()->findChild<QWidget*>("qt_scrollarea_viewport"); }
  std::string CellText(int col, int row) {
    QString text;
    // The text is read through the grid's meta-object, so the grid must offer cellText as an
    // invokable member; otherwise text stays empty.
    QMetaObject::invokeMethod(Grid(), "cellText", Q_RETURN_ARG(QString, text), Q_ARG(int, col), Q_ARG(int, row));
    return text.toStdString();
  }
  QRect CellRect(int col, int row) {
    QRect rect;
    QMetaObject::invokeMethod(Grid(), "cellRect", Q_RETURN_ARG(QRect, rect), Q_ARG(int, col), Q_ARG(int, row));
    return rect;
  }
  // The cell of a shown day.
  QPoint CellOf(TDateTimeEx day) {
    // Row 0 holds the weekday names, so only rows 1 to 6 are searched. A cell's text is the day's
    // day number as a string, which is what it is compared against.
    for (int r = 1; r < 7; ++r)
      for (int c = 0; c < 7; ++c)
        if (CellText(c, r) == std::to_string(day.DayNumber())) return {c, r};
    ADD_FAILURE() << day.YYYYMMDD() << " is not shown";
    // A day that is not shown falls back to the first cell, so the test goes on with the failure
    // recorded.
    return {0, 1};
  }
  QPoint Centre(TDateTimeEx day) {
    const QPoint cell = CellOf(day);
    return CellRect(cell.x(), cell.y()).center();
  }
  void Click(TDateTimeEx day) { QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Centre(day)); }
  void Drag(TDateTimeEx from, TDateTimeEx to) {
    const QPoint a = Centre(from), b = Centre(to);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, a);
    // The move event carries the held left button, so the grid sees a drag from the pressed cell
    // to the released one.
    QMouseEvent move(QEvent::MouseMove, b, Viewport()->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Viewport(), &move);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, b);
  }
  void Press(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
  void SetRemark(const char* text) {
    auto* edit = Find<QLineEdit>("EdtRemark");
    edit->setFocus();
    // Selecting all text and deleting it empties the field, so an empty text leaves the remark
    // blank.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Typed through the input method, as Japanese is.
    QInputMethodEvent typed;
    typed.setCommitString(QString::fromUtf8(text));
    QApplication::sendEvent(edit, &typed);
  }
  std::string Label(const char* name) { return Find<QLabel>(name)->text().toStdString(); }
  // Each row reads "REC_DT|HOL_FG|REMARK", and a NULL remark shows as nothing after the last bar,
  // as in "20261211|1|".
  Rows Calendar() { return test::Rows(db, "SELECT * FROM M_CALENDAR ORDER BY REC_DT", {"REC_DT", "HOL_FG", "REMARK"}); }
  std::string Stamp() { return store.FindValue(kStamp); }
  // The share of the cell's pixels near the colour.
  int PixelsNear(const QImage& image, const QRect& r, const QColor& colour) {
    // This returns a count of pixels, not a share. A pixel counts when its three channel
    // differences sum to less than 40; for example, (160,45,50) against (150,50,50) gives 10 + 5 +
    // 0 = 15.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                std::abs(c.blue() - colour.blue()) <
            40)
          ++n;
      }
    return n;
  }

  void SaveWithFailingFourth(const std::string& trigger, std::string& redLine, std::string& allLines);

  TValStoreCall store;
  test::TPluginHost host;
};

// The only row in the data file is today's, a working day with a remark, so December has no
// holidays and 31 business days.
TEST_F(Calentry, TheScreenShowsTodaysMonthWithItsTexts) {
  Open({"INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261214', 0, '朝礼');"});
  // Of the hooks checked, only Deactivate is exported.
  EXPECT_EQ(Symbol("TabKeyPressed"), nullptr);
  EXPECT_EQ(Symbol("AfterActive"), nullptr);
  EXPECT_EQ(Symbol("IsParent"), nullptr);
  EXPECT_NE(Symbol("Deactivate"), nullptr);
  EXPECT_EQ(Label("PnlSelectedMonth"), "2026年12月");
  EXPECT_EQ(Label("LblSelectedDate"), "2026年12月14日 (月)");
  EXPECT_EQ(Label("LblHolidayCount"), " 0 日");
  EXPECT_EQ(Label("LblBusinessDayCount"), "31 日");
  EXPECT_EQ(Find<QLineEdit>("EdtRemark")->text().toStdString(), "朝礼") << "today's remark";
  EXPECT_EQ(CellText(0, 0), "日");
  EXPECT_EQ(CellText(0, 1), std::to_string(Day(2026, 11, 29).DayNumber()));
  EXPECT_EQ(Find<QPushButton>("BtnHoliday")->text().toStdString(), "休業日");
  EXPECT_EQ(Find<QPushButton>("BtnNextYear")->text().toStdString(), "次年 >>");
  EXPECT_FALSE(Find<QPushButton>("BtnSave")->isVisible());

  // Another module's change shows at the next activation, also while the
  // host loads its plug-ins; without a new stamp nothing is read.
  ASSERT_EQ(Exec(db, "INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('20261224', 1)"), "");
  // The new holiday is not shown yet because no stamp is stored, so this activation reads nothing.
  BeforeActive();
  EXPECT_EQ(Label("LblHolidayCount"), " 0 日");
  store.SetValue("PLUGIN_READING", "1");
  store.SetValue(kStamp, "20261214085959");
  // With a stamp stored, the month is read again even while PLUGIN_READING is set, giving 1
  // holiday and 31 - 1 = 30 business days.
  BeforeActive();
  store.SetValue("PLUGIN_READING", "");
  EXPECT_EQ(Label("LblHolidayCount"), " 1 日");
  EXPECT_EQ(Label("LblBusinessDayCount"), "30 日");
}

TEST_F(Calentry, SixDraggedDaysBecomeHolidaysInOneSave) {
  Open({"INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261208', 0, '点検');"});
  const std::string before = Stamp();
  // November 30 (a leading day) to December 9: columns 1 to 3 of rows 1 and 2.
  Drag(Day(2026, 11, 30), Day(2026, 12, 9));
  EXPECT_EQ(Label("LblSelectedDate"), "複数選択 (表示している備考は 2026年12月9日 (水) のものです)");
  SetRemark("棚卸");
  test::NoteboxHook hook;
  Press("BtnHoliday");
  EXPECT_TRUE(hook.Messages().empty());
  // December 8 already had a row, so it is updated; the other five days are inserted.
  EXPECT_EQ(Calendar(), (Rows{"20261130|1|棚卸", "20261201|1|棚卸", "20261202|1|棚卸", "20261207|1|棚卸",
                              "20261208|1|棚卸", "20261209|1|棚卸"}));
  // UD_DT is the screen's fixed current time. The LIKE pattern has no wildcard, so it matches the
  // module text exactly.
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM M_CALENDAR WHERE UD_FNC='TFrmMain::UpdateRecord' "
                            "AND UD_DT='2026/12/14 09:00:00' AND UD_MOD LIKE '52calentry.qmx::MainUnit'"),
            "6");
  EXPECT_EQ(test::Value(db, "SELECT CR_DT AS V FROM M_CALENDAR WHERE REC_DT='20261208'"), "")
      << "an update leaves the creation alone";
  EXPECT_NE(Stamp(), before);
  // The counts ignore November 30, which is still drawn circled in the
  // darker red; the days of the month in red.
  EXPECT_EQ(Label("LblHolidayCount"), " 5 日");
  EXPECT_EQ(Label("LblBusinessDayCount"), "26 日");
  const QImage image = Viewport()->grab().toImage();
  const QPoint outside = CellOf(Day(2026, 11, 30)), inside = CellOf(Day(2026, 12, 1)), plain = CellOf(Day(2026, 12, 3));
  // The adjustment cuts each cell to its top 26 pixels, where the day number is drawn, because the
  // bottom moves up by the row height minus 26.
  const QRect numberOut = CellRect(outside.x(), outside.y()).adjusted(0, 0, 0, -CellRect(0, 1).height() + 26);
  const QRect numberIn = CellRect(inside.x(), inside.y()).adjusted(0, 0, 0, -CellRect(0, 1).height() + 26);
  const QRect numberPlain = CellRect(plain.x(), plain.y()).adjusted(0, 0, 0, -CellRect(0, 1).height() + 26);
  EXPECT_GT(PixelsNear(image, numberOut, QColor(150, 50, 50)), 20);
  EXPECT_GT(PixelsNear(image, numberIn, QColor(255, 0, 0)), 20);
  EXPECT_EQ(PixelsNear(image, numberPlain, QColor(255, 0, 0)), 0);
  // A month away and back reads the days again.
  Press("BtnNextMonth");
  EXPECT_EQ(Label("PnlSelectedMonth"), "2027年1月");
  Press("BtnPrevMonth");
  EXPECT_EQ(Label("LblHolidayCount"), " 5 日");
}

TEST_F(Calentry, BusinessDayDeletesUpdatesOrWritesNothing) {
  Open({"INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261210', 1, '休み');",
        "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261211', 1, NULL);"});
  test::NoteboxHook hook;
  // The clicked day's stored remark fills the edit field.
  Click(Day(2026, 12, 10));
  EXPECT_EQ(Find<QLineEdit>("EdtRemark")->text().toStdString(), "休み");
  SetRemark("");
  Press("BtnBusinessDay");
  // December 10 becomes a working day without a remark, so its row is deleted.
  EXPECT_EQ(Calendar(), (Rows{"20261211|1|"})) << "a holiday without remark: the row goes";

  Click(Day(2026, 12, 11));
  SetRemark("午後休");
  Press("BtnBusinessDay");
  // December 11 keeps its row because it now has a remark, and only HOL_FG changes to 0.
  EXPECT_EQ(Calendar(), (Rows{"20261211|0|午後休"}));

  Click(Day(2026, 12, 16));
  SetRemark("");
  // December 16 has no row and no remark, so the save writes nothing, yet the stamp set here must
  // still be replaced.
  store.SetValue(kStamp, "20261201000000");
  Press("BtnBusinessDay");
  EXPECT_EQ(Calendar(), (Rows{"20261211|0|午後休"})) << "nothing to write";
  EXPECT_NE(Stamp(), "20261201000000") << "the stamp moves all the same";

  // 休業日 with the remark emptied: the remark becomes NULL.
  Click(Day(2026, 12, 11));
  SetRemark("");
  Press("BtnHoliday");
  EXPECT_EQ(Calendar(), (Rows{"20261211|1|"}));
  // The emptied remark is stored as NULL, not as an empty text.
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM M_CALENDAR WHERE REMARK IS NULL"), "1");
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_EQ(Label("LblHolidayCount"), " 1 日");
}

// The fourth of six statements fails: nothing of the save remains, the
// stamp stays, and the box's red line tells why.
void Calentry::SaveWithFailingFourth(const std::string& trigger, std::string& redLine, std::string& allLines) {
  // The trigger SQL runs as a row of the data file, so it is in place before the screen loads.
  Open({"INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261208', 0, '点検');", trigger});
  store.SetValue(kStamp, "20261201000000");
  // Activating after setting the stamp makes the screen take that stamp, so a failed save can be
  // seen to leave it unchanged.
  BeforeActive();
  Drag(Day(2026, 11, 30), Day(2026, 12, 9));
  SetRemark("棚卸");
  test::NoteboxHook hook;
  Press("BtnHoliday");
  // The plan writes November 30, December 1, December 2 and December 7 by INSERT, then December 8
  // by UPDATE and December 9 by INSERT. Only the fixture's row survives the failure.
  EXPECT_EQ(Calendar(), (Rows{"20261208|0|点検"}));
  EXPECT_EQ(Stamp(), "20261201000000");
  ASSERT_EQ(hook.Messages().size(), 1u);
  const test::NoteMessage& m = hook.Messages()[0];
  ASSERT_FALSE(m.lines.empty());
  EXPECT_EQ(m.lines[0].color, 0x0000FF) << "red";
  EXPECT_EQ(m.lines.back().text, "エラーが発生しました。");
  // After the failure the month is read again, so the counts show no holidays.
  EXPECT_EQ(Label("LblHolidayCount"), " 0 日") << "the month shown again";
  redLine = m.lines[0].text;
  for (const test::NoteLine& l : m.lines) allLines += l.text + "\n";
}

TEST_F(Calentry, AFourthStatementBreakingTheKeyNamesTheDay) {
  // Writing the third day writes the fourth, whose INSERT then breaks the key.
  std::string red, all;
  // When December 2 is inserted, the trigger adds December 7 first, so the fourth statement, the
  // INSERT of December 7, breaks the key.
  SaveWithFailingFourth("CREATE TRIGGER t_dup AFTER INSERT ON M_CALENDAR WHEN NEW.REC_DT='20261202' BEGIN "
                        "INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('20261207', 0); END;",
                        red, all);
  EXPECT_EQ(red, kDuplicate);
}

TEST_F(Calentry, AFourthStatementStoppedByATriggerShowsTheQuerysText) {
  std::string red, all;
  // Here the trigger refuses the insert of December 7 itself, so the red line carries the
  // trigger's message. The lines also give the failing statement with its date, and not the
  // duplicate text.
  SaveWithFailingFourth("CREATE TRIGGER t_stop BEFORE INSERT ON M_CALENDAR WHEN NEW.REC_DT='20261207' BEGIN "
                        "SELECT RAISE(ABORT, '決算日は変更できません'); END;",
                        red, all);
  EXPECT_NE(red.find("決算日は変更できません"), std::string::npos) << red;
  EXPECT_NE(all.find("INSERT INTO M_CALENDAR"), std::string::npos) << all;
  EXPECT_NE(all.find("'20261207'"), std::string::npos) << all;
  EXPECT_EQ(all.find("指定された日"), std::string::npos) << all;
}

// Eight November holidays in a 30-day month leave 22 business days. The working-day row with a
// remark, the rows outside November and the seven-digit REC_DT are not counted.
TEST_F(Calentry, AThirtyDayMonthWithEightHolidaysShowsItsCounts) {
  std::vector<std::string> sql;
  for (int d : {1, 3, 7, 8, 14, 15, 21, 28})
    sql.push_back("INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('202611" + std::string(d < 10 ? "0" : "") +
                  std::to_string(d) + "', 1);");
  sql.push_back("INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('20261031', 1);");  // shown, not counted
  sql.push_back("INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('20261201', 1);");
  sql.push_back("INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261110', 0, '棚卸');");
  sql.push_back("INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('2026111', 1);");  // no date
  Open(sql);
  Press("BtnPrevMonth");
  EXPECT_EQ(Label("PnlSelectedMonth"), "2026年11月");
  // Moving back one month keeps day 14 as the selected date.
  EXPECT_EQ(Label("LblSelectedDate"), "2026年11月14日 (土)");
  EXPECT_EQ(Label("LblHolidayCount"), " 8 日");
  EXPECT_EQ(Label("LblBusinessDayCount"), "22 日");
}

// A month that cannot be read says so and leaves the counts as they were;
// the next month read shows its own again.
TEST_F(Calentry, AFailedMonthLoadKeepsThePreviousCounts) {
  // December has two holidays, 31 - 2 = 29 business days. The November row is only used after the
  // month changes.
  Open({"INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('20261201', 1), ('20261202', 1), ('20261101', 1);"});
  EXPECT_EQ(Label("LblHolidayCount"), " 2 日");
  EXPECT_EQ(Label("LblBusinessDayCount"), "29 日");
  ASSERT_EQ(Exec(db, "ALTER TABLE M_CALENDAR RENAME TO M_CALENDAR_AWAY"), "");
  test::NoteboxHook hook;
  Press("BtnPrevMonth");
  // The month label moves even though its days could not be read.
  EXPECT_EQ(Label("PnlSelectedMonth"), "2026年11月");
  ASSERT_GE(hook.Messages().size(), 1u);
  EXPECT_NE(hook.Messages()[0].lines[0].text.find("M_CALENDAR"), std::string::npos)
      << hook.Messages()[0].lines[0].text;
  EXPECT_EQ(Label("LblHolidayCount"), " 2 日");
  EXPECT_EQ(Label("LblBusinessDayCount"), "29 日");
  ASSERT_EQ(Exec(db, "ALTER TABLE M_CALENDAR_AWAY RENAME TO M_CALENDAR"), "");
  // BtnThisMonth returns to December, and BtnPrevMonth then reads November with its own single
  // holiday: 30 - 1 = 29.
  Press("BtnThisMonth");
  Press("BtnPrevMonth");
  EXPECT_EQ(Label("LblHolidayCount"), " 1 日");
  EXPECT_EQ(Label("LblBusinessDayCount"), "29 日");
}

TEST_F(Calentry, TheFirstWeekdayComesFromMrlStartOfWeek) {
  OpenOwnFile();
  // "1" starts the week on Monday and "6" on Saturday. An empty, non-numeric, 7 or -1 value leaves
  // Sunday first.
  const std::pair<const char*, const char*> cases[] = {{"1", "月"}, {"6", "土"}, {"", "日"},
                                                       {"x", "日"}, {"7", "日"}, {"-1", "日"}};
  for (const auto& [value, first] : cases) {
    SCOPED_TRACE(value);
    // The setting is read when the plug-in loads, so it is closed and loaded again for each value.
    host.loader.ClosePlugins();
    if (*value == '\0')
      store.DeleteValue("MRL_STARTOFWEEK");
    else
      store.SetValue("MRL_STARTOFWEEK", value);
    Load();
    EXPECT_EQ(CellText(0, 0), first);
  }
}

TEST_F(Calentry, TheBoardReadsTheSavedDays) {
  Open({"INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261216', 1, '休み');"});
  Drag(Day(2026, 11, 30), Day(2026, 12, 9));
  SetRemark("");
  Press("BtnHoliday");
  // December 16 keeps its remark, so its row stays with HOL_FG 0, a working day by its own row.
  Click(Day(2026, 12, 16));
  Press("BtnBusinessDay");

  TCacheTables tables;
  std::string error;
  // The loader for the cache reads the days saved through the screen. Its working days must match
  // those of tables built by hand with the same six holidays and December 16.
  ASSERT_EQ(LoadTime(db, tables, "20261101", "20261231", error), 1) << error;
  test::TCacheBuilder built;
  for (TDateTimeEx d : {Day(2026, 11, 30), Day(2026, 12, 1), Day(2026, 12, 2), Day(2026, 12, 7), Day(2026, 12, 8),
                        Day(2026, 12, 9)})
    built.Holiday(d);
  built.WorkingDay(Day(2026, 12, 16));
  // The days checked run from November 28 to December 20, so they cover days before, inside and
  // after the saved ones.
  for (int n = Day(2026, 11, 28).DayNumber(); n <= Day(2026, 12, 20).DayNumber(); ++n) {
    const std::string day = TDateTimeEx::FromDayNumber(n).YYYYMMDD();
    EXPECT_EQ(tables.IsWorkingDay(day), built.Tables().IsWorkingDay(day)) << day;
  }
  EXPECT_FALSE(tables.IsWorkingDay("20261207"));
  EXPECT_TRUE(tables.IsWorkingDay("20261216"));
}

TEST_F(Calentry, PictureOfAMonth) {
  Open({"INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261229', 1, '年末休業');",
        "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261230', 1, '年末休業');",
        "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261231', 1, '年末休業');",
        "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20270101', 1, '元日');",
        "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261130', 1, NULL);",
        "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261205', 1, NULL);",
        "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261214', 0, '朝礼 9:00');",
        "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261218', 0, "
        "'設備点検のため第二工場は午後から稼働します');"});
  // The drag leaves a multiple selection drawn in the saved picture.
  Drag(Day(2026, 12, 22), Day(2026, 12, 24));
  const std::string folder = test::FreshFolder("calentry");
  const QImage image = Form()->grab().toImage();
  ASSERT_TRUE(image.save(QString::fromStdString(folder + "month.png")));
  // Only December 5 and 29 to 31 count as holidays; November 30 and January 1 lie outside the
  // month, so 31 - 4 = 27 business days remain.
  EXPECT_EQ(Label("LblHolidayCount"), " 4 日");
  EXPECT_EQ(Label("LblBusinessDayCount"), "27 日");
}

}  // namespace
}  // namespace mirelo
