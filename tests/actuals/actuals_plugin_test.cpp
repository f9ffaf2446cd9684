// The actual-results screen as the host runs it: 60actuals.qmx loaded
// through the real loader on the actuals fixture (with an outside resource
// R9 added), on the host's connection, today 2026-12-14 09:00. Its grid is
// read through the string grid's meta-object properties and its pixels,
// the work under each cell through the hint it shows, its messages through
// the message hook.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

#include "calendarlook.h"
#include "core/commatext.h"
#include "core/noteboxcall.h"
#include "core/valstorecall.h"
#include "cellink.h"
#include "dbtest.h"
#include "model/updatecontrol.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using test::Exec;

// The colours of the flat grid pictures of glyphpack.
const QColor kSelect(0xcd, 0xe1, 0xf9);
const QColor kMarked(0xe4, 0xf4, 0xea);
const QColor kNormal(0xff, 0xff, 0xff);

using Cells = std::vector<std::string>;

class ActualsScreen : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    test::DeleteValues(store, TUpdateControl::ModelKeys());
    test::DeleteValues(store, {"PLUGIN_READING", "REPLACE_STRINGS"});
    OpenOwnFile({test::ReadFileBytes(ACTUALS_FIXTURE),
                 "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES "
                 "('R9', 1, 3, 33023, '外注塗装');"});
    ASSERT_TRUE(host.Show(1100, 700, 57));
    QApplication::setActiveWindow(&host.window);
  }
  void TearDown() override {
    host.loader.ClosePlugins();
    DbTest::TearDown();
  }

  // Loads the screen and shows it, as the host's bar does.
  void Open() {
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "60actuals.qmx"));
    ASSERT_EQ(host.loader.Count(), 1);
    host.ResizePanels();
    host.Activate(0);
    ASSERT_NE(Form(), nullptr);
  }
  void BeforeActive() { reinterpret_cast<void (*)()>(dlsym(host.loader.GetModule(0), "BeforeActive"))(); }

  QWidget* Form() { return host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain"); }
  template <class T = QWidget>
  T* Find(const char* name) {
    T* w = Form()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QWidget* Grid() { return Find("SGJob"); }
  QWidget* GridViewport() { return Grid()->findChild<QWidget*>("qt_scrollarea_viewport"); }
  int Prop(const char* name) { return Grid()->property(name).toInt(); }
  std::string CellText(int col, int row) {
    QString text;
    QMetaObject::invokeMethod(Grid(), "cellText", Q_RETURN_ARG(QString, text), Q_ARG(int, col), Q_ARG(int, row));
    return text.toStdString();
  }
  QRect CellRect(int col, int row) {
    QRect rect;
    QMetaObject::invokeMethod(Grid(), "cellRect", Q_RETURN_ARG(QRect, rect), Q_ARG(int, col), Q_ARG(int, row));
    return rect;
  }
  // The texts of the data rows, "." for an empty cell: "2 . ." ...
  Cells Marks() {
    Cells rows;
    for (int r = 1; r < Prop("rowCount"); ++r) {
      std::string line;
      for (int c = 1; c < Prop("colCount"); ++c) {
        const std::string text = CellText(c, r);
        line += (c > 1 ? " " : "") + (text.empty() ? "." : text);
      }
      rows.push_back(line);
    }
    return rows;
  }
  // The first line of the hint the grid shows with the mouse over the cell.
  std::string HintAt(int col, int row) {
    QTest::mouseMove(GridViewport(), QPoint(1, 1));
    QTest::mouseMove(GridViewport(), CellRect(col, row).center());
    const std::string hint = Grid()->toolTip().toStdString();
    return hint.substr(0, hint.find('\n'));
  }
  // A pixel of the cell's background, clear of its texts and lamp.
  QColor Background(int col, int row) {
    const QRect r = CellRect(col, row);
    return GridViewport()->grab().toImage().pixelColor(r.right() - 3, r.bottom() - 3);
  }
  void SetPeriod(const char* start, const char* end) {
    Find<QLineEdit>("EdtST_DT")->setText(QString::fromUtf8(start));
    Find<QLineEdit>("EdtED_DT")->setText(QString::fromUtf8(end));
  }
  void PickResource(int index) {
    auto* list = Find<QListWidget>("LBResources");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(index)).center());
  }
  void Reload() { QTest::mouseClick(Find<QPushButton>("BtnReload"), Qt::LeftButton); }
  std::string Focused() {
    QWidget* w = QApplication::focusWidget();
    return w != nullptr ? w->objectName().toStdString() : "(none)";
  }

  TValStoreCall store;
  test::TPluginHost host;
};

