// The board's side panels and routing pane as the planner uses them:
// 40planner.qmx through the real loader over a data file with the small
// shop and the panel orders (panelshop.h), driven with QTest, its messages
// answered through the message hook, its plan and settings read back from
// the data file. Today is 2026-12-14 10:00. Each panel is kept
// as a picture under t/panels/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "components/gantt.h"
#include "calendarlook.h"
#include "components/stringgrid.h"
#include "core/database.h"
#include "core/query.h"
#include "core/valstorecall.h"
#include "datafile.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "panelshop.h"
#include "smallshop.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using test::TestBinDir;

// Runs one statement and returns an empty string on success or the query's last error, so a
// failing assertion prints the error.
std::string Exec(TDatabase& db, const std::string& sql) {
  TQuery q(&db);
  return q.ExecuteSQL(sql) ? std::string() : q.GetLastError();
}

// Joins the named columns of the record fetched with "|". If the query cannot open, the result
// starts with "ERROR: " and carries the error, so a comparison fails with the reason.
std::string Row(TDatabase& db, const std::string& sql, const std::vector<const char*>& columns) {
  TQuery q(&db);
  if (!q.OpenRecordSet(sql)) return "ERROR: " + q.GetLastError();
  std::string row;
  for (const char* c : columns) row += (row.empty() ? "" : "|") + q.Fetch(c);
  return row;
}

