// The report form as the host runs it: the test report reportplug.qmx (a
// page per order) loaded through the real loader of the group "Reports" on
// the report shop (three orders), on the host's connection, today
// 2026-12-14 09:00. The form and its controls are found by their names, its
// data loads counted in REPORTPLUG_LOADS, its messages read through the
// message hook.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "core/commatext.h"
#include "core/noteboxcall.h"
#include "core/valstorecall.h"
#include "dbtest.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "reportframe/frmreport.h"
#include "reportshop.h"
#include "testsupport.h"
#include "widgets/drawhelpers.h"

namespace mirelo {
namespace {

using test::Exec;

// Each test starts from a known state. The listed store keys are deleted, a database file of its
// own is opened with the report shop, and the host window is shown and active with the loader set
// to the "Reports" group. TearDown closes the plug-ins before the database fixture ends.
class ReportFrame : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Clearing these keys keeps counts, probes and failure switches from an earlier test out of
    // this one. Loads() then reads the missing REPORTPLUG_LOADS as 0.
    test::DeleteValues(store, {"PLUGIN_READING", "REPLACE_STRINGS", "T_ORDER_CHANGED", "REPORTPLUG_LOADS",
                               "REPORTPLUG_PROBE", "REPORTPLUG_FAIL", "REPORTPLUG_PRINTDATE"});
    OpenOwnFile({test::kReportShop});
    ASSERT_TRUE(host.Show(1000, 700, 57));
    // An active host window lets QApplication::focusWidget report the form's controls, which
    // Focused() and Key() depend on.
    QApplication::setActiveWindow(&host.window);
    // The group name is set before Load() adds any plug-in.
    host.loader.SetGroupName("Reports");
  }
  void TearDown() override {
    // The loaded report is closed while the database fixture is still up.
    host.loader.ClosePlugins();
    DbTest::TearDown();
  }

  // Loads the report into its panel without showing it.
  void Load() {
    // A count of 1 confirms the report sits at index 0, the index every helper below uses.
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "reportplug.qmx"));
    ASSERT_EQ(host.loader.Count(), 1);
    host.ResizePanels();
    // Form() looks for the child named TFrmMain in panel 0, so a null here means the module loaded
    // but no such form is in its panel.
    ASSERT_NE(Form(), nullptr);
  }
  void Open() {
    Load();
    // Activation is what builds the first pages. Load() alone builds nothing, as the first test
    // checks.
    host.Activate(0);
  }
  // Calls the module's exported BeforeActive through dlsym, as the host does before showing the
  // panel again, without a full Activate.
  void BeforeActive() { reinterpret_cast<void (*)()>(dlsym(host.loader.GetModule(0), "BeforeActive"))(); }
  // T_ORDER_CHANGED carries the stamp the report compares with. As the tests below show, only a
  // stamp that moved makes the next BeforeActive rebuild.
  void Stamp(const char* stamp) { store.SetValue("T_ORDER_CHANGED", stamp); }

  QWidget* Form() { return host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain"); }
  template <class T = QWidget>
  T* Find(const char* name) {
    // A missing child is recorded as a test failure, but null is still returned, so callers that
    // dereference rely on the name existing.
    T* w = Form()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::string Label() { return Find<QLabel>("LblPageNo")->text().toStdString(); }
  // The "0" prefix makes an empty value readable: "" becomes "0", and "3" becomes "03", which stoi
  // reads as 3.
  int Loads() { return std::stoi("0" + store.FindValue("REPORTPLUG_LOADS")); }
  bool Enabled(const char* name) { return Find(name)->isEnabled(); }
  std::string Focused() {
    // Returns "(none)" when nothing has focus, so a comparison fails with a readable value.
    QWidget* w = QApplication::focusWidget();
    return w != nullptr ? w->objectName().toStdString() : "(none)";
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    // Keys go to whatever widget has focus, so the tests set focus before pressing.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }
  void Click(const char* name) { QTest::mouseClick(Find(name), Qt::LeftButton); }
  QScrollArea* Preview() { return Find<QScrollArea>("ScbMain"); }
  QWidget* Page() { return Find("PbMain"); }
  // Notches down at the middle of the target's visible part.
  void Wheel(QWidget* target, int notches, Qt::KeyboardModifiers modifiers = {}) {
    // Each notch is sent as its own event with a delta of -120 (one notch down), straight to the
    // target. The point is recomputed for each notch because scrolling moves the visible part.
    for (int i = 0; i < notches; ++i) {
      const QPoint at = target->visibleRegion().boundingRect().center();
      QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, modifiers,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(target, &wheel);
    }
  }
  // Runs `action`, which opens the print dialog; the dialog's page range is
  // read as "from-to of min-max", then it is cancelled.
  std::string PrintDialogRange(const std::function<void()>& action) {
    // "no dialog" is what comes back if no modal QPrintDialog is seen before action returns.
    std::string seen = "no dialog";
    QTimer poll;
    // action() blocks inside the dialog's modal loop, so this 20 ms timer runs from within it. It
    // stops on first sight so the range is read once, then rejects the dialog to let action
    // return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
        poll.stop();
        QPrinter* printer = dialog->printer();
        seen = std::to_string(printer->fromPage()) + "-" + std::to_string(printer->toPage()) + " of " +
               std::to_string(dialog->minPage()) + "-" + std::to_string(dialog->maxPage());
        dialog->reject();
      }
    });
    poll.start(20);
    action();
    return seen;
  }

  // The test's own client for the value store; the plug-in reads and writes the same keys, as
  // REPORTPLUG_LOADS shows.
  TValStoreCall store;
  test::TPluginHost host;
};

