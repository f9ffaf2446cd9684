// The amount graph by resource as the host runs it: 72resamtgraph.qmx loaded
// through the real loader of the group "Graphs" on the report shop with more
// work in December, on the host's connection, the clock stopped at
// 2026-12-14 09:00 (the default period 2026/11/14 - 2026/12/13). The group
// list and its selection over reloads, the three grids' rows, the clicks,
// the counts, the reload's checks and the Enter key; the grids kept as
// pictures in t/resamtgraph/.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "components/transcheck.h"
#include "core/valstorecall.h"
#include "dbtest.h"
#include "frmmain.h"
#include "model/updatecontrol.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "reportshop.h"
#include "testsupport.h"

namespace mirelo {
namespace {

// December's work besides the report shop's: O4 on M1 and M2 (group T1),
// unplanned O5 on M1; A9 and A10 on M3 (group T3); A10 planned only on M4
// (group T4, no actual); A10 on M5 on the 1st under T3 and on the 3rd under
// T5, M5's group from the 2nd.
const char kGraphWork[] = R"(
INSERT INTO T_ORDER (ODR_ID, PR_NM, BUD_CT, STS_FG) VALUES
  ('O4', '製品Ｄ', 50000, 1), ('O5', NULL, 0, 1), ('A9', '製品Ｅ', 90000, 1), ('A10', '製品Ｆ', 80000, 1);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, STS_FG) VALUES
  ('O4', 'D1', '部品Ｄ１', 1), ('O5', 'D1', NULL, 1), ('A9', 'D1', '部品Ｅ１', 1), ('A10', 'D1', '部品Ｆ１', 1);
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES
  ('M3', 0, 4, 255, '旋盤３'), ('M4', 0, 5, 0, '研削４'), ('M5', 0, 6, 32768, '溶接５');
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES
  ('M3', '20260101', 6000, 'T3'), ('M4', '20260101', 3000, 'T4'), ('M5', '20260101', 1200, 'T3'),
  ('M5', '20261202', 1200, 'T5');
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('M3', '20260101', '202601010800', 0, 540), ('M4', '20260101', '202601010800', 0, 540),
  ('M5', '20260101', '202601010800', 0, 540);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('O4', 'D1', 1, 10, 0, '26-R11', '26-R11', 2, 60, 'G1', 'M1', '202612010800', '202612011200', 0, 2, 0),
  ('O4', 'D1', 1, 20, 0, '26-R12', '26-R12', 1, 120, 'G1', 'M2', '202612020800', '202612021000', 0, 2, 0),
  ('O5', 'D1', 0, 0, 0, '26-R13', '26-R13', 1, 30, 'G1', 'M1', NULL, NULL, 0, 2, 1),
  ('A9', 'D1', 1, 10, 0, '26-S01', '26-S01', 1, 120, 'G1', 'M3', '202612010800', '202612011000', 0, 2, 0),
  ('A10', 'D1', 1, 10, 0, '26-S02', '26-S02', 1, 60, 'G1', 'M3', '202612020800', '202612020900', 0, 2, 0),
  ('A10', 'D1', 1, 20, 0, '26-S03', '26-S03', 1, 60, 'G1', 'M4', '202612040800', '202612040900', 0, 0, 0),
  ('A10', 'D1', 1, 30, 0, '26-S04', '26-S04', 1, 60, 'G1', 'M5', '202612010800', '202612010900', 0, 2, 0),
  ('A10', 'D1', 1, 40, 0, '26-S05', '26-S05', 1, 60, 'G1', 'M5', '202612030800', '202612030900', 0, 2, 0);
INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, STS_FG) VALUES
  ('26-R11', '202612010800', 'O4', 'D1', 'M1', '202612011230', 150, 2, 75, 2),
  ('26-R12', '202612020800', 'O4', 'D1', 'M2', '202612020930', 90, 1, 90, 2),
  ('26-R13', '202612031300', 'O5', 'D1', 'M1', '202612031330', 30, 1, 30, 2),
  ('26-S01', '202612010800', 'A9', 'D1', 'M3', '202612011000', 120, 1, 120, 2),
  ('26-S02', '202612020800', 'A10', 'D1', 'M3', '202612020900', 60, 1, 60, 2),
  ('26-S04', '202612010800', 'A10', 'D1', 'M5', '202612010900', 60, 1, 60, 2),
  ('26-S05', '202612030800', 'A10', 'D1', 'M5', '202612030900', 60, 1, 60, 2);
)";