TEST_F(ActualsScreen, TheGridOfAResourceAsTheFixturePredicts) {
  Open();
  // The button and the first activation: the resources, the first one
  // chosen, its work list for today and the six days after.
  EXPECT_EQ(host.loader.GetButton(0)->text().toStdString(), "実績入力");
  EXPECT_EQ(host.loader.GetButton(0)->toolTip().toStdString(), "作業実績を入力します");
  EXPECT_EQ(Find<QLineEdit>("EdtST_DT")->text().toStdString(), "2026/12/14");
  EXPECT_EQ(Find<QLineEdit>("EdtED_DT")->text().toStdString(), "2026/12/20");
  auto* list = Find<QListWidget>("LBResources");
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(2)->text().toStdString(), "R9,外注塗装,33023,1");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(Prop("rowCount"), 4) << "loaded by the first activation";

  // R1 chosen and 再読込 pressed.
  SetPeriod("2026/12/14", "2026/12/20");
  PickResource(0);
  Reload();
  EXPECT_EQ(Prop("colCount"), 4);
  EXPECT_EQ(Prop("fixedCols"), 1);
  EXPECT_EQ(Marks(), (Cells{"2 . .", "1 2 1", "1 1 2"}));
  EXPECT_EQ(std::make_pair(Prop("col"), Prop("row")), std::make_pair(1, 1)) << "S01, the first marked work";
  const std::vector<std::pair<std::string, QPoint>> cellPos = {{"S01", {1, 1}}, {"S31", {1, 2}}, {"S32", {2, 2}},
                                                               {"S33", {3, 2}}, {"S11", {1, 3}}, {"S12", {2, 3}},
                                                               {"S13", {3, 3}}};
  for (const auto& [spc, cell] : cellPos)
    EXPECT_EQ(HintAt(cell.x(), cell.y()).rfind("[作業番号] " + spc + " ", 0), 0u) << spc;
  EXPECT_EQ(HintAt(2, 3), "[作業番号] S12    【仕掛中】");
  EXPECT_EQ(HintAt(2, 1), "") << "no work, no hint";
  EXPECT_EQ(Background(1, 1), kSelect) << "the current work";
  EXPECT_EQ(Background(2, 2), kMarked);
  EXPECT_EQ(Background(1, 2), kNormal);
  int height = 0;
  QMetaObject::invokeMethod(Grid(), "rowHeight", Q_RETURN_ARG(int, height), Q_ARG(int, 0));
  EXPECT_EQ(height, 28);
  int width = 0;
  QMetaObject::invokeMethod(Grid(), "colWidth", Q_RETURN_ARG(int, width), Q_ARG(int, 0));
  EXPECT_EQ(width, 240);

  // R2: its first row's first marked work is its second one.
  PickResource(1);
  EXPECT_EQ(Marks(), (Cells{"1 2 1", "1 1 2"}));
  EXPECT_EQ(std::make_pair(Prop("col"), Prop("row")), std::make_pair(2, 1)) << "S12";
  EXPECT_EQ(Background(2, 1), kSelect);
  EXPECT_EQ(Background(1, 1), kNormal);

  // The status buttons reload: R1's finished works.
  PickResource(0);
  QTest::mouseClick(Find("RBtnStsEnd"), Qt::LeftButton);
  EXPECT_EQ(Marks(), (Cells{"2 1 1"}));
  QTest::mouseClick(Find("RBtnStsAll"), Qt::LeftButton);
  EXPECT_EQ(Marks(), (Cells{"2 . .", "2 1 2", "1 2 1"}));

  // Hints only while 情報表示 is down.
  QTest::mouseClick(Find<QToolButton>("SpbInfo"), Qt::LeftButton);
  EXPECT_EQ(HintAt(2, 3), "");
  QTest::mouseClick(Find<QToolButton>("SpbInfo"), Qt::LeftButton);
  EXPECT_EQ(HintAt(2, 3), "[作業番号] S32    【未着手】");

  // The outside resource's lamp in the list, beside R2 without one.
  const QImage items = list->viewport()->grab().toImage();
  const QRect r2 = list->visualItemRect(list->item(1)), r9 = list->visualItemRect(list->item(2));
  const QPoint lamp(r2.right() - r2.height() + 10, r2.height() / 2);
  EXPECT_EQ(items.pixelColor(lamp + QPoint(0, r2.top())), kNormal);
  EXPECT_NE(items.pixelColor(lamp + QPoint(0, r9.top())), kNormal);

  const std::string dir = test::FreshFolder("actuals_plugin");
  ASSERT_TRUE(Form()->grab().save(QString::fromStdString(dir + "screen.png")));
}