class PanelsPlug : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh cache folder and a fresh data file for each test, so nothing from an earlier run is
    // read.
    cache = test::FreshFolder("panelsplug-cache");
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    std::string error;
    file = test::MakeDataFile("panelsplug", {test::kSmallShop, test::kPanelShop}, &error);
    ASSERT_FALSE(file.empty()) << error;
    ASSERT_EQ(db.OpenDatabase(file), "");
    // These stored values are deleted so that no earlier run's reading flag, change mark, span
    // days or colour is picked up by the plug-in.
    test::DeleteValues(store,
                       {"PLUGIN_READING", "T_MNFINFO_CHANGED", "MRL_BACKDAYS", "MRL_FOREDAYS", "MRL_GANTT_COLOR_NORMAL"});
    // The user name is stored as PLANNER, and it comes back as UD_USR in the colour row.
    store.SetValue("USER_NAME", "PLANNER");
    // The message hook must be in place before the plug-in opens, so that every message it raises
    // is caught.
    ASSERT_TRUE(hook.Installed());
    ASSERT_TRUE(host.Show(1280, 760, 40));
    ASSERT_EQ(host.Open("40planner.qmx"), "");
    ASSERT_NE(Form(), nullptr);
  }
  void TearDown() override {
    // The plug-ins are closed before the database is force-closed.
    host.loader.ClosePlugins();
    db.ForceCloseDatabase();
  }

  // The board form is found by its object name under the loader's first panel.
  QWidget* Form() { return host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain"); }
  QWidget* Panel(const char* name) {
    QWidget* panel = Form()->findChild<QWidget*>(name);
    EXPECT_NE(panel, nullptr) << name;
    return panel;
  }
  template <class W>
  W* In(const char* panel, const char* name) {
    W* w = Panel(panel)->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << panel << "." << name;
    return w;
  }
  // The module's grids, built from the same source as the test's copy.
  TStringGrid& Grid(const char* panel, const char* name = "SGMain") {
    return *static_cast<TStringGrid*>(In<QWidget>(panel, name));
  }
  TCustomGantt& Gantt() { return *static_cast<TCustomGantt*>(Form()->findChild<QWidget*>("CGMain")); }
  // Rebuilds the board's map from the Gantt's column size, left date, column count, resource count
  // and both scroll positions. It then reads the date at position 0, which is the day at the left
  // edge of the board.
  std::string FirstVisibleDay() {
    TCustomGantt& g = Gantt();
    TGanttSize size;
    size.SetColIndex(g.GetGanttColSizeIndex());
    const TGanttMap map(size, g.GanttLeftDate().DayNumber(), g.GanttColCount(),
                        static_cast<int>(g.GanttResources().size()), g.GanttHorzBar()->value(),
                        g.GanttVertBar()->value());
    return map.PositionToDateTime(0).YYYYMMDD();
  }
  void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void View(const char* button) { Click(Form()->findChild<QToolButton*>(button)); }
  void Find(const char* text) { In<QLineEdit>("TFrm2", "EdtFind")->setText(QString::fromUtf8(text)); }
  std::string Text(const char* panel, const char* name) { return In<QLabel>(panel, name)->text().toStdString(); }
  std::string EditText(const char* panel, const char* name) {
    return In<QLineEdit>(panel, name)->text().toStdString();
  }
  void ClickCell(TStringGrid& grid, int col, int row) {
    // Clicks in the centre of the cell, in viewport coordinates.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(col, row).center());
  }
  // The routing grid's client made exactly `width` wide by moving the
  // splitter between the side panels and the board.
  void RoutingWidth(int width) {
    TStringGrid& grid = Grid("TFrmB");
    auto* split = Form()->findChild<QSplitter*>("SplMain");
    QList<int> sizes = split->sizes();
    // delta is the current client width minus the one wanted. It is added to the splitter's first
    // pane and taken from the second. For example, a client of 518 and a wanted width of 500 give
    // 18. The posted layout requests are sent so that the new sizes take effect before the check.
    const int delta = grid.width() - 2 * grid.frameWidth() - width;
    sizes[0] += delta;
    sizes[1] -= delta;
    split->setSizes(sizes);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_EQ(grid.width() - 2 * grid.frameWidth(), width);
  }
  void Keep(QWidget* widget, const char* name) {
    const std::string folder = TestBinDir() + "t/panels/";
    std::filesystem::create_directories(folder);
    // Pending events are handled first, so the picture shows the widget as it stands.
    QApplication::processEvents();
    ASSERT_TRUE(widget->grab().save(QString::fromStdString(folder + name)));
  }
  // The messages since the last call: the first red line and the first
  // black line after the spacer.
  std::vector<std::string> Notes() {
    std::vector<std::string> notes;
    for (const test::NoteMessage& m : hook.Messages())
      notes.push_back(m.lines.size() > 2 ? m.lines[0].text + " / " + m.lines[2].text : "?");
    // The hook is cleared, so the next call sees only newer messages.
    hook.Clear();
    return notes;
  }
  // Picks the colour in the colour dialog the next click opens; an invalid
  // colour cancels it.
  void AnswerColour(QColor colour) {
    // The single shot runs once the modal colour dialog is running its own event loop, so that
    // dialog is then the active modal widget.
    QTimer::singleShot(0, [colour] {
      auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      if (!colour.isValid()) return dialog->reject();
      dialog->setCurrentColor(colour);
      dialog->accept();
    });
  }
  // Reads the job's stored row as "MNF_TM|RES_ID|ST_TM|ED_TM|REMARK|SC_FG".
  std::string Job(const char* spcId) {
    return Row(db, std::string("SELECT * FROM T_MNFINFO WHERE SPC_ID = '") + spcId + "'",
               {"MNF_TM", "RES_ID", "ST_TM", "ED_TM", "REMARK", "SC_FG"});
  }

  std::string cache, file;
  TDatabase db;
  TValStoreCall store;
  test::NoteboxHook hook;
  test::TPluginHost host;
};

