// The operating-hours screen as the host runs it: 53hoursentry.qmx loaded
// through the real loader of the group "Masters" on a data file of its own,
// on the host's connection, today 2026-12-14 09:00. September 2006: company
// holidays, A and B with the same basic frames and a night to 06:00 of the
// next day, C with other frames, A's per-date frames on the 20th and a date
// row without frames on the 12th.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <set>

#include "core/valstorecall.h"
#include "dbtest.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using Strings = std::vector<std::string>;
using test::Rows;

constexpr const char* kStamp = "M_RESCALENDAR_CHANGED";

// A move of the pointer without a button, sent to the widget itself: moving
// the offscreen cursor reaches the grid only when the window system gets to it.
static void MoveOver(QWidget* widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

const char kSeptember[] = R"(
INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES
  ('20060901', 0), ('20060902', 1), ('20060903', 1), ('20060904', 0), ('20060910', 1),
  ('20060917', 1), ('20060918', 1), ('20060924', 1);
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES
  ('A', 0, 1, 255, '旋盤'), ('B', 1, 2, 0, NULL), ('C', 0, 3, 0, NULL);
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES
  ('A', '20060101', 1000, 'T1'), ('B', '20060101', 1000, 'T1'), ('C', '20060101', 1000, 'T1');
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

class Hoursentry : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    test::DeleteValues(store, {kStamp, "M_RESOURCE_CHANGED", "M_CALENDAR_CHANGED", "PLUGIN_READING",
                               "REPLACE_STRINGS"});
    store.SetValue("USER_NAME", "CLERK");
    if (!terms_.empty()) store.SetValue("REPLACE_STRINGS", terms_);
    OpenOwnFile({kSeptember});
    ASSERT_TRUE(host.Show(1100, 560, 40));
    QApplication::setActiveWindow(&host.window);
    host.loader.SetGroupName("Masters");
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "53hoursentry.qmx"));
    ASSERT_EQ(host.loader.Count(), 1);
    host.ResizePanels();
    host.Activate(0);
    ASSERT_NE(Form(), nullptr);
  }
  void TearDown() override {
    host.loader.ClosePlugins();
    store.DeleteValue("USER_NAME");
    store.DeleteValue("REPLACE_STRINGS");
    DbTest::TearDown();
  }
  QWidget* Form() { return host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain"); }
  template <class T = QWidget>
  T* Find(const char* name) {
    T* w = Form()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QWidget* Viewport(const char* grid) { return Find(grid)->findChild<QWidget*>("qt_scrollarea_viewport"); }
  QString Cell(const char* grid, int col, int row) {
    QString text;
    QMetaObject::invokeMethod(Find(grid), "cellText", Q_RETURN_ARG(QString, text), Q_ARG(int, col), Q_ARG(int, row));
    return text;
  }
  QRect CellRect(const char* grid, int col, int row) {
    QRect rect;
    QMetaObject::invokeMethod(Find(grid), "cellRect", Q_RETURN_ARG(QRect, rect), Q_ARG(int, col), Q_ARG(int, row));
    return rect;
  }
  void ClickDay(int day) { QTest::mouseClick(Viewport("SGDays"), Qt::LeftButton, {}, CellRect("SGDays", 2, day).center()); }
  void ClickRes(int row) { QTest::mouseClick(Viewport("SGRes"), Qt::LeftButton, {}, CellRect("SGRes", 6, row).center()); }
  void Press(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
  void Type(const char* edit, const char* text) {
    auto* e = Find<QLineEdit>(edit);
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  void BeforeActive() {
    reinterpret_cast<void (*)()>(dlsym(host.loader.GetModule(0), "BeforeActive"))();
  }
  std::string Label(const char* name) { return Find<QLabel>(name)->text().toStdString(); }
  Strings Details(const std::string& date) {
    return Rows(db, "SELECT RES_ID, ST_TM, DN_FG, OPE_LN FROM M_RESCALDETAIL WHERE HOL_DT = '" + date +
                        "' ORDER BY RES_ID, ST_TM",
                {"RES_ID", "ST_TM", "DN_FG", "OPE_LN"});
  }
  void GoToSeptember2006() {
    // December 2026 back to September 2006: 20 years, then 3 months.
    for (int i = 0; i < 20; ++i) Press("BtnPrevYear");
    for (int i = 0; i < 3; ++i) Press("BtnPrevMonth");
    ASSERT_EQ(Label("LblMonth"), "2006年9月");
  }

  TValStoreCall store;
  test::TPluginHost host;
  std::string terms_;  // REPLACE_STRINGS while the screen is loaded
};

TEST_F(Hoursentry, TheMonthTheSelectionAndTheSave) {
  test::NoteboxHook hook;
  EXPECT_EQ(Label("LblMonth"), "2026年12月");
  GoToSeptember2006();
  EXPECT_EQ(Cell("SGDays", 2, 30).toStdString(), "20060930");
  EXPECT_EQ(Cell("SGDays", 2, 31).toStdString(), "");
  EXPECT_EQ(Label("LblHolidayCount"), " 6 日");
  EXPECT_EQ(Label("LblBusinessDayCount"), "24 日");
  EXPECT_EQ(Cell("SGDays", 4, 20).toStdString(), "A");
  EXPECT_EQ(Cell("SGDays", 3, 1).toStdString(), "金");
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM M_RESCALENDAR WHERE HOL_DT = '20060912'"), "0");

  ClickDay(5);
  ClickDay(6);
  EXPECT_EQ(Label("LblSelectedRes"), "リソースが選択されていません。");
  ClickRes(0);
  ClickRes(1);
  EXPECT_EQ(Label("LblSelectedRes"), "複数選択されています。");
  ClickRes(2);
  EXPECT_EQ(Label("LblSelectedRes"), "複数選択 (表示内容は A )");
  ClickRes(2);
  EXPECT_EQ(Label("LblSelectedRes"), "複数選択されています。");

  // The frames replaced by one from 05:00 to 13:00.
  for (int i = 0; i < 2; ++i) {
    QTest::mouseDClick(Viewport("SGTime"), Qt::LeftButton, {}, CellRect("SGTime", 2, 1).center());
    Press("BtnTimeDel");
  }
  hook.Press(1);
  Type("EdtST_TM", "0500");
  Type("EdtED_TM", "1300");
  Press("BtnTimeAdd");
  EXPECT_EQ(Cell("SGTime", 2, 1).toStdString().find("05:00") != std::string::npos, true)
      << Cell("SGTime", 2, 1).toStdString();

  const std::string stampBefore = store.FindValue(kStamp);
  hook.Clear();
  Press("BtnDetailSave");
  for (const auto& m : hook.Messages())
    for (const auto& l : m.lines) ADD_FAILURE() << l.text;
  EXPECT_EQ(Details("20060905"), (Strings{"A|200609050600|0|420", "B|200609050600|0|420"}));
  EXPECT_EQ(Details("20060906"), (Strings{"A|200609060500|0|480", "B|200609060500|0|480", "C|200609060900|0|120"}));
  EXPECT_EQ(test::Value(db, "SELECT CR_USR AS V FROM M_RESCALENDAR WHERE HOL_DT = '20060906'"), "OLD");
  EXPECT_NE(store.FindValue(kStamp), stampBefore);
  EXPECT_EQ(Cell("SGDays", 0, 5).toStdString(), "1");
  EXPECT_EQ(Cell("SGDays", 0, 6).toStdString(), "1");
  EXPECT_EQ(Cell("SGDays", 4, 5).toStdString(), "A,B");
  ClickRes(0);
  ClickRes(1);
  const std::string dir = test::TestBinDir() + "t/hoursentry";
  QDir().mkpath(QString::fromStdString(dir));
  QApplication::processEvents();  // the layout follows the labels' new texts
  EXPECT_TRUE(Form()->grab().save(QString::fromStdString(dir + "/month.png")));
  // Its own stamp does not reload the screen: the selection stays.
  BeforeActive();
  EXPECT_EQ(Label("LblSelectedRes"), "複数選択されています。");

  // Delete A's frames only; then the dates with all their frames.
  hook.Press(1);
  ClickRes(1);
  hook.Clear();
  Press("BtnDetailDel");
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].lines[0].text, "\"選択日、選択リソースの稼働時間\"");
  EXPECT_EQ(Details("20060905"), Strings{"B|200609050600|0|420"});
  Press("BtnDetailDel");
  EXPECT_EQ(Details("20060905"), Strings{});
  EXPECT_EQ(Details("20060906"), Strings{});
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM M_RESCALENDAR WHERE HOL_DT IN ('20060905', '20060906')"), "0");
}

TEST_F(Hoursentry, RefusedSaves) {
  test::NoteboxHook hook;
  GoToSeptember2006();
  Press("BtnDetailSave");
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].lines[0].text, "\"日付\"");
  EXPECT_EQ(QApplication::focusWidget(), Find("SGDays"));
  ClickDay(5);
  Press("BtnDetailSave");
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(hook.Messages()[1].lines[0].text, "\"選択日に登録されているリソース\"");
  EXPECT_EQ(hook.Messages()[1].lines[1].text, "が選択されていません。");
}