TEST_F(ActualsScreen, TheFilterChecksItsInputWithMessages) {
  Open();
  test::NoteboxHook hook;
  ASSERT_TRUE(hook.Installed());
  const Cells loaded = Marks();

  SetPeriod("2006/01/10", "2006/01/05");
  Reload();
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].kind, kNoteboxInfo);
  EXPECT_EQ(hook.Messages()[0].lines,
            (std::vector<test::NoteLine>{{"\"予定作業期間\"", TNoteboxCall::clRed},
                                         {"の開始日と終了日が入れ替わっています。", TNoteboxCall::clBlack}}));
  EXPECT_EQ(Focused(), "EdtST_DT");
  EXPECT_EQ(Marks(), loaded) << "nothing loaded";

  hook.Clear();
  SetPeriod("", "");
  Find<QListWidget>("LBResources")->clearSelection();
  Reload();
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].lines[0].text, "\"作業リソース\"");
  EXPECT_EQ(hook.Messages()[0].lines[1].text, "が選択されていません。");
  EXPECT_EQ(Focused(), "LBResources");

  // Both fields empty: every job of the resource with the status.
  hook.Clear();
  PickResource(0);
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_EQ(Marks(), (Cells{"2 . .", "1 2 1", "1 1 2"}));

  // A typed date reads as a date when the field is left; a picker writes
  // its date into its field.
  auto* start = Find<QLineEdit>("EdtST_DT");
  start->setFocus();
  QTest::keyClicks(start, "261215");
  Find<QLineEdit>("EdtED_DT")->setFocus();
  EXPECT_EQ(start->text().toStdString(), "2026/12/15");
  start->setFocus();
  start->setText("12/32");
  Find<QLineEdit>("EdtED_DT")->setFocus();
  EXPECT_EQ(start->text().toStdString(), "");
  Find<QDateEdit>("DtpED_DT")->setDate(QDate(2026, 12, 25));
  EXPECT_EQ(Find<QLineEdit>("EdtED_DT")->text().toStdString(), "2026/12/25");

  // Enter moves on from a field (past the picker, which takes no tab) and
  // presses a button.
  start->setFocus();
  QTest::keyClick(start, Qt::Key_Return);
  EXPECT_EQ(Focused(), "EdtED_DT");
  SetPeriod("2006/01/10", "2006/01/05");
  Find<QPushButton>("BtnReload")->setFocus();
  QTest::keyClick(Find<QPushButton>("BtnReload"), Qt::Key_Return);
  EXPECT_EQ(hook.Messages().size(), 1u) << "再読込 pressed by Enter";
}

// Every date picker of the filter and the input pane pops up Qt's calendar
// in Japanese with the board's weekend colours.
TEST_F(ActualsScreen, EveryCalendarSpeaksJapaneseWithTheBoardsWeekend) {
  Open();
  std::vector<std::string> pickers;
  for (QDateEdit* picker : Form()->findChildren<QDateEdit*>()) {
    const std::string name = picker->objectName().toStdString(), look = test::CalendarLook(picker->calendarWidget());
    pickers.push_back(name);
    EXPECT_TRUE(picker->calendarPopup()) << name;
    EXPECT_NE(look.find(" | 日:red 月 火 水 木 金 土:blue | "), std::string::npos) << name << ": " << look;
  }
  std::sort(pickers.begin(), pickers.end());
  EXPECT_EQ(pickers, (std::vector<std::string>{"DtpEDDate", "DtpED_DT", "DtpSTDate", "DtpST_DT"}));

  auto* picker = Find<QDateEdit>("DtpST_DT");
  host.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
  QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
  QCalendarWidget* calendar = picker->calendarWidget();
  ASSERT_TRUE(calendar->isVisible()) << "the click on the picker pops the calendar up";
  EXPECT_EQ(test::CalendarLook(calendar), "12月 2026 | 日:red 月 火 水 木 金 土:blue | 6:red 7 8 9 10 11 12:blue")
      << "the month of the filter's first day, 2026-12-14";
  const std::string dir = test::FreshFolder("actuals_calendar");
  ASSERT_TRUE(calendar->window()->grab().save(QString::fromStdString(dir + "calendar.png")));
  calendar->window()->close();
}

TEST_F(ActualsScreen, AForeignStampReloadsOnceAndNotWhileTheHostLoads) {
  Open();
  ASSERT_EQ(Marks(), (Cells{"2 . .", "1 2 1", "1 1 2"}));
  // Every change below would take a row away at the next reload.
  ASSERT_EQ(Exec(db, "UPDATE T_MNFINFO SET STS_FG = 2 WHERE SPC_ID = 'S32'"), "");
  BeforeActive();
  EXPECT_EQ(Marks().size(), 3u) << "no stamp moved";

  store.SetValue("T_ORDER_CHANGED", "20261214100000");
  BeforeActive();
  EXPECT_EQ(Marks(), (Cells{"2 . .", "1 1 2"})) << "reloaded";
  ASSERT_EQ(Exec(db, "UPDATE T_MNFINFO SET STS_FG = 2 WHERE SPC_ID = 'S13'"), "");
  BeforeActive();
  EXPECT_EQ(Marks().size(), 2u) << "once: the stamp was seen";

  store.SetValue("PLUGIN_READING", "PLUGIN_READING");
  store.SetValue("T_MNFINFO_CHANGED", "20261214101500");
  BeforeActive();
  EXPECT_EQ(Marks().size(), 2u) << "not while the host loads plug-ins";
  store.SetValue("PLUGIN_READING", "");
  BeforeActive();
  EXPECT_EQ(Marks(), (Cells{"2"}));

  // A reload by the button counts the stamps as seen.
  store.SetValue("T_ODRDETAIL_CHANGED", "20261214103000");
  Reload();
  ASSERT_EQ(Exec(db, "UPDATE T_MNFINFO SET STS_FG = 0 WHERE SPC_ID IN ('S13', 'S32')"), "");
  BeforeActive();
  EXPECT_EQ(Marks(), (Cells{"2"}));
}

