// The order list as the host runs it: 81orderlistrep.qmx loaded through the
// real loader of the group "Reports", on the host's connection, the clock
// stopped at 2006-03-20 09:00. The entry day of the first activation, the
// customer break and its page label, the reload's checks, a failing query,
// and every page printed to PDF; the form and the pages kept as pictures in
// t/orderlistrep/.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "components/transcheck.h"
#include "core/valstorecall.h"
#include "dbtest.h"
#include "frmmain.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using test::Shell;

// N1 and N2 entered on the latest day, 15 March; N1 due "200601010000" as
// the order screen stores it. P01-P10 entered on 1 March, 46 lines each (one
// page apiece): three without customer, three of A社, four of Ｂ工業. By
// customer: N2 and P01, P02, P03; N1 and P04, P05, P10; P06-P09.
const char kShop[] = R"(
INSERT INTO T_ORDER (ODR_ID, PR_NM, CST_NM, PAY_DT, BUD_CT, QTY_CT, AMT_CT, STS_FG, CR_DT) VALUES
  ('N1', '製品Ｎ１', 'A社', '200601010000', 120000, 2, 150000, 1, '2006/03/15 10:00:00'),
  ('N2', '製品Ｎ２', NULL, '20060331', 0, 1, 0, 0, '2006/03/15 17:00:00'),
  ('P01', '製品', NULL, '20060401', 0, 1, 0, 0, '2006/03/01 09:00:00'),
  ('P02', '製品', NULL, '20060401', 0, 1, 0, 0, '2006/03/01 09:00:00'),
  ('P03', '製品', '', '20060401', 0, 1, 0, 0, '2006/03/01 09:00:00'),
  ('P04', '製品', 'A社', '20060401', 0, 1, 0, 0, '2006/03/01 09:00:00'),
  ('P05', '製品', 'A社', '20060401', 0, 1, 0, 0, '2006/03/01 09:00:00'),
  ('P06', '製品', 'Ｂ工業', '20060401', 0, 1, 0, 0, '2006/03/01 09:00:00'),
  ('P07', '製品', 'Ｂ工業', '20060401', 0, 1, 0, 0, '2006/03/01 09:00:00'),
  ('P08', '製品', 'Ｂ工業', '20060401', 0, 1, 0, 0, '2006/03/01 09:00:00'),
  ('P09', '製品', 'Ｂ工業', '20060401', 0, 1, 0, 0, '2006/03/01 09:00:00'),
  ('P10', '製品', 'A社', '20060401', 0, 1, 0, 0, '2006/03/01 09:00:00');
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, STS_FG, IND_FG) VALUES
  ('N1', 'D1', '部品Ａ', '20060110', 2, 1, 1), ('N1', 'D2', '部品Ｂ', '200601100000', 2, 0, 0),
  ('N2', 'D1', '部品Ｃ', '20060331', 1, 0, 0);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('N1', 'D1', 1, 10, 0, 'J1', 'J1', 2, 60, NULL, 'M1', '200601102300', '200601110000', 0, 1, 0),
  ('N1', 'D2', 1, 10, 0, 'J2', 'J2', 2, 60, NULL, 'M1', '200601110800', '200601111000', 0, 0, 0);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 46)
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, STS_FG, IND_FG)
  SELECT o.ODR_ID, printf('D%03d', n.i), '部品', '20060401', 1, 0, 0 FROM T_ORDER o, n WHERE o.ODR_ID LIKE 'P%';
)";

