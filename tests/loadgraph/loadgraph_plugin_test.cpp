// The load graph as the host runs it: 71loadgraph.qmx loaded through the
// real loader of the group "Graphs" on the load shop, on the host's
// connection, the clock stopped at 2026-12-14 09:00 (the default period
// 2026/12/14 - 2027/01/13). Activation, the resource rows, the detail of
// the row clicked, the counts, the reload's checks and the Enter key; the
// grids kept as pictures in t/loadgraph/.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/valstorecall.h"
#include "dbtest.h"
#include "frmmain.h"
#include "loadshop.h"
#include "model/updatecontrol.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using loadgraph::TFrmMain;

class LoadGraph : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Deleting the update-control keys and the PLUGIN_READING and REPLACE_STRINGS values before
    // the plug-in loads means every test starts from the same store, and the first activation is
    // counted as exactly one load.
    test::DeleteValues(store, TUpdateControl::ModelKeys());
    test::DeleteValues(store, {"PLUGIN_READING", "REPLACE_STRINGS"});
    OpenOwnFile({test::LoadShop()});
    ASSERT_TRUE(host.Show(1400, 900, 57));
    // Focused() reads QApplication::focusWidget, and the key clicks need a focused widget, so the
    // host window is made the active one before any focus is set.
    QApplication::setActiveWindow(&host.window);
    // The group name is set before AddPlugin, so the plug-in is loaded under "Graphs".
    host.loader.SetGroupName("Graphs");
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "71loadgraph.qmx"));
    ASSERT_EQ(host.loader.Count(), 1);
    host.ResizePanels();
    ASSERT_NE(Form(), nullptr);
    // Activating slot 0 runs the first load; processEvents lets queued events settle before the
    // tests read the grids.
    host.Activate(0);
    QApplication::processEvents();
  }
  // Created once for the whole suite; Grab writes every test's pictures into this folder.
  static void SetUpTestSuite() { folder_ = test::FreshFolder("loadgraph"); }
  void TearDown() override {
    // The plug-ins are closed before the base class tears down the database they ran on.
    host.loader.ClosePlugins();
    DbTest::TearDown();
  }
  // Looks up the module's exported BeforeActive and calls it as a function with no arguments and
  // no result, as the host does before showing the panel.
  void BeforeActive() { reinterpret_cast<void (*)()>(dlsym(host.loader.GetModule(0), "BeforeActive"))(); }
  void MoveStamp(const char* stamp) {
    // The counter is shared by every test in the process, so each call writes a value that no
    // earlier call wrote: the first gives "20261214091001", the second "20261214091002".
    static int tick = 0;
    store.SetValue(stamp, "2026121409" + std::to_string(1000 + ++tick));
  }
  // Null when panel 0 holds no widget named "TFrmMain"; the static_cast assumes the widget found
  // is the load graph's form.
  TFrmMain* Form() { return static_cast<TFrmMain*>(host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain")); }
  template <class T = QWidget>
  T* Find(const char* name) {
    T* w = Form()->findChild<T*>(name);
    // EXPECT rather than ASSERT: a missing widget records a failure naming it, and the caller
    // still gets the null pointer.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Read through the grid's meta-object, as any program could.
  std::string CellText(const char* grid, int col, int row) {
    QString text;
    // If the grid has no invokable "cellText", invokeMethod leaves text untouched, so the cell
    // reads as "".
    QMetaObject::invokeMethod(Find(grid), "cellText", Q_RETURN_ARG(QString, text), Q_ARG(int, col), Q_ARG(int, row));
    return text.toStdString();
  }
  int RowHeight(const char* grid, int row) {
    int height = 0;
    QMetaObject::invokeMethod(Find(grid), "rowHeight", Q_RETURN_ARG(int, height), Q_ARG(int, row));
    return height;
  }
  // The shown rows, each its cells joined by '|'.
  std::vector<std::string> Rows(const char* grid) {
    std::vector<std::string> rows;
    const int count = Find(grid)->property("rowCount").toInt();
    const int cols = Find(grid)->property("colCount").toInt();
    // Row 0 is never read. A row of height 0 counts as hidden and is left out, so the vector holds
    // only the rows a user would see.
    for (int row = 1; row < count; ++row) {
      if (RowHeight(grid, row) == 0) continue;
      std::string line;
      // A row's cells come out as, for example, "A|D1|120".
      for (int col = 0; col < cols; ++col) line += (col ? "|" : "") + CellText(grid, col, row);
      rows.push_back(line);
    }
    return rows;
  }
  void ClickRow(const char* grid, int row) {
    auto* g = Find<QAbstractScrollArea>(grid);
    QRect rect;
    QMetaObject::invokeMethod(g, "cellRect", Q_RETURN_ARG(QRect, rect), Q_ARG(int, 0), Q_ARG(int, row));
    // An empty rectangle means the row has no place on screen, so clicking it would hit nothing.
    ASSERT_FALSE(rect.isEmpty()) << row;
    // The click goes to the viewport, the widget of a scroll area that receives mouse events.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
  }
  std::string LabelText(const char* name) { return Find<QLabel>(name)->text().toStdString(); }
  void SetEdit(const char* name, const char* text) {
    auto* e = Find<QLineEdit>(name);
    e->setFocus();
    QApplication::processEvents();
    // setText is called after the edit has taken the focus, so that a later focus change or button
    // press runs the form's own handling of the new text.
    e->setText(QString::fromUtf8(text));
  }
  std::string Focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() : "";
  }
  void Grab(const std::string& name) {
    for (const char* grid : {"SGAll", "SGResource", "SGDetail"})
      EXPECT_TRUE(Find(grid)->grab().save(QString::fromStdString(folder_ + name + "_" + grid + ".png")));
    EXPECT_TRUE(Form()->grab().save(QString::fromStdString(folder_ + name + "_form.png")));
  }

  static inline std::string folder_;
  TValStoreCall store;
  test::TPluginHost host;
};

TEST_F(LoadGraph, FirstActivationLoadsASecondWithoutAMovedStampDoesNot) {
  EXPECT_EQ(host.loader.GetButton(0)->text().toStdString(), "負荷グラフ");
  EXPECT_EQ(host.loader.GetButton(0)->toolTip().toStdString(), "リソースの負荷グラフを表示します");
  for (const char* unused : {"AfterActive", "Deactivate"})
    EXPECT_EQ(dlsym(host.loader.GetModule(0), unused), nullptr) << unused;
  EXPECT_EQ(Find<QLineEdit>("EdtFrom")->text().toStdString(), "2026/12/14");
  EXPECT_EQ(Find<QLineEdit>("EdtTo")->text().toStdString(), "2027/01/13");
  EXPECT_EQ(Form()->LoadCount(), 1);
  std::vector<std::string> ids;
  // Keeps the text before the first '|', the ID column. X1 is outside the shop (OUT_FG 1), so it
  // is not listed.
  for (const std::string& row : Rows("SGResource")) ids.push_back(row.substr(0, row.find('|')));
  EXPECT_EQ(ids, (std::vector<std::string>{"R01", "R02", "R03", "R04", "R05", "R06", "R07", "R08", "R09"}));
  EXPECT_EQ(LabelText("LblResourceCount"), "9 件");
  // The reload shows the first row's detail.
  EXPECT_EQ(LabelText("LblResourceName"), "R01(remark)");
  EXPECT_EQ(Rows("SGDetail"), std::vector<std::string>{"A|D1|120"});
  EXPECT_EQ(LabelText("LblDetailCount"), "1 件");
  Grab("first");

  BeforeActive();
  EXPECT_EQ(Form()->LoadCount(), 1);
  // A moved stamp alone makes the next BeforeActive read again.
  MoveStamp("T_MNFINFO_CHANGED");
  BeforeActive();
  EXPECT_EQ(Form()->LoadCount(), 2);
  store.SetValue("PLUGIN_READING", "1");
  MoveStamp("M_CALENDAR_CHANGED");
  BeforeActive();
  EXPECT_EQ(Form()->LoadCount(), 2) << "nothing while another plug-in reads";
  // Cleared again so the value does not remain set for later steps.
  store.SetValue("PLUGIN_READING", "");
}

TEST_F(LoadGraph, ClickingAResourceRowShowsItsOrderLines) {
  // The row index equals the resource number, because row 0 is skipped and R01-R09 fill rows 1-9.
  ClickRow("SGResource", 6);
  EXPECT_EQ(LabelText("LblResourceName"), "R06");
  // R06's two A jobs, 10:00-11:00 and 13:00-14:00, are expected as one row of 120; B's 13:00-14:00
  // job is expected as 60.
  EXPECT_EQ(Rows("SGDetail"), (std::vector<std::string>{"A|D1|120", "B|D2|60"}));
  EXPECT_EQ(LabelText("LblDetailCount"), "2 件");
  Grab("r06");
  ClickRow("SGResource", 7);
  // The order ID "A 1,x", with its space and comma, stays whole in one cell.
  EXPECT_EQ(Rows("SGDetail"), std::vector<std::string>{"A 1,x|D1|60"});
  // Without jobs row 1 stays hidden.
  ClickRow("SGResource", 9);
  EXPECT_EQ(RowHeight("SGDetail", 1), 0);
  EXPECT_EQ(LabelText("LblDetailCount"), "0 件");
  EXPECT_EQ(LabelText("LblResourceName"), "R09");
  EXPECT_EQ(Form()->LoadCount(), 1) << "a click reads nothing";
}

TEST_F(LoadGraph, WithoutInHouseResourcesTheDataRowsAreHidden) {
  // Every resource becomes an outside one; the moved M_RESOURCE stamp makes BeforeActive read them
  // again.
  ASSERT_EQ(test::Exec(db, "UPDATE M_RESOURCE SET OUT_FG = 1"), "");
  MoveStamp("M_RESOURCE_CHANGED");
  BeforeActive();
  EXPECT_EQ(RowHeight("SGAll", 1), 0);
  EXPECT_EQ(RowHeight("SGResource", 1), 0);
  EXPECT_EQ(LabelText("LblResourceCount"), "0 件");
  EXPECT_EQ(LabelText("LblResourceName"), "");
  EXPECT_EQ(Form()->Model().Totals.Capacity, 0);
  Grab("none");
}

TEST_F(LoadGraph, LeavingTheFirstDaySetsTheLastDayAMonthOn) {
  // Typed in a short form, the date is expected as 2027/02/10 once the focus leaves. The last day
  // is a month on less one day (2027/03/09), the same rule as the default 2026/12/14 - 2027/01/13.
  SetEdit("EdtFrom", "270210");
  Find("EdtTo")->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(Find<QLineEdit>("EdtFrom")->text().toStdString(), "2027/02/10");
  EXPECT_EQ(Find<QLineEdit>("EdtTo")->text().toStdString(), "2027/03/09");
  EXPECT_EQ(Form()->LoadCount(), 1) << "the period is read by the button only";
}

TEST_F(LoadGraph, ReloadChecksThePeriodAndEnterOnTheButtonReloads) {
  // While the hook lives, message boxes are captured as their lines instead of being shown.
  test::NoteboxHook hook;
  SetEdit("EdtFrom", "");
  QTest::mouseClick(Find<QPushButton>("BtnShow"), Qt::LeftButton);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].lines, (std::vector<test::NoteLine>{
                                          {"開始日", 255}, {"", 0}, {"入力が行われていません。", 0}}));
  // A failed check puts the focus back on the field at fault, and nothing is read.
  EXPECT_EQ(Focused(), "EdtFrom");

  SetEdit("EdtFrom", "2026/12/15");
  SetEdit("EdtTo", "");
  QTest::mouseClick(Find<QPushButton>("BtnShow"), Qt::LeftButton);
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(hook.Messages()[1].lines, (std::vector<test::NoteLine>{
                                          {"終了日", 255}, {"", 0}, {"入力が行われていません。", 0}}));
  EXPECT_EQ(Focused(), "EdtTo");

  // An end before the start fails with the message that names both fields; the focus goes to the
  // end date.
  SetEdit("EdtTo", "2026/12/01");
  QTest::mouseClick(Find<QPushButton>("BtnShow"), Qt::LeftButton);
  ASSERT_EQ(hook.Messages().size(), 3u);
  EXPECT_EQ(hook.Messages()[2].lines,
            (std::vector<test::NoteLine>{
                {"開始日 または 終了日", 255}, {"", 0}, {"終了日に開始日以前の日付が入力されています。", 0}}));
  EXPECT_EQ(Focused(), "EdtTo");
  EXPECT_EQ(Form()->LoadCount(), 1);

  SetEdit("EdtTo", "2026/12/15");
  Find("BtnShow")->setFocus();
  QApplication::processEvents();
  // Enter on the focused button reloads as a click does.
  QTest::keyClick(Find("BtnShow"), Qt::Key_Return);
  EXPECT_EQ(hook.Messages().size(), 3u);
  EXPECT_EQ(Form()->LoadCount(), 2);
  EXPECT_EQ(Form()->FPeriodFrom.DayNumber(), TDateTimeEx::Parse("20261215").DayNumber());
  // R01 has a 540-minute day frame and a 120-minute night frame, so a one-day period gives 540 +
  // 120 = 660.
  EXPECT_EQ(Form()->Model().CapacityOf("R01"), 660) << "one day";
  // Enter elsewhere moves the focus on.
  Find("EdtFrom")->setFocus();
  QApplication::processEvents();
  QTest::keyClick(Find("EdtFrom"), Qt::Key_Return);
  EXPECT_NE(Focused(), "EdtFrom");
  EXPECT_EQ(Form()->LoadCount(), 2);
}

}  // namespace
}  // namespace mirelo
