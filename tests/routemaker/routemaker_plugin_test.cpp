// The routing screen as the host runs it: 30routemaker.qmx loaded through
// the real loader on the screen fixture, on the host's connection. The list
// is read through the string grid's meta-object read-outs, the matrix
// through the chart's own and its pixels.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QListWidget>
#include <QTest>
#include <QStyle>
#include <QTimer>

#include "cellink.h"
#include "core/valstorecall.h"
#include "dbtest.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using Cells = std::vector<std::string>;

// Change stamps the screen compares on each activation. SetUp clears them so every test starts
// with none set. The first test shows that the order-line, step-info and order stamps cause a
// reload, while the pattern stamp alone does not.
const std::vector<std::string> kStamps = {"M_RESGROUP_CHANGED", "M_MNFPATTERN_CHANGED", "T_ORDER_CHANGED",
                                          "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED"};

// Runs the plugin inside the real test host on the database fixture. Tests set up rows and the
// published selection first and then call Open, because the first activation reads both.
class RoutingScreen : public test::DbTest {
 protected:
  // Clears earlier tests' stamps and settings, loads the screen fixture into the host and shows
  // the host window before any plugin is added.
  void SetUp() override {
    DbTest::SetUp();
    test::DeleteValues(store, kStamps);
    test::DeleteValues(store, {"PLUGIN_READING", "REPLACE_STRINGS", "MRL_SELECTED_ODR_ID", "MRL_SELECTED_DRW_ID"});
    OpenOwnFile({test::ReadFileBytes(SCREEN_FIXTURE)});
    ASSERT_TRUE(host.Show(1100, 740, 57));
    // Makes the host window active so that key clicks and focus changes made by the tests reach
    // its widgets.
    QApplication::setActiveWindow(&host.window);
  }
  // Closes the plugin before the base fixture tears down and removes the published selection so it
  // cannot reach the next test.
  void TearDown() override {
    host.loader.ClosePlugins();
    test::DeleteValues(store, {"MRL_SELECTED_ODR_ID", "MRL_SELECTED_DRW_ID"});
    DbTest::TearDown();
  }

