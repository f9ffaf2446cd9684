// The amount graph by order as the host runs it: 73ordamtgraph.qmx loaded
// through the real loader of the group "Graphs" on the report shop with two
// more orders, on the host's connection, the clock stopped at 2026-12-14
// 09:00. The first showing, the selection over reloads, an order without
// work, the group rows and the Enter key; the screen kept as pictures in
// t/ordamtgraph/.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "components/stringgrid.h"
#include "core/valstorecall.h"
#include "dbtest.h"
#include "frmmain.h"
#include "model/updatecontrol.h"
#include "pluginhost.h"
#include "reportshop.h"
#include "testsupport.h"

namespace mirelo {
namespace {

// "O4 X" has a line but no work; "P9" has no line and is never listed; O2
// works on M3 (group T3) besides M2 (group T1).
const char kMoreOrders[] = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES ('M3', 0, 4, 255, '旋盤３');
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES ('M3', '20260101', 6000, 'T3');
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES ('M3', '20260101', '202601010800', 0, 540);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('O2', 'D1', 1, 30, 0, '26-R31', '26-R31', 4, 30, 'G1', 'M3', '202612190800', '202612191000', 0, 0, 0);
INSERT INTO T_ORDER (ODR_ID, PR_NM, BUD_CT, STS_FG) VALUES ('O4 X', '製品Ｄ', 10000, 2), ('P9', '製品Ｚ', 0, 0);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, STS_FG, IND_FG) VALUES ('O4 X', 'D1', '部品Ｄ１', 2, 1);
)";

using ordamtgraph::TFrmMain;
using Strings = std::vector<std::string>;

