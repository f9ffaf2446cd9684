// The data-retirement screen as the host runs it: 90retirer.qmx loaded
// through the real loader on the retirer fixture, on the host's
// connection, the clock stopped at 2026-12-14 09:00. Its grid is read
// through the string grid's meta-object properties and its pixels, its
// messages through the message hook, the data file through the real
// dbbridge.so.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "core/noteboxcall.h"
#include "cellink.h"
#include "core/valstorecall.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "retirerfixture.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using test::DaysIn;
using test::DumpTables;
using test::Exec;
using test::OrdersIn;
using Strings = std::vector<std::string>;

const Strings kOrderStamps = {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED", "T_MNFDATA_CHANGED"};
const Strings kAllStamps = {"T_ORDER_CHANGED",   "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED",
                            "T_MNFDATA_CHANGED", "M_CALENDAR_CHANGED",  "M_RESCALENDAR_CHANGED"};
const QColor kNormal(0xff, 0xff, 0xff);

class RetirerScreen : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    test::DeleteValues(store, kAllStamps);
    test::DeleteValues(store, {"PLUGIN_READING", "REPLACE_STRINGS"});
    ASSERT_TRUE(hook.Installed());
  }
  void TearDown() override {
    host.loader.ClosePlugins();
    DbTest::TearDown();
  }

  // The fixture with the statements, the screen loaded and shown as the
  // host's bar does (its first activation).
  void Open(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> sql = {test::ReadFileBytes(RETIRER_FIXTURE)};
    sql.insert(sql.end(), extra.begin(), extra.end());
    OpenOwnFile(sql);
    ASSERT_TRUE(host.Show(1100, 700, 57));
    QApplication::setActiveWindow(&host.window);
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "90retirer.qmx"));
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
  QWidget* Grid() { return Find("SGT_ORDER"); }
  QWidget* Viewport() { return Grid()->findChild<QWidget*>("qt_scrollarea_viewport"); }
  int Prop(const char* name) { return Grid()->property(name).toInt(); }
  std::string Cell(int col, int row) {
    QString text;
    QMetaObject::invokeMethod(Grid(), "cellText", Q_RETURN_ARG(QString, text), Q_ARG(int, col), Q_ARG(int, row));
    return text.toStdString();
  }
  QRect CellRect(int col, int row) {
    QRect rect;
    QMetaObject::invokeMethod(Grid(), "cellRect", Q_RETURN_ARG(QRect, rect), Q_ARG(int, col), Q_ARG(int, row));
    return rect;
  }
  int ColOf(const std::string& title) {
    for (int c = 0; c < Prop("colCount"); ++c)
      if (Cell(c, 0) == title) return c;
    ADD_FAILURE() << "no column " << title;
    return -1;
  }
  // The rows as "A1" (marked) or "-A2" (not marked); none for the empty grid.
  Strings Rows() {
    Strings rows;
    const int mark = ColOf("削除"), id = ColOf("受注番号");
    for (int r = 1; r < Prop("rowCount"); ++r) {
      if (Cell(id, r).empty()) continue;
      rows.push_back((Cell(mark, r) == "1" ? "" : "-") + Cell(id, r));
    }
    return rows;
  }
  int RowOf(const std::string& id) {
    const int c = ColOf("受注番号");
    for (int r = 1; r < Prop("rowCount"); ++r)
      if (Cell(c, r) == id) return r;
    ADD_FAILURE() << "no row " << id;
    return -1;
  }
  void ClickCell(int col, int row) { QTest::mouseClick(Viewport(), Qt::LeftButton, {}, CellRect(col, row).center()); }
  void ClickRow(const std::string& id) { ClickCell(ColOf("製品名"), RowOf(id)); }
  void ClickHeader(const std::string& title) { ClickCell(ColOf(title), 0); }
  void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
  std::string Count() { return Find<QLabel>("LblCount")->text().toStdString(); }
  QColor Background(int col, int row) {
    const QRect r = CellRect(col, row);
    return Viewport()->grab().toImage().pixelColor(r.right() - 3, r.bottom() - 3);
  }
  Strings Stamps() {
    Strings values;
    for (const std::string& key : kAllStamps) values.push_back(key + "=" + store.FindValue(key));
    return values;
  }
  // The first line of each message, with its kind.
  Strings Titles() {
    Strings titles;
    for (const test::NoteMessage& m : hook.Messages())
      titles.push_back(std::to_string(m.kind) + ":" + (m.lines.empty() ? "" : m.lines[0].text));
    return titles;
  }

  // A failure forced by `setup`: every table as before, no stamp, the marks
  // kept, the error box shown with `error` in its text.
  void ExpectUntouchedAfterFailure(const std::vector<std::string>& setup, const std::string& error) {
    Open(setup);
    ASSERT_EQ(Rows(), (Strings{"A1", "A2", "A3"}));
    ClickRow("A2");
    ClickRow("A2");
    const Strings before = DumpTables(db), stamps = Stamps();
    hook.Press(1);
    Click("BtnDelete");
    ASSERT_EQ(hook.Messages().size(), 2u);
    const test::NoteMessage& box = hook.Messages()[1];
    EXPECT_EQ(box.kind, kNoteboxWarn);
    ASSERT_GE(box.lines.size(), 3u);
    EXPECT_NE(box.lines[0].text.find(error), std::string::npos) << box.lines[0].text;
    EXPECT_EQ(box.lines.back().text, "エラーが発生しました。");
    EXPECT_EQ(DumpTables(db), before);
    EXPECT_EQ(Stamps(), stamps);
    EXPECT_EQ(Rows(), (Strings{"A1", "A2", "A3"}));
    EXPECT_EQ(Count(), "削除対象 3 件 / 登録数 3 件");
  }

  TValStoreCall store;
  test::NoteboxHook hook;
  test::TPluginHost host;
};

