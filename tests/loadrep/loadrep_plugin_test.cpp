// The load accumulation table as the host runs it: 82loadrep.qmx loaded
// through the real loader of the group "Reports" on the report shop, on the
// host's connection, the clock stopped at 2026-12-14 09:00. Its month
// combos, the toggling resource list, the reload's checks and messages, the
// reload of the list when the resources moved, and its pages printed to PDF
// through the print button; the form and page 1 kept as pictures in
// t/loadrep/. The month combos of other days on the form itself with a
// fixed clock.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "components/activecombobox.h"
#include "core/valstorecall.h"
#include "dbtest.h"
#include "frmmain.h"
#include "model/updatecontrol.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "reportframe/frmreport.h"
#include "reportshop.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using test::Shell;

// Creates the picture folder if it is missing, on every call; the path ends in '/'.
std::string Dir() {
  const std::string dir = test::TestBinDir() + "t/loadrep/";
  std::filesystem::create_directories(dir);
  return dir;
}

// Unlike the load graph's fixture, SetUp opens the shop and shows the host but loads no plug-in.
// Each test calls Open, so a test can change the store or the data first.
class LoadScreen : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    test::DeleteValues(store, TUpdateControl::ModelKeys());
    test::DeleteValues(store, {"PLUGIN_READING", "REPLACE_STRINGS"});
    OpenOwnFile({test::kReportShop});
    ASSERT_TRUE(host.Show(1200, 800, 57));
    QApplication::setActiveWindow(&host.window);
    // Set before Open's AddPlugin, so the plug-in loads under "Reports".
    host.loader.SetGroupName("Reports");
  }
  void TearDown() override {
    host.loader.ClosePlugins();
    DbTest::TearDown();
  }
  void Open() {
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "82loadrep.qmx"));
    ASSERT_EQ(host.loader.Count(), 1);
    host.ResizePanels();
    ASSERT_NE(Form(), nullptr);
    host.Activate(0);
  }
  // Calls the module's exported BeforeActive with no arguments, as the host does before showing
  // the panel.
  void BeforeActive() { reinterpret_cast<void (*)()>(dlsym(host.loader.GetModule(0), "BeforeActive"))(); }
  QWidget* Form() { return host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain"); }
  template <class T = QWidget>
  T* Find(const char* name) {
    T* w = Form()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::string Label() { return Find<QLabel>("LblPageNo")->text().toStdString(); }
  std::string Focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() : "";
  }
  QListWidget* List() { return Find<QListWidget>("LBResources"); }
  // One flag per list item, in list order.
  std::vector<bool> Selection() {
    std::vector<bool> out;
    for (int i = 0; i < List()->count(); ++i) out.push_back(List()->item(i)->isSelected());
    return out;
  }
  void ClickItem(int row) {
    const QRect r = List()->visualItemRect(List()->item(row));
    // The click lands on the item's centre in the viewport. The tests show that a click toggles
    // the item's selection.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, r.center());
  }
  void Reload() { QTest::mouseClick(Find<QPushButton>("BtnReload"), Qt::LeftButton); }
  // Every page through the print button into a PDF file; its text.
  std::string PrintAll(const std::string& name, QPageLayout::Orientation* orientation = nullptr) {
    const std::string pdf = Dir() + name;
    // The old file is removed, so a print that wrote nothing cannot pass on a stale PDF.
    QFile::remove(QString::fromStdString(pdf));
    auto* form = static_cast<report::TReportForm*>(Form());
    int offered = 0;
    // Replaces the dialog. It records the page count offered, sends every page to the PDF file and
    // reports the orientation the form set, then returns true as if the user accepted.
    form->PrintDialog = [&](QWidget*, QPrinter& printer, int pageCount) {
      offered = pageCount;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      printer.setPrintRange(QPrinter::AllPages);
      if (orientation) *orientation = printer.pageLayout().orientation();
      return true;
    };
    QTest::mouseClick(Find<QPushButton>("BtnPrint"), Qt::LeftButton);
    // The real dialog is restored after the click, so later prints through this form show it
    // again.
    form->PrintDialog = report::ShowPrintDialog;
    EXPECT_EQ(offered, form->Pages().PageCount);
    // The PDF as text with its layout kept, for searching.
    return Shell("pdftotext -layout '" + pdf + "' -");
  }

  TValStoreCall store;
  test::TPluginHost host;
};

