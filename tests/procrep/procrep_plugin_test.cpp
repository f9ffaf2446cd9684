// The process table and the work instruction sheet as the host runs them:
// 83procrep.qmx and 84instrrep.qmx loaded by the real loader of the group
// "Reports" in one process on the report shop, the clock stopped at Monday
// 2026-12-14 09:00. The period one builds is the one the other takes over;
// the table waits while the host loads; its reload's checks; all its pages
// printed to PDF, the form and the pages kept in t/schedsheets/.
#include <gtest/gtest.h>

#include <filesystem>

#include <dlfcn.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <cstdio>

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

using test::Landscape;
using test::Shell;

// The pictures' folder the sheet's and the table's tests share: made, never
// emptied (the tests run side by side; their files have their own names).
std::string SheetsFolder() {
  const std::string dir = test::TestBinDir() + "t/schedsheets/";
  std::filesystem::create_directories(dir);
  return dir;
}

class ScheduleSheets : public test::ReportPluginTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ShowReports({"MRL_REP_FROM_DATE", "MRL_REP_TO_DATE", "PLUGIN_READING", "REPLACE_STRINGS", "M_CALENDAR_CHANGED",
                 "M_RESOURCE_CHANGED", "M_RESCALENDAR_CHANGED"},
                {}, 1400, 860);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "83procrep.qmx"));
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "84instrrep.qmx"));
    ASSERT_EQ(host.loader.Count(), 2);
    host.ResizePanels();
  }
  void SetText(int module, const char* edit, const char* text) {
    Find<QLineEdit>(module, edit)->setText(QString::fromUtf8(text));
  }
  void Reload(int module) { QTest::mouseClick(Find<QPushButton>(module, "BtnReload"), Qt::LeftButton); }

  static constexpr int kTable = 0, kSheet = 1;
};

TEST_F(ScheduleSheets, OnePeriodSharedBetweenTheTwo) {
  EXPECT_EQ(host.loader.GetButton(kTable)->text().toStdString(), "工程表");
  EXPECT_EQ(host.loader.GetButton(kTable)->toolTip().toStdString(), "工程表をプレビュー・印刷します");
  EXPECT_EQ(Text(kTable, "EdtST_DT"), "2026/12/14");
  EXPECT_EQ(Text(kTable, "EdtED_DT"), "2026/12/20");
  EXPECT_EQ(Form(kTable)->Pages().PageCount, 0) << "opening builds nothing";
  host.Activate(kTable);
  EXPECT_EQ(Form(kTable)->Pages().PageCount, 1);
  EXPECT_EQ(Find<QLabel>(kTable, "LblPageNo")->text().toStdString(), "表示中のページ    1 /   1");

  // The table reloads the 15th to the 21st; the sheet takes it over once.
  SetText(kTable, "EdtST_DT", "2026/12/15");
  EXPECT_EQ(Text(kTable, "EdtED_DT"), "2026/12/21") << "the end follows the start";
  Reload(kTable);
  EXPECT_EQ(store.FindValue("MRL_REP_FROM_DATE"), "20261215");
  EXPECT_EQ(store.FindValue("MRL_REP_TO_DATE"), "20261221");
  host.Activate(kSheet);
  EXPECT_EQ(Text(kSheet, "EdtST_DT"), "2026/12/15");
  EXPECT_EQ(Text(kSheet, "EdtED_DT"), "2026/12/21");
  EXPECT_EQ(Form(kSheet)->Pages().PageIndex, 0);
  ASSERT_GE(Form(kSheet)->Pages().PageCount, 1);
  Form(kSheet)->Pages().PageIndex = 1;
  BeforeActive(kSheet);
  EXPECT_EQ(Form(kSheet)->Pages().PageIndex, 1) << "a second activation builds nothing";

  // The sheet's own reload of another week reaches the table.
  SetText(kSheet, "EdtST_DT", "2026/12/16");
  Reload(kSheet);
  BeforeActive(kTable);
  EXPECT_EQ(Text(kTable, "EdtST_DT"), "2026/12/16");
  EXPECT_EQ(Text(kTable, "EdtED_DT"), "2026/12/22");
}

TEST_F(ScheduleSheets, TheTableWaitsWhileTheHostLoads) {
  host.Activate(kTable);
  ASSERT_EQ(Form(kTable)->Pages().PageIndex, 0);
  store.SetValue("PLUGIN_READING", "1");
  store.SetValue("T_MNFINFO_CHANGED", "20261214091500");
  Form(kTable)->Pages().PageIndex = -1;
  BeforeActive(kTable);
  EXPECT_EQ(Form(kTable)->Pages().PageIndex, -1) << "nothing built while loading";
  store.SetValue("PLUGIN_READING", "");
  BeforeActive(kTable);
  EXPECT_EQ(Form(kTable)->Pages().PageIndex, 0) << "the change seen while loading is built now";
  Form(kTable)->Pages().PageIndex = -1;
  BeforeActive(kTable);
  EXPECT_EQ(Form(kTable)->Pages().PageIndex, -1) << "and only once";
}

TEST_F(ScheduleSheets, TheTablesReloadChecksAndPrint) {
  host.Activate(kTable);
  test::NoteboxHook hook;
  SetText(kTable, "EdtST_DT", "");
  Reload(kTable);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].lines,
            (std::vector<test::NoteLine>{{"\"工程表期間の開始日\"", 255}, {"の入力が行われていません。", 0}}));
  EXPECT_EQ(Focused(), "EdtST_DT");
  SetText(kTable, "EdtST_DT", "2026/12/21");
  SetText(kTable, "EdtED_DT", "2026/12/15");
  Reload(kTable);
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(hook.Messages()[1].lines,
            (std::vector<test::NoteLine>{{"\"工程表期間\"", 255}, {"開始日と終了日の日付が入れ替わっています。", 0}}));
  EXPECT_EQ(Focused(), "EdtST_DT");

  // A period without a planned job: no page, printing off.
  SetText(kTable, "EdtST_DT", "2027/03/01");
  Reload(kTable);
  EXPECT_EQ(Find<QLabel>(kTable, "LblPageNo")->text().toStdString(), "表示可能なページがありません。");
  EXPECT_FALSE(Find<QPushButton>(kTable, "BtnPrint")->isEnabled());

  SetText(kTable, "EdtST_DT", "2026/12/14");
  Reload(kTable);
  const std::string dir = SheetsFolder();
  const std::string pdf = dir + "procrep.pdf";
  const std::string text = PrintAll(pdf, kTable);
  EXPECT_NE(text.find("工程表"), std::string::npos) << text;
  EXPECT_NE(text.find("O1 D1"), std::string::npos) << text;
  const std::string info = Shell("pdfinfo '" + pdf + "'");
  EXPECT_TRUE(Landscape(info)) << info;
  EXPECT_EQ(test::PdfFonts(pdf), std::vector<std::string>{"IPAMincho"}) << "the page font, Mincho";
  Shell("pdftoppm -png -r 60 '" + pdf + "' '" + dir + "procrep-pdf'");
  host.Activate(kTable);
  ASSERT_TRUE(Form(kTable)->grab().save(QString::fromStdString(dir + "procrep-form.png")));
}

}  // namespace
}  // namespace mirelo