TEST_F(PanelsPlug, ListSearchSelectsTheLotScrollsTheBoardAndShowsItsRouting) {
  EXPECT_EQ(Text("TFrm2", "LblDetailCount"), "8 件");
  // Before any search, the board starts on the clock's day.
  EXPECT_EQ(FirstVisibleDay(), "20261214");
  // 500 pixels gives four steps 125 each, so no horizontal scroll bar is needed.
  RoutingWidth(500);
  QTest::keyClicks(In<QLineEdit>("TFrm2", "EdtFind"), "D31");
  // Grid rows count the lots from 1, so row 5 is the fifth lot.
  EXPECT_EQ(Grid("TFrm2").Row(), 5) << "O3/D31 is the fifth lot";
  EXPECT_EQ(FirstVisibleDay(), "20270105") << "the board scrolled to the lot's first open job";
  TStringGrid& routing = Grid("TFrmB");
  ASSERT_EQ(routing.ColCount(), 4);
  for (int col = 0; col < 4; ++col) EXPECT_EQ(routing.ColWidth(col), 125) << col;
  EXPECT_FALSE(routing.horizontalScrollBar()->isVisible());
  EXPECT_EQ(Text("TFrmB", "LblODR"), "受注番号 : O3(製品Ｃ)");
  EXPECT_EQ(Text("TFrmB", "LblDRW"), "図面番号 : D31(部品Ｃ１)");
  Keep(Panel("TFrm2"), "list.png");
  Keep(Panel("TFrmB"), "routing4.png");

  // Eight steps at 100 pixels each need 800 pixels in a client of 500, so the scroll bar must
  // appear. Events are handled before it is checked.
  Find("D41");
  EXPECT_EQ(Grid("TFrm2").Row(), 7);
  ASSERT_EQ(routing.ColCount(), 8);
  for (int col = 0; col < 8; ++col) EXPECT_EQ(routing.ColWidth(col), 100) << col;
  QApplication::processEvents();
  EXPECT_TRUE(routing.horizontalScrollBar()->isVisible());
  EXPECT_EQ(Text("TFrmB", "LblODR"), "受注番号 : O4") << "no product name";
  // Column 0 is the finished 26-D01, so the first open job, 26-D02, is selected in column 1.
  EXPECT_EQ(routing.Col(), 1) << "the lot's first open job; the finished first step";
  Keep(Panel("TFrmB"), "routing8.png");

  // The finished step cannot be picked; another step is selected without
  // the routing being rebuilt, and the other panels follow.
  View("SpbView4");
  ClickCell(routing, 0, 1);
  EXPECT_EQ(routing.Col(), 1);
  ClickCell(routing, 2, 1);
  EXPECT_EQ(routing.Col(), 2);
  EXPECT_EQ(routing.ColCount(), 8);
  EXPECT_EQ(EditText("TFrm4", "EdtSPC_ID"), "26-D03");
  EXPECT_EQ(Grid("TFrm2").Row(), 7) << "the list stays on the lot";
  EXPECT_TRUE(hook.Messages().empty());
}

TEST_F(PanelsPlug, InformationShowsOrderAndLine) {
  // The information panel is shown. Its values are in column 2 of the order grid and of the line
  // grid.
  View("SpbView1");
  TStringGrid& order = Grid("TFrm1");
  TStringGrid& line = Grid("TFrm1", "SGDetail");
  Find("D31");
  EXPECT_EQ(order.Cell(2, 1), "O3");
  EXPECT_EQ(order.Cell(2, 4), "¥5,000,000");
  EXPECT_EQ(order.Cell(2, 7), "1,234,567");
  EXPECT_EQ(order.Cell(2, 8), "¥98,765,432");
  EXPECT_EQ(line.Cell(2, 5), "5/5");
  Keep(Panel("TFrm1"), "information.png");
  Find("D41");
  EXPECT_EQ(order.Cell(2, 7), "5");
  EXPECT_EQ(order.Cell(2, 8), "¥0");
  // D51 belongs to a finished order, so every value cell of both grids stays empty.
  Find("D51");
  for (int row = 1; row < order.RowCount(); ++row) EXPECT_EQ(order.Cell(2, row), "") << "finished order " << row;
  for (int row = 1; row < line.RowCount(); ++row) EXPECT_EQ(line.Cell(2, row), "") << "its line " << row;
}