// Each step either should or should not rebuild, and Loads() counts the data loads. Activation
// builds once, a new row alone does not rebuild, and a moved stamp waits while PLUGIN_READING is
// set and is then built once it clears, and only once. The reload button loads by itself, and its
// load also covers a stamp moved before it.
TEST_F(ReportFrame, BuildsOnActivationOnlyForAMovedStamp) {
  Load();
  EXPECT_EQ(Label(), "表示可能なページがありません。") << "opening builds nothing";
  EXPECT_EQ(Loads(), 0);
  for (const char* button : {"BtnPrint", "BtnBeforePage", "BtnNextPage"}) EXPECT_FALSE(Enabled(button)) << button;

  host.Activate(0);
  EXPECT_EQ(Label(), "表示中のページ    1 /   3");
  EXPECT_EQ(Loads(), 1);
  EXPECT_TRUE(Enabled("BtnPrint"));
  EXPECT_FALSE(Enabled("BtnBeforePage"));
  EXPECT_TRUE(Enabled("BtnNextPage"));
  EXPECT_EQ(Focused(), "EdtST_DT") << "the report's first control";
  EXPECT_EQ(store.FindValue("REPORTPLUG_PRINTDATE"), "印刷日 2026(令和8)年12月14日9時0分");

  // A fourth order is added without moving the stamp. A rebuild would show 4 pages, so staying at
  // 3 shows that the stamp, not the data, decides.
  ASSERT_EQ(Exec(db, "INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT) VALUES ('O4', '製品Ｄ', '20261231')"), "");
  BeforeActive();
  EXPECT_EQ(Loads(), 1) << "a row without a stamp";
  EXPECT_EQ(Label(), "表示中のページ    1 /   3");

  store.SetValue("PLUGIN_READING", "PLUGIN_READING");
  Stamp("20261214090500");
  BeforeActive();
  EXPECT_EQ(Loads(), 1) << "while the host loads its plug-ins";
  store.SetValue("PLUGIN_READING", "");
  // With PLUGIN_READING cleared, the stamp that moved while it was set is built now, and O4 makes
  // 4 pages.
  BeforeActive();
  EXPECT_EQ(Loads(), 2);
  EXPECT_EQ(Label(), "表示中のページ    1 /   4");
  BeforeActive();
  EXPECT_EQ(Loads(), 2);

  // The reload button loads by itself; the stamp it saw moved is seen then.
  Stamp("20261214091000");
  Click("BtnReload");
  EXPECT_EQ(Loads(), 3);
  // The stamp the reload already saw does not count as moved again.
  BeforeActive();
  EXPECT_EQ(Loads(), 3);
}

TEST_F(ReportFrame, OpensNoConnectionOfItsOwn) {
  test::NoteboxHook notes;
  ASSERT_TRUE(notes.Installed());
  // The fixture's connection is closed before the report opens. The report's query then fails with
  // one warning and no pages, and no connection of its own is opened.
  db.ForceCloseDatabase();
  Open();
  EXPECT_EQ(Loads(), 1);
  EXPECT_EQ(Label(), "表示可能なページがありません。");
  EXPECT_FALSE(Enabled("BtnPrint"));
  ASSERT_EQ(notes.Messages().size(), 1u) << "the query's error";
  EXPECT_EQ(notes.Messages()[0].kind, kNoteboxWarn);
  ASSERT_EQ(notes.Messages()[0].lines.size(), 3u);
  EXPECT_EQ(notes.Messages()[0].lines[2].text, "エラーが発生しました。");
  // Exec returns "" on success, so a non-empty result means the shared connection is still closed.
  EXPECT_NE(Exec(db, "SELECT 1 AS V"), "") << "the connection stayed closed";
}

