// The work instruction sheet as the host runs it: 84instrrep.qmx loaded
// through the real loader of the group "Reports" on the report shop, on the
// host's connection, the clock stopped at Monday 2026-12-14 09:00. Its start
// (a week from today, published to the shared period, every resource
// selected), the end date following the start, the reload's checks, the
// shared period taken over at activation and its own build not triggering
// itself, the host's loading, and all pages printed to PDF; the form and
// the pages kept as pictures in t/schedsheets/.
#include <gtest/gtest.h>

#include <filesystem>

#include <dlfcn.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <regex>

#include "cellink.h"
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

const std::vector<std::string> kSharedKeys = {"MRL_REP_FROM_DATE", "MRL_REP_TO_DATE", "PLUGIN_READING",
                                              "REPLACE_STRINGS", "M_CALENDAR_CHANGED", "M_RESOURCE_CHANGED",
                                              "M_RESCALENDAR_CHANGED"};

class SheetScreen : public test::ReportPluginTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ShowReports(kSharedKeys, {}, 1400, 860);
  }
  void Open() { OpenReport("84instrrep.qmx"); }
  void TypeAndLeave(const char* edit, const char* text) {
    QLineEdit* e = Find<QLineEdit>(edit);
    e->setFocus();
    QApplication::processEvents();
    e->clear();
    QTest::keyClicks(e, QString::fromUtf8(text));
    Find("BtnReload")->setFocus();
    QApplication::processEvents();
  }
  void ClickItem(int row) {
    auto* list = Find<QListWidget>("LBResources");
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  }
};

TEST_F(SheetScreen, StartsOnAWeekFromTodayAndBuildsEveryResource) {
  Open();
  EXPECT_EQ(host.loader.GetButton(0)->text().toStdString(), "指示書");
  EXPECT_EQ(host.loader.GetButton(0)->toolTip().toStdString(), "指示書をプレビュー・印刷します");
  EXPECT_EQ(Text("EdtST_DT"), "2026/12/14");
  EXPECT_EQ(Text("EdtED_DT"), "2026/12/20");
  EXPECT_EQ(store.FindValue("MRL_REP_FROM_DATE"), "20261214");
  EXPECT_EQ(store.FindValue("MRL_REP_TO_DATE"), "20261220");
  auto* list = Find<QListWidget>("LBResources");
  ASSERT_EQ(list->count(), 2) << "the in-house resources only";
  EXPECT_EQ(list->selectedItems().size(), 2);
  EXPECT_EQ(Form()->Pages().PageCount, 2);
  EXPECT_EQ(Label(), "表示中のページ    1 /   2 (M1   1 /  1)");

  // A click toggles one resource.
  ClickItem(1);
  EXPECT_EQ(list->selectedItems().size(), 1);
  ClickItem(1);
  EXPECT_EQ(list->selectedItems().size(), 2);

  const std::string dir = SheetsFolder();
  const std::string pdf = dir + "instrrep.pdf";
  const std::string text = PrintAll(pdf);
  EXPECT_NE(text.find("作業指示書"), std::string::npos) << text;
  EXPECT_NE(text.find("26-R03"), std::string::npos);
  EXPECT_NE(text.find("O1"), std::string::npos);
  const std::string info = Shell("pdfinfo '" + pdf + "'");
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2\n"))) << info;
  EXPECT_TRUE(Landscape(info)) << info;
  EXPECT_EQ(test::PdfFonts(pdf), std::vector<std::string>{"IPAMincho"}) << "the page font, Mincho";
  Shell("pdftoppm -png -r 60 '" + pdf + "' '" + dir + "instrrep-pdf'");
  ASSERT_TRUE(Form()->grab().save(QString::fromStdString(dir + "instrrep-form.png")));
}

// Both lines of a resource item, its code over its name, stand whole inside
// the item as painted, above its bottom line and each inside its own clip:
// the code's top is not cut; the name stays below the code.
TEST_F(SheetScreen, BothLinesOfAResourceStandWholeInsideItsItem) {
  Open();
  auto* list = Find<QListWidget>("LBResources");
  const auto painting = test::RecordPainting(*list->viewport());
  const std::pair<std::string, std::string> items[] = {{"M1", "　マシニング１"}, {"M2", "　マシニング２"}};
  ASSERT_EQ(list->count(), 2);
  for (int i = 0; i < 2; ++i) {
    const auto& [code, name] = items[i];
    const QRect item = list->visualItemRect(list->item(i));
    ASSERT_EQ(item.height(), 28);
    EXPECT_TRUE(test::DrawnWholeInCell(*painting, item, code));
    EXPECT_TRUE(test::DrawnWholeInCell(*painting, item, name));
    const test::TRecordedText* upper = painting->FindText(code);
    const test::TRecordedText* lower = painting->FindText(name);
    ASSERT_TRUE(upper != nullptr && lower != nullptr);
    EXPECT_LE(upper->ink.bottom(), lower->ink.top() + 0.5) << code << " over " << name;
  }
}