// These change-notice keys are removed from the store before each test.
const std::vector<std::string> kKeys = {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED"};

class OrderListScreen : public test::DbTest {
 protected:
  // Base setup comes first, then the store values are cleared. The file is opened before the host
  // is shown, and the group name is set before any plug-in is added.
  void SetUp() override {
    DbTest::SetUp();
    test::DeleteValues(store, kKeys);
    test::DeleteValues(store, {"PLUGIN_READING", "REPLACE_STRINGS"});
    OpenOwnFile({kShop});
    ASSERT_TRUE(host.Show(1200, 800, 57));
    QApplication::setActiveWindow(&host.window);
    host.loader.SetGroupName("Reports");
    dir = folder_;
  }
  // The folder is made fresh once for the suite, and the test reads the saved pictures and PDFs
  // from it.
  static void SetUpTestSuite() { folder_ = test::FreshFolder("orderlistrep"); }
  void TearDown() override {
    // Plug-ins are closed before the base teardown closes the database.
    host.loader.ClosePlugins();
    DbTest::TearDown();
  }
  // AddPlugin must load exactly one plug-in. Panels are resized before activating panel 0, which
  // starts the first activation.
  void Open() {
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "81orderlistrep.qmx"));
    ASSERT_EQ(host.loader.Count(), 1);
    host.ResizePanels();
    ASSERT_NE(Form(), nullptr);
    host.Activate(0);
  }
  // The module's exported BeforeActive is looked up and called directly, as the host does on
  // activation.
  void BeforeActive() { reinterpret_cast<void (*)()>(dlsym(host.loader.GetModule(0), "BeforeActive"))(); }
  QWidget* Form() { return host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain"); }
  orderlistrep::TFrmMain* Main() { return static_cast<orderlistrep::TFrmMain*>(Form()); }
  // EXPECT reports the missing widget by name.
  template <class T = QWidget>
  T* Find(const char* name) {
    T* w = Form()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::string Text(const char* edit) { return Find<QLineEdit>(edit)->text().toStdString(); }
  void SetText(const char* edit, const char* text) { Find<QLineEdit>(edit)->setText(QString::fromUtf8(text)); }
  void Reload() { QTest::mouseClick(Find<QPushButton>("BtnReload"), Qt::LeftButton); }
  std::string Label() { return Find<QLabel>("LblPageNo")->text().toStdString(); }
  std::vector<std::string> Orders() {
    std::vector<std::string> orders;
    // OrderLatest is a map, so the orders come back sorted by id.
    for (const auto& [order, latest] : Main()->Lines.OrderLatest) orders.push_back(order);
    return orders;
  }
  std::string PrintAll(const std::string& name) {
    const std::string pdf = dir + name;
    QFile::remove(QString::fromStdString(pdf));
    auto* form = static_cast<report::TReportForm*>(Form());
    int offered = 0;
    // The dialog is replaced so printing records the page count offered and writes every page to a
    // PDF. The real dialog is put back right after the click.
    form->PrintDialog = [&](QWidget*, QPrinter& printer, int pageCount) {
      offered = pageCount;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      printer.setPrintRange(QPrinter::AllPages);
      return true;
    };
    QTest::mouseClick(Find<QPushButton>("BtnPrint"), Qt::LeftButton);
    form->PrintDialog = report::ShowPrintDialog;
    // The dialog must offer exactly the form's page count.
    EXPECT_EQ(offered, form->Pages().PageCount);
    return Shell("pdftotext -layout '" + pdf + "' -");
  }

  static inline std::string folder_;
  TValStoreCall store;
  test::TPluginHost host;
  std::string dir;
};

TEST_F(OrderListScreen, TheFirstActivationListsTheLatestEntryDay) {
  Open();
  EXPECT_EQ(host.loader.GetButton(0)->text().toStdString(), "受注一覧");
  // The entry range starts as the latest CR_DT day, the one on which N1 and N2 were entered, so
  // only those two orders are listed.
  EXPECT_EQ(Text("EdtInpST_DT"), "2006/03/15");
  EXPECT_EQ(Text("EdtInpED_DT"), "2006/03/15");
  EXPECT_EQ(Orders(), (std::vector<std::string>{"N1", "N2"}));
  EXPECT_EQ(Label(), "表示中のページ    1 /   1");
  EXPECT_EQ(Find<QLabel>("LblRepInfo")->text().toStdString(), "受注一覧の印刷イメージ");
  // The flag is clear once the first activation has taken the day.
  EXPECT_FALSE(Main()->ResetInputDate);
  std::vector<std::string> tabs;
  // The focus chain is walked from the combo, collecting the first ten widgets that take tab
  // focus, which gives the tab order.
  for (QWidget* w = Find("CBBreakCST_NM"); tabs.size() < 10; w = w->nextInFocusChain())
    if (w->focusPolicy() & Qt::TabFocus) tabs.push_back(w->objectName().toStdString());
  EXPECT_EQ(tabs, (std::vector<std::string>{"CBBreakCST_NM", "EdtST_ODR_ID", "EdtED_ODR_ID", "EdtPR_NM", "CBCST_NM",
                                            "EdtST_DT", "EdtED_DT", "EdtInpST_DT", "EdtInpED_DT", "BtnReload"}));
  auto* combo = Find<QComboBox>("CBCST_NM");
  EXPECT_EQ(combo->count(), 4) << "the empty item, A社 and Ｂ工業 (and the empty text)";

  // The printed text must hold N1's due '200601010000' shown as 2006/1/1, its amount with 円, and
  // its latest day followed by the plan mark.
  const std::string text = PrintAll("first.pdf");
  for (const char* shown : {"受注一覧", "件目", "2006/1/1", "受注番号：N1", "150,000円", "2006/1/11＊"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  // The page and title fonts the form's hidden controls carry.
  EXPECT_EQ(test::PdfFonts(dir + "first.pdf"), std::vector<std::string>{"IPAMincho"}) << "the page font, Mincho";
  Shell("pdftoppm -png -r 96 '" + dir + "first.pdf' '" + dir + "first'");
  ASSERT_TRUE(Form()->grab().save(QString::fromStdString(dir + "form.png")));

  // The entry dates cleared: every order.
  SetText("EdtInpST_DT", "");
  SetText("EdtInpED_DT", "");
  Reload();
  // With both entry dates empty, all 12 orders are listed over 10 pages.
  EXPECT_EQ(Orders().size(), 12u);
  EXPECT_EQ(Label(), "表示中のページ    1 /  10");
}

// An activation that finds the host loading its plug-ins does nothing, but
// the next one that rebuilds takes the latest entry day again.
TEST_F(OrderListScreen, AfterTheHostLoadedThePlugInsTheLatestEntryDayIsTakenAgain) {
  Open();
  SetText("EdtInpST_DT", "");
  SetText("EdtInpED_DT", "");
  Reload();
  ASSERT_EQ(Orders().size(), 12u);
  // N3 is entered on a later day directly in the database, without going through the form.
  ASSERT_EQ(test::Exec(db, "INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, STS_FG, CR_DT) VALUES "
                           "('N3', '製品Ｎ３', '20060331', 0, '2006/03/18 11:00:00')"),
            "");
  ASSERT_EQ(test::Exec(db, "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, STS_FG, IND_FG) VALUES "
                           "('N3', 'D1', '部品Ｄ', '20060331', 1, 0, 0)"),
            "");
  // While PLUGIN_READING is set the activation rebuilds nothing and only sets ResetInputDate, even
  // though T_ORDER_CHANGED carries a stamp.
  store.SetValue("PLUGIN_READING", "1");
  store.SetValue("T_ORDER_CHANGED", "20060320090000");
  BeforeActive();
  EXPECT_EQ(Orders().size(), 12u) << "nothing rebuilt while the host loads";
  EXPECT_EQ(Text("EdtInpST_DT"), "");
  EXPECT_TRUE(Main()->ResetInputDate);
  test::DeleteValues(store, {"PLUGIN_READING"});
  // Once the value is gone, the next activation takes the new latest day, lists N3 alone and
  // clears the flag.
  BeforeActive();
  EXPECT_EQ(Text("EdtInpST_DT"), "2006/03/18");
  EXPECT_EQ(Text("EdtInpED_DT"), "2006/03/18");
  EXPECT_EQ(Orders(), std::vector<std::string>{"N3"});
  EXPECT_FALSE(Main()->ResetInputDate);
}

TEST_F(OrderListScreen, ByCustomerThePageLabelNamesTheGroupsPage) {
  Open();
  SetText("EdtInpST_DT", "");
  SetText("EdtInpED_DT", "");
  // The check is toggled by clicking its paint box. Reload copies it into Filter.
  QTest::mouseClick(static_cast<TTransCheck*>(Find("CBBreakCST_NM"))->PaintBox(), Qt::LeftButton);
  Reload();
  ASSERT_TRUE(Main()->Filter.FltBreakCST_NM);
  const auto& pages = Main()->Pages();
  ASSERT_EQ(pages.PageCount, 10);
  for (int i = 0; i < 3; ++i) QTest::mouseClick(Find<QPushButton>("BtnNextPage"), Qt::LeftButton);
  // Page 4 is the first of the A社 group, so the label adds the group's name and its page within
  // the group's three.
  EXPECT_EQ(Label(), "表示中のページ    4 /  10 (A社   1 /  3)");
  ASSERT_TRUE(Form()->grab().save(QString::fromStdString(dir + "form-bycustomer.png")));
  const std::string text = PrintAll("bycustomer.pdf");
  EXPECT_NE(text.find("取引先：A社"), std::string::npos);
  // Only page 4 is turned into a picture.
  Shell("pdftoppm -png -r 96 -f 4 -l 4 '" + dir + "bycustomer.pdf' '" + dir + "bycustomer'");
}

TEST_F(OrderListScreen, TheReloadsChecksAndAFailingQuery) {
  Open();
  test::NoteboxHook hook;
  SetText("EdtST_DT", "2006/03/31");
  SetText("EdtED_DT", "2006/03/01");
  Reload();
  ASSERT_EQ(hook.Messages().size(), 1u);
  // A start day after the end gives one box: the filter's caption with color 255, then the swap
  // message with 0.
  EXPECT_EQ(hook.Messages()[0].lines, (std::vector<test::NoteLine>{{"\"納期による絞込み\"", 255},
                                                                   {"開始日と終了日の日付が入れ替わっています。", 0}}));
  // The refused reload keeps the filter that was in force.
  EXPECT_EQ(Main()->Filter.FltPAY_ST_DT, "") << "the filter in force stays";
  SetText("EdtST_DT", "");
  SetText("EdtED_DT", "");
  SetText("EdtInpST_DT", "2006/03/15");
  SetText("EdtInpED_DT", "2006/03/01");
  Reload();
  ASSERT_EQ(hook.Messages().size(), 2u);
  // Swapped entry dates name the entry-date filter in the second box.
  EXPECT_EQ(hook.Messages()[1].lines[0].text, "\"入力日による絞込み\"");

  SetText("EdtInpED_DT", "2006/03/15");
  // With valid dates again, dropping T_MNFINFO makes the query fail.
  ASSERT_EQ(test::Exec(db, "DROP TABLE T_MNFINFO"), "");
  Reload();
  ASSERT_EQ(hook.Messages().size(), 3u);
  ASSERT_FALSE(hook.Messages()[2].lines.empty());
  EXPECT_EQ(hook.Messages()[2].lines.back().text, "エラーが発生しました。");
  // After the failed query the form holds no pages, and the label says so.
  EXPECT_EQ(Main()->Pages().PageCount, 0);
  EXPECT_EQ(Label(), "表示可能なページがありません。");
}

}  // namespace
}  // namespace mirelo