TEST_F(RetirerScreen, DeletesTheMarkedOrdersWithTheirRowsAndPrunesTheCalendars) {
  Open();
  EXPECT_EQ(Rows(), (Strings{"A1", "A2", "A3"}));
  EXPECT_EQ(Count(), "削除対象 3 件 / 登録数 3 件");
  EXPECT_EQ(Find<QLineEdit>("EdtLimitDate")->text().toStdString(), "2025/12/14");
  EXPECT_TRUE(Find<QPushButton>("BtnDelete")->isEnabled());
  ClickRow("A2");
  EXPECT_EQ(Rows(), (Strings{"A1", "-A2", "A3"}));
  EXPECT_EQ(Count(), "削除対象 2 件 / 登録数 3 件");
  const std::string a2Before = test::Value(db, "SELECT COUNT(*) AS V FROM T_MNFDATA WHERE ODR_ID = 'A2'");

  hook.Press(1);
  Click("BtnDelete");
  ASSERT_EQ(hook.Messages().size(), 1u);
  const test::NoteMessage& question = hook.Messages()[0];
  EXPECT_EQ(question.kind, kNoteboxQuestion2);
  ASSERT_EQ(question.lines.size(), 10u);
  EXPECT_EQ(question.lines[0], (test::NoteLine{"\"データ退役実行\"", TNoteboxCall::clRed}));
  EXPECT_EQ(question.lines[4], (test::NoteLine{"同時に、その受注明細・工順情報も同時に削除します。", TNoteboxCall::clBlue}));
  EXPECT_EQ(question.lines[7].text, "一度削除すると元に戻すことはできません。");

  for (const char* table : {"T_ORDER", "T_ODRDETAIL", "T_MNFINFO"})
    EXPECT_EQ(OrdersIn(db, table), std::string(table) == "T_ORDER" ? "A2 N1 N2 N3 R1" : "A2 N1 N2 R1") << table;
  EXPECT_EQ(OrdersIn(db, "T_MNFDATA"), "A2");
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM T_MNFDATA WHERE ODR_ID = 'A2'"), a2Before);
  // The earliest job left starts 2025-06-01 08:00: that day goes too.
  EXPECT_EQ(DaysIn(db, "M_CALENDAR", "REC_DT"), "20250602 20251215 20251216 20261214");
  EXPECT_EQ(DaysIn(db, "M_RESCALENDAR", "HOL_DT"), "20250602 20251215 20251216 20261214");
  EXPECT_EQ(DaysIn(db, "M_RESCALDETAIL", "HOL_DT"), "20250602 20251215 20251216 20261214");
  for (const std::string& key : kAllStamps) EXPECT_EQ(store.FindValue(key), "20261214090000") << key;
  EXPECT_EQ(Rows(), (Strings{"A2"}));
  EXPECT_EQ(Count(), "削除対象 1 件 / 登録数 1 件");

  // Its own stamps do not reload it: an order added behind its back shows
  // only once another module stamps its table.
  ASSERT_EQ(Exec(db, "UPDATE T_ORDER SET PAY_DT = '202510010000' WHERE ODR_ID = 'N1'"), "");
  BeforeActive();
  EXPECT_EQ(Rows(), (Strings{"A2"}));
  store.SetValue("T_ODRDETAIL_CHANGED", "20261214090500");
  BeforeActive();
  EXPECT_EQ(Rows(), (Strings{"A2", "N1"}));

  // No calendar row before the cut-off: the calendar stamps stay.
  test::DeleteValues(store, kAllStamps);
  ASSERT_EQ(Exec(db, "DELETE FROM M_CALENDAR"), "");
  ASSERT_EQ(Exec(db, "DELETE FROM M_RESCALENDAR"), "");
  hook.Clear();
  Click("BtnDelete");
  EXPECT_EQ(OrdersIn(db, "T_ORDER"), "N2 N3 R1");
  for (const std::string& key : kOrderStamps) EXPECT_FALSE(store.FindValue(key).empty()) << key;
  EXPECT_EQ(store.FindValue("M_CALENDAR_CHANGED"), "");
  EXPECT_EQ(store.FindValue("M_RESCALENDAR_CHANGED"), "");
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Count(), "削除対象 0 件 / 登録数 0 件");
  EXPECT_FALSE(Find<QPushButton>("BtnDelete")->isEnabled());
}