TEST_F(SheetScreen, TheEndFollowsTheStartAndTheReloadChecks) {
  Open();
  TypeAndLeave("EdtST_DT", "20261221");
  EXPECT_EQ(Text("EdtST_DT"), "2026/12/21");
  EXPECT_EQ(Text("EdtED_DT"), "2026/12/27");

  test::NoteboxHook hook;
  Find<QLineEdit>("EdtED_DT")->setText("2026/12/20");
  QTest::mouseClick(Find<QPushButton>("BtnReload"), Qt::LeftButton);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].lines,
            (std::vector<test::NoteLine>{{"\"指示書期間\"", 255}, {"開始日と終了日の日付が入れ替わっています。", 0}}));
  EXPECT_EQ(Focused(), "EdtST_DT");

  // Leaving the start edit would set the end again.
  Find("LBResources")->setFocus();
  Find<QLineEdit>("EdtED_DT")->setText("");
  QTest::mouseClick(Find<QPushButton>("BtnReload"), Qt::LeftButton);
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(hook.Messages()[1].lines[0].text, "\"指示書期間の終了日\"");
  EXPECT_EQ(Focused(), "EdtED_DT");

  // A one-day period is valid; without a resource the list is asked for.
  Find<QLineEdit>("EdtED_DT")->setText("2026/12/21");
  ClickItem(0);
  ClickItem(1);
  QTest::mouseClick(Find<QPushButton>("BtnReload"), Qt::LeftButton);
  ASSERT_EQ(hook.Messages().size(), 3u);
  EXPECT_EQ(hook.Messages()[2].lines,
            (std::vector<test::NoteLine>{{"\"印刷対象リソース\"", 255},
                                         {"印刷対象のリソースが一つも選択されていません。", 0}}));
  EXPECT_EQ(Focused(), "LBResources");
  // An activation without a selection builds nothing.
  store.SetValue("T_MNFINFO_CHANGED", "20261214090000");
  Form()->Pages().PageIndex = 1;
  BeforeActive();
  EXPECT_EQ(Form()->Pages().PageIndex, 1);
  EXPECT_EQ(Text("EdtST_DT"), "2026/12/14") << "the shared period is taken over all the same";

  Find<QLineEdit>("EdtST_DT")->setText("2026/12/21");
  Find<QLineEdit>("EdtED_DT")->setText("2026/12/21");
  ClickItem(0);
  QTest::mouseClick(Find<QPushButton>("BtnReload"), Qt::LeftButton);
  EXPECT_EQ(hook.Messages().size(), 3u);
  EXPECT_EQ(store.FindValue("MRL_REP_FROM_DATE"), "20261221");
  EXPECT_EQ(store.FindValue("MRL_REP_TO_DATE"), "20261221");
  EXPECT_EQ(Label(), "表示可能なページがありません。") << "nothing planned on M1 that day";
}

TEST_F(SheetScreen, TakesTheSharedPeriodOverAndNeverTriggersItself) {
  Open();
  // Its own build published its period: the next activation builds nothing.
  Form()->Pages().PageIndex = 1;
  BeforeActive();
  EXPECT_EQ(Form()->Pages().PageIndex, 1);

  // Another report built the 15th to the 21st.
  store.SetValue("MRL_REP_FROM_DATE", "20261215");
  store.SetValue("MRL_REP_TO_DATE", "20261221");
  BeforeActive();
  EXPECT_EQ(Text("EdtST_DT"), "2026/12/15");
  EXPECT_EQ(Text("EdtED_DT"), "2026/12/21");
  EXPECT_EQ(Form()->Pages().PageIndex, 0) << "rebuilt";
  Form()->Pages().PageIndex = 1;
  BeforeActive();
  EXPECT_EQ(Form()->Pages().PageIndex, 1) << "a second activation builds nothing";

  // While the host loads its plug-ins a change waits for the next activation.
  store.SetValue("PLUGIN_READING", "1");
  store.SetValue("T_ORDER_CHANGED", "20261214093000");
  BeforeActive();
  EXPECT_EQ(Form()->Pages().PageIndex, 1);
  store.SetValue("PLUGIN_READING", "");
  BeforeActive();
  EXPECT_EQ(Form()->Pages().PageIndex, 0);
}

}  // namespace
}  // namespace mirelo