TEST_F(ReportFrame, PagesFocusKeysZoomWheelPanAndPrint) {
  Open();
  ASSERT_EQ(Label(), "表示中のページ    1 /   3");
  auto* next = Find<QPushButton>("BtnNextPage");
  next->setFocus(Qt::OtherFocusReason);
  next->click();
  EXPECT_EQ(Label(), "表示中のページ    2 /   3");
  EXPECT_EQ(Focused(), "BtnNextPage");
  next->click();
  EXPECT_EQ(Label(), "表示中のページ    3 /   3");
  EXPECT_FALSE(next->isEnabled());
  // When the last page disables BtnNextPage, focus moves to BtnDmyNext, enabled for that moment,
  // so Tab still reaches BtnPrint next.
  EXPECT_EQ(Focused(), "BtnDmyNext") << "its twin keeps the place in the tab order";
  EXPECT_TRUE(Enabled("BtnDmyNext"));
  Key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), "BtnPrint");
  EXPECT_FALSE(Enabled("BtnDmyNext")) << "the twin is off again once left";
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Label(), "表示中のページ    2 /   3");
  Key(Qt::Key_PageDown);
  EXPECT_EQ(Label(), "表示中のページ    3 /   3");
  Key(Qt::Key_PageDown);
  EXPECT_EQ(Label(), "表示中のページ    3 /   3") << "no page past the last";
  Key(Qt::Key_PageUp);
  QApplication::processEvents();  // the scroll bars follow the page queued
  test::FreshFolder("reportframe");
  ASSERT_TRUE(Form()->grab().save(QString::fromStdString(test::TestBinDir() + "t/reportframe/frame.png")));

  // Fit width in a client area 738 wide: 738 x 1042 first, then again in
  // what the vertical bar leaves.
  QScrollArea* preview = Preview();
  // The difference is the scroll area's own border. Adding it makes the client area exactly 738
  // wide.
  const int frame = preview->width() - preview->maximumViewportSize().width();
  preview->resize(738 + frame, 500);
  QApplication::processEvents();
  const int bar = preview->verticalScrollBar()->sizeHint().width();
  const int width = 738 - bar;
  // Fitting first at 738 makes the page 1587*738/1123 = 1042 tall, which brings in the vertical
  // bar. The page is then fitted to 738 minus the bar, keeping the 1123:1587 ratio in integer
  // division; a bar of 17 gives 721 x 1018.
  EXPECT_EQ(Page()->size(), QSize(width, 1587 * width / 1123));
  EXPECT_EQ(preview->viewport()->width(), width) << "the client area the frame counted on";
  EXPECT_FALSE(preview->horizontalScrollBar()->isVisible());

  // The wheel: three line steps of 8 per notch, only over the preview.
  QScrollBar* v = preview->verticalScrollBar();
  QScrollBar* h = preview->horizontalScrollBar();
  Wheel(Page(), 3);
  // Three notches, each three line steps of 8: 3*3*8 = 72.
  EXPECT_EQ(v->value(), 72);
  Wheel(Find("EdtST_DT"), 3);
  Wheel(Find("LblPageNo"), 3);
  EXPECT_EQ(v->value(), 72) << "outside the preview";
  Click("SpbFull");
  EXPECT_EQ(Page()->size(), QSize(1123, 1587));
  EXPECT_EQ(v->value(), 0) << "a new zoom starts at the top";
  // Shift turns the wheel sideways: h takes the 72 and v stays at 0.
  Wheel(Page(), 3, Qt::ShiftModifier);
  EXPECT_EQ(h->value(), 72);
  EXPECT_EQ(v->value(), 0);

  // Panning: a drag of 30 to the left and up scrolls 30 right and down,
  // under the no-drop cursor of glyphpack.so.
  EXPECT_EQ(Page()->cursor().shape(), Qt::BitmapCursor);
  const QPoint hotSpot = Page()->cursor().hotSpot();
  QTest::mousePress(Page(), Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_NE(Page()->cursor().hotSpot(), hotSpot) << "the drag's cursor";
  QTest::mouseMove(Page(), QPoint(170, 170));
  // The press at (200,200) and move to (170,170) are a drag of 30 left and up, so h goes from 72
  // to 102 and v from 0 to 30.
  EXPECT_EQ(h->value(), 102);
  EXPECT_EQ(v->value(), 30);
  Wheel(Page(), 1);
  EXPECT_EQ(v->value(), 30) << "nothing while panning";
  QTest::mouseRelease(Page(), Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_EQ(Page()->cursor().hotSpot(), hotSpot);
  Wheel(Page(), 1);
  // After the release a notch scrolls again, by 3*8 = 24: 30 + 24 = 54.
  EXPECT_EQ(v->value(), 54);
  Click("SpbWidth");

  // The print dialog: every page of the report, also after a longer one.
  auto print = [&] { Click("BtnPrint"); };
  // "from-to of min-max": the dialog starts on every page and allows no other.
  EXPECT_EQ(PrintDialogRange(print), "1-3 of 1-3");
  ASSERT_EQ(Exec(db, "DELETE FROM T_ORDER WHERE ODR_ID <> 'O1'"), "");
  Stamp("20261214091500");
  // Deleting all orders but O1 and moving the stamp rebuilds to one page, and the dialog's range
  // follows to 1-1.
  BeforeActive();
  ASSERT_EQ(Label(), "表示中のページ    1 /   1");
  EXPECT_FALSE(Enabled("BtnNextPage"));
  EXPECT_FALSE(Enabled("BtnBeforePage"));
  EXPECT_EQ(PrintDialogRange(print), "1-1 of 1-1");
}

// What the print dialog left decides: no printer and no file, or a file
// that cannot be written, stops with a message saying so; the next print,
// to a file that can be written, prints every page; a cancelled dialog
// says nothing.
TEST_F(ReportFrame, PrintingThatCannotHappenSaysWhy) {
  Open();
  ASSERT_EQ(Label(), "表示中のページ    1 /   3");
  const std::string dir = test::FreshFolder("reportframe-print");
  auto* form = static_cast<report::TReportForm*>(Form());
  std::string file;
  bool accept = true;
  // The form's dialog is replaced by one that shows nothing. It prints to `file` as PDF, all
  // pages, and returns `accept`, so each case decides where the print goes and whether it is
  // cancelled.
  form->PrintDialog = [&](QWidget*, QPrinter& printer, int) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    printer.setPrintRange(QPrinter::AllPages);
    return accept;
  };
  test::NoteboxHook notes;
  const struct {
    std::string file;
    bool accept;
    std::vector<test::NoteLine> lines;
  } cases[] = {
      {"", true, {{"印刷先が選択されていません。", 255}, {"プリンタ、またはファイル（PDF）を選択してください。", 0}}},
      {dir + "missing/report.pdf",
       true,
       {{"印刷を開始できませんでした。", 255}, {"印刷先：" + dir + "missing/report.pdf", 0}}},
      {dir + "report.pdf", true, {}},
      {dir + "cancelled.pdf", false, {}},
  };
  for (const auto& c : cases) {
    // Messages are cleared for each case so the counts below are that case's own.
    notes.Clear();
    file = c.file;
    accept = c.accept;
    Click("BtnPrint");
    if (c.lines.empty()) {
      EXPECT_TRUE(notes.Messages().empty()) << c.file;
      continue;
    }
    ASSERT_EQ(notes.Messages().size(), 1u) << c.file;
    EXPECT_EQ(notes.Messages()[0].kind, kNoteboxStop);
    EXPECT_EQ(notes.Messages()[0].lines, c.lines);
  }
  // The default dialog goes back so nothing later uses the lambda, whose captures live only in
  // this test.
  form->PrintDialog = report::ShowPrintDialog;
  // Three pages in report.pdf show that the print after the failed "missing/" one used the new
  // file and every page.
  EXPECT_NE(test::Shell("pdfinfo '" + dir + "report.pdf'").find("Pages:           3"), std::string::npos)
      << "the printer that failed was left behind";
  EXPECT_FALSE(QFile::exists(QString::fromStdString(dir + "cancelled.pdf")));
}