// A group that comes with the data later: M6 under T0 with work on the 5th.
const char* const kNewGroup[] = {
    "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES ('M6', 0, 7, 0, '塗装６')",
    "INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES ('M6', '20260101', 3000, 'T0')",
    "INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES ('M6', '20260101', '202601010800', 0, 540)",
    "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, "
    "RES_ID, ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES "
    "('A9', 'D1', 1, 20, 0, '26-S06', '26-S06', 1, 60, 'G1', 'M6', '202612050800', '202612050900', 0, 2, 0)",
    "INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, STS_FG) VALUES "
    "('26-S06', '202612050800', 'A9', 'D1', 'M6', '202612050900', 60, 1, 60, 2)"};

using resamtgraph::TFrmMain;

// Each test opens its own database file with the report shop's data plus kGraphWork, loads the
// plugin through the host's loader and activates it. TearDown closes the plugins before the
// database goes.
class ResAmtGraph : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Stored model keys and the plugin's settings are deleted first, so each test starts without
    // values an earlier test stored.
    test::DeleteValues(store, TUpdateControl::ModelKeys());
    test::DeleteValues(store, {"PLUGIN_READING", "REPLACE_STRINGS", "MRL_BACKDAYS", "MRL_FOREDAYS"});
    OpenOwnFile({test::kReportShop, kGraphWork});
    // The host window must be shown before a plugin is added. Making it the active window lets the
    // tests' focus changes and key clicks reach the form.
    ASSERT_TRUE(host.Show(1400, 900, 57));
    QApplication::setActiveWindow(&host.window);
    // The group name is set before AddPlugin, and exactly one plugin must load from the test
    // binaries' folder.
    host.loader.SetGroupName("Graphs");
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "72resamtgraph.qmx"));
    ASSERT_EQ(host.loader.Count(), 1);
    // Panels are sized before the form is looked up and the plugin activated. processEvents then
    // lets pending events from the activation run before a test starts.
    host.ResizePanels();
    ASSERT_NE(Form(), nullptr);
    host.Activate(0);
    QApplication::processEvents();
  }
  // The folder for pictures is made once for the whole suite, so every test's pictures land in it.
  static void SetUpTestSuite() { folder_ = test::FreshFolder("resamtgraph"); }
  void TearDown() override {
    // Plugins are closed while the database is still open.
    host.loader.ClosePlugins();
    DbTest::TearDown();
  }
  // Calls the module's exported BeforeActive as a plain function, and the symbol must exist in the
  // module. Tests call it after changing data to make the form reload.
  void BeforeActive() { reinterpret_cast<void (*)()>(dlsym(host.loader.GetModule(0), "BeforeActive"))(); }
  // The form is the one compiled from the same source into this program:
  // its members are read, its widgets driven as a user does.
  TFrmMain* Form() { return static_cast<TFrmMain*>(host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain")); }
  template <class T = QWidget>
  T* Find(const char* name) {
    // A missing widget is recorded as a non-fatal failure naming it, and the null is returned.
    T* w = Form()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QListWidget* List() { return Find<QListWidget>("LBGroup"); }
  std::vector<std::string> Groups(bool selectedOnly) {
    // Items come in list order; with selectedOnly, only the selected ones are kept.
    std::vector<std::string> groups;
    for (int i = 0; i < List()->count(); ++i)
      if (!selectedOnly || List()->item(i)->isSelected()) groups.push_back(List()->item(i)->text().toStdString());
    return groups;
  }
  void ClickGroup(const std::string& text) {
    // The text must match exactly one item. The click lands on the item's centre in the viewport,
    // so the list's own mouse handling changes the selection.
    const auto items = List()->findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text;
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(items[0]).center());
  }
  // A grid's rows' column 0, read through the meta-object system.
  std::vector<std::string> Rows(const char* grid) {
    // Row 0 is skipped and rows of height 0 are left out, so only the rows the grid shows are
    // returned.
    auto* g = Find<QAbstractScrollArea>(grid);
    std::vector<std::string> rows;
    const int count = g->property("rowCount").toInt();
    for (int row = 1; row < count; ++row) {
      QString text;
      QMetaObject::invokeMethod(g, "cellText", Q_RETURN_ARG(QString, text), Q_ARG(int, 0), Q_ARG(int, row));
      int height = 0;
      QMetaObject::invokeMethod(g, "rowHeight", Q_RETURN_ARG(int, height), Q_ARG(int, row));
      if (height > 0) rows.push_back(text.toStdString());
    }
    return rows;
  }
  void ClickRow(const char* grid, int row) {
    auto* g = Find<QAbstractScrollArea>(grid);
    QRect rect;
    // An empty cell rectangle falls back to a click at (5, 5), near the viewport's top-left.
    QMetaObject::invokeMethod(g, "cellRect", Q_RETURN_ARG(QRect, rect), Q_ARG(int, 0), Q_ARG(int, row));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.isEmpty() ? QPoint(5, 5) : rect.center());
  }
  std::string LabelText(const char* name) { return Find<QLabel>(name)->text().toStdString(); }
  void SetEdit(const char* name, const char* text) {
    // The edit gets focus and events run before the text is set, so later checks of the focus
    // start from this edit.
    auto* e = Find<QLineEdit>(name);
    e->setFocus();
    QApplication::processEvents();
    e->setText(QString::fromUtf8(text));
  }
  std::string Focused() {
    // An empty name means no widget has focus.
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() : "";
  }
  void Grab(const std::string& name) {
    // Each grid and the whole form are saved as PNG files in the suite's folder, named by the
    // test's label and the widget.
    for (const char* grid : {"SGAll", "SGDetail", "SGSubDetail"})
      EXPECT_TRUE(Find(grid)->grab().save(QString::fromStdString(folder_ + name + "_" + grid + ".png")));
    EXPECT_TRUE(Form()->grab().save(QString::fromStdString(folder_ + name + "_form.png")));
  }

  // The folder is shared by every test of the suite; store and host live for one test.
  static inline std::string folder_;
  TValStoreCall store;
  test::TPluginHost host;
};