// R2, the chosen resource, deleted by another screen: the list falls back
// to its first resource, and the works shown are that one's, not R2's.
TEST_F(ActualsScreen, AResourceDeletedElsewhereGivesWayToTheFirstOne) {
  Open();
  const Cells r1 = Marks();
  PickResource(1);
  const Cells r2 = Marks();
  ASSERT_EQ(r2, (Cells{"1 2 1", "1 1 2"}));
  // A foreign stamp while R2 exists keeps R2.
  store.SetValue("T_MNFINFO_CHANGED", "20261214093000");
  BeforeActive();
  EXPECT_EQ(Marks(), r2);
  EXPECT_EQ(HintAt(Prop("col"), Prop("row")).rfind("[作業番号] S12 ", 0), 0u);

  ASSERT_EQ(Exec(db, "DELETE FROM M_RESOURCE WHERE RES_ID = 'R2'"), "");
  store.SetValue("M_RESOURCE_CHANGED", "20261214100000");
  BeforeActive();
  auto* list = Find<QListWidget>("LBResources");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentRow(), 0);
  ASSERT_EQ(list->selectedItems().size(), 1);
  EXPECT_EQ(list->selectedItems()[0]->text().toStdString(), "R1,旋盤1号機,255,0");
  EXPECT_EQ(Marks(), r1) << "R1's works";
  EXPECT_EQ(HintAt(Prop("col"), Prop("row")).rfind("[作業番号] S01 ", 0), 0u) << "R1's first marked work";
  EXPECT_EQ(Find<QLineEdit>("EdtSPC_ID")->text().toStdString(), "S01");
}

// The foot of the left side in the IPA fonts: the note on one line, and the
// result list's four columns inside the list with "状態" whole, also when
// the rows of S01 (the current work) bring the vertical scroll bar.
TEST_F(ActualsScreen, TheNoteAndTheResultColumnsFitTheirPlaces) {
  Open();
  auto* note = Find<QLabel>("LblSGT_ODRDETAILComment");
  EXPECT_EQ(note->heightForWidth(note->width()), note->heightForWidth(10000)) << "one line";
  EXPECT_EQ(note->heightForWidth(10000), note->fontMetrics().height());

  auto* results = Find<QAbstractScrollArea>("SGData");
  auto columnsFit = [&](const char* when) {
    SCOPED_TRACE(when);
    const QRect view = results->viewport()->rect();
    const QFontMetrics metrics(results->font());
    for (int col = 0; col < 4; ++col) {
      QRect cell;
      QString heading;
      QMetaObject::invokeMethod(results, "cellRect", Q_RETURN_ARG(QRect, cell), Q_ARG(int, col), Q_ARG(int, 0));
      QMetaObject::invokeMethod(results, "cellText", Q_RETURN_ARG(QString, heading), Q_ARG(int, col), Q_ARG(int, 0));
      EXPECT_TRUE(view.contains(cell)) << col;
      EXPECT_GE(cell.width(), metrics.horizontalAdvance(heading) + 4) << heading.toStdString();
    }
  };
  columnsFit("one result");
  EXPECT_FALSE(results->verticalScrollBar()->isVisible());

  for (const char* start : {"202612141400", "202612141500", "202612141600", "202612141700", "202612141800"})
    ASSERT_EQ(Exec(db, std::string("INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, "
                                   "MNF_CT, MNF_TM, STS_FG) VALUES ('S01', '") +
                           start + "', 'O1', 'D1', 'R1', NULL, 0, 1, 0, 1)"),
              "");
  store.SetValue("T_MNFDATA_CHANGED", "20261214100000");
  BeforeActive();
  QCoreApplication::processEvents();
  ASSERT_TRUE(results->verticalScrollBar()->isVisible()) << "six results";
  columnsFit("six results");

  const std::string dir = test::FreshFolder("actuals_results");
  ASSERT_TRUE(Find("PnlLB")->grab().save(QString::fromStdString(dir + "results.png")));
}