  // Loads the module from the test binary folder. The count of exactly one lets every helper below
  // use index 0. Activating panel 0 is what runs the screen's first read.
  void Open() {
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "30routemaker.qmx"));
    ASSERT_EQ(host.loader.Count(), 1);
    host.ResizePanels();
    host.Activate(0);
    ASSERT_NE(Form(), nullptr);
  }
  // Calls the module's exported BeforeActive directly, as the host does when the screen is shown
  // again. Its effect depends on which stamps moved since the last read.
  void BeforeActive() { reinterpret_cast<void (*)()>(dlsym(host.loader.GetModule(0), "BeforeActive"))(); }

  // Every lookup below searches under this form, so the helpers only work after Open.
  QWidget* Form() { return host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain"); }
  template <class T = QWidget>
  T* Find(const char* name) {
    // A missing widget is reported by name as a non-fatal failure, and null is returned.
    T* w = Form()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QWidget* Grid() { return Find("SGT_ODRDETAIL"); }
  // The scroll area's viewport receives the grid's mouse events, and CellRect coordinates are used
  // against it for clicks and grabs.
  QWidget* GridViewport() { return Grid()->findChild<QWidget*>("qt_scrollarea_viewport"); }
  QWidget* Chart() { return Find("CGMain"); }
  QWidget* MainBox() { return Chart()->findChild<QWidget*>("GanttMainBox"); }
  int Prop(const char* name) { return Grid()->property(name).toInt(); }
  int ChartProp(const char* name) { return Chart()->property(name).toInt(); }
  std::string CellText(int col, int row) {
    QString text;
    // Reads the cell through the grid's invokable method by name, so the test needs no header for
    // the grid class. If the call fails, the text stays empty.
    QMetaObject::invokeMethod(Grid(), "cellText", Q_RETURN_ARG(QString, text), Q_ARG(int, col), Q_ARG(int, row));
    return text.toStdString();
  }
  QRect CellRect(int col, int row) {
    QRect rect;
    QMetaObject::invokeMethod(Grid(), "cellRect", Q_RETURN_ARG(QRect, rect), Q_ARG(int, col), Q_ARG(int, row));
    return rect;
  }
  // "order/drawing" of every listed line.
  Cells Lines() {
    // Row 0 is the header row, so reading starts at row 1. Rows with an empty order cell are left
    // out, giving for example C100/A1-7, C200/B2-7, C300/N-1.
    Cells lines;
    for (int r = 1; r < Prop("rowCount"); ++r)
      if (!CellText(0, r).empty()) lines.push_back(CellText(0, r) + "/" + CellText(1, r));
    return lines;
  }
  // The grid's row property is the current row, formatted the same way as Lines.
  std::string Current() { return CellText(0, Prop("row")) + "/" + CellText(1, Prop("row")); }
  // One entry per lot, for example "0,1" for two lots, or "0" for a line without jobs, which shows
  // a single empty lot.
  std::string Rows() { return Chart()->property("ganttRows").toStringList().join(",").toStdString(); }
  std::string Text(const char* label) { return Find<QLabel>(label)->text().toStdString(); }
  // Empty when no job is selected or when a placeholder cell is chosen.
  std::string Selected() { return Form()->property("selectedJob").toString().toStdString(); }
  void Search(const char* words) {
    Find<QLineEdit>("EdtSearchWord")->setText(QString::fromUtf8(words));
    QTest::mouseClick(Find<QPushButton>("BtnSearch"), Qt::LeftButton);
  }
  // Press and release on the same header cell's centre; the release position matters, as the last
  // steps of SearchWordsAndHeaderClicks show.
  void HeaderClick(int col) { QTest::mouseClick(GridViewport(), Qt::LeftButton, {}, CellRect(col, 0).center()); }
  // The screen reads these two values on activation. An empty drawing number selects the order's
  // first line.
  void Publish(const char* odr, const char* drw) {
    store.SetValue("MRL_SELECTED_ODR_ID", odr);
    store.SetValue("MRL_SELECTED_DRW_ID", drw);
  }
  // Adds a line of C100 behind the screen's back: a reload lists it.
  void AddLine(const char* drw) {
    // Goes straight to the database, so the screen only lists the new line after a reload. Exec
    // returns an empty string on success.
    ASSERT_EQ(test::Exec(db, std::string("INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, QTY_CT, IND_FG, STS_FG, "
                                         "RLT_FG) VALUES ('C100', '") +
                                 drw + "', 'x', 1, 0, 0, 0)"),
              "");
  }


  // ---- The step input pane
  void DoubleClickLine(const char* odrDrw) {
    // A single click first makes the row current, then the double click on its column-2 cell opens
    // the step input pane for it.
    for (int r = 1; r < Prop("rowCount"); ++r) {
      if (CellText(0, r) + "/" + CellText(1, r) != odrDrw) continue;
      QTest::mouseClick(GridViewport(), Qt::LeftButton, {}, CellRect(2, r).center());
      QTest::mouseDClick(GridViewport(), Qt::LeftButton, {}, CellRect(2, r).center());
      return;
    }
    ADD_FAILURE() << odrDrw << " is not listed";
  }
  QListWidget* Groups() { return Find<QListWidget>("LBGroups"); }
  QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
  QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
  void ChooseGroup(const char* group) {
    // Clearing first means an unknown group leaves nothing selected. An item matches on equal text
    // or on a "group," prefix, so "A" selects "A,旋盤". If several items match, the last one wins.
    Groups()->setCurrentRow(-1);
    for (int i = 0; i < Groups()->count(); ++i)
      if (Groups()->item(i)->text().toStdString().rfind(std::string(group) + ",", 0) == 0 ||
          Groups()->item(i)->text().toStdString() == group)
        Groups()->setCurrentRow(i);
  }
  // Fills the per-part pair (the TM edits); the SM edits hold the total. setText alone does not
  // make the total follow; Leave does.
  void PerPart(const char* hours, const char* minutes) {
    Edit("EdtMNF_TMHour")->setText(QString::fromUtf8(hours));
    Edit("EdtMNF_TMTime")->setText(QString::fromUtf8(minutes));
  }
  void Leave(QWidget* edit) {
    // Sends a synthetic focus-out without moving the focus, which runs the screen's leave handling
    // for that edit.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
  }
  void Press(const char* button) { QTest::mouseClick(Button(button), Qt::LeftButton); }
  std::string FocusName() {
    QWidget* w = QApplication::focusWidget();
    // Empty when no widget has the focus.
    return w != nullptr ? w->objectName().toStdString() : std::string();
  }
  static std::vector<std::string> Texts(const test::NoteMessage& m) {
    std::vector<std::string> lines;
    for (const auto& l : m.lines) lines.push_back(l.text);
    return lines;
  }
  // The chart's column count is the number of steps; a line without jobs still shows one column.
  int Steps() { return ChartProp("ganttColCount"); }

  // Holds the stamps and the published selection shared with the screen.
  TValStoreCall store;
  // Owns the host window and the plugin loader the screen runs in.
  test::TPluginHost host;
};

TEST_F(RoutingScreen, TheFirstActivationShowsThePublishedLineAndLaterOnesReloadOnlyForMovedStamps) {
  // Published before Open, because only activation reads the selection.
  Publish("C200", "B2-7");
  Open();
  EXPECT_EQ(host.loader.GetButton(0)->text().toStdString(), "工順作成");
  EXPECT_EQ(host.loader.GetButton(0)->toolTip().toStdString(), "加工工順を登録します");
  EXPECT_EQ(Lines(), (Cells{"C100/A1-7", "C200/B2-7", "C300/N-1"})) << "R-9 has a result flag";
  EXPECT_EQ(Current(), "C200/B2-7");
  // Two lots for this line, three step columns.
  EXPECT_EQ(Rows(), "0,1");
  EXPECT_EQ(ChartProp("ganttColCount"), 3);
  EXPECT_EQ(Text("LblCount"), "登録数 3 件");
  EXPECT_EQ(Text("LblMnfCount"), "工程数 3");
  EXPECT_EQ(Selected(), "S-700") << "the first job of the first lot";
  // Looking the field up twice returns the same widget.
  EXPECT_EQ(Find<QWidget>("EdtSearchWord"), Find<QWidget>("EdtSearchWord"));

  // Two stamps moved: the list is read again (the new line shows) and the
  // current line stays.
  AddLine("A1-8");
  // Two stamps move after the new line is inserted, so the BeforeActive that follows reads the
  // list again.
  store.SetValue("T_ODRDETAIL_CHANGED", "20261214100000");
  store.SetValue("T_MNFINFO_CHANGED", "20261214100000");
  BeforeActive();
  EXPECT_EQ(Text("LblCount"), "登録数 4 件");
  EXPECT_EQ(Current(), "C200/B2-7");

  // Nothing moved: nothing read.
  AddLine("A1-9");
  BeforeActive();
  EXPECT_EQ(Text("LblCount"), "登録数 4 件");
  // The pattern stamp alone reloads nothing either.
  store.SetValue("M_MNFPATTERN_CHANGED", "20261214100000");
  BeforeActive();
  EXPECT_EQ(Text("LblCount"), "登録数 4 件");
  // The order stamp does reload, and the list then picks up both lines added earlier, giving 5.
  store.SetValue("T_ORDER_CHANGED", "20261214100000");
  BeforeActive();
  EXPECT_EQ(Text("LblCount"), "登録数 5 件");

  // Without a published drawing number the order's first line.
  Publish("C300", "");
  BeforeActive();
  EXPECT_EQ(Current(), "C300/N-1");
  EXPECT_EQ(Rows(), "0") << "no jobs: one empty lot";
  // With no jobs, the single empty lot has one column.
  EXPECT_EQ(ChartProp("ganttColCount"), 1);
  EXPECT_EQ(Selected(), "");
}

TEST_F(RoutingScreen, TheChartHasTheMatrixSettings) {
  Open();
  // Later tests derive their click points from these values. With a width of 144 and a height of
  // 96, w + w/4 = 180 lies in step 1 and h/2 = 48 in lot 0.
  EXPECT_EQ(ChartProp("ganttColWidth"), 144);
  EXPECT_EQ(ChartProp("ganttRowHeight"), 96);
  EXPECT_EQ(ChartProp("ganttTopHeight"), 22);
  EXPECT_EQ(ChartProp("ganttLeftWidth"), 1);
  EXPECT_EQ(ChartProp("ganttLeftDay"), 2);
  EXPECT_EQ(Current(), "C100/A1-7") << "nothing published: the first line";
  EXPECT_EQ(Rows(), "0,1");
  EXPECT_EQ(Text("LblGanttComment"),
            "選択されている図面番号に登録されている工順一覧(ダブルクリックで工程の追加/修正/削除ができます。)");
}

// A line of the widest quantity the order screen takes (four digits) and
// one of "1500": each stands whole in its cell as painted, clear of the
// column lines.
TEST_F(RoutingScreen, TheWidestQuantityStandsWholeInItsCell) {
  // Four digits is the widest case; 1500 gives a second line to check.
  ASSERT_EQ(test::Exec(db, "UPDATE T_ODRDETAIL SET QTY_CT = 9999 WHERE DRW_ID = 'N-1'"), "");
  ASSERT_EQ(test::Exec(db, "UPDATE T_ODRDETAIL SET QTY_CT = 1500 WHERE DRW_ID = 'A1-7'"), "");
  Open();
  int col = 0;
  while (col < Prop("colCount") && CellText(col, 0) != "数量") ++col;
  // The viewport's painting is recorded once and then checked for each line's text inside its cell
  // rectangle.
  const auto painting = test::RecordPainting(*GridViewport());
  const std::pair<const char*, const char*> lines[] = {{"C300/N-1", "9999"}, {"C100/A1-7", "1500"}};
  for (const auto& [line, shown] : lines) {
    const Cells listed = Lines();
    // One is added because Lines starts at grid row 1, after the header.
    const int row = static_cast<int>(std::find(listed.begin(), listed.end(), line) - listed.begin()) + 1;
    EXPECT_TRUE(test::DrawnWholeInCell(*painting, CellRect(col, row), shown)) << line;
  }
}

TEST_F(RoutingScreen, SearchWordsAndHeaderClicks) {
  Open();
  // Two words joined by a multibyte blank. Each listed line matches at least one of the words.
  Search("A1\xE3\x80\x80" "B2");
  EXPECT_EQ(Find<QLineEdit>("EdtSearchWord")->text().toStdString(), "A1 B2");
  EXPECT_EQ(Lines(), (Cells{"C100/A1-7", "C200/B2-7"}));
  EXPECT_EQ(Text("LblCount"), "登録数 2 件");
  Search("10%");
  EXPECT_EQ(Lines(), (Cells{"C300/N-1"})) << "C100 holds 10 but not 10%";
  // A field of blanks only is emptied and brings back the full list.
  Search("\xE3\x80\x80 ");
  EXPECT_EQ(Find<QLineEdit>("EdtSearchWord")->text().toStdString(), "");
  EXPECT_EQ(Lines(), (Cells{"C100/A1-7", "C200/B2-7", "C300/N-1"}));

  // The first click on the order column reverses the ascending order, and a second click restores
  // it.
  HeaderClick(0);
  EXPECT_EQ(Lines(), (Cells{"C300/N-1", "C200/B2-7", "C100/A1-7"}));
  HeaderClick(0);
  EXPECT_EQ(Lines(), (Cells{"C100/A1-7", "C200/B2-7", "C300/N-1"}));
  // The quantity: 10, 20, 30; the mark moves there.
  const QImage before = GridViewport()->grab().toImage();
  // Clicking the quantity header sorts by quantity, which orders the lines C200, C300, C100.
  HeaderClick(3);
  EXPECT_EQ(Lines(), (Cells{"C200/B2-7", "C300/N-1", "C100/A1-7"}));
  const QImage after = GridViewport()->grab().toImage();
  // Compares the header cells' pixels before and after, since the sort mark is only visible in the
  // painting.
  EXPECT_NE(before.copy(CellRect(3, 0)), after.copy(CellRect(3, 0))) << "the mark on the quantity";
  EXPECT_NE(before.copy(CellRect(0, 0)), after.copy(CellRect(0, 0))) << "gone from the order number";
  // Press on one header and release on another: nothing.
  QTest::mousePress(GridViewport(), Qt::LeftButton, {}, CellRect(0, 0).center());
  QTest::mouseRelease(GridViewport(), Qt::LeftButton, {}, CellRect(1, 0).center());
  EXPECT_EQ(Lines(), (Cells{"C200/B2-7", "C300/N-1", "C100/A1-7"}));
}

TEST_F(RoutingScreen, ClicksOnTheMatrixSelectJobs) {
  Publish("C200", "B2-7");
  Open();
  // On the first read, the first job of the first lot is selected.
  ASSERT_EQ(Selected(), "S-700");
  const int w = ChartProp("ganttColWidth"), h = ChartProp("ganttRowHeight");
  // Step 2 of lot 0 is split: its second half is S-711.
  QTest::mouseClick(MainBox(), Qt::LeftButton, {}, QPoint(w + w / 2 + w / 4, h / 2));
  EXPECT_EQ(Selected(), "S-711");
  // x = 180 lies in the left half of the same split cell.
  QTest::mouseClick(MainBox(), Qt::LeftButton, {}, QPoint(w + w / 4, h / 2));
  EXPECT_EQ(Selected(), "S-710");
  // Below the lots and right of the steps: the selection stays.
  QTest::mouseClick(MainBox(), Qt::LeftButton, {}, QPoint(w / 2, 2 * h + 20));
  QTest::mouseClick(MainBox(), Qt::LeftButton, {}, QPoint(3 * w + 20, h / 2));
  EXPECT_EQ(Selected(), "S-710");
  // The placeholder of lot 1's last step is chosen for its whole cell.
  QTest::mouseClick(MainBox(), Qt::LeftButton, {}, QPoint(2 * w + 10, h + 10));
  EXPECT_EQ(Selected(), "");
  EXPECT_TRUE(Chart()->hasFocus()) << "a click gives the chart the focus";
}

TEST_F(RoutingScreen, TheMatrixOfTheSplitLineAsAPicture) {
  Publish("C200", "B2-7");
  Open();
  // Lets pending layout and paint work finish before the grab.
  QApplication::processEvents();
  const QImage image = MainBox()->grab().toImage();
  const std::string dir = test::FreshFolder("routemaker");
  // The pictures are saved so the matrix can be inspected by eye; the pixel checks below do not
  // depend on them.
  ASSERT_TRUE(image.save(QString::fromStdString(dir + "matrix.png")));
  ASSERT_TRUE(Form()->grab().save(QString::fromStdString(dir + "screen.png")));
  const int w = ChartProp("ganttColWidth"), h = ChartProp("ganttRowHeight");
  // The unplanned S-720 framed red, 5 pixels inside its cell (below the
  // arrow that points at it).
  EXPECT_EQ(image.pixelColor(2 * w + 5, h / 2 + 25), QColor(Qt::red));
  // The selected job's frame covers both the 5th and the 6th pixel; a plain frame covers only the
  // 5th.
  EXPECT_EQ(image.pixelColor(5, h / 2 + 25), QColor(Qt::black)) << "S-700, the selected job's wide frame";
  EXPECT_EQ(image.pixelColor(6, h / 2 + 25), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(w + 5, h / 2 + 25), QColor(Qt::black)) << "S-710, a plain frame";
  EXPECT_NE(image.pixelColor(w + 6, h / 2 + 25), QColor(Qt::black));
  // Two boxes in the split cell, each with its own frame.
  EXPECT_EQ(image.pixelColor(w + w / 2 + 5, h / 2 + 25), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(w + w / 2 - 6, h / 2 + 25), QColor(Qt::black));
}

TEST_F(RoutingScreen, TheScreenOpensNoConnectionOfItsOwn) {
  test::NoteboxHook hook;
  ASSERT_TRUE(hook.Installed());
  // Closes the process's connection before Open. The screen uses the host's connection, so both of
  // its reads fail.
  db.ForceCloseDatabase();
  Open();
  EXPECT_EQ(hook.Messages().size(), 2u) << "the list's error, then the group list's";
  EXPECT_EQ(Text("LblCount"), "登録数 0 件");
  EXPECT_EQ(Rows(), "0");
  // A query on the same connection still fails, which shows the screen did not reopen it.
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM T_ORDER").rfind("ERROR: ", 0), 0u)
      << "the process's connection stays closed";
}

TEST_F(RoutingScreen, StepInputIsCheckedBeforeItReachesTheRouting) {
  // With 100 parts, the total time is 100 times the per-part time.
  ASSERT_EQ(test::Exec(db, "UPDATE T_ODRDETAIL SET QTY_CT = 100 WHERE DRW_ID = 'N-1'"), "");
  test::NoteboxHook hook;
  ASSERT_TRUE(hook.Installed());
  Publish("C300", "N-1");
  Open();
  DoubleClickLine("C300/N-1");
  ASSERT_TRUE(Find("PnlInputPane")->isVisible()) << "editing a line without jobs: append mode";
  EXPECT_EQ(Button("BtnSaveDetail")->text().toStdString(), "追加");
  EXPECT_EQ(Text("LblQTY_CT3"), "100[個]");
  EXPECT_FALSE(Grid()->isEnabled()) << "the list is locked while editing";
  struct Case {
    const char* group;
    const char* hours;
    const char* minutes;
    std::vector<std::string> lines;
    const char* focus;
  };
  // 30 h 1 min per part gives 1801 × 100 = 180100 minutes in total, which is refused, while 30 h 0
  // min gives exactly 180000. An empty hours field counts as missing even when minutes are given.
  const std::vector<Case> cases = {
      {"A", "30", "1",
       {"\"単加工時間\"", "総加工時間(単加工時間×加工数量)が大きくなりすぎます。", "適切な値を入力してください。"},
       "EdtMNF_TMHour"},
      {"A", "9999", "9999",
       {"\"単加工時間\"", "総加工時間(単加工時間×加工数量)が大きくなりすぎます。", "適切な値を入力してください。"},
       "EdtMNF_TMHour"},
      {nullptr, "1", "0", {"\"リソースグループ\"", "選択されていません。"}, "LBGroups"},
      {"A", "", "", {"\"単加工時間\"", "入力が行われていません。"}, "EdtMNF_TMHour"},
      {"A", "", "0", {"\"単加工時間\"", "入力が行われていません。"}, "EdtMNF_TMHour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hours) + " h " + c.minutes + " min");
    hook.Clear();
    // A null group means no group is selected at all.
    if (c.group != nullptr) ChooseGroup(c.group); else Groups()->setCurrentRow(-1);
    PerPart(c.hours, c.minutes);
    Press("BtnSaveDetail");
    // Each rejected press shows exactly one message and moves the focus to the field at fault.
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_EQ(Texts(hook.Messages()[0]), c.lines);
    EXPECT_EQ(FocusName(), c.focus);
    EXPECT_EQ(Steps(), 1) << "nothing added";
    EXPECT_EQ(Selected(), "");
  }
  // 30 h 0 min of 100 parts: exactly 180000 minutes pass.
  hook.Clear();
  ChooseGroup("A");
  PerPart("30", "0");
  Press("BtnSaveDetail");
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_NE(Selected(), "") << "the new step's job is selected";
  // The new step fills the one column the empty lot already had, so the count stays 1.
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Rows(), "0");
  EXPECT_TRUE(Find("TransModify")->isEnabled());
  EXPECT_TRUE(Button("BtnSave")->isEnabled());
}

TEST_F(RoutingScreen, TotalAndPerPartTimesFollowEachOther) {
  ASSERT_EQ(test::Exec(db, "UPDATE T_ODRDETAIL SET QTY_CT = 3 WHERE DRW_ID = 'N-1'"), "");
  Publish("C300", "N-1");
  Open();
  DoubleClickLine("C300/N-1");
  // Ten total hours for 3 parts gives 600 / 3 = 200 minutes per part, shown as 3 h 20 once the
  // field is left.
  Edit("EdtMNF_SMHour")->setText("10");
  Leave(Edit("EdtMNF_SMHour"));
  EXPECT_EQ(Edit("EdtMNF_TMHour")->text().toStdString(), "3");
  EXPECT_EQ(Edit("EdtMNF_TMTime")->text().toStdString(), "20") << "600 div 3 = 200 minutes";
  EXPECT_EQ(Text("LblMNF_SM"), "10.00[H]");
  EXPECT_EQ(Text("LblMNF_TM"), "3.33[H]");
  // One hour per part with empty minutes gives a total of 3 h, and the total minutes stay empty
  // rather than showing 0.
  Edit("EdtMNF_TMHour")->setText("1");
  Edit("EdtMNF_TMTime")->setText("");
  Leave(Edit("EdtMNF_TMTime"));
  EXPECT_EQ(Edit("EdtMNF_SMHour")->text().toStdString(), "3");
  EXPECT_EQ(Edit("EdtMNF_SMTime")->text().toStdString(), "");
  EXPECT_FALSE(Find("LblMNF_TMTitle")->property("flash").toBool());
  Edit("EdtMNF_TMHour")->setText("");
  // The title flashes as soon as the per-part hours are cleared, without a Leave.
  EXPECT_TRUE(Find("LblMNF_TMTitle")->property("flash").toBool()) << "no per-part time: the title flashes";
}

// Times typed (four digits each, a fifth refused) and left with Tab: the
// other pair follows for nine parts, every digit of a five-digit total shown.
TEST_F(RoutingScreen, TheTimesTypedAndTheOtherPairWithEveryDigit) {
  // With 9 parts, each case below checks the pair that follows the one typed.
  ASSERT_EQ(test::Exec(db, "UPDATE T_ODRDETAIL SET QTY_CT = 9 WHERE DRW_ID = 'N-1'"), "");
  Publish("C300", "N-1");
  Open();
  DoubleClickLine("C300/N-1");
  const struct {
    bool total;  // typed into the total pair, else into the per-part pair
    const char* hours;
    const char* minutes;
    const char* otherHours;
    const char* otherMinutes;
    const char* totalLabel;
  } cases[] = {
      {false, "1", "", "9", "", "9.00[H]"},
      {false, "99999", "99999", "91490", "51", "91490.85[H]"},  // 9 x 609,939 minutes
      {true, "10", "", "1", "6", "10.00[H]"},                   // 600 div 9 = 66 minutes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hours) + " h " + c.minutes + " min");
    const char* typed[] = {c.total ? "EdtMNF_SMHour" : "EdtMNF_TMHour", c.total ? "EdtMNF_SMTime" : "EdtMNF_TMTime"};
    const char* other[] = {c.total ? "EdtMNF_TMHour" : "EdtMNF_SMHour", c.total ? "EdtMNF_TMTime" : "EdtMNF_SMTime"};
    for (int i = 0; i < 2; ++i) {
      QLineEdit* edit = Edit(typed[i]);
      // Focus as if by Tab, select all and delete, then type, then Tab away so the leave handling
      // runs.
      edit->setFocus(Qt::TabFocusReason);
      edit->selectAll();
      QTest::keyClick(edit, Qt::Key_Delete);
      QTest::keyClicks(edit, i == 0 ? c.hours : c.minutes);
      QTest::keyClick(edit, Qt::Key_Tab);
      // A fifth digit is refused: "99999" stays "9999", and shorter input is unchanged.
      EXPECT_EQ(edit->text().toStdString(), std::string(i == 0 ? c.hours : c.minutes).substr(0, 4));
    }
    EXPECT_EQ(Edit(other[0])->text().toStdString(), c.otherHours);
    EXPECT_EQ(Edit(other[1])->text().toStdString(), c.otherMinutes);
    EXPECT_EQ(Text("LblMNF_SM"), c.totalLabel);
  }
}

TEST_F(RoutingScreen, APatternWalkSkipsAGroupMissingFromTheList) {
  test::NoteboxHook hook;
  Publish("C300", "N-1");
  Open();
  // Another workstation adds D and its pattern step after the list was read
  // (a click on a line reads it again; editing does not).
  DoubleClickLine("C300/N-1");
  // The new group and pattern step are inserted after the list was read, so group D is missing
  // from the screen's list.
  ASSERT_EQ(test::Exec(db, "INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID) VALUES ('D', 2)"), "");
  ASSERT_EQ(test::Exec(db, "INSERT INTO M_MNFPTNDETAIL (MNFPTN_ID, MNF_ID, RESGRP_ID) VALUES ('P1', 2, 'D')"), "");
  ASSERT_TRUE(Button("BtnAddPattern")->isVisible());

  // Escape cancels: no walk.
  QTimer::singleShot(0, [] {
    QWidget* chooser = QApplication::activeModalWidget();
    ASSERT_NE(chooser, nullptr);
    QTest::keyClick(chooser, Qt::Key_Escape);
  });
  Press("BtnAddPattern");
  EXPECT_FALSE(Find("LblUsePattern")->isVisible());
  EXPECT_TRUE(Groups()->isEnabled());

  // Enter on OK chooses.
  QTimer::singleShot(0, [] {
    QWidget* chooser = QApplication::activeModalWidget();
    ASSERT_NE(chooser, nullptr);
    auto* count = chooser->findChild<QLabel*>("LblPatternCount");
    EXPECT_EQ(count->text().toStdString(), "登録数 1 件");
    // The count shows whole, a blank's width at least after the caption on its line.
    const int countWidth = count->fontMetrics().horizontalAdvance(count->text());
    EXPECT_LE(countWidth, count->contentsRect().width());
    QLabel* caption = nullptr;
    for (QLabel* label : chooser->findChildren<QLabel*>())
      if (label->text() == QString::fromUtf8("現在登録されているパターン")) caption = label;
    ASSERT_NE(caption, nullptr);
    const QRect drawn = QStyle::alignedRect(count->layoutDirection(), count->alignment(),
                                            QSize(countWidth, count->height()), count->contentsRect());
    EXPECT_LE(caption->x() + caption->fontMetrics().horizontalAdvance(caption->text() + ' '), count->x() + drawn.x());
    QWidget* ok = chooser->findChild<QPushButton*>("BtnOK");
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
  });
  Press("BtnAddPattern");
  EXPECT_TRUE(Find("LblUsePattern")->isVisible());
  // The pattern has three steps: A, then D, then C. The walk starts on the first.
  EXPECT_EQ(Text("LblUsePattern"), "パターン追加状況 1 / 3");
  EXPECT_EQ(Find("LblUsePattern")->toolTip().toStdString(), "パターンの内容：A → D → C");
  EXPECT_EQ(Groups()->currentItem()->text().toStdString(), "A,旋盤");
  EXPECT_FALSE(Groups()->isEnabled()) << "the pattern fixes the group";
  EXPECT_EQ(Button("BtnCancelDetail")->text().toStdString(), "中断");
  PerPart("1", "0");
  QApplication::processEvents();
  const std::string dir = test::TestBinDir() + "t/routemaker/";
  QDir().mkpath(QString::fromStdString(dir));
  EXPECT_TRUE(Form()->grab().save(QString::fromStdString(dir + "append.png")));
  Press("BtnSaveDetail");
  // After saving A, the walk jumps to step 3 because D cannot be chosen.
  EXPECT_EQ(Text("LblUsePattern"), "パターン追加状況 3 / 3") << "D is not in the list";
  EXPECT_EQ(Groups()->currentItem()->text().toStdString(), "C,検査");
  PerPart("0", "30");
  Press("BtnSaveDetail");
  EXPECT_FALSE(Find("LblUsePattern")->isVisible());
  EXPECT_TRUE(Groups()->isEnabled());
  EXPECT_EQ(Button("BtnCancelDetail")->text().toStdString(), "取消");
  // Only A and C were added; D was skipped.
  EXPECT_EQ(Steps(), 2);
  EXPECT_TRUE(hook.Messages().empty());
}

TEST_F(RoutingScreen, StepsMoveAndGoAndTheSaveWritesThemWithItsStamps) {
  test::NoteboxHook hook;
  Publish("C100", "A1-7");
  Open();
  DoubleClickLine("C100/A1-7");
  // A line whose jobs exist opens with a job selected, so the pane is in modify mode.
  ASSERT_EQ(Selected(), "S-100");
  EXPECT_EQ(Button("BtnSaveDetail")->text().toStdString(), "変更") << "a job is selected: modify mode";
  const int w = ChartProp("ganttColWidth"), h = ChartProp("ganttRowHeight");
  // x = 216 lies in step 1, inside lot 0.
  QTest::mouseClick(MainBox(), Qt::LeftButton, {}, QPoint(w + w / 2, h / 2));
  ASSERT_EQ(Selected(), "S-101");
  // Right moves the selected step one column later, and the selection follows it.
  QTest::keyClick(Chart(), Qt::Key_Right);
  EXPECT_EQ(Selected(), "S-101");
  EXPECT_EQ(Form()->property("selectedJob").toString().toStdString(), "S-101");
  // S-101 now stands third; its delete answered with the second button.
  hook.Press(2);
  QTest::keyClick(Chart(), Qt::Key_Delete);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(Texts(hook.Messages()[0])[1], "選択されている工程を削除します。");
  EXPECT_EQ(Steps(), 3) << "the second button changes nothing";
  QTest::mouseClick(MainBox(), Qt::LeftButton, {}, QPoint(w / 2, h / 2));
  ASSERT_EQ(Selected(), "S-100");
  hook.Press(1);
  QTest::keyClick(Chart(), Qt::Key_Delete);
  EXPECT_EQ(Steps(), 2);
  // Step 0 is deleted, and the step that stood after it moves into column 0.
  EXPECT_EQ(Selected(), "S-102") << "the step that moved into its place";

  // The stamps are cleared so the checks below can tell whether the save wrote them.
  store.SetValue("T_ODRDETAIL_CHANGED", "");
  store.SetValue("T_MNFINFO_CHANGED", "");
  hook.Clear();
  Press("BtnSave");
  EXPECT_TRUE(hook.Messages().empty());
  // Each entry is the job id, then lot and step. Lot 1 went through the same move and deletion as
  // lot 0.
  EXPECT_EQ(test::Value(db, "SELECT GROUP_CONCAT(SPC_ID || ':' || CNT_ID || MNF_ID, ' ') AS V FROM "
                            "(SELECT * FROM T_MNFINFO WHERE DRW_ID = 'A1-7' ORDER BY CNT_ID, MNF_ID)"),
            "S-102:00 S-101:01 S-112:10 S-111:11");
  EXPECT_NE(store.FindValue("T_ODRDETAIL_CHANGED"), "");
  EXPECT_NE(store.FindValue("T_MNFINFO_CHANGED"), "");
  EXPECT_FALSE(Find("PnlInputControl")->isVisible()) << "back in browse mode";
  EXPECT_TRUE(Grid()->isEnabled());
  // The screen's own stamp writes do not count as moved, so the inserted line stays unlisted.
  AddLine("Z-1");
  BeforeActive();
  EXPECT_EQ(Lines().size(), 3u) << "its own stamps reload nothing";
}

TEST_F(RoutingScreen, CancelDropsTheAdditionsAndAFailedSavePublishesNothing) {
  test::NoteboxHook hook;
  Publish("C200", "B2-7");
  Open();
  DoubleClickLine("C200/B2-7");
  // Switches the pane to append mode on a line that already has jobs.
  QTest::mouseClick(Find("TransAppend"), Qt::LeftButton);
  ChooseGroup("A");
  PerPart("1", "0");
  Press("BtnSaveDetail");
  EXPECT_EQ(Steps(), 4);
  // Cancel discards the step added in memory and leaves edit mode.
  Press("BtnCancel");
  EXPECT_EQ(Steps(), 3) << "the stored routing again";
  EXPECT_FALSE(Find("PnlInputControl")->isVisible());

  // Modify: the started step (S-710, status 1) cannot go.
  DoubleClickLine("C200/B2-7");
  const int w = ChartProp("ganttColWidth"), h = ChartProp("ganttRowHeight");
  QTest::mouseClick(MainBox(), Qt::LeftButton, {}, QPoint(w + w / 4, h / 2));
  ASSERT_EQ(Selected(), "S-710");
  EXPECT_FALSE(Button("BtnDelete")->isEnabled());
  hook.Clear();
  // Emits the signal directly, bypassing the disabled button. The screen still refuses and shows
  // its own message.
  QMetaObject::invokeMethod(Button("BtnDelete"), "clicked");
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(Texts(hook.Messages()[0]), (std::vector<std::string>{"工順作成", "", "実績が入力されているため削除できません。"}));

  // A save that fails publishes nothing and stays in edit mode.
  Press("BtnCancel");
  DoubleClickLine("C100/A1-7");
  QTest::mouseClick(Find("TransAppend"), Qt::LeftButton);
  ChooseGroup("A");
  PerPart("1", "0");
  Press("BtnSaveDetail");
  store.SetValue("T_ODRDETAIL_CHANGED", "");
  store.SetValue("T_MNFINFO_CHANGED", "");
  hook.Clear();
  ASSERT_TRUE(Button("BtnSave")->isEnabled());
  // The save fails on the closed connection. No stamps are written, and the pane stays in edit
  // mode.
  db.ForceCloseDatabase();
  Press("BtnSave");
  EXPECT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(store.FindValue("T_ODRDETAIL_CHANGED"), "");
  EXPECT_EQ(store.FindValue("T_MNFINFO_CHANGED"), "");
  EXPECT_TRUE(Find("PnlInputControl")->isVisible());
}

// Editing a line, the pane's heading names it (order and product, drawing
// and part, cut to the label's width) and the group list has its count.
TEST_F(RoutingScreen, ThePaneNamesTheEditedLineAndCountsTheGroups) {
  std::string part;
  // Forty characters, wider than the heading label.
  for (int i = 0; i < 40; ++i) part += "部";
  ASSERT_EQ(test::Exec(db, "UPDATE T_ODRDETAIL SET PT_NM = '" + part + "' WHERE DRW_ID = 'N-1'"), "");
  Publish("C200", "B2-7");
  Open();
  EXPECT_EQ(Text("LblGroupCount"), "登録数 5 件");
  DoubleClickLine("C200/B2-7");
  ASSERT_TRUE(Find("PnlInputControl")->isVisible());
  for (const char* label : {"LblODR_ID_PR_NM", "LblDRW_ID_PT_NM", "LblGroupCount"})
    EXPECT_TRUE(Find(label)->isVisible()) << label;
  EXPECT_EQ(Text("LblODR_ID_PR_NM"), "C200 (製品乙)");
  EXPECT_EQ(Text("LblDRW_ID_PT_NM"), "B2-7 (部品乙)");
  QApplication::processEvents();
  const std::string dir = test::TestBinDir() + "t/routemaker/";
  QDir().mkpath(QString::fromStdString(dir));
  EXPECT_TRUE(Form()->grab().save(QString::fromStdString(dir + "heading.png")));

  // Another workstation adds a group: a click on a line reads the list again.
  Press("BtnCancel");
  // A group is added while the list is not in use, and the next line click reads the list again.
  ASSERT_EQ(test::Exec(db, "INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID) VALUES ('D', 2)"), "");
  DoubleClickLine("C300/N-1");
  EXPECT_EQ(Text("LblGroupCount"), "登録数 6 件");
  const std::string cut = Text("LblDRW_ID_PT_NM");
  // The heading keeps the start of the text and ends with an ellipsis.
  EXPECT_EQ(cut.rfind("N-1 (部部", 0), 0u) << cut;
  EXPECT_TRUE(cut.ends_with("...")) << "a part name wider than the label is cut";
  EXPECT_LT(cut.size(), ("N-1 (" + part + ")").size());
}

// The matrix keys move and delete steps in modify mode only, and end with
// the pane showing the selected job again; appending, they do nothing, not
// even scroll the chart. A narrow window, so that the chart scrolls.
TEST_F(RoutingScreen, MatrixKeysActInModifyModeOnly) {
  test::NoteboxHook hook;
  // Shows the host again at a width of 700 so that the chart scrolls.
  ASSERT_TRUE(host.Show(700, 740, 57));
  Publish("C200", "B2-7");
  Open();
  const int w = ChartProp("ganttColWidth"), h = ChartProp("ganttRowHeight");
  // Three steps need 432 pixels, which is more than the main box's width.
  ASSERT_LT(MainBox()->width(), 3 * w) << "the third step is out of sight";
  QScrollBar* bar = nullptr;
  // Takes the chart's horizontal scroll bar; its value shows whether a key scrolled the chart.
  for (QScrollBar* b : Chart()->findChildren<QScrollBar*>())
    if (b->orientation() == Qt::Horizontal) bar = b;
  ASSERT_NE(bar, nullptr);
  DoubleClickLine("C200/B2-7");
  QTest::mouseClick(Find("TransAppend"), Qt::LeftButton);
  ASSERT_EQ(Button("BtnSaveDetail")->text().toStdString(), "追加");
  QTest::mouseClick(MainBox(), Qt::LeftButton, {}, QPoint(w + w / 4, h / 2));
  ASSERT_EQ(Selected(), "S-710");
  ASSERT_EQ(bar->value(), 0);
  // In append mode, Right, Left and Delete neither scroll, move, delete nor show a message.
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Delete}) {
    QTest::keyClick(Chart(), key);
    EXPECT_EQ(bar->value(), 0) << "appending: nothing scrolls";
  }
  EXPECT_EQ(Steps(), 3);
  EXPECT_EQ(Selected(), "S-710");
  EXPECT_TRUE(hook.Messages().empty());

  // Modify mode: → presses 後へ移動 (refused next to the unplanned S-720)
  // and brings the step to the left.
  QTest::mouseClick(Find("TransModify"), Qt::LeftButton);
  ASSERT_EQ(Selected(), "S-710");
  Chart()->setFocus();
  // In modify mode, Right asks to move S-710. The move is refused with one message, and the chart
  // scrolls.
  QTest::keyClick(Chart(), Qt::Key_Right);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(Texts(hook.Messages()[0])[0], "工順変更");
  const int scrolled = bar->value();
  EXPECT_GT(scrolled, 0);
  // S-720 cannot move: ← clicks nothing, and the pane shows the job again.
  hook.Clear();
  // The click point is in the box's own coordinates, so the scroll offset is subtracted to reach
  // S-720 in step 2.
  QTest::mouseClick(MainBox(), Qt::LeftButton, {}, QPoint(2 * w + w / 4 - scrolled, h / 2));
  ASSERT_EQ(Selected(), "S-720");
  ASSERT_FALSE(Button("BtnMovePrev")->isEnabled());
  // The remark is changed, then Left is pressed. The pane reloading the job's remark shows that
  // the key handling ran, although no move took place.
  Edit("EdtREMARK")->setText("X");
  Chart()->setFocus();
  QTest::keyClick(Chart(), Qt::Key_Left);
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_EQ(Edit("EdtREMARK")->text().toStdString(), "検査");
}

}  // namespace
}  // namespace mirelo