// A resource working 08:30 to 17:30 since 2006/4/1: on 9/5 it shows those
// frames, a frame 18:00 to 21:00 is added beside them and the day is saved
// as shown. Then, from the saved day's frames, a night to 09:00 of the next
// day would make the day longer than 24 hours and is refused.
TEST_F(Hoursentry, AFrameAddedBesideTheShownOnesIsSaved) {
  for (const char* sql : {"INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL) VALUES ('D', 0, 4, 0)",
                          "INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES ('D', '20060401', 0, 'T1')",
                          "INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES "
                          "('D', '20060401', '200604010830', 0, 540)"})
    ASSERT_EQ(test::Exec(db, sql), "") << sql;
  test::NoteboxHook hook;
  GoToSeptember2006();
  ClickDay(5);
  ASSERT_EQ(Cell("SGRes", 1, 3).toStdString(), "D");
  ClickRes(3);
  EXPECT_NE(Cell("SGTime", 2, 1).toStdString().find("08:30"), std::string::npos) << Cell("SGTime", 2, 1).toStdString();
  Type("EdtST_TM", "1800");
  Type("EdtED_TM", "2100");
  Press("BtnTimeAdd");
  EXPECT_NE(Cell("SGTime", 2, 2).toStdString().find("18:00"), std::string::npos) << Cell("SGTime", 2, 2).toStdString();
  Press("BtnDetailSave");
  for (const auto& m : hook.Messages())
    for (const auto& l : m.lines) ADD_FAILURE() << l.text;
  EXPECT_EQ(Details("20060905"), (Strings{"D|200609050830|0|540", "D|200609051800|0|180"}));

  hook.Clear();
  ClickRes(3);
  Find<QComboBox>("CBKbn")->setCurrentIndex(1);
  Type("EdtST_TM", "2200");
  Type("EdtED_TM", "3300");
  Press("BtnTimeAdd");
  ASSERT_TRUE(hook.Messages().empty());
  Press("BtnDetailSave");
  ASSERT_EQ(hook.Messages().size(), 1u);
  const auto& lines = hook.Messages()[0].lines;
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "\"稼働時間の範囲\"");
  EXPECT_EQ(lines[2].text, "最初の開始時刻 ～ 最後の終了時刻が 24 時間以内になるように入力してください。");
  EXPECT_EQ(QApplication::focusWidget(), Find("EdtST_TM"));
  EXPECT_EQ(Details("20060905"), (Strings{"D|200609050830|0|540", "D|200609051800|0|180"}));
}

