// The amount table by resource as the host runs it: 85resamtrep.qmx loaded
// through the real loader of the group "Reports" on the report shop, on the
// host's connection, the clock stopped at 2026-12-14 09:00. Its period
// edits, the reload's checks and messages, its rebuilds (at activation for
// the period in force), and its pages printed to PDF through the print
// button; the form and page 1 kept as pictures in t/resamtrep/.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <regex>

#include "core/valstorecall.h"
#include "dbtest.h"
#include "model/updatecontrol.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "reportframe/frmreport.h"
#include "reportplugintest.h"
#include "reportshop.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using test::Shell;

// Work in the month before the day: O4 on M1 and M2 with its budget, and
// unplanned work of O5 (no product name) on M1.
const char kPeriodWork[] = R"(
INSERT INTO T_ORDER (ODR_ID, PR_NM, BUD_CT, STS_FG) VALUES ('O4', '製品Ｄ', 50000, 1), ('O5', NULL, 0, 1);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, STS_FG) VALUES ('O4', 'D1', '部品Ｄ１', 1), ('O5', 'D1', NULL, 1);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('O4', 'D1', 1, 10, 0, '26-R11', '26-R11', 2, 60, 'G1', 'M1', '202612010800', '202612011200', 0, 2, 0),
  ('O4', 'D1', 1, 20, 0, '26-R12', '26-R12', 1, 120, 'G1', 'M2', '202612020800', '202612021000', 0, 2, 0),
  ('O5', 'D1', 0, 0, 0, '26-R13', '26-R13', 1, 30, 'G1', 'M1', NULL, NULL, 0, 2, 1);
INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, STS_FG) VALUES
  ('26-R11', '202612010800', 'O4', 'D1', 'M1', '202612011230', 150, 2, 75, 2),
  ('26-R12', '202612020800', 'O4', 'D1', 'M2', '202612020930', 90, 1, 90, 2),
  ('26-R13', '202612031300', 'O5', 'D1', 'M1', '202612031330', 30, 1, 30, 2);
)";

// The period line as the PDF's text reads it (its wave dash may come back
// as another one).
bool HasPeriod(const std::string& text, const std::string& first, const std::string& last) {
  return std::regex_search(text, std::regex("期間： 2026\\(令和8\\)年" + first + " .+ 2026\\(令和8\\)年" + last));
}

class ResAmtScreen : public test::ReportPluginTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ShowReports({"PLUGIN_READING", "REPLACE_STRINGS", "MRL_BACKDAYS", "MRL_FOREDAYS"}, {kPeriodWork}, 1200, 800);
    dir = folder_;
  }
  static void SetUpTestSuite() { folder_ = test::FreshFolder("resamtrep"); }
  void Open() { OpenReport("85resamtrep.qmx"); }
  void TypeAndLeave(const char* edit, const char* text) {
    QLineEdit* e = Find<QLineEdit>(edit);
    e->setFocus();
    QApplication::processEvents();
    e->clear();
    e->insert(QString::fromUtf8(text));
    Find("BtnReload")->setFocus();
    QApplication::processEvents();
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

TEST_F(ResAmtScreen, ButtonStartPeriodAndFirstBuild) {
  Open();
  EXPECT_EQ(host.loader.GetButton(0)->text().toStdString(), "金額その１");
  EXPECT_EQ(host.loader.GetButton(0)->toolTip().toStdString(), "リソース別金額表をプレビュー・印刷します");
  EXPECT_EQ(Text("EdtST_DT"), "2026/11/14");
  EXPECT_EQ(Text("EdtED_DT"), "2026/12/13");
  EXPECT_EQ(Focused(), "EdtST_DT");
  EXPECT_NE(Label(), "表示可能なページがありません。");
  const std::string text = PrintAll("first.pdf");
  EXPECT_TRUE(HasPeriod(text, "11月14日", "12月13日")) << text;
  EXPECT_NE(text.find("■ 集計グループ別一覧"), std::string::npos);
  EXPECT_NE(text.find("（予定外作業）"), std::string::npos) << "O5 has no product name";
  EXPECT_TRUE(std::regex_search(text, std::regex("Page +1 / 1")));
  EXPECT_EQ(test::PdfFonts(dir + "first.pdf"), std::vector<std::string>{"IPAMincho"}) << "the page font, Mincho";
  ASSERT_TRUE(Form()->grab().save(QString::fromStdString(dir + "form.png")));
  Shell("pdftoppm -png -r 96 -f 1 -l 1 '" + dir + "first.pdf' '" + dir + "page'");
}

TEST_F(ResAmtScreen, PeriodEditsAndTheReloadsChecks) {
  Open();
  TypeAndLeave("EdtST_DT", "060101");
  EXPECT_EQ(Text("EdtST_DT"), "2006/01/01");
  EXPECT_EQ(Text("EdtED_DT"), "2006/01/31");
  TypeAndLeave("EdtST_DT", "xyz");
  EXPECT_EQ(Text("EdtST_DT"), "");
  EXPECT_EQ(Text("EdtED_DT"), "2006/01/31");
  EXPECT_TRUE(Find("LblST_DT")->property("flash").toBool());
  EXPECT_FALSE(Find("LblED_DT")->property("flash").toBool());
  EXPECT_EQ(Find("LblST_DT")->property("interval").toInt(), 100);
  EXPECT_TRUE(Find("LblST_DT")->property("reverse").toBool());

  test::NoteboxHook hook;
  QTest::mouseClick(Find<QPushButton>("BtnReload"), Qt::LeftButton);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].lines,
            (std::vector<test::NoteLine>{{"\"集計期間の開始日\"", 255}, {"の入力が行われていません。", 0}}));
  EXPECT_EQ(Focused(), "EdtST_DT");

  TypeAndLeave("EdtST_DT", "2006/02/01");
  Find<QLineEdit>("EdtED_DT")->setText("2006/01/31");
  QTest::mouseClick(Find<QPushButton>("BtnReload"), Qt::LeftButton);
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(hook.Messages()[1].lines[1].text, "開始日と終了日の日付が入れ替わっています。");
}

TEST_F(ResAmtScreen, ActivationRebuildsForThePeriodInForce) {
  Open();
  TypeAndLeave("EdtST_DT", "20261201");
  store.SetValue("T_MNFDATA_CHANGED", "20261214090000");
  BeforeActive();
  const std::string text = PrintAll("activation.pdf");
  EXPECT_TRUE(HasPeriod(text, "11月14日", "12月13日")) << text;
  EXPECT_EQ(Text("EdtST_DT"), "2026/12/01") << "the edits stay as typed";
  // A passed reload takes the edits over.
  QTest::mouseClick(Find<QPushButton>("BtnReload"), Qt::LeftButton);
  EXPECT_TRUE(HasPeriod(PrintAll("reload.pdf"), "12月1日", "12月31日"));
}

}  // namespace
}  // namespace mirelo