TEST_F(LoadScreen, FirstActivationBuildsEveryResourcesPages) {
  Open();
  EXPECT_EQ(host.loader.GetButton(0)->text().toStdString(), "山積表");
  EXPECT_EQ(Focused(), "CBST_DT");
  auto* start = Find<QComboBox>("CBST_DT");
  auto* end = Find<QComboBox>("CBED_DT");
  // Sixty months offered from the clock's month; the end starts three months after the start
  // (2026/12 to 2027/03).
  EXPECT_EQ(start->count(), 60);
  EXPECT_EQ(start->currentText().toStdString(), "2026/12");
  EXPECT_EQ(end->currentText().toStdString(), "2027/03");
  EXPECT_EQ(Selection(), (std::vector<bool>{true, true, true}));
  // Six pages in all, and the first of M1's two pages shown.
  EXPECT_TRUE(std::regex_match(Label(), std::regex("表示中のページ +1 / +6 \\(M1 +1 / +2\\)"))) << Label();

  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  const std::string text = PrintAll("all.pdf", &orientation);
  EXPECT_EQ(orientation, QPageLayout::Landscape);
  EXPECT_NE(text.find("山積表"), std::string::npos) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("合 +計")));
  EXPECT_NE(text.find("リソース：M1(マシニング１)"), std::string::npos);
  EXPECT_NE(text.find("2026年12月"), std::string::npos);
  const std::string info = Shell("pdfinfo '" + Dir() + "all.pdf'");
  // 842 x 595 points is A4 landscape.
  EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +842 x 595"))) << info;
  EXPECT_EQ(test::PdfFonts(Dir() + "all.pdf"), std::vector<std::string>{"IPAMincho"}) << "the page font, Mincho";
  ASSERT_TRUE(Form()->grab().save(QString::fromStdString(Dir() + "form.png")));
  // Writes page 1 at 96 dpi as a PNG with the file prefix "page".
  Shell("pdftoppm -png -r 96 -f 1 -l 1 '" + Dir() + "all.pdf' '" + Dir() + "page'");
}

TEST_F(LoadScreen, ReloadChecksThePeriodAndTheResources) {
  Open();
  test::NoteboxHook hook;
  auto* start = Find<QComboBox>("CBST_DT");
  auto* end = Find<QComboBox>("CBED_DT");
  // Moving the start moves the end: index 57 gives 59, the last item, instead of 60; index 5 gives
  // 8, three items on.
  start->setCurrentIndex(57);
  EXPECT_EQ(end->currentIndex(), 59) << "a start among the last three ends with the list";
  start->setCurrentIndex(5);
  EXPECT_EQ(end->currentIndex(), 8);
  // An end before the start is refused as swapped, and the focus returns to the start combo.
  end->setCurrentIndex(2);
  Find("BtnReload")->setFocus();
  Reload();
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].lines,
            (std::vector<test::NoteLine>{{"\"山積表期間\"", 255},
                                         {"開始年月と終了年月の年月が入れ替わっています。", 0}}));
  EXPECT_EQ(Focused(), "CBST_DT");

  end->setCurrentIndex(8);
  // Each click toggles its item, so all three end up deselected.
  for (int i = 0; i < List()->count(); ++i) ClickItem(i);
  EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false}));
  Reload();
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(hook.Messages()[1].lines,
            (std::vector<test::NoteLine>{{"\"リソースの絞込み\"", 255}, {"リソースが一つも選択されていません。", 0}}));
  EXPECT_EQ(Focused(), "LBResources");

  // One resource picked again: the reload builds the new period for it,
  // which holds none of its jobs.
  ClickItem(1);
  // With the start at index 5 and the end at index 8, only M2 is selected. No message appears, and
  // the label says there are no pages.
  Reload();
  EXPECT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(Label(), "表示可能なページがありません。");
  // Back to 2026/12 - 2027/01, where M2 has one page.
  start->setCurrentIndex(0);
  end->setCurrentIndex(1);
  Reload();
  EXPECT_TRUE(std::regex_search(Label(), std::regex("表示中のページ +1 / +1 \\(M2 +1 / +1\\)"))) << Label();
  const std::string text = PrintAll("reload.pdf");
  EXPECT_NE(text.find("2027年1月"), std::string::npos) << text;
  // M1 was deselected, so none of its pages is printed.
  EXPECT_EQ(text.find("リソース：M1"), std::string::npos);
}