TEST_F(ReportFrame, ARepaintDuringTheBuildPaintsTheButtonFace) {
  Open();
  ASSERT_EQ(Label(), "表示中のページ    1 /   3");
  Find<QPushButton>("BtnNextPage")->click();
  // The old page number still stands while the list is rebuilt.
  store.SetValue("REPORTPLUG_PROBE", "1");
  // With REPORTPLUG_PROBE set, the plug-in records a colour during the build. Finding clBtnFace's
  // name there shows what a repaint painted while the list was rebuilt.
  Click("BtnReload");
  EXPECT_EQ(store.FindValue("REPORTPLUG_PROBE"), ColorOf(clBtnFace).name().toStdString());
  // The reload returns to page 1, though page 2 was shown before it.
  EXPECT_EQ(Label(), "表示中のページ    1 /   3");
}

TEST_F(ReportFrame, TermsNeverBreakTheLabelFormat) {
  // One pair in comma text within comma text turns the term "%3d" into "%s%s%s". The tooltip takes
  // the replaced text while the label is still formatted with numbers.
  store.SetValue("REPLACE_STRINGS", ToCommaText({ToCommaText({"%3d", "%s%s%s"})}));
  Open();
  EXPECT_EQ(Find("LblPageNo")->toolTip().toStdString(), "表示中のページ  %s%s%s / %s%s%s") << "the terms reach it";
  EXPECT_EQ(Label(), "表示中のページ    1 /   3");
}