TEST_F(ResAmtGraph, FirstActivationSelectsEveryGroupAndFillsTheGrids) {
  EXPECT_EQ(host.loader.GetButton(0)->text().toStdString(), "金額その１");
  EXPECT_EQ(host.loader.GetButton(0)->toolTip().toStdString(), "リソース単位の金額グラフを表示します");
  // The period fields show the default period, taken from the stopped clock.
  EXPECT_EQ(Find<QLineEdit>("EdtFrom")->text().toStdString(), "2026/11/14");
  EXPECT_EQ(Find<QLineEdit>("EdtTo")->text().toStdString(), "2026/12/13");
  EXPECT_TRUE(Form()->TCSelectAll->Checked());
  EXPECT_EQ(Groups(true), Groups(false));
  // T4 is listed and selected although it gets no grid row below.
  EXPECT_EQ(Groups(false), (std::vector<std::string>{"T1", "T3", "T4", "T5"}));
  // T4 has no actual: no row, and M4 is not summed under the total row.
  EXPECT_EQ(Rows("SGAll"), (std::vector<std::string>{"(合計金額)", "T1", "T3", "T5"}));
  EXPECT_EQ(Form()->Totals().ResourceTotals.count("M4"), 0u);
  // M5 of T3 and T5 is one row holding both days' work.
  EXPECT_EQ(Rows("SGDetail"), (std::vector<std::string>{"M1", "M2", "M3", "M5"}));
  const TPriceData& m5 = Form()->Totals().ResourceTotals.at("M5");
  // Worked: two 60-minute results at 1200 give 2 x 60 x 1200 = 144000, one from each group.
  EXPECT_DOUBLE_EQ(m5.ChargeResult.InPeriod + m5.ChargeResult.UnplannedInPeriod, 2 * 60 * 1200.0);
  // The count matches the four detail rows.
  EXPECT_EQ(LabelText("LblResourceCount"), "4 件");
  EXPECT_EQ(LabelText("LblH"), "単位 : [¥]");
  Grab("first");
}