TEST_F(RetirerScreen, AFailingOrderStatementLeavesEveryTableAsItWas) {
  ExpectUntouchedAfterFailure({"CREATE TRIGGER REFUSE_ACTUALS BEFORE DELETE ON T_MNFDATA WHEN OLD.ODR_ID = 'A2' "
                               "BEGIN SELECT RAISE(ABORT, 'actuals refused'); END;"},
                              "actuals refused");
}

TEST_F(RetirerScreen, AFailingCommitLeavesEveryTableAsItWasAndNamesTheCause) {
  ExpectUntouchedAfterFailure(
      {"CREATE TABLE X_HOLD (ODR_ID TEXT REFERENCES T_ORDER (ODR_ID) DEFERRABLE INITIALLY DEFERRED);",
       "INSERT INTO X_HOLD (ODR_ID) VALUES ('A3');"},
      "FOREIGN KEY");
}

TEST_F(RetirerScreen, ATransactionTheEngineEndsAtTheCalendarLeavesEveryTableAsItWas) {
  ExpectUntouchedAfterFailure({"CREATE TRIGGER END_CALENDAR BEFORE DELETE ON M_CALENDAR "
                               "BEGIN SELECT RAISE(ROLLBACK, 'calendar refused'); END;"},
                              "calendar refused");
}

TEST_F(RetirerScreen, CancellingOrMarkingNothingChangesNothing) {
  Open();
  const Strings before = DumpTables(db);
  hook.Press(2);
  Click("BtnDelete");
  EXPECT_EQ(Titles(), (Strings{std::to_string(kNoteboxQuestion2) + ":\"データ退役実行\""}));
  for (const char* id : {"A1", "A2", "A3"}) ClickRow(id);
  EXPECT_EQ(Count(), "削除対象 0 件 / 登録数 3 件");
  hook.Clear();
  hook.Press(1);
  Click("BtnDelete");
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(hook.Messages()[1].kind, kNoteboxInfo);
  EXPECT_EQ(hook.Messages()[1].lines,
            (std::vector<test::NoteLine>{{"\"削除対象\"", TNoteboxCall::clRed},
                                         {"", TNoteboxCall::clBlack},
                                         {"削除する受注情報が一つも選択されていません。", TNoteboxCall::clBlack}}));
  EXPECT_EQ(DumpTables(db), before);
  for (const std::string& value : Stamps()) EXPECT_EQ(value.back(), '=') << value;
}

TEST_F(RetirerScreen, TheListByDueDateOrByNumbersSortedAndWithMovedColumns) {
  Open();
  // 23:59 on the limit day is listed; 00:00 and an 8-digit date of the next
  // day are not; an order without lines never is.
  EXPECT_EQ(Rows(), (Strings{"A1", "A2", "A3"}));
  const int a1 = RowOf("A1");
  EXPECT_EQ(Cell(ColOf("納期・実績日"), a1), "202503100000");
  EXPECT_EQ(Background(ColOf("製品名"), a1) == kNormal, false);

  // Sorting twice by the due date flips the order and keeps a cleared mark.
  ClickRow("A2");
  ClickHeader("納期・実績日");
  EXPECT_EQ(Rows(), (Strings{"A1", "-A2", "A3"}));
  ClickHeader("納期・実績日");
  EXPECT_EQ(Rows(), (Strings{"A3", "-A2", "A1"}));
  EXPECT_EQ(Count(), "削除対象 2 件 / 登録数 3 件");
  EXPECT_EQ(Background(ColOf("製品名"), RowOf("A2")), kNormal);
  EXPECT_NE(Background(ColOf("製品名"), RowOf("A1")), kNormal);

  // A moved column keeps its meaning: the amount column dragged in front of
  // the product name still sorts by the amount and draws "¥".
  const int amount = ColOf("受注金額");
  const int product = ColOf("製品名");
  QTest::mousePress(Viewport(), Qt::LeftButton, {}, CellRect(amount, 0).center());
  QTest::mouseMove(Viewport(), CellRect(product, 0).center());
  QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, CellRect(product, 0).center());
  EXPECT_EQ(ColOf("受注金額"), product);
  ClickHeader("受注金額");
  ClickHeader("受注金額");
  EXPECT_EQ(Rows(), (Strings{"A1", "-A2", "A3"}));  // 2,345,678, 600,000, then none
  EXPECT_EQ(Cell(product, RowOf("A1")), "2345678");
  ClickRow("A1");
  EXPECT_EQ(Rows(), (Strings{"-A1", "-A2", "A3"}));
  ClickRow("A1");

  std::filesystem::create_directories(test::TestBinDir() + "t/retirer");
  ASSERT_TRUE(Form()->grab().save(QString::fromStdString(test::TestBinDir() + "t/retirer/retirer.png")));

  // By numbers: only an end lists up to it, only a start from it.
  ClickHeader("受注番号");
  Find<QWidget>("RbtnODR_ID")->setFocus();
  QTest::mouseClick(Find("RbtnODR_ID"), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_FALSE(Find<QLineEdit>("EdtLimitDate")->isEnabled());
  hook.Clear();
  Click("BtnSearch");
  EXPECT_EQ(Titles(), (Strings{std::to_string(kNoteboxInfo) + ":\"検索条件\""}));
  Find<QLineEdit>("EdtODR_ID2")->setText("N1");
  Click("BtnSearch");
  EXPECT_EQ(Rows(), (Strings{"A1", "A2", "A3", "N1"}));
  Find<QLineEdit>("EdtODR_ID2")->setText("");
  Find<QLineEdit>("EdtODR_ID1")->setText("N2");
  Click("BtnSearch");
  EXPECT_EQ(Rows(), (Strings{"N2", "R1"}));
}

