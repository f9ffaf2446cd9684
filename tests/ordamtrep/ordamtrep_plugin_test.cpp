// The amount table by order as the host runs it: 86ordamtrep.qmx loaded
// through the real loader of the group "Reports" on the report shop, on the
// host's connection, the clock stopped at 2026-12-14 09:00. Its filter
// pane, the reload's checks, the latest-actual box, the customer combo at a
// rebuilding activation, and its pages printed to PDF through the print
// button; the form and every page kept as pictures in t/ordamtrep/.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <regex>

#include "components/transcheck.h"
#include "core/valstorecall.h"
#include "dbtest.h"
#include "frmmain.h"
#include "model/updatecontrol.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "reportplugintest.h"
#include "reportshop.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using test::Shell;

// O4, finished, with its work and actuals in the month before the day; O1
// and O4 of the customer Ａ商事, O2 of Ｂ工業.
const char kFinishedWork[] = R"(
UPDATE T_ORDER SET CST_NM = 'Ａ商事' WHERE ODR_ID = 'O1';
UPDATE T_ORDER SET CST_NM = 'Ｂ工業' WHERE ODR_ID = 'O2';
INSERT INTO T_ORDER (ODR_ID, PR_NM, CST_NM, PAY_DT, BUD_CT, QTY_CT, STS_FG) VALUES
  ('O4', '製品Ｄ', 'Ａ商事', '20261205', 50000, 2, 2);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, STS_FG) VALUES ('O4', 'D1', '部品Ｄ１', '20261205', 2, 2);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('O4', 'D1', 1, 10, 0, '26-R11', '26-R11', 2, 60, 'G1', 'M1', '202612010800', '202612011200', 0, 2, 0),
  ('O4', 'D1', 1, 20, 0, '26-R12', '26-R12', 1, 120, 'G1', 'M2', '202612020800', '202612021000', 0, 2, 0);
INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, STS_FG) VALUES
  ('26-R11', '202612010800', 'O4', 'D1', 'M1', '202612011230', 150, 2, 75, 2),
  ('26-R12', '202612020800', 'O4', 'D1', 'M2', '202612020930', 90, 1, 90, 2);
)";

// A finished order of a new customer, written as another screen would.
const char* const kAnotherFinishedOrder[] = {
    "INSERT INTO T_ORDER (ODR_ID, PR_NM, CST_NM, PAY_DT, BUD_CT, QTY_CT, STS_FG) VALUES "
    "('O6', '製品Ｆ', 'Ｃ販売', '20261205', 0, 1, 2)",
    "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, STS_FG) VALUES "
    "('O6', 'D1', '部品Ｆ１', '20261205', 1, 2)",
    "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, "
    "RES_ID, ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES ('O6', 'D1', 1, 10, 0, '26-R61', '26-R61', 1, 60, 'G1', "
    "'M1', '202612030800', '202612030900', 0, 2, 0)",
    "INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, STS_FG) VALUES "
    "('26-R61', '202612030800', 'O6', 'D1', 'M1', '202612030900', 60, 1, 60, 2)"};

class OrdAmtScreen : public test::ReportPluginTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ShowReports({"PLUGIN_READING", "REPLACE_STRINGS", "MRL_BACKDAYS", "MRL_FOREDAYS"}, {kFinishedWork}, 1200, 800);
    dir = folder_;
  }
  static void SetUpTestSuite() { folder_ = test::FreshFolder("ordamtrep"); }
  void Open() { OpenReport("86ordamtrep.qmx"); }
  // The plug-in's form; this program builds the same form code, so its
  // members read as they are.
  ordamtrep::TFrmMain* Main() { return static_cast<ordamtrep::TFrmMain*>(Form()); }
  // The box is the plug-in's own copy of the class, which qobject_cast does
  // not know as this program's.
  TTransCheck* Span() { return static_cast<TTransCheck*>(Find("CBJSpan")); }
  void SetText(const char* edit, const char* text) { Find<QLineEdit>(edit)->setText(QString::fromUtf8(text)); }
  void Reload() { QTest::mouseClick(Find<QPushButton>("BtnReload"), Qt::LeftButton); }
  std::vector<std::string> Customers() {
    std::vector<std::string> items;
    auto* combo = Find<QComboBox>("CBCST_NM");
    for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
    return items;
  }
  // Prints every page through the print button into a PDF file; its text.
  std::string PrintAll(const std::string& name) {
    int offered = 0;
    const std::string text = ReportPluginTest::PrintAll(dir + name, 0, &offered);
    EXPECT_EQ(offered, Form()->Pages().PageCount);
    return text;
  }

  static inline std::string folder_;
  std::string dir;
};