TEST_F(ResAmtGraph, ResourceClickListsItsOrdersInTextOrder) {
  // Row numbers start at 1 below the first row: M1, M2, then M3.
  ClickRow("SGDetail", 3);  // M3
  // A10 comes before A9 because '1' sorts before '9'.
  EXPECT_EQ(Rows("SGSubDetail"), (std::vector<std::string>{"A10", "A9"}));
  EXPECT_EQ(LabelText("LblOrderCount"), "2 件");
  // A group row chooses its resources only.
  ClickRow("SGAll", 3);  // T3
  // Row 3 of SGAll is T3, after the total row and T1; its resources M3 and M5 replace the detail
  // rows.
  EXPECT_EQ(Rows("SGDetail"), (std::vector<std::string>{"M3", "M5"}));
  Grab("t3");
}

TEST_F(ResAmtGraph, SelectionSurvivesReloadsByText) {
  // Clicking the select-all box clears every selection, and the total grid loses even its total
  // row.
  QTest::mouseClick(Form()->TCSelectAll->PaintBox(), Qt::LeftButton);
  EXPECT_FALSE(Form()->TCSelectAll->Checked());
  EXPECT_TRUE(Groups(true).empty());
  EXPECT_EQ(Rows("SGAll"), std::vector<std::string>{});
  EXPECT_EQ(LabelText("LblResourceCount"), "0 件");
  EXPECT_EQ(LabelText("LblOrderCount"), "0 件");
  ClickGroup("T1");
  ClickGroup("T5");
  EXPECT_EQ(Rows("SGAll"), (std::vector<std::string>{"(合計金額)", "T1", "T5"}));

  // test::Exec returns an empty string when the statement runs.
  for (const char* sql : kNewGroup) ASSERT_EQ(test::Exec(db, sql), "") << sql;
  // A new change stamp makes BeforeActive reload the data; each reload uses a different stamp.
  store.SetValue("T_MNFDATA_CHANGED", "20261214090001");
  BeforeActive();
  // The list is rebuilt in text order with T0 first, and the old selection is matched by text.
  EXPECT_EQ(Groups(false), (std::vector<std::string>{"T0", "T1", "T3", "T4", "T5"}));
  EXPECT_EQ(Groups(true), (std::vector<std::string>{"T1", "T5"})) << "the new T0 comes unselected";
  EXPECT_FALSE(Form()->TCSelectAll->Checked());

  // Checking select-all again selects every group, T0 included, before the next reload.
  QTest::mouseClick(Form()->TCSelectAll->PaintBox(), Qt::LeftButton);
  store.SetValue("T_MNFDATA_CHANGED", "20261214090002");
  BeforeActive();
  EXPECT_EQ(Groups(true), Groups(false));
  EXPECT_EQ(Rows("SGAll"), (std::vector<std::string>{"(合計金額)", "T0", "T1", "T3", "T5"}));
}