// The red circle around the day number, looked for in the cell's top band
// above the number, on the company holidays only.
TEST_F(Hoursentry, CirclesOnTheHolidaysOnly) {
  GoToSeptember2006();
  const QImage grid = Viewport("SGDays")->grab().toImage();
  auto circled = [&](int day) {
    const QRect cell = CellRect("SGDays", 2, day);
    int red = 0;
    for (int y = cell.top(); y <= cell.top() + 1; ++y)
      for (int x = cell.center().x() - 3; x <= cell.center().x() + 3; ++x) {
        const QColor c = grid.pixelColor(x, y);
        if (c.red() > 160 && c.green() < 90 && c.blue() < 90) ++red;
      }
    return red > 0;
  };
  const std::set<int> holidays = {2, 3, 10, 17, 18, 24};
  for (int day = 1; day <= 30; ++day) EXPECT_EQ(circled(day), holidays.count(day) == 1) << "9/" << day;
}

// The label of the selected dates: none, the first one with its weekday,
// and the first one named in the note of several; the remark field shows
// the first day's remark.
TEST_F(Hoursentry, TheSelectedDateLabel) {
  GoToSeptember2006();
  EXPECT_EQ(Label("LblSelectedDate"), "日付が選択されていません。");
  ClickDay(6);
  EXPECT_EQ(Label("LblSelectedDate"), "2006年9月6日 (水)");
  EXPECT_EQ(Find<QLineEdit>("EdtDetailRemark")->text().toStdString(), "点検");
  ClickDay(5);
  EXPECT_EQ(Label("LblSelectedDate"), "複数選択 (表示している登録内容は 2006年9月6日 (水) のものです)");
  EXPECT_EQ(Find<QLineEdit>("EdtDetailRemark")->text().toStdString(), "点検");
  ClickDay(6);
  EXPECT_EQ(Label("LblSelectedDate"), "2006年9月5日 (火)");
  EXPECT_EQ(Find<QLineEdit>("EdtDetailRemark")->text().toStdString(), "");
  Press("SpbAllDays");
  EXPECT_EQ(Label("LblSelectedDate"), "複数選択 (表示している登録内容は 2006年9月5日 (火) のものです)");
  Press("SpbNonDays");
  EXPECT_EQ(Label("LblSelectedDate"), "日付が選択されていません。");
  // The stop question names the selected dates, not the label's note.
  ClickDay(7);
  ClickDay(5);
  ClickRes(0);
  test::NoteboxHook hook;
  hook.Press(2);
  Press("BtnTimeStop");
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].lines[0].text, "選択日付：9/7, 9/5");
}