// The work time has no field of its own (the span between two typed dates
// and times): its column takes the widest time of the results shown, here
// eleven years of work beside none, each whole in its cell as painted,
// clear of the column lines.
TEST_F(ActualsScreen, EveryWorkTimeStandsWholeInItsCell) {
  ASSERT_EQ(Exec(db, "INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, "
                     "STS_FG) VALUES "
                     "('S01', '201512141300', 'O1', 'D1', 'R1', '202612141300', 5785920, 1, 5785920, 2)"),
            "");
  Open();
  auto* results = Find("SGData");
  QWidget* viewport = results->findChild<QWidget*>("qt_scrollarea_viewport");
  const auto painting = test::RecordPainting(*viewport);
  const char* shown[] = {"96432.00[H]", "0.00[H]"};  // by their start
  ASSERT_EQ(results->property("rowCount").toInt(), 3);
  for (int row = 1; row <= 2; ++row) {
    QRect cell;
    QMetaObject::invokeMethod(results, "cellRect", Q_RETURN_ARG(QRect, cell), Q_ARG(int, 2), Q_ARG(int, row));
    EXPECT_TRUE(test::DrawnWholeInCell(*painting, cell, shown[row - 1])) << row;
  }
}

TEST_F(ActualsScreen, TheScreenOpensNoConnectionOfItsOwn) {
  db.ForceCloseDatabase();
  Open();
  EXPECT_EQ(Find<QListWidget>("LBResources")->count(), 0);
  EXPECT_EQ(Prop("rowCount"), 2) << "the empty grid";
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM M_RESOURCE").rfind("ERROR: ", 0), 0u)
      << "the process's connection stays closed";
}

TEST_F(ActualsScreen, TheHostsTerminologyReachesTheForm) {
  store.SetValue("REPLACE_STRINGS", ToCommaText({ToCommaText({"リソース", "設備"}), ToCommaText({"完了", "終了"})}));
  Open();
  store.DeleteValue("REPLACE_STRINGS");
  EXPECT_EQ(Find<QLabel>("Label5")->text().toStdString(), "作業設備");
  EXPECT_EQ(Find("RBtnSts01")->property("text").toString().toStdString(), "未終了");
  EXPECT_EQ(Find<QLabel>("LblSTS_FG2")->text().toStdString(), "終了");
  QString header;
  QMetaObject::invokeMethod(Find("SGData"), "cellText", Q_RETURN_ARG(QString, header), Q_ARG(int, 0), Q_ARG(int, 0));
  EXPECT_EQ(header.toStdString(), "設備");
  EXPECT_EQ(HintAt(3, 3), "[作業番号] S13    【未着手】");
  EXPECT_EQ(HintAt(1, 3), "[作業番号] S11    【終了】");
}

// R1 works 08:00-12:00 and 13:00-17:00 every day.
const char* const kFrames[] = {
    "INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG) VALUES ('R1', '20260101', 1000)",
    "INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES "
    "('R1', '20260101', '202601010800', 0, 240), ('R1', '20260101', '202601011300', 0, 240)"};