TEST_F(LoadScreen, MovedResourcesReloadTheListWithEveryItemSelected) {
  Open();
  ClickItem(0);
  EXPECT_EQ(Selection(), (std::vector<bool>{false, true, true}));
  // Another key moved: the selection stays.
  store.SetValue("T_MNFDATA_CHANGED", "20261214090000");
  BeforeActive();
  EXPECT_EQ(Selection(), (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(std::regex_search(Label(), std::regex("\\(M2 +1 / +2\\)"))) << Label();

  ASSERT_EQ(test::Exec(db, "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, REMARK) VALUES ('M3', 0, 4, '新設')"),
            "");
  store.SetValue("M_RESOURCE_CHANGED", "20261214090001");
  BeforeActive();
  // The rebuilt list selects every item again, and the pages start at M1 once more.
  EXPECT_EQ(Selection(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(List()->item(3)->text().toStdString(), "M3,新設,0,0");
  EXPECT_TRUE(std::regex_search(Label(), std::regex("\\(M1 +1 / +2\\)"))) << Label();
}

// A hint the terms turned into no format keeps the built-in label.
TEST_F(LoadScreen, PageLabelFallsBackFromABrokenHint) {
  Open();
  Find("LblPageNo")->setToolTip("%d %d %d %d");
  auto* form = static_cast<report::TReportForm*>(Form());
  // Setting a tooltip does not refresh the label, so the test calls UpdatePageControls itself.
  form->UpdatePageControls();
  EXPECT_TRUE(std::regex_match(Label(), std::regex("表示中のページ +1 / +6 \\(M1 +1 / +2\\)"))) << Label();
}

// The form is built directly, without the host or the plug-in loader, to give it a fixed clock.
class LoadCombos : public test::DbTest {};

TEST_F(LoadCombos, MonthItemsFromTheClocksDay) {
  struct Case {
    const char* today;
    int items;
    const char* first;
    const char* last;
    const char* end;
  } cases[] = {{"2027/03/15", 60, "2027/03", "2032/02", "2027/06"}, {"2027/01/31", 61, "2027/01", "2032/01", "2027/04"}};
  for (const Case& c : cases) {
    TFixedClock clock(TDateTimeEx::Parse(c.today));
    // Built with no parent on the stack, so each case's form is destroyed at the end of its
    // iteration.
    loadrep::TFrmMain form(nullptr, clock);
    EXPECT_EQ(form.CBST_DT->count(), c.items) << c.today;
    EXPECT_EQ(form.CBST_DT->currentText().toStdString(), c.first);
    EXPECT_EQ(form.CBST_DT->itemText(form.CBST_DT->count() - 1).toStdString(), c.last);
    EXPECT_EQ(form.CBED_DT->currentText().toStdString(), c.end);
    EXPECT_EQ(form.CBST_DT->toolTip().toStdString(), "山積表期間の開始年月を選択してください。");
  }
}

}  // namespace
}  // namespace mirelo