// A company holiday with per-date frames of two resources and a remark: its
// hint carries the holiday mark, the resources and the remark. The switch
// 情報表示 of each grid hides its hints and shows them again; its lamp
// follows it.
TEST_F(Hoursentry, TheHintsAndTheirSwitches) {
  ASSERT_EQ(test::Exec(db, "INSERT INTO M_RESCALENDAR (HOL_DT, REMARK) VALUES ('20060917', '停電')"), "");
  ASSERT_EQ(test::Exec(db, "INSERT INTO M_RESCALDETAIL (RES_ID, HOL_DT, ST_TM, DN_FG, OPE_LN) VALUES "
                           "('A', '20060917', '200609170800', 0, 60), ('B', '20060917', '200609170900', 0, 60)"),
            "");
  GoToSeptember2006();
  auto* dayInfo = Find<QToolButton>("SpbDayInfo");
  auto* resInfo = Find<QToolButton>("SpbResInfo");
  EXPECT_EQ(dayInfo->text().toStdString(), "情報表示");
  EXPECT_EQ(resInfo->text().toStdString(), "情報表示");
  ASSERT_TRUE(dayInfo->isChecked());
  ASSERT_TRUE(resInfo->isChecked());
  const QImage lit = dayInfo->icon().pixmap(20, 20).toImage();
  const std::string holiday = "[日付]：2006(平成18)年9月17日(日)  <休業日>\n[リソース]：A,B\n[備考]：停電";
  MoveOver(Viewport("SGDays"), CellRect("SGDays", 4, 17).center());
  EXPECT_EQ(Find("SGDays")->toolTip().toStdString(), holiday);

  QTest::mouseClick(dayInfo, Qt::LeftButton);
  EXPECT_FALSE(dayInfo->isChecked());
  EXPECT_TRUE(dayInfo->icon().pixmap(20, 20).toImage() != lit) << "the lamp goes out";
  EXPECT_EQ(Find("SGDays")->toolTip().toStdString(), "");
  MoveOver(Viewport("SGDays"), CellRect("SGDays", 4, 1).center());
  EXPECT_EQ(Find("SGDays")->toolTip().toStdString(), "");
  QTest::mouseClick(dayInfo, Qt::LeftButton);
  EXPECT_TRUE(dayInfo->icon().pixmap(20, 20).toImage() == lit);
  MoveOver(Viewport("SGDays"), CellRect("SGDays", 4, 17).center());
  EXPECT_EQ(Find("SGDays")->toolTip().toStdString(), holiday);

  // The resource hints, with the kinds as the user's terms name them.
  ClickDay(17);
  const std::string hintA = "[リソース]：A（旋盤）\n[指定日]：2006(平成18)年9月17日\n[稼働時間]\n    基本　 08:00 ～ 　 09:00    1.00[H]";
  MoveOver(Viewport("SGRes"), CellRect("SGRes", 6, 0).center());
  EXPECT_EQ(Find("SGRes")->toolTip().toStdString(), hintA);
  QTest::mouseClick(resInfo, Qt::LeftButton);
  EXPECT_FALSE(resInfo->isChecked());
  EXPECT_EQ(Find("SGRes")->toolTip().toStdString(), "");
  MoveOver(Viewport("SGRes"), CellRect("SGRes", 6, 1).center());
  EXPECT_EQ(Find("SGRes")->toolTip().toStdString(), "");
  QTest::mouseClick(resInfo, Qt::LeftButton);
  MoveOver(Viewport("SGRes"), CellRect("SGRes", 6, 1).center());
  EXPECT_NE(Find("SGRes")->toolTip().toStdString().find("[リソース]：B\n[指定日]"), std::string::npos)
      << Find("SGRes")->toolTip().toStdString();
  // The day switch leaves the resource hints alone, and the other way round.
  QTest::mouseClick(dayInfo, Qt::LeftButton);
  MoveOver(Viewport("SGRes"), CellRect("SGRes", 6, 0).center());
  EXPECT_EQ(Find("SGRes")->toolTip().toStdString(), hintA);
}