TEST_F(OrdAmtScreen, TheFirstActivationBuildsForTheStartFilter) {
  Open();
  EXPECT_EQ(host.loader.GetButton(0)->text().toStdString(), "金額その２");
  EXPECT_EQ(host.loader.GetButton(0)->toolTip().toStdString(), "受注番号別金額表をプレビュー・印刷します");
  EXPECT_EQ(Text("EdtST_DT"), "2026/11/14");
  EXPECT_EQ(Text("EdtED_DT"), "2026/12/14");
  EXPECT_EQ(Focused(), "EdtST_ODR_ID");
  std::vector<std::string> tabs;
  for (QWidget* w = Find("EdtST_ODR_ID"); tabs.size() < 9; w = w->nextInFocusChain())
    if (w->focusPolicy() & Qt::TabFocus) tabs.push_back(w->objectName().toStdString());
  EXPECT_EQ(tabs, (std::vector<std::string>{"EdtST_ODR_ID", "EdtED_ODR_ID", "EdtPR_NM", "CBCST_NM", "EdtREMARK",
                                            "CBJSpan", "EdtST_DT", "EdtED_DT", "BtnReload"}));
  EXPECT_TRUE(Find<QToolButton>("SpbStsFg0")->isEnabled());
  EXPECT_FALSE(Find<QToolButton>("SpbStsFg0")->isChecked());
  EXPECT_FALSE(Find<QToolButton>("SpbStsFg1")->isChecked());
  EXPECT_TRUE(Find<QToolButton>("SpbStsFg2")->isChecked());
  EXPECT_EQ(Customers(), (std::vector<std::string>{"", "Ａ商事", "Ｂ工業"}));
  EXPECT_EQ(Label(), "表示中のページ    1 /   1");
  // Only O4 is finished with actuals in the span.
  EXPECT_EQ(Main()->AmountManager.FOrderFilter, std::vector<std::string>{"O4"});
  const std::string text = PrintAll("first.pdf");
  EXPECT_NE(text.find("受注番号別金額表"), std::string::npos) << text;
  EXPECT_NE(text.find("■ 受注番号別一覧"), std::string::npos);
  EXPECT_NE(text.find("受注番号：O4"), std::string::npos);
  EXPECT_EQ(text.find("受注番号：O1"), std::string::npos);
  EXPECT_TRUE(std::regex_search(text, std::regex("Page +1 / 1")));
  // The page, caption and heading fonts the form's hidden controls carry.
  EXPECT_EQ(test::PdfFonts(dir + "first.pdf"), std::vector<std::string>{"IPAMincho"}) << "the page font, Mincho";
  ASSERT_TRUE(Form()->grab().save(QString::fromStdString(dir + "form.png")));
  Shell("pdftoppm -png -r 96 '" + dir + "first.pdf' '" + dir + "first'");

  // Every status down, the span off: all five orders, over several pages.
  QTest::mouseClick(Span()->PaintBox(), Qt::LeftButton);
  QTest::mouseClick(Find<QToolButton>("SpbStsFg0"), Qt::LeftButton);
  QTest::mouseClick(Find<QToolButton>("SpbStsFg1"), Qt::LeftButton);
  Reload();
  EXPECT_EQ(Main()->AmountManager.OrderCount(), 4u);
  const std::string all = PrintAll("all.pdf");
  for (const char* order : {"受注番号：O1", "受注番号：O2", "受注番号：O3", "受注番号：O4"})
    EXPECT_NE(all.find(order), std::string::npos) << order;
  Shell("pdftoppm -png -r 96 '" + dir + "all.pdf' '" + dir + "all'");
  ASSERT_TRUE(Form()->grab().save(QString::fromStdString(dir + "form-all.png")));
}

TEST_F(OrdAmtScreen, TheReloadsChecksStopItAndRebuildNothing) {
  Open();
  ASSERT_EQ(Main()->AmountManager.OrderCount(), 1u);
  for (const char* sql : kAnotherFinishedOrder) ASSERT_EQ(test::Exec(db, sql), "");
  test::NoteboxHook hook;
  SetText("EdtST_ODR_ID", "A100");
  SetText("EdtED_ODR_ID", "A099");
  Reload();
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].lines, (std::vector<test::NoteLine>{{"\"受注番号による絞込み\"", 255},
                                                                   {"開始受注番号と終了受注番号が入れ替わっています。", 0}}));
  EXPECT_EQ(Focused(), "EdtST_ODR_ID");
  EXPECT_EQ(Main()->AmountManager.OrderCount(), 1u) << "nothing rebuilt";
  EXPECT_EQ(Main()->Filter.FltST_ODR_ID, "");

  SetText("EdtST_ODR_ID", "");
  SetText("EdtED_ODR_ID", "");
  SetText("EdtST_DT", "2026/12/14");
  SetText("EdtED_DT", "2026/12/01");
  Reload();
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(hook.Messages()[1].lines[1].text, "開始日と終了日が入れ替わっています。");
  EXPECT_EQ(Focused(), "EdtST_DT");

  SetText("EdtST_DT", "2026/12/01");
  SetText("EdtED_DT", "2026/12/14");
  QTest::mouseClick(Find<QToolButton>("SpbStsFg2"), Qt::LeftButton);
  Reload();
  ASSERT_EQ(hook.Messages().size(), 3u);
  EXPECT_EQ(hook.Messages()[2].lines[1].text, "状態が選択されていません。");

  QTest::mouseClick(Find<QToolButton>("SpbStsFg2"), Qt::LeftButton);
  Reload();
  EXPECT_EQ(hook.Messages().size(), 3u);
  EXPECT_EQ(Main()->AmountManager.FOrderFilter, (std::vector<std::string>{"O4", "O6"}));
}