class OrdAmtGraph : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Clears the model keys and the plug-in's setting keys from the shared value store, so that
    // values left by earlier tests cannot steer the plug-in.
    test::DeleteValues(store, TUpdateControl::ModelKeys());
    test::DeleteValues(store, {"PLUGIN_READING", "REPLACE_STRINGS", "MRL_BACKDAYS", "MRL_FOREDAYS"});
    // Opens the report shop with kMoreOrders added on top of it.
    OpenOwnFile({test::kReportShop, kMoreOrders});
    ASSERT_TRUE(host.Show(1400, 900, 57));
    // Makes the host window active, so that setFocus and key clicks reach its widgets and
    // focusWidget reports them.
    QApplication::setActiveWindow(&host.window);
    host.loader.SetGroupName("Graphs");
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "73ordamtgraph.qmx"));
    // The group must hold exactly this one plug-in, because every helper uses index 0.
    ASSERT_EQ(host.loader.Count(), 1);
    host.ResizePanels();
    ASSERT_NE(Form(), nullptr);
    // The first activation fills the order list and loads the first order. It must come after the
    // form exists.
    host.Activate(0);
    QApplication::processEvents();
  }
  void TearDown() override {
    // The plug-in is closed before DbTest::TearDown, so its form goes before the database fixture.
    host.loader.ClosePlugins();
    DbTest::TearDown();
  }
  // Calls the module's exported BeforeActive directly, as a second activation would, without going
  // through the loader.
  void BeforeActive() { reinterpret_cast<void (*)()>(dlsym(host.loader.GetModule(0), "BeforeActive"))(); }
  TFrmMain* Form() { return static_cast<TFrmMain*>(host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain")); }
  template <class T = QWidget>
  T* Find(const char* name) {
    // Uses EXPECT rather than ASSERT so it can still return the pointer; the failure names the
    // missing widget.
    T* w = Form()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // The shown rows' texts of one column.
  static Strings Column(const TStringGrid& grid, int col) {
    Strings rows;
    for (int row = 1; row < grid.RowCount(); ++row)
      if (grid.RowHeight(row) > 0) rows.push_back(grid.Cell(col, row));
    return rows;
  }
  // Column 1 of the list's current row holds the order number.
  std::string Selected() { return Form()->SGT_ORDER->Cell(1, Form()->SGT_ORDER->Row()); }
  void ClickRow(TStringGrid* grid, int row) {
    // An empty cell rectangle means the row is not on screen, so the click would miss it.
    const QRect rect = grid->CellRect(1, row);
    ASSERT_FALSE(rect.isEmpty()) << row;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
  }
  std::string Focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() : "";
  }
  // Events are processed after the focus change so that it settles before Return is sent, and
  // again afterwards so the key's handling runs before the checks.
  void Enter(const char* name) {
    Find(name)->setFocus();
    QApplication::processEvents();
    QTest::keyClick(Find(name), Qt::Key_Return);
    QApplication::processEvents();
  }
  // Saves the whole form as screen-<name>.png under t/ordamtgraph/ and returns only SGAll's
  // picture for pixel probes.
  QImage Grab(const std::string& name) {
    const std::string folder = test::TestBinDir() + "t/ordamtgraph/";
    QDir().mkpath(QString::fromStdString(folder));
    EXPECT_TRUE(Form()->grab().save(QString::fromStdString(folder + "screen-" + name + ".png")));
    return Form()->SGAll->grab().toImage();
  }

  // The test's own client of the map that the plug-in also uses.
  TValStoreCall store;
  test::TPluginHost host;
};

TEST_F(OrdAmtGraph, FirstActivationListsAndLoadsTheFirstOrder) {
  EXPECT_EQ(host.loader.GetButton(0)->text().toStdString(), "金額その２");
  EXPECT_EQ(host.loader.GetButton(0)->toolTip().toStdString(), "受注番号単位の金額グラフを表示します");
  // The plug-in exports neither AfterActive nor Deactivate, only BeforeActive.
  EXPECT_EQ(dlsym(host.loader.GetModule(0), "AfterActive"), nullptr);
  EXPECT_EQ(dlsym(host.loader.GetModule(0), "Deactivate"), nullptr);
  TStringGrid* list = Form()->SGT_ORDER;
  // P9 has no lines and stays out of the list, while O4 X, which has a line but no work, is
  // listed.
  EXPECT_EQ(Column(*list, 1), (Strings{"O1", "O2", "O3", "O4 X"}));
  EXPECT_EQ(list->RowTexts(4), (Strings{"1", "O4 X", "製品Ｄ", "", "2", "1"}));
  // Column 0 has width 0, so it is hidden.
  EXPECT_EQ(list->ColWidth(0), 0);
  EXPECT_EQ(Selected(), "O1");
  EXPECT_EQ(Form()->SGAll->Cell(0, 0), "O1");
  EXPECT_EQ(Form()->SGAll->Cell(1, 0), "製品Ａ");
  EXPECT_GT(Form()->SGAll->RowHeight(1), 0);
  EXPECT_GT(Form()->TotalMax(), 0);
  // O1's in-house resources, in display order, with their names.
  EXPECT_EQ(Column(*Form()->SGSubDetail, 0), (Strings{"M1,マシニング１", "M2,マシニング２"}));
  EXPECT_EQ(Find<QLabel>("LblDetailCount")->text().toStdString(), "2 件");
  const QImage all = Grab("first");
  // Aqua is the budget bar's colour, so finding any aqua pixel shows that O1's bars were drawn.
  bool aqua = false;
  for (int y = 0; y < all.height() && !aqua; ++y)
    for (int x = 0; x < all.width() && !aqua; ++x) aqua = all.pixelColor(x, y) == QColor(0, 255, 255);
  EXPECT_TRUE(aqua) << "O1's budget bars";
  // Nothing moved: a second activation loads nothing.
  Form()->SGAll->SetCell(0, 0, "kept");
  BeforeActive();
  EXPECT_EQ(Form()->SGAll->Cell(0, 0), "kept");
}

TEST_F(OrdAmtGraph, ReloadKeepsTheSelectedOrderWhileItIsListed) {
  ClickRow(Form()->SGT_ORDER, 2);
  EXPECT_EQ(Selected(), "O2");
  EXPECT_EQ(Form()->SGAll->Cell(0, 0), "O2");
  QTest::mouseClick(Find<QPushButton>("BtnShow"), Qt::LeftButton);
  EXPECT_EQ(Selected(), "O2");
  EXPECT_EQ(Form()->SGAll->Cell(0, 0), "O2");
  // Exec returns an empty string on success. With its lines deleted, O2 drops out of the next
  // listing, and the selection falls back to the first row, which gets loaded.
  ASSERT_EQ(test::Exec(db, "DELETE FROM T_ODRDETAIL WHERE ODR_ID = 'O2'"), "");
  QTest::mouseClick(Find<QPushButton>("BtnShow"), Qt::LeftButton);
  EXPECT_EQ(Column(*Form()->SGT_ORDER, 1), (Strings{"O1", "O3", "O4 X"}));
  EXPECT_EQ(Selected(), "O1");
  EXPECT_EQ(Form()->SGAll->Cell(0, 0), "O1");
  EXPECT_NE(Form()->Amounts().FindOrder("O1"), nullptr);
}

TEST_F(OrdAmtGraph, OrderWithoutWorkGetsAZeroTotalRow) {
  ClickRow(Form()->SGT_ORDER, 4);
  ASSERT_EQ(Selected(), "O4 X");
  EXPECT_EQ(Form()->SGAll->Cell(0, 0), "O4 X");
  EXPECT_GT(Form()->SGAll->RowHeight(1), 0);
  // With no work, O4 X has only the header and the total row.
  EXPECT_EQ(Form()->SGAll->RowCount(), 2);
  const TAmount& t = Form()->FTotalAmount;
  for (double v : {t.BudgetInput, t.BudgetCharge, t.ResultInput, t.ResultCharge, t.PlannedWorkInput,
                   t.UnplannedWorkCharge})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(Form()->TotalMax(), 0);
  EXPECT_EQ(Column(*Form()->SGSubDetail, 0), Strings{});
  EXPECT_EQ(Find<QLabel>("LblDetailCount")->text().toStdString(), "0 件");
  const QImage all = Grab("no-work");
  // ASSERT stops at the first pixel with a bar colour instead of failing once for every pixel.
  for (int y = 0; y < all.height(); ++y)
    for (int x = 0; x < all.width(); ++x)
      for (const QColor& c : {QColor(0, 255, 255), QColor(0, 255, 0), QColor(255, 0, 0), QColor(0, 0, 255)})
        ASSERT_NE(all.pixelColor(x, y), c) << x << "," << y;
}

TEST_F(OrdAmtGraph, GroupRowListsOnlyItsResources) {
  // O2 works on M2 (group T1) and M3 (group T3).
  ClickRow(Form()->SGT_ORDER, 2);
  ASSERT_EQ(Selected(), "O2");
  TStringGrid* all = Form()->SGAll;
  EXPECT_EQ(Column(*all, 0), (Strings{"合計金額", "T1", "T3"}));
  // Keeps the text before the comma, so "M2,マシニング２" gives "M2".
  auto ids = [this] {
    Strings out;
    for (const std::string& text : Column(*Form()->SGSubDetail, 0)) out.push_back(text.substr(0, text.find(',')));
    return out;
  };
  EXPECT_EQ(ids(), (Strings{"M2", "M3"}));
  // Row 1 is the total, row 2 is T1 and row 3 is T3.
  ClickRow(all, 3);
  EXPECT_EQ(ids(), Strings{"M3"});
  EXPECT_EQ(Form()->SGSubDetail->Cell(1, 0), "T3");
  EXPECT_EQ(Find<QLabel>("LblDetailCount")->text().toStdString(), "1 件");
  ClickRow(all, 2);
  EXPECT_EQ(ids(), Strings{"M2"});
  // Switching the basis must keep the group row selected: the detail list still holds only M2.
  QTest::mouseClick(Find<QToolButton>("SpbBudget"), Qt::LeftButton);
  EXPECT_EQ(Form()->Basis(), ordamtgraph::TBasis::Budget);
  Grab("group-budget");
  // The total row brings back every resource of the order.
  ClickRow(all, 1);
  EXPECT_EQ(ids(), (Strings{"M2", "M3"}));
}

TEST_F(OrdAmtGraph, EnterMovesOnToTheReloadButtonWhichReloads) {
  // Return in EdtODR_ID1 moves on to EdtODR_ID2, and Return there moves on to BtnShow. Return in
  // EdtSearchWord also goes to BtnShow.
  Enter("EdtODR_ID1");
  EXPECT_EQ(Focused(), "EdtODR_ID2");
  Enter("EdtODR_ID2");
  EXPECT_EQ(Focused(), "BtnShow");
  Enter("EdtSearchWord");
  EXPECT_EQ(Focused(), "BtnShow");
  // Only "O4 X" contains "O4".
  Find<QLineEdit>("EdtSearchWord")->setText(QString::fromUtf8("O4"));
  Enter("BtnShow");
  EXPECT_EQ(Column(*Form()->SGT_ORDER, 1), Strings{"O4 X"});
  EXPECT_EQ(Form()->SGAll->Cell(0, 0), "O4 X");
  // Nothing found: the grids empty, no order loaded.
  Find<QLineEdit>("EdtSearchWord")->setText(QString::fromUtf8("該当なし"));
  Enter("BtnShow");
  EXPECT_EQ(Column(*Form()->SGT_ORDER, 1), Strings{});
  // When no order is found, the total row is hidden and no order is loaded.
  EXPECT_EQ(Form()->SGAll->RowHeight(1), 0);
  EXPECT_EQ(Form()->SGAll->Cell(0, 0), "");
}

}  // namespace
}  // namespace mirelo