TEST_F(ActualsScreen, AClickedWorkIsProposedTypedAndSavedAsFinished) {
  for (const char* sql : kFrames) ASSERT_EQ(Exec(db, sql), "");
  Open();
  test::NoteboxHook hook;
  ASSERT_EQ(Marks(), (Cells{"2 . .", "1 2 1", "1 1 2"}));
  // S32: one piece of 60 minutes planned 2026-12-15 07:00, before R1's
  // first frame of the day.
  QTest::mouseClick(GridViewport(), Qt::LeftButton, {}, CellRect(2, 2).center());
  EXPECT_EQ(Find<QLineEdit>("EdtSPC_ID")->text().toStdString(), "S32");
  EXPECT_EQ(Find<QLineEdit>("EdtODR_ID")->text().toStdString(), "O1");
  EXPECT_EQ(Find<QLineEdit>("EdtDRW_ID")->text().toStdString(), "D2");
  EXPECT_EQ(Find<QComboBox>("CboxRES_ID")->currentText().toStdString(), "R1 (旋盤1号機)");
  EXPECT_EQ(Find<QLineEdit>("EdtSTDate")->text().toStdString(), "2026/12/15");
  EXPECT_EQ(Find<QLineEdit>("EdtST_TM")->text().toStdString(), "08:00");
  EXPECT_EQ(Find<QLineEdit>("EdtEDDate")->text().toStdString(), "2026/12/15");
  EXPECT_EQ(Find<QLineEdit>("EdtED_TM")->text().toStdString(), "09:00");
  EXPECT_EQ(Find<QLabel>("LblMNF_SM")->text().toStdString(), "1.00[H]");
  EXPECT_EQ(Find<QLineEdit>("EdtMNF_CT")->text().toStdString(), "1");
  // A paste that is no number leaves the quantity as it was.
  for (const char* pasted : {"2026/02/30", "' OR 1=1 --", "12a"}) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(pasted));
    QTest::keySequence(Find<QLineEdit>("EdtMNF_CT"), QKeySequence::Paste);
    EXPECT_EQ(Find<QLineEdit>("EdtMNF_CT")->text().toStdString(), "1") << pasted;
  }

  for (auto [name, text] : {std::pair{"EdtST_TM", "8：30"}, std::pair{"EdtED_TM", "17:00"}}) {
    auto* edit = Find<QLineEdit>(name);
    edit->setFocus();
    edit->selectAll();
    for (QChar c : QString::fromUtf8(text)) {
      // A full-width character comes as typed text without a key of its own.
      if (c.unicode() < 0x80)
        QTest::keyClick(edit, c.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
  Find<QLineEdit>("EdtMNF_CT")->setFocus();
  EXPECT_EQ(Find<QLineEdit>("EdtST_TM")->text().toStdString(), "08:30");
  EXPECT_EQ(Find<QLabel>("LblMNF_SM")->text().toStdString(), "8.50[H]");
  QTest::mouseClick(Find<QPushButton>("BtnSaveSTS2"), Qt::LeftButton);
  EXPECT_TRUE(hook.Messages().empty()) << hook.Messages()[0].lines[0].text;

  EXPECT_EQ(test::Rows(db, "SELECT ST_TM, ED_TM, MNF_SM, STS_FG, RES_ID FROM T_MNFDATA WHERE SPC_ID = 'S32'",
                       {"ST_TM", "ED_TM", "MNF_SM", "STS_FG", "RES_ID"}),
            std::vector<std::string>{"202612150830|202612151700|510|2|R1"});
  EXPECT_EQ(HintAt(2, 2), "[作業番号] S32    【完了】") << "the row shows the saved status";
  EXPECT_EQ(std::make_pair(Prop("col"), Prop("row")), std::make_pair(3, 3)) << "on to S13, the next row's";
  EXPECT_EQ(Find<QLineEdit>("EdtSPC_ID")->text().toStdString(), "S13");
  EXPECT_EQ(store.FindValue("T_MNFINFO_CHANGED").empty(), false);
  const Cells saved = Marks();
  ASSERT_EQ(Exec(db, "UPDATE T_MNFINFO SET STS_FG = 2 WHERE SPC_ID = 'S13'"), "");
  BeforeActive();
  EXPECT_EQ(Marks(), saved) << "its own stamps do not reload the screen";

  // The stored actual corrected: a double-click on it in the result list.
  QTest::mouseClick(GridViewport(), Qt::LeftButton, {}, CellRect(2, 2).center());
  auto* results = Find("SGData");
  QWidget* resultsViewport = results->findChild<QWidget*>("qt_scrollarea_viewport");
  QRect first;
  QMetaObject::invokeMethod(results, "cellRect", Q_RETURN_ARG(QRect, first), Q_ARG(int, 0), Q_ARG(int, 1));
  QTest::mouseClick(resultsViewport, Qt::LeftButton, {}, first.center());
  QTest::mouseDClick(resultsViewport, Qt::LeftButton, {}, first.center());
  EXPECT_EQ(Find<QLabel>("LblMode")->text().toStdString(), "修正/削除");
  EXPECT_FALSE(Find<QLineEdit>("EdtSPC_ID")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("BtnDelete")->isEnabled());
  EXPECT_FALSE(Grid()->isEnabled());
  EXPECT_EQ(Find<QLineEdit>("EdtST_TM")->text().toStdString(), "08:30");
  Find<QLineEdit>("EdtST_TM")->setText("09:00");
  QTest::mouseClick(Find<QPushButton>("BtnSaveSTS2"), Qt::LeftButton);
  EXPECT_EQ(test::Rows(db, "SELECT ST_TM, MNF_SM FROM T_MNFDATA WHERE SPC_ID = 'S32'", {"ST_TM", "MNF_SM"}),
            std::vector<std::string>{"202612150900|480"});
  EXPECT_EQ(Find<QLabel>("LblMode")->text().toStdString(), "新規登録");
  EXPECT_TRUE(Grid()->isEnabled());

  const std::string dir = test::FreshFolder("actuals_input");
  ASSERT_TRUE(Form()->grab().save(QString::fromStdString(dir + "input.png")));
}

TEST_F(ActualsScreen, TheWorkNumberDialogCancelledSavesAndShowsNothing) {
  Open();
  test::NoteboxHook hook;
  const std::string before = test::Value(db, "SELECT COUNT(*) AS V FROM T_MNFDATA");
  QTest::mouseClick(GridViewport(), Qt::LeftButton, {}, CellRect(1, 3).center());
  Find<QLineEdit>("EdtSPC_ID")->setText("");
  Find<QLineEdit>("EdtST_TM")->setText("08:00");
  Find<QLineEdit>("EdtSTDate")->setText("2026/12/14");
  Find<QLineEdit>("EdtEDDate")->setText("2026/12/14");
  Find<QLineEdit>("EdtED_TM")->setText("09:00");
  std::string shown;
  int lots = 0;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    shown = dialog->windowTitle().toStdString();
    lots = dialog->findChild<QWidget*>("SGJob")->property("rowCount").toInt() - 1;
    QTest::mouseClick(dialog->findChild<QPushButton*>("BtnCancel"), Qt::LeftButton);
  });
  QTest::mouseClick(Find<QPushButton>("BtnSaveSTS2"), Qt::LeftButton);
  EXPECT_EQ(shown, "作業番号の選択");
  EXPECT_EQ(lots, 2) << "both lots of O1/D1, of every resource";
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM T_MNFDATA"), before);

  // No result row selected: a double-click on the empty list does nothing.
  QTest::mouseClick(GridViewport(), Qt::LeftButton, {}, CellRect(3, 2).center());
  QWidget* resultsViewport = Find("SGData")->findChild<QWidget*>("qt_scrollarea_viewport");
  QTest::mouseDClick(resultsViewport, Qt::LeftButton, {}, QPoint(10, 40));
  EXPECT_EQ(Find<QLabel>("LblMode")->text().toStdString(), "新規登録");
  EXPECT_FALSE(Find<QPushButton>("BtnDelete")->isEnabled());
}