TEST_F(ResAmtGraph, ClickOnATotalGridWithOnlyItsTotalRowDoesNothing) {
  // Only T4 is selected, and it has no actual, so SGAll holds just the total row.
  QTest::mouseClick(Form()->TCSelectAll->PaintBox(), Qt::LeftButton);
  ClickGroup("T4");  // no actual: no group row
  EXPECT_EQ(Groups(true), std::vector<std::string>{"T4"});
  const int sums = Form()->SumCount();
  // Clicking that row must not start a new sum: SumCount stays the same and both counts stay at 0.
  ClickRow("SGAll", 1);
  EXPECT_EQ(Form()->SumCount(), sums);
  EXPECT_EQ(LabelText("LblResourceCount"), "0 件");
  EXPECT_EQ(LabelText("LblOrderCount"), "0 件");
}

TEST_F(ResAmtGraph, ReloadChecksThePeriodAndEnterOnTheButtonReloads) {
  // The hook collects the lines of each message the form raises.
  test::NoteboxHook hook;
  SetEdit("EdtFrom", "");
  QTest::mouseClick(Find<QPushButton>("BtnShow"), Qt::LeftButton);
  ASSERT_EQ(hook.Messages().size(), 1u);
  // The first line names the faulty field, followed by a blank line and the reason; focus returns
  // to that edit.
  EXPECT_EQ(hook.Messages()[0].lines, (std::vector<test::NoteLine>{
                                          {"開始日", 255}, {"", 0}, {"入力が行われていません。", 0}}));
  EXPECT_EQ(Focused(), "EdtFrom");

  SetEdit("EdtFrom", "2026/12/10");
  SetEdit("EdtTo", "2026/12/01");
  QTest::mouseClick(Find<QPushButton>("BtnShow"), Qt::LeftButton);
  ASSERT_EQ(hook.Messages().size(), 2u);
  // An end before the start names both fields and puts the focus on EdtTo.
  EXPECT_EQ(hook.Messages()[1].lines,
            (std::vector<test::NoteLine>{
                {"開始日 または 終了日", 255}, {"", 0}, {"終了日に開始日以前の日付が入力されています。", 0}}));
  EXPECT_EQ(Focused(), "EdtTo");

  SetEdit("EdtFrom", "2026/12/02");
  SetEdit("EdtTo", "2026/12/03");
  // Enter on the focused button reloads like a click: no new message appears, and the start is
  // taken from EdtFrom.
  Find("BtnShow")->setFocus();
  QApplication::processEvents();
  QTest::keyClick(Find("BtnShow"), Qt::Key_Return);
  EXPECT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(Form()->FPeriodFrom.DayNumber(), TDateTimeEx::Parse("20261202").DayNumber());
  // Worked: in the shorter period M3 keeps only A10's 60 minutes at 6000, that is 360000, as A9's
  // work lies before the new start.
  EXPECT_EQ(Rows("SGDetail"), (std::vector<std::string>{"M1", "M2", "M3", "M5"}));
  const TPriceData& m3 = Form()->Totals().ResourceTotals.at("M3");
  EXPECT_DOUBLE_EQ(m3.ChargeResult.InPeriod, 60 * 6000.0) << "A10 on the 2nd only";
  // Enter elsewhere moves the focus on.
  Find("EdtFrom")->setFocus();
  QApplication::processEvents();
  // Enter in an edit moves the focus on instead of reloading.
  QTest::keyClick(Find("EdtFrom"), Qt::Key_Return);
  EXPECT_NE(Focused(), "EdtFrom");
}

TEST_F(ResAmtGraph, BasisButtonsRedrawWithoutSummingAgain) {
  // Switching basis redraws from the stored totals, so the sum count and the total grid's maximum
  // both stay as they were.
  const int sums = Form()->SumCount();
  const double all = Form()->Totals().Maxima[resamtgraph::kTotalGrid].All;
  QTest::mouseClick(Find<QToolButton>("SpbCharge"), Qt::LeftButton);
  EXPECT_EQ(Form()->Basis(), resamtgraph::TBasis::Charge);
  EXPECT_EQ(Form()->SumCount(), sums);
  EXPECT_EQ(Form()->Totals().Maxima[resamtgraph::kTotalGrid].All, all);
  Grab("charge");
}

}  // namespace
}  // namespace mirelo