TEST_F(OrdAmtScreen, TheLatestActualBoxServesTheDatesOrTheFirstStatus) {
  Open();
  auto* span = Span();
  auto* first = Find<QToolButton>("SpbStsFg0");
  QTest::mouseClick(first, Qt::LeftButton);
  ASSERT_TRUE(first->isChecked());
  QTest::mouseClick(span->PaintBox(), Qt::LeftButton);
  EXPECT_FALSE(span->Checked());
  for (const char* name : {"EdtST_DT", "DtpST_DT", "EdtED_DT", "DtpED_DT"}) EXPECT_FALSE(Find(name)->isEnabled()) << name;
  EXPECT_TRUE(first->isEnabled());
  EXPECT_TRUE(first->isChecked());
  QTest::mouseClick(span->PaintBox(), Qt::LeftButton);
  EXPECT_TRUE(span->Checked());
  for (const char* name : {"EdtST_DT", "DtpST_DT", "EdtED_DT", "DtpED_DT"}) EXPECT_TRUE(Find(name)->isEnabled()) << name;
  EXPECT_FALSE(first->isEnabled());
  EXPECT_FALSE(first->isChecked()) << "released when disabled";
  QTest::mouseClick(span->PaintBox(), Qt::LeftButton);
  EXPECT_TRUE(first->isEnabled());
  EXPECT_FALSE(first->isChecked()) << "enabled again, still up";

  // The span on with both days empty restricts nothing.
  QTest::mouseClick(span->PaintBox(), Qt::LeftButton);
  SetText("EdtST_DT", "");
  SetText("EdtED_DT", "");
  QTest::mouseClick(Find<QToolButton>("SpbStsFg1"), Qt::LeftButton);
  Reload();
  EXPECT_EQ(Main()->AmountManager.FOrderFilter, (std::vector<std::string>{"O1", "O3", "O4"}));
  EXPECT_NE(Label(), "表示可能なページがありません。");
}

// Leaving a span edit rewrites it with the data screens' reader, a day
// typed without a year before today moved into next year; the picker reads
// the edit without that move.
TEST_F(OrdAmtScreen, TheSpanEditsReadTheDaysAheadWhenLeft) {
  Open();
  auto* edit = Find<QLineEdit>("EdtST_DT");
  auto* picker = Find<QDateEdit>("DtpST_DT");
  const struct {
    const char* typed;
    const char* left;
  } cases[] = {
      {"0101", "2027/01/01"},     {"1213", "2027/12/13"}, {"1214", "2026/12/14"}, {"1215", "2026/12/15"},
      {"06:01:01", "2006/01/01"}, {"060101", "2006/01/01"}, {"20261101", "2026/11/01"}, {"13/45", ""},
  };
  for (const auto& c : cases) {
    edit->setFocus(Qt::OtherFocusReason);
    edit->setText(QString::fromUtf8(c.typed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(Text("EdtST_DT"), c.left) << c.typed;
  }
  Find("EdtST_ODR_ID")->setFocus(Qt::OtherFocusReason);
  edit->setText("0101");
  picker->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(picker->date(), QDate(2026, 1, 1)) << "the picker takes the day as typed";
}

TEST_F(OrdAmtScreen, ACustomerAddedElsewhereAppearsAndTheChosenOneStays) {
  Open();
  auto* combo = Find<QComboBox>("CBCST_NM");
  combo->setCurrentIndex(1);
  ASSERT_EQ(combo->currentText().toStdString(), "Ａ商事");
  for (const char* sql : kAnotherFinishedOrder) ASSERT_EQ(test::Exec(db, sql), "");
  BeforeActive();
  EXPECT_EQ(Customers(), (std::vector<std::string>{"", "Ａ商事", "Ｂ工業"})) << "no stamp moved: no rebuild";
  store.SetValue("T_ORDER_CHANGED", "20261214090000");
  BeforeActive();
  EXPECT_EQ(Customers(), (std::vector<std::string>{"", "Ａ商事", "Ｂ工業", "Ｃ販売"}));
  EXPECT_EQ(combo->currentText().toStdString(), "Ａ商事");
  // The activation rebuilt with the filter in force, not the chosen customer.
  EXPECT_EQ(Main()->AmountManager.FOrderFilter, (std::vector<std::string>{"O4", "O6"}));
  Reload();
  EXPECT_EQ(Main()->AmountManager.FOrderFilter, std::vector<std::string>{"O4"});
}

}  // namespace
}  // namespace mirelo