// The screen under the user's terms.
class HoursentryInTerms : public Hoursentry {
 protected:
  HoursentryInTerms() { terms_ = "\"基本,通常\",\"夜間,深夜\",\"登録内容,設定\",\"休業日,休日\""; }
};

TEST_F(HoursentryInTerms, TheLabelAndTheHintsFollowTheTerms) {
  GoToSeptember2006();
  ClickDay(2);
  ClickDay(5);
  EXPECT_EQ(Label("LblSelectedDate"), "複数選択 (表示している設定は 2006年9月2日 (土) のものです)");
  MoveOver(Viewport("SGDays"), CellRect("SGDays", 4, 2).center());
  EXPECT_EQ(Find("SGDays")->toolTip().toStdString(), "[日付]：2006(平成18)年9月2日(土)  <休日>\n[リソース]：\n[備考]：");
  MoveOver(Viewport("SGRes"), CellRect("SGRes", 6, 0).center());
  const std::string hint = Find("SGRes")->toolTip().toStdString();
  EXPECT_NE(hint.find("\n    通常　 08:00 ～ 　 16:00    8.00[H]"), std::string::npos) << hint;
  EXPECT_NE(hint.find("\n    深夜"), std::string::npos) << hint;
}

// The legend of the marks beside the resource list.
TEST_F(Hoursentry, TheLegendOfTheMarks) {
  for (const char* box : {"PBFlg", "PBDFlg"}) EXPECT_TRUE(Find(box)->isVisible()) << box;
  EXPECT_EQ(Label("LblFlg"), "外注もしくは倉庫に指定したもの");
  EXPECT_EQ(Label("LblDFlg"), "選択日に稼働時間を個別設定済のもの");
  // Each box shows its lamp: the two pictures differ and are not the form's
  // background.
  const QImage outside = Find("PBFlg")->grab().toImage();
  const QImage dateSet = Find("PBDFlg")->grab().toImage();
  const QPoint centre(10, 10);
  EXPECT_NE(outside.pixelColor(centre), dateSet.pixelColor(centre));
}

// The painting of the day list: the weekend pictures and inks only in the
// date and weekday columns, the selection's picture only in the resource and
// remark columns.
TEST_F(Hoursentry, TheDayListPaintsWeekendsAndSelectionApart) {
  GoToSeptember2006();
  auto mean = [&](int col, int day) {
    const QImage image = Viewport("SGDays")->grab().toImage();
    const QRect cell = CellRect("SGDays", col, day).adjusted(0, 0, -1, -1);
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x, ++n) {
        const QColor c = image.pixelColor(x, y);
        r += c.red();
        g += c.green();
        b += c.blue();
      }
    return QColor(int(r / n), int(g / n), int(b / n));
  };
  auto near = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 12;
  };
  // Saturday the 9th, Monday the 11th (no texts in columns 4 and 5).
  EXPECT_TRUE(near(mean(4, 9), mean(4, 11)));
  EXPECT_TRUE(near(mean(5, 9), mean(5, 11)));
  EXPECT_FALSE(near(mean(3, 9), mean(3, 11)));
  const QColor dateBefore = mean(2, 11), weekdayBefore = mean(3, 11), resourceBefore = mean(4, 11);
  // The 12th selected by its date; the 11th by a click on its resources,
  // which makes it the current row: with the focus on the list it gets its
  // focus rectangle, drawn over the selection's picture, not instead of it.
  ClickDay(12);
  QTest::mouseClick(Viewport("SGDays"), Qt::LeftButton, {}, CellRect("SGDays", 4, 11).center());
  Find("SGDays")->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(Find("SGDays")->property("row").toInt(), 11);
  EXPECT_TRUE(near(mean(2, 11), dateBefore));
  EXPECT_TRUE(near(mean(3, 11), weekdayBefore));
  EXPECT_FALSE(near(mean(4, 11), resourceBefore));
  const QImage shown = Viewport("SGDays")->grab().toImage();
  const QPoint inside(20, 0);
  EXPECT_EQ(shown.pixelColor(CellRect("SGDays", 4, 11).center() + inside),
            shown.pixelColor(CellRect("SGDays", 4, 12).center() + inside));
  EXPECT_EQ(shown.pixelColor(CellRect("SGDays", 5, 11).center() + inside),
            shown.pixelColor(CellRect("SGDays", 5, 12).center() + inside));
  // The weekday of a Saturday in blue ink.
  const QImage image = Viewport("SGDays")->grab().toImage();
  const QRect sat = CellRect("SGDays", 3, 9);
  int blue = 0;
  for (int y = sat.top(); y < sat.bottom(); ++y)
    for (int x = sat.left(); x < sat.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.blue() > 160 && c.red() < 90 && c.green() < 90) ++blue;
    }
  EXPECT_GT(blue, 5);
}