TEST_F(ReportFrame, ReloadChecksAndAFailedBuildSpeakThroughMessages) {
  test::NoteboxHook notes;
  ASSERT_TRUE(notes.Installed());
  Open();
  auto* from = Find<QLineEdit>("EdtST_DT");
  auto* to = Find<QLineEdit>("EdtED_DT");
  from->setText("2026/12/31");
  to->setText("2026/12/01");
  // The reload stops with an info message, puts focus on the start date and loads nothing, so
  // Loads() stays at the activation's 1.
  Click("BtnReload");
  ASSERT_EQ(notes.Messages().size(), 1u);
  EXPECT_EQ(notes.Messages()[0].kind, kNoteboxInfo);
  EXPECT_EQ(notes.Messages()[0].lines,
            (std::vector<test::NoteLine>{{"\"納期\"", TNoteboxCall::clRed},
                                         {"の開始日が終了日より後です。", TNoteboxCall::clBlack}}));
  EXPECT_EQ(Focused(), "EdtST_DT");
  EXPECT_EQ(Loads(), 1);

  // The period: due days "20261225" and "202612280000" alike.
  from->setText("2026/12/25");
  to->setText("2026/12/28");
  // Two orders fall in the 25th to the 28th, whichever of the two due-day forms they are stored
  // in.
  Click("BtnReload");
  EXPECT_EQ(Label(), "表示中のページ    1 /   2");

  notes.Clear();
  // "build" in REPORTPLUG_FAIL makes the plug-in's build fail. The form then shows no page at all,
  // not the pages built before the failure.
  store.SetValue("REPORTPLUG_FAIL", "build");
  Click("BtnReload");
  EXPECT_EQ(Label(), "表示可能なページがありません。") << "half a report is none";
  ASSERT_EQ(notes.Messages().size(), 1u);
  EXPECT_EQ(notes.Messages()[0].kind, kNoteboxStop);
  EXPECT_EQ(notes.Messages()[0].lines[0].text, "ページを作れません");
}

TEST_F(ReportFrame, DateEditsAndTheirPickers) {
  Open();
  auto* from = Find<QLineEdit>("EdtST_DT");
  auto* picker = Find<QDateEdit>("DtpST_DT");
  from->setFocus(Qt::OtherFocusReason);
  QTest::keyClicks(from, "0601");
  Key(Qt::Key_Tab);
  // With today 2026-12-14 and the date not taken forward, "0601" reads as the 1st of June of this
  // year.
  EXPECT_EQ(from->text().toStdString(), "2026/06/01");
  // Focus on the picker takes its date from the edit, and setting the picker writes back to the
  // edit.
  picker->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(picker->date(), QDate(2026, 6, 1));
  picker->setDate(QDate(2026, 12, 24));
  EXPECT_EQ(from->text().toStdString(), "2026/12/24");

  from->setFocus(Qt::OtherFocusReason);
  // The reports' reader finds no date in a colon-separated field, so the edit is emptied on
  // leaving.
  from->setText("06:01:01");
  Key(Qt::Key_Tab);
  EXPECT_EQ(from->text().toStdString(), "") << "no date in the reports' reading";
  picker->setFocus(Qt::MouseFocusReason);
  // A picker over an empty edit shows today.
  EXPECT_EQ(picker->date(), QDate(2026, 12, 14)) << "an empty edit: today";
}

}  // namespace
}  // namespace mirelo