// A limit day typed and searched lists every order due on or before it; the
// last day a date can hold lists them all.
TEST_F(RetirerScreen, TheLimitDayListsEveryOrderDueOnOrBeforeIt) {
  Open();
  const struct {
    const char* typed;
    const char* shown;
    Strings listed;
  } days[] = {
      {"250610", "2025/06/10", {"A1"}},
      {"2025/12/14", "2025/12/14", {"A1", "A2", "A3"}},
      {"2025/12/15", "2025/12/15", {"A1", "A2", "A3", "N1", "N2"}},
      {"9999/12/31", "9999/12/31", {"A1", "A2", "A3", "N1", "N2", "R1"}},
  };
  auto* edit = Find<QLineEdit>("EdtLimitDate");
  for (const auto& d : days) {
    SCOPED_TRACE(d.typed);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, d.typed);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text().toStdString(), d.shown);
    QTest::keyClick(Find("BtnSearch"), Qt::Key_Return);
    EXPECT_EQ(Rows(), d.listed);
  }
}

// Enter in the limit date and in the last order number goes to 再読込, where
// it presses the button.
TEST_F(RetirerScreen, EnterInTheLimitDateGoesToTheSearchButton) {
  Open();
  auto* edit = Find<QLineEdit>("EdtLimitDate");
  edit->setFocus();
  edit->setText("250610");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), Find("BtnSearch"));
  EXPECT_EQ(edit->text().toStdString(), "2025/06/10");
  QTest::keyClick(Find("BtnSearch"), Qt::Key_Return);
  EXPECT_EQ(Rows(), (Strings{"A1"}));

  QTest::mouseClick(Find("RbtnODR_ID"), Qt::LeftButton, {}, QPoint(6, 8));
  auto* last = Find<QLineEdit>("EdtODR_ID2");
  last->setFocus();
  QTest::keyClicks(last, "A2");
  QTest::keyClick(last, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), Find("BtnSearch"));
  QTest::keyClick(Find("BtnSearch"), Qt::Key_Return);
  EXPECT_EQ(Rows(), (Strings{"A1", "A2"}));
}

// An old order with the widest amounts and quantity the order screen takes
// (eight digits, four): each stands whole in its cell as painted, yen sign
// and separators included, clear of the column lines.
TEST_F(RetirerScreen, TheWidestAmountsAndQuantityStandWholeInTheirCells) {
  Open({"INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, BUD_CT, QTY_CT, AMT_CT, STS_FG) VALUES "
        "('A9', '製品', '202503100000', 99999999, 9999, 99999999, 2)",
        "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, IND_FG, STS_FG) VALUES ('A9', 'D9', '部品', 1, 2)"});
  ASSERT_GT(RowOf("A9"), 0);
  const auto painting = test::RecordPainting(*Viewport());
  const std::pair<const char*, const char*> cells[] = {
      {"予算", "¥99,999,999"}, {"数量", "9999"}, {"受注金額", "¥99,999,999"}};
  for (const auto& [title, shown] : cells)
    EXPECT_TRUE(test::DrawnWholeInCell(*painting, CellRect(ColOf(title), RowOf("A9")), shown)) << title;
}

}  // namespace
}  // namespace mirelo