TEST_F(PanelsPlug, PropertiesCheckTheInputAndMoveThroughTheEngine) {
  View("SpbView4");
  Find("D31");
  EXPECT_EQ(EditText("TFrm4", "EdtSPC_ID"), "26-C01");
  EXPECT_EQ(EditText("TFrm4", "EdtMNF_CT"), "5/5");
  // 26-C01 is 5 pieces at 24 min, which is 120 minutes, shown as 2 hours.
  EXPECT_EQ(EditText("TFrm4", "EdtMNF_TM1"), "2");
  // A paste that is no number leaves the hours and minutes as they were.
  for (const char* edit : {"EdtMNF_TM1", "EdtMNF_TM2"}) {
    const std::string was = EditText("TFrm4", edit);
    for (const char* pasted : {"2026/02/30", "' OR 1=1 --", "12a"}) {
      QGuiApplication::clipboard()->setText(QString::fromUtf8(pasted));
      QTest::keySequence(In<QLineEdit>("TFrm4", edit), QKeySequence::Paste);
      EXPECT_EQ(EditText("TFrm4", edit), was) << edit << " " << pasted;
    }
  }
  auto* ok = In<QPushButton>("TFrm4", "BtnOK");
  ASSERT_TRUE(ok->isEnabled());
  Keep(Panel("TFrm4"), "properties.png");
  // Enter moves on inside the panel, a form of its own.
  auto* remark = In<QLineEdit>("TFrm4", "EdtREMARK");
  // The host window is activated first, so that the key press reaches the focused remark field.
  host.window.activateWindow();
  remark->setFocus();
  QTest::keyClick(remark, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), In<QComboBox>("TFrm4", "CBRES_ID"));
  auto set = [this](const char* edit, const char* text) { In<QLineEdit>("TFrm4", edit)->setText(QString::fromUtf8(text)); };

  set("EdtST_TM", "2026/06/16");
  Click(ok);
  EXPECT_EQ(Notes(), (std::vector<std::string>{"予定開始日 / 範囲外の日付が指定されています。"}))
      << "one day before the board's first day, 2026-06-17";
  set("EdtST_TM", "2027/01/05");
  set("EdtMNF_TM1", "2928");
  set("EdtMNF_TM2", "0");
  // The date now passes, and 2928 h is refused as too large.
  Click(ok);
  EXPECT_EQ(Notes(), (std::vector<std::string>{"総加工時間 / 加工時間が大きすぎます。"}));
  // A time the board's span cannot hold: the engine refuses the move. The
  // remark and the fix state stay, the time per piece does not.
  const std::string before = Job("26-C01");
  // Before the attempt: 24 min per piece on M1, no remark and SC_FG 0.
  ASSERT_EQ(before, "24|M1|202701050800|202701051000||0");
  set("EdtREMARK", "段取り注意");
  set("EdtMNF_TM1", "2927");
  set("EdtMNF_TM2", "59");
  Click(In<QToolButton>("TFrm4", "SpbRESFIXED"));
  // 2927 h 59 min passes the panel's check, but the engine cannot place it in the board's span and
  // refuses the move.
  Click(ok);
  EXPECT_EQ(Notes(), (std::vector<std::string>{"作業を配置できませんでした。 / "
                                               "指定されたリソース・開始日・加工時間では割付できません。"}));
  EXPECT_EQ(EditText("TFrm4", "EdtMNF_TM1"), "2") << "the panel shows the job as it stays";
  EXPECT_EQ(In<QComboBox>("TFrm4", "CBRES_ID")->currentText().toStdString(), "M1");
  // The hook is primed before the save and cleared after it, so whatever the save shows stays out
  // of the next Notes.
  hook.Press(1);
  Click(Form()->findChild<QToolButton*>("SpbSave"));
  hook.Clear();
  // After the save, the remark and the resource fix (4) are stored, while the time and the place
  // are unchanged.
  EXPECT_EQ(Job("26-C01"), "24|M1|202701050800|202701051000|段取り注意|4");

  // Another resource and day: the engine places the job there and it is
  // fixed in resource and time. The save reloaded the plan: select again.
  Find("");
  Find("D31");
  In<QComboBox>("TFrm4", "CBRES_ID")->setCurrentText("M2");
  set("EdtST_TM", "2027/01/06");
  set("EdtMNF_TM1", "3");
  set("EdtMNF_TM2", "0");
  Click(ok);
  EXPECT_EQ(Notes(), std::vector<std::string>{});
  EXPECT_EQ(EditText("TFrm4", "EdtMNF_TM1"), "3");
  hook.Press(1);
  Click(Form()->findChild<QToolButton*>("SpbSave"));
  hook.Clear();
  // 3 h on 5 pieces is 36 min each. The engine placed the job from 08:00 to 11:00 on M2, with both
  // fix bits (6) set.
  EXPECT_EQ(Job("26-C01"), "36|M2|202701060800|202701061100|段取り注意|6");
}