// Easy mode: S11 (finished, with actuals) and S12 (in progress), both of
// O1, toggled and saved; the order rolled up, the stamps written without a
// reload of the screen, nothing pending afterwards.
TEST_F(ActualsScreen, EasyModeTogglesAndSavesTwoWorksOfOneOrder) {
  Open();
  PickResource(0);
  auto* save = Find<QPushButton>("BtnSave");
  auto* detail = Find<QToolButton>("SpbDetail");
  QTest::mouseClick(Find<QToolButton>("SpbEasy"), Qt::LeftButton);
  ASSERT_TRUE(save->isVisible());
  EXPECT_FALSE(save->isEnabled());
  auto click = [&](int col, int row) { QTest::mouseClick(GridViewport(), Qt::LeftButton, {}, CellRect(col, row).center()); };

  click(3, 3);
  EXPECT_EQ(HintAt(3, 3), "[作業番号] S13    【完了】");
  EXPECT_TRUE(save->isEnabled());
  EXPECT_FALSE(detail->isEnabled());
  QTest::mouseClick(Find<QPushButton>("BtnCancel"), Qt::LeftButton);
  EXPECT_EQ(HintAt(3, 3), "[作業番号] S13    【未着手】") << "取消";
  EXPECT_FALSE(save->isEnabled());
  EXPECT_TRUE(detail->isEnabled());

  click(1, 3);
  click(2, 3);
  EXPECT_EQ(HintAt(1, 3), "[作業番号] S11    【仕掛中】");
  EXPECT_EQ(HintAt(2, 3), "[作業番号] S12    【完了】");
  click(3, 3);
  click(3, 3);
  test::NoteboxHook hook;
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_EQ(test::Rows(db, "SELECT SPC_ID, STS_FG, UD_FNC FROM T_MNFINFO WHERE ODR_ID = 'O1' AND DRW_ID = 'D1' ORDER BY SPC_ID",
                       {"SPC_ID", "STS_FG", "UD_FNC"}),
            (Cells{"S01|1|OLD", "S11|1|TSpcData::MakeUpdateSQL", "S12|2|TSpcData::MakeUpdateSQL", "S13|0|OLD"}));
  EXPECT_EQ(test::Value(db, "SELECT STS_FG AS V FROM T_ORDER WHERE ODR_ID = 'O1'"), "1");
  for (const char* key : {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED"})
    EXPECT_EQ(store.FindValue(key), "20261214090000") << key;
  EXPECT_EQ(store.FindValue("T_MNFDATA_CHANGED"), "");
  EXPECT_FALSE(save->isEnabled()) << "nothing pending";
  EXPECT_TRUE(detail->isEnabled());
  EXPECT_EQ(HintAt(1, 3), "[作業番号] S11    【仕掛中】");

  // Its own stamps do not reload it: a change made behind its back stays
  // unseen.
  ASSERT_EQ(Exec(db, "UPDATE T_MNFINFO SET STS_FG = 2 WHERE SPC_ID = 'S13'"), "");
  BeforeActive();
  EXPECT_EQ(HintAt(3, 3), "[作業番号] S13    【未着手】");
}

// Deleting the only actual of U11, the one job of an order made for
// unplanned work: after the question, job, line and order are gone and so
// is the grid's row. Without a result row the button does nothing.
TEST_F(ActualsScreen, DeletingTheLastActualOfUnplannedWorkRemovesItsRow) {
  ASSERT_EQ(Exec(db, "INSERT INTO T_ORDER (ODR_ID, PR_NM, STS_FG, RLT_FG) VALUES ('U1', '（予定外作業）', 2, 1)"), "");
  ASSERT_EQ(Exec(db, "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, IND_FG, STS_FG, RLT_FG) VALUES "
                     "('U1', 'D1', '（予定外作業）', 0, 2, 1)"),
            "");
  ASSERT_EQ(Exec(db, "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, "
                     "RES_ID, ST_TM, ED_TM, STS_FG, RLT_FG) VALUES ('U1', 'D1', 0, 0, 0, 'U11', 'LU11', 1, 60, 'R1', "
                     "'202612161300', '202612161400', 2, 1)"),
            "");
  ASSERT_EQ(Exec(db, "INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, "
                     "STS_FG) VALUES ('U11', '202612161300', 'U1', 'D1', 'R1', '202612161400', 60, 1, 60, 2)"),
            "");
  Open();
  PickResource(0);
  QTest::mouseClick(Find("RBtnStsAll"), Qt::LeftButton);
  const Cells before = Marks();
  ASSERT_EQ(before.size(), 4u);
  auto cellOf = [&](const std::string& spcId) {
    for (int r = 1; r < Prop("rowCount"); ++r)
      for (int c = 1; c < Prop("colCount"); ++c)
        if (HintAt(c, r).rfind("[作業番号] " + spcId + " ", 0) == 0) return QPoint(c, r);
    return QPoint();
  };
  const int row = cellOf("U11").y();
  ASSERT_GT(row, 0);
  test::NoteboxHook hook;
  auto* del = Find<QPushButton>("BtnDelete");
  // The pane's buttons with their hints.
  const std::pair<const char*, const char*> hints[] = {
      {"BtnSaveSTS1", "入力した実績を登録し、工程を仕掛中にします"},
      {"BtnSaveSTS2", "入力した実績を登録し、工程を完了にします"},
      {"BtnDelete", "登録済みの実績を削除します"},
      {"BtnCancelDetail", "入力した情報を取り消します"},
  };
  for (const auto& [name, hint] : hints) EXPECT_EQ(Find<QPushButton>(name)->toolTip().toStdString(), hint) << name;

  // Outside correction mode (here S32, which has no actual) the button
  // does nothing.
  const QPoint s32 = cellOf("S32");
  QTest::mouseClick(GridViewport(), Qt::LeftButton, {}, CellRect(s32.x(), s32.y()).center());
  EXPECT_FALSE(del->isEnabled());
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_TRUE(hook.Messages().empty());

  // U11's one actual, opened for correction by a double-click.
  QTest::mouseClick(GridViewport(), Qt::LeftButton, {}, CellRect(1, row).center());
  auto* results = Find("SGData");
  QRect first;
  QMetaObject::invokeMethod(results, "cellRect", Q_RETURN_ARG(QRect, first), Q_ARG(int, 0), Q_ARG(int, 1));
  ASSERT_GT(first.height(), 0) << "U11's actual shows";
  QWidget* resultsView = results->findChild<QWidget*>("qt_scrollarea_viewport");
  QTest::mouseClick(resultsView, Qt::LeftButton, {}, first.center());
  QTest::mouseDClick(resultsView, Qt::LeftButton, {}, first.center());
  ASSERT_TRUE(del->isEnabled()) << "correction mode";
  hook.Press(2);
  QTest::mouseClick(del, Qt::LeftButton);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].kind, kNoteboxQuestion2);
  EXPECT_EQ(hook.Messages()[0].lines,
            (std::vector<test::NoteLine>{{"受注番号 : U1", TNoteboxCall::clRed},
                                         {"図面番号 : D1", TNoteboxCall::clRed},
                                         {"リソース : R1", TNoteboxCall::clRed},
                                         {"作業開始日時 : 2026/12/16 13:00", TNoteboxCall::clRed},
                                         {"の実績を削除します。よろしいですか？", TNoteboxCall::clBlack}}));
  EXPECT_EQ(Marks(), before) << "answered no";
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM T_MNFDATA WHERE SPC_ID = 'U11'"), "1");

  hook.Press(1);
  QTest::mouseClick(del, Qt::LeftButton);
  EXPECT_EQ(hook.Messages().size(), 2u) << "the question only";
  for (const char* table : {"T_MNFDATA", "T_MNFINFO", "T_ODRDETAIL", "T_ORDER"})
    EXPECT_EQ(test::Value(db, std::string("SELECT COUNT(*) AS V FROM ") + table + " WHERE ODR_ID = 'U1'"), "0") << table;
  for (const char* key : {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED", "T_MNFDATA_CHANGED"})
    EXPECT_EQ(store.FindValue(key), "20261214090000") << key;
  Cells after = before;
  after.erase(after.begin() + (row - 1));
  EXPECT_EQ(Marks(), after);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(HintAt(1, r).find(" U11 "), std::string::npos);
  EXPECT_FALSE(del->isEnabled()) << "back in new-entry mode";
  EXPECT_TRUE(Grid()->isEnabled());
}

}  // namespace
}  // namespace mirelo