// The hint of the day under the mouse; a failing insert forced by a trigger
// keeps nothing, moves no stamp and shows the database's text.
TEST_F(Hoursentry, TheDayHintAndAFailingSave) {
  test::NoteboxHook hook;
  GoToSeptember2006();
  const QRect first = CellRect("SGDays", 2, 1);
  MoveOver(Viewport("SGDays"), first.center());
  EXPECT_EQ(Find("SGDays")->toolTip().toStdString(), "[日付]：2006(平成18)年9月1日(金)\n[リソース]：\n[備考]：");
  // Moves within the row keep the hint as it is: it is not built again.
  Find("SGDays")->setToolTip("kept");
  MoveOver(Viewport("SGDays"), first.topLeft() + QPoint(2, 1));
  MoveOver(Viewport("SGDays"), first.bottomRight() - QPoint(2, 1));
  EXPECT_EQ(Find("SGDays")->toolTip().toStdString(), "kept");
  MoveOver(Viewport("SGDays"), CellRect("SGDays", 2, 6).center());
  EXPECT_EQ(Find("SGDays")->toolTip().toStdString(), "[日付]：2006(平成18)年9月6日(水)\n[リソース]：C\n[備考]：点検");

  ASSERT_EQ(test::Exec(db, "CREATE TRIGGER refuse_b BEFORE INSERT ON M_RESCALDETAIL WHEN NEW.RES_ID = 'B' "
                           "BEGIN SELECT RAISE(ABORT, 'B refused'); END"),
            "");
  ClickDay(5);
  ClickRes(0);
  ClickRes(1);
  const std::string stamp = store.FindValue(kStamp);
  hook.Clear();
  Press("BtnDetailSave");
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_NE(hook.Messages()[0].lines[0].text.find("B refused"), std::string::npos);
  EXPECT_EQ(Details("20060905"), Strings{});
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM M_RESCALENDAR WHERE HOL_DT = '20060905'"), "0");
  EXPECT_EQ(store.FindValue(kStamp), stamp);
  EXPECT_EQ(Label("LblSelectedRes"), "複数選択されています。");
}

// The remark takes 30 bytes: thirty kanji typed keep fifteen, Tab leaves
// them whole, and the save stores those fifteen.
TEST_F(Hoursentry, TheRemarkTakesThirtyBytes) {
  test::NoteboxHook hook;
  GoToSeptember2006();
  ClickDay(5);
  ClickRes(0);
  auto* remark = Find<QLineEdit>("EdtDetailRemark");
  remark->setFocus(Qt::TabFocusReason);
  const QString fifteen = QString::fromUtf8("点検整備予定日一二三四五六七八");
  QInputMethodEvent commit;
  commit.setCommitString(fifteen + fifteen);
  QApplication::sendEvent(remark, &commit);
  EXPECT_EQ(remark->text(), fifteen);
  QTest::keyClick(remark, Qt::Key_Tab);
  EXPECT_EQ(remark->text(), fifteen);
  Press("BtnDetailSave");
  for (const auto& m : hook.Messages())
    for (const auto& l : m.lines) ADD_FAILURE() << l.text;
  EXPECT_EQ(test::Value(db, "SELECT REMARK AS V FROM M_RESCALENDAR WHERE HOL_DT = '20060905'"), fifteen.toStdString());
}

}  // namespace
}  // namespace mirelo