TEST_F(PanelsPlug, AChosenColourIsStoredAlsoWhenItsRowIsMissing) {
  View("SpbView3");
  TStringGrid& grid = Grid("TFrm3");
  // The point that opens the colour dialog: 30 pixels left of the top-right corner of cell (1,1)
  // and 12 pixels down.
  const QPoint button = grid.CellRect(1, 1).topRight() + QPoint(-30, 12);
  const std::string read = "SELECT * FROM M_SYSTEM WHERE SYS_ID = 'MRL_GANTT_COLOR_NORMAL'";
  Keep(Panel("TFrm3"), "colours.png");

  AnswerColour(QColor());
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, button);
  // Cancelling leaves the stored value as the data file holds it.
  EXPECT_EQ(Row(db, read, {"REC_CT"}), "8388608") << "cancelled";

  AnswerColour(QColor(0, 0, 255));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, button);
  // Blue, QColor(0, 0, 255), is stored as 16711680, which is 0xFF0000, together with the updating
  // function and the user.
  EXPECT_EQ(Row(db, read, {"REC_CT", "UD_FNC", "UD_USR"}), "16711680|TFrm3::UpdateColor|PLANNER");
  EXPECT_EQ(store.FindValue("MRL_GANTT_COLOR_NORMAL"), "16711680") << "a board opened later sees it";

  // With the row deleted, the next pick inserts it again as a SYSTEM row.
  ASSERT_EQ(Exec(db, "DELETE FROM M_SYSTEM WHERE SYS_ID = 'MRL_GANTT_COLOR_NORMAL'"), "");
  AnswerColour(QColor(0, 0, 255));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, button);
  EXPECT_EQ(Row(db, read, {"REC_CT", "REC_TP"}), "16711680|SYSTEM");

  // A failing update keeps the colour and says so.
  ASSERT_EQ(Exec(db, "DROP TABLE M_SYSTEM"), "");
  AnswerColour(QColor(255, 0, 0));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, button);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].lines[0].text, "保存に失敗しました。");
  // The failed save leaves the value store on the earlier blue, not the red just picked.
  EXPECT_EQ(store.FindValue("MRL_GANTT_COLOR_NORMAL"), "16711680");
}


// Qt's own colour dialog and calendar pop-up speak Japanese, as the host
// sets Qt up, and the calendar paints the weekend as the board does.
TEST_F(PanelsPlug, TheColourDialogAndTheStartDaysCalendarSpeakJapanese) {
  View("SpbView3");
  TStringGrid& grid = Grid("TFrm3");
  QStringList texts;
  // The dialog's texts are read and it is rejected from inside its own modal loop, once the click
  // below opens it.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    texts << dialog->windowTitle() << dialog->findChild<QLabel*>()->text();
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) texts << button->text();
    Keep(dialog, "colourdialog.png");
    dialog->reject();
  });
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(1, 1).topRight() + QPoint(-30, 12));
  EXPECT_EQ(texts.join(" / ").toStdString(),
            "色を選択 / 基本カラー(&B) / スクリーンの色を取得(&P) / カスタムカラーに追加(&A) / OK / キャンセル");

  View("SpbView4");
  Find("D31");
  auto* picker = In<QDateEdit>("TFrm4", "DtpST_TM");
  // The window must be active before the click, and the test waits for that before clicking the
  // drop-down.
  host.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
  // The click lands 6 pixels inside the right edge, at half the height, where the picker's
  // drop-down button is.
  QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
  QCalendarWidget* calendar = picker->calendarWidget();
  ASSERT_TRUE(calendar->isVisible()) << "the click on the picker's button pops the calendar up";
  // The expected look puts Sunday in red and Saturday in blue, both in the header and in the first
  // week, 3 to 9.
  EXPECT_EQ(test::CalendarLook(calendar), "1月 2027 | 日:red 月 火 水 木 金 土:blue | 3:red 4 5 6 7 8 9:blue")
      << "the month of the job's start, 2027-01-05";
  Keep(calendar->window(), "startcalendar.png");
  // The calendar pop-up is closed after its picture is kept.
  calendar->window()->close();
}

}  // namespace
}  // namespace mirelo
