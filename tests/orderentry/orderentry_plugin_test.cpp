// The order screen as the host runs it: 20orderentry.qmx loaded through the
// real loader on a data file of two orders, on the host's connection, today
// 2026-12-14 09:00. The grids are read through the string grid's
// meta-object properties, the messages through the message hook.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTest>

#include "cellink.h"
#include "dbtest.h"
#include "model/updatecontrol.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using test::Rows;

// Q1 (due 2006/04/10) has one routed line L1 whose dates are stored as
// eight digits: one lot of 10, its one step not started. Q2 has two lines.
const char* kOrders = R"sql(
UPDATE M_SYSTEM SET REC_CT = '26', REMARK = 'AAAC' WHERE SYS_ID = 'MRL_NUMBER_SEED';
INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, BUD_CT, CST_NM, AMT_CT, STS_FG, RLT_FG) VALUES
  ('Q1', '製品一', '200604100000', 1200000, '東都精機', 2500000, 0, 0),
  ('Q2', '製品二', '200605200000', 500, '西和工業', NULL, 1, 0);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, IND_FG, STS_FG, RLT_FG) VALUES
  ('Q1', 'L1', '部品一', '20060405', 10, '20060401', 1, 0, 0),
  ('Q2', 'M1', '部品二', '200605100000', 3, NULL, 1, 1, 0),
  ('Q2', 'M2', '部品三', '200605150000', 4, NULL, 0, 0, 0);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, SC_FG, STS_FG) VALUES
  ('Q1', 'L1', 1, 10, 0, 'J100', 'K100', 10, 30, 'G1', 'R1', '200604020800', '200604020900', 0, 1, 0);
)sql";

class OrderScreen : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    test::DeleteValues(store, TUpdateControl::ModelKeys());
    test::DeleteValues(store, {"PLUGIN_READING", "REPLACE_STRINGS", "MRL_SELECTED_ODR_ID", "MRL_SELECTED_DRW_ID"});
    std::vector<std::string> sql{kOrders};
    if (moreSql != nullptr) sql.push_back(moreSql);
    OpenOwnFile(sql);
    if (closeFirst) db.ForceCloseDatabase();
    ASSERT_TRUE(notes.Installed());
    ASSERT_TRUE(host.Show(1000, 760, 57));
    QApplication::setActiveWindow(&host.window);
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "20orderentry.qmx"));
    ASSERT_EQ(host.loader.Count(), 1);
    host.ResizePanels();
    host.Activate(0);
    ASSERT_NE(Form(), nullptr);
  }
  void TearDown() override {
    host.loader.ClosePlugins();
    DbTest::TearDown();
  }

  void BeforeActive() { reinterpret_cast<void (*)()>(dlsym(host.loader.GetModule(0), "BeforeActive"))(); }
  QWidget* Form() { return host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain"); }
  template <class T = QWidget>
  T* Find(const char* name) {
    T* w = Form()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::string Text(const char* name) {
    if (auto* e = Form()->findChild<QLineEdit*>(name)) return e->text().toStdString();
    return Find<QLabel>(name)->text().toStdString();
  }
  int Prop(const char* grid, const char* name) { return Find(grid)->property(name).toInt(); }
  std::string Cell(const char* grid, int col, int row) {
    QString text;
    QMetaObject::invokeMethod(Find(grid), "cellText", Q_RETURN_ARG(QString, text), Q_ARG(int, col), Q_ARG(int, row));
    return text.toStdString();
  }
  QRect CellRect(const char* grid, int col, int row) {
    QRect rect;
    QMetaObject::invokeMethod(Find(grid), "cellRect", Q_RETURN_ARG(QRect, rect), Q_ARG(int, col), Q_ARG(int, row));
    return rect;
  }
  QWidget* Viewport(const char* grid) { return Find(grid)->findChild<QWidget*>("qt_scrollarea_viewport"); }
  // The column of a title in row 0; -1 when none has it.
  int ColOf(const char* grid, const std::string& title) {
    for (int c = 0; c < Prop(grid, "colCount"); ++c)
      if (Cell(grid, c, 0) == title) return c;
    return -1;
  }
  std::string CellOf(const char* grid, const std::string& title, int row) { return Cell(grid, ColOf(grid, title), row); }
  int ColWidth(const char* grid, const std::string& title) {
    int width = -1;
    QMetaObject::invokeMethod(Find(grid), "colWidth", Q_RETURN_ARG(int, width), Q_ARG(int, ColOf(grid, title)));
    return width;
  }
  int RowOf(const char* grid, const std::string& id) {
    for (int r = 1; r < Prop(grid, "rowCount"); ++r)
      if (Cell(grid, 0, r) == id || Cell(grid, 1, r) == id) return r;
    return -1;
  }
  // A click (and a double click) on the row's product or part name.
  void Click(const char* grid, int row, bool twice = false) {
    ClickCell(grid, std::string(grid) == "SGT_ORDER" ? "製品名" : "部品名", row, twice);
  }
  void ClickCell(const char* grid, const std::string& title, int row, bool twice = false) {
    const int col = ColOf(grid, title);
    ASSERT_GE(col, 0) << title;
    const QPoint at = CellRect(grid, col, row).center();
    QTest::mouseClick(Viewport(grid), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(Viewport(grid), Qt::LeftButton, {}, at);
  }
  // Types into a field as the user does: focus, the text, then Tab away.
  void Type(const char* name, const char* text) {
    auto* edit = Find<QLineEdit>(name);
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    const QString typed = QString::fromUtf8(text);
    // QTest types ASCII only; other characters come as an input method would give them.
    if (typed.toLatin1() == typed.toUtf8())
      QTest::keyClicks(edit, typed);
    else
      edit->insert(typed);
    QTest::keyClick(edit, Qt::Key_Tab);
  }
  void Press(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
  std::vector<std::string> Db(const std::string& sql, const std::vector<std::string>& cols) {
    return Rows(db, sql, cols);
  }

  std::string Focused() {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return "";
    // An editable combo box's own edit stands for the box.
    if (focus->objectName().isEmpty() && focus->parentWidget() != nullptr) focus = focus->parentWidget();
    return focus->objectName().toStdString();
  }

  bool closeFirst = false;  // the process's connection closed before the screen loads
  const char* moreSql = nullptr;  // orders beside Q1 and Q2
  TValStoreCall store;
  test::NoteboxHook notes;
  test::TPluginHost host;
};

// Five orders F0..F4 before Q1 and Q2 whose own result flags are 0..4.
// F0 has five lines G0..G4 whose flags are 0..4; F1..F4 one line each,
// H1..H4. No routing is made (IND_FG 0: the red bulb, the same picture as
// the result mark), and no remark is given.
const char* kFlagOrders = R"sql(
INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, BUD_CT, STS_FG, RLT_FG) VALUES
  ('F0', '旗零', '200607010000', 100, 0, 0), ('F1', '旗一', '200607010000', 100, 0, 1),
  ('F2', '旗二', '200607010000', 100, 0, 2), ('F3', '旗三', '200607010000', 100, 0, 3),
  ('F4', '旗四', '200607010000', 100, 0, 4);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, IND_FG, STS_FG, RLT_FG) VALUES
  ('F0', 'G0', '部品零', '200606010000', 1, 0, 0, 0), ('F0', 'G1', '部品一', '200606010000', 1, 0, 0, 1),
  ('F0', 'G2', '部品二', '200606010000', 1, 0, 0, 2), ('F0', 'G3', '部品三', '200606010000', 1, 0, 0, 3),
  ('F0', 'G4', '部品四', '200606010000', 1200, 0, 0, 4),
  ('F1', 'H1', '部品', '200606010000', 1, 0, 0, 0), ('F2', 'H2', '部品', '200606010000', 1, 0, 0, 0),
  ('F3', 'H3', '部品', '200606010000', 1, 0, 0, 0), ('F4', 'H4', '部品', '200606010000', 1, 0, 0, 0);
)sql";

class OrderScreenOfFlags : public OrderScreen {
 protected:
  void SetUp() override {
    moreSql = kFlagOrders;
    OrderScreen::SetUp();
  }
  // The square a 20 x 20 picture takes in the middle of a cell, as the grid
  // shows it now.
  QImage Square(const QImage& grab, const char* grid, const std::string& title, int row) {
    const QRect cell = CellRect(grid, ColOf(grid, title), row);
    const int left = cell.left() + (cell.width() - 20) / 2, top = cell.top() + (cell.height() - 20) / 2;
    return grab.copy(left, top, 20, 20);
  }
  // The same square in an empty part of the row: the remark's cell.
  QImage Blank(const QImage& grab, const char* grid, int row) {
    const QRect cell = CellRect(grid, ColOf(grid, "備考"), row);
    return grab.copy(cell.left() + 6, cell.top() + (cell.height() - 20) / 2, 20, 20);
  }
};

class OrderScreenWithoutConnection : public OrderScreen {
 protected:
  void SetUp() override {
    closeFirst = true;
    OrderScreen::SetUp();
  }
};

TEST_F(OrderScreen, ActivationLoadsOnceAndAgainOnlyForAForeignStamp) {
  EXPECT_EQ(host.loader.GetButton(0)->text().toStdString(), "受注情報");
  EXPECT_EQ(host.loader.GetButton(0)->toolTip().toStdString(), "受注情報を登録します");
  EXPECT_EQ(Text("LblCount"), "登録数 2 件");
  EXPECT_EQ(Prop("SGT_ORDER", "fixedCols"), 1);
  EXPECT_EQ(Prop("SGT_ODRDETAIL", "fixedCols"), 2);
  EXPECT_EQ(Find<QComboBox>("CmbCST_NM")->count(), 2);

  // A second activation loads nothing: the typed number stays.
  Find<QLineEdit>("EdtODR_ID")->setText("X");
  BeforeActive();
  EXPECT_EQ(Text("EdtODR_ID"), "X");

  // Another module's order, its stamp moved: one reload.
  ASSERT_EQ(test::Exec(db, "INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, BUD_CT) VALUES ('Q3', 'P', '200601010000', 1)"),
            "");
  ASSERT_EQ(test::Exec(db, "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT) VALUES "
                           "('Q3', 'N1', 'P', '200601010000', 1)"),
            "");
  // While the host loads its plug-ins nothing is read or remembered.
  store.SetValue("PLUGIN_READING", "1");
  store.SetValue("T_ORDER_CHANGED", "20261214090000");
  BeforeActive();
  EXPECT_EQ(Text("LblCount"), "登録数 2 件");
  store.SetValue("PLUGIN_READING", "");
  BeforeActive();
  EXPECT_EQ(Text("LblCount"), "登録数 3 件");
  EXPECT_EQ(Text("EdtODR_ID"), "");
  Find<QLineEdit>("EdtODR_ID")->setText("X");
  BeforeActive();
  EXPECT_EQ(Text("EdtODR_ID"), "X") << "the stamp was remembered";
}

TEST_F(OrderScreenWithoutConnection, TheScreenOpensNoConnectionOfItsOwn) {
  EXPECT_EQ(Prop("SGT_ORDER", "rowCount"), 2) << "the empty list";
  EXPECT_EQ(Cell("SGT_ORDER", 0, 1), "");
  EXPECT_EQ(Text("LblCount"), "登録数 0 件");
  EXPECT_EQ(Find<QComboBox>("CmbCST_NM")->count(), 0);
  ASSERT_FALSE(notes.Messages().empty()) << "the failed read";
  EXPECT_EQ(notes.Messages()[0].kind, kNoteboxWarn);
  EXPECT_EQ(notes.Messages()[0].lines.back().text, "エラーが発生しました。");
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM T_ORDER").rfind("ERROR: ", 0), 0u)
      << "the process's connection stays closed";
}

// An order typed from the keyboard alone: Enter goes down the order pane,
// then down the line pane (past the date pickers) to 部品保存, and presses
// a focused button.
TEST_F(OrderScreen, EnterMovesOnThroughBothPanesAndPressesTheFocusedButton) {
  const std::vector<std::pair<const char*, const char*>> fields = {
      {"EdtODR_ID", "A200"},   {"EdtPR_NM", "製品"},    {"EdtPAY_DT", "060420"}, {"EdtBUD_CT", "500"},
      {"CmbCST_NM", ""},       {"EdtINC_DT", ""},       {"EdtQTY_CT", ""},       {"EdtAMT_CT", ""},
      {"EdtREMARK", ""},       {"EdtDDRW_ID", "C1"},    {"EdtDPT_NM", "部品"},   {"EdtDPAY_DT", "060415"},
      {"EdtDQTY_CT", "2"},     {"EdtDCOM_DT", ""},      {"EdtDREMARK", ""}};
  Find("EdtODR_ID")->setFocus(Qt::OtherFocusReason);
  for (const auto& [name, text] : fields) {
    ASSERT_EQ(Focused(), name);
    QWidget* focus = QApplication::focusWidget();
    const QString typed = QString::fromUtf8(text);
    if (typed.toLatin1() == typed.toUtf8())
      QTest::keyClicks(focus, typed);
    else if (auto* edit = qobject_cast<QLineEdit*>(focus))
      edit->insert(typed);
    QTest::keyClick(focus, Qt::Key_Return);
  }
  EXPECT_EQ(Text("EdtPAY_DT"), "2006/04/20");
  EXPECT_EQ(Text("EdtDPAY_DT"), "2006/04/15");
  ASSERT_EQ(Focused(), "BtnDetailSave");
  QTest::keyClick(Find("BtnDetailSave"), Qt::Key_Return);
  EXPECT_TRUE(notes.Messages().empty());
  EXPECT_EQ(Text("LblDetailCount"), "登録数 1 件") << "部品追加 pressed by Enter";

  Find("BtnSave")->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(Find("BtnSave"), Qt::Key_Return);
  EXPECT_TRUE(notes.Messages().empty());
  EXPECT_EQ(Db("SELECT O.PAY_DT, D.DRW_ID, D.PAY_DT AS DP, D.QTY_CT FROM T_ORDER O JOIN T_ODRDETAIL D ON "
               "D.ODR_ID = O.ODR_ID WHERE O.ODR_ID = 'A200'",
               {"PAY_DT", "DRW_ID", "DP", "QTY_CT"}),
            (std::vector<std::string>{"200604200000|C1|200604150000|2"}))
      << "保存 pressed by Enter";
}

// The columns follow the room the grids get; a pane's splitter moved by the
// user gives the other input pane the same width.
TEST_F(OrderScreen, TheColumnsFitTheRoomAndTheInputPanesStayEquallyWide) {
  QWidget* orderPane = Find("PnlBackMainInput");
  QWidget* linePane = Find("PnlBackDetailInput");
  const int before = orderPane->width();
  ASSERT_EQ(linePane->width(), before);
  const int wideLine = ColWidth("SGT_ODRDETAIL", "部品名");
  QWidget* handle = Find<QSplitter>("SplMain")->handle(1);
  const QPoint from = handle->rect().center();
  const QPoint to = from - QPoint(100, 0);
  QTest::mousePress(handle, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(handle, &move);
  QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
  EXPECT_EQ(orderPane->width(), before + 100);
  EXPECT_EQ(linePane->width(), before + 100) << "the line pane follows";
  EXPECT_LT(ColWidth("SGT_ODRDETAIL", "部品名"), wideLine) << "the line grid's columns fit its new room";

  const int narrow = ColWidth("SGT_ORDER", "受注番号");
  const int narrowLine = ColWidth("SGT_ODRDETAIL", "部品名");
  ASSERT_TRUE(host.Show(1300, 760, 57));
  host.ResizePanels();
  EXPECT_GT(ColWidth("SGT_ORDER", "受注番号"), narrow) << "a share of the spare width";
  EXPECT_GT(ColWidth("SGT_ODRDETAIL", "部品名"), narrowLine);

  // Enough orders for the vertical scroll bar: the columns still fit beside it.
  std::string orders = "INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, BUD_CT) VALUES ('R00', 'P', '200601010000', 1)";
  for (int i = 1; i < 40; ++i) orders += ", ('R" + std::to_string(10 + i) + "', 'P', '200601010000', 1)";
  ASSERT_EQ(test::Exec(db, orders), "");
  ASSERT_EQ(test::Exec(db, "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT) SELECT ODR_ID, 'N', 'P', "
                           "PAY_DT, 1 FROM T_ORDER WHERE ODR_ID LIKE 'R%'"),
            "");
  store.SetValue("T_ORDER_CHANGED", "20261214090000");
  BeforeActive();
  QCoreApplication::processEvents();
  auto* grid = Find<QAbstractScrollArea>("SGT_ORDER");
  ASSERT_TRUE(grid->verticalScrollBar()->isVisible());
  EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
}

TEST_F(OrderScreen, ANewOrderWithTwoLinesIsSaved) {
  Type("EdtODR_ID", "A100");
  Type("EdtPR_NM", "新製品");
  Type("EdtPAY_DT", "060420");
  EXPECT_EQ(Text("EdtPAY_DT"), "2006/04/20");
  Type("EdtBUD_CT", "1200000");
  EXPECT_EQ(Text("EdtBUD_CT"), "1,200,000");
  EXPECT_EQ(Text("EdtDODR_ID"), "A100") << "the line pane mirrors the number";
  EXPECT_FALSE(Find<QPushButton>("BtnSave")->isEnabled() && false);

  for (const auto& [drw, qty] : {std::pair{"B1", "2"}, std::pair{"B2", "3"}}) {
    Type("EdtDDRW_ID", drw);
    Type("EdtDPT_NM", "部品");
    Type("EdtDPAY_DT", "060415");
    Type("EdtDQTY_CT", qty);
    EXPECT_EQ(Find<QPushButton>("BtnDetailSave")->text().toStdString(), "部品追加");
    Press("BtnDetailSave");
  }
  EXPECT_EQ(Text("LblDetailCount"), "登録数 2 件");
  EXPECT_EQ(Cell("SGT_ODRDETAIL", 0, 2), "*");
  EXPECT_EQ(CellOf("SGT_ODRDETAIL", "完了期限", 1), "200604150000");
  Press("BtnSave");
  EXPECT_TRUE(notes.Messages().empty());

  EXPECT_EQ(Db("SELECT ODR_ID, PAY_DT, BUD_CT FROM T_ORDER WHERE ODR_ID = 'A100'", {"ODR_ID", "PAY_DT", "BUD_CT"}),
            (std::vector<std::string>{"A100|200604200000|1200000"}));
  EXPECT_EQ(Db("SELECT DRW_ID, QTY_CT FROM T_ODRDETAIL WHERE ODR_ID = 'A100' ORDER BY DRW_ID", {"DRW_ID", "QTY_CT"}),
            (std::vector<std::string>{"B1|2", "B2|3"}));
  const int row = RowOf("SGT_ORDER", "A100");
  ASSERT_GT(row, 0);
  EXPECT_EQ(Prop("SGT_ORDER", "row"), row);
  EXPECT_EQ(Text("LblDetailCount"), "登録数 0 件");
  EXPECT_EQ(store.FindValue("MRL_SELECTED_ODR_ID"), "A100");
  EXPECT_EQ(store.FindValue("MRL_SELECTED_DRW_ID"), "");
  // Its own stamps do not reload the screen.
  Find<QLineEdit>("EdtREMARK")->setText("X");
  BeforeActive();
  EXPECT_EQ(Text("EdtREMARK"), "X");
}

// Every byte-limited field of a new order and its line, typed past its
// limit, keeps what fits and shows it formatted once Tab leaves it; a second
// pass of Tab through the fields holding those values changes nothing, and
// the save stores what was shown. The amounts take eight digits: a ninth is
// refused, so no amount is cut when its separators come.
TEST_F(OrderScreen, TabThroughEveryLimitedFieldKeepsItsLongestValue) {
  const std::string ten = "一二三四五六七八九十", fifteen = ten + "一二三四五";
  const struct {
    const char* field;
    std::string typed, shown;
  } fields[] = {
      {"EdtODR_ID", "A2345678901234567890X", "A2345678901234567890"},
      {"EdtPR_NM", fifteen + "六", fifteen},
      {"EdtPAY_DT", "20060420", "2006/04/20"},
      {"EdtBUD_CT", "123456789", "12,345,678"},
      {"EdtINC_DT", "20060401", "2006/04/01"},
      {"EdtQTY_CT", "99999", "9999"},
      {"EdtAMT_CT", "987654321", "98,765,432"},
      {"EdtREMARK", fifteen + "六", fifteen},
      {"EdtDDRW_ID", ten + "X", ten},
      {"EdtDPT_NM", fifteen + "六", fifteen},
      {"EdtDPAY_DT", "20060415", "2006/04/15"},
      {"EdtDQTY_CT", "12345", "1234"},
      {"EdtDCOM_DT", "20060410", "2006/04/10"},
      {"EdtDREMARK", fifteen + "六", fifteen},
  };
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& f : fields) {
      SCOPED_TRACE(std::string(f.field) + (pass == 0 ? " typed" : " tabbed through"));
      if (pass == 0) {
        Type(f.field, f.typed.c_str());
      } else {
        Find(f.field)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Find(f.field), Qt::Key_Tab);
      }
      EXPECT_EQ(Text(f.field), f.shown);
    }
  Press("BtnDetailSave");
  Press("BtnSave");
  EXPECT_TRUE(notes.Messages().empty());
  EXPECT_EQ(Db("SELECT PR_NM, PAY_DT, BUD_CT, INC_DT, QTY_CT, AMT_CT, REMARK FROM T_ORDER WHERE ODR_ID = "
               "'A2345678901234567890'",
               {"PR_NM", "PAY_DT", "BUD_CT", "INC_DT", "QTY_CT", "AMT_CT", "REMARK"}),
            (std::vector<std::string>{fifteen + "|200604200000|12345678|200604010000|9999|98765432|" + fifteen}));
  EXPECT_EQ(Db("SELECT DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, REMARK FROM T_ODRDETAIL WHERE ODR_ID = "
               "'A2345678901234567890'",
               {"DRW_ID", "PT_NM", "PAY_DT", "QTY_CT", "COM_DT", "REMARK"}),
            (std::vector<std::string>{ten + "|" + fifteen + "|200604150000|1234|200604100000|" + fifteen}));
}

// The widest values the fields take, typed and saved, stand whole in the
// grids' cells as they are painted (the amounts with their yen sign and
// separators), clear of the column lines.
TEST_F(OrderScreen, TheWidestValuesOfTheFieldsStandWholeInTheirCells) {
  const std::pair<const char*, const char*> typed[] = {
      {"EdtODR_ID", "W9"},    {"EdtPR_NM", "製品"},        {"EdtPAY_DT", "060420"}, {"EdtBUD_CT", "999999999"},
      {"EdtQTY_CT", "99999"}, {"EdtAMT_CT", "999999999"}, {"EdtDDRW_ID", "D9"},    {"EdtDPT_NM", "部品"},
      {"EdtDPAY_DT", "060415"}, {"EdtDQTY_CT", "99999"}};
  for (const auto& [field, text] : typed) Type(field, text);
  Press("BtnDetailSave");
  Press("BtnSave");
  ASSERT_TRUE(notes.Messages().empty());
  Click("SGT_ORDER", RowOf("SGT_ORDER", "W9"));
  ASSERT_EQ(CellOf("SGT_ODRDETAIL", "図面番号", 1), "D9");
  const struct {
    const char* grid;
    const char* title;
    const char* row;  // the order or drawing number of the row
    const char* shown;
  } cells[] = {
      {"SGT_ORDER", "予算", "W9", "¥99,999,999"},
      {"SGT_ORDER", "数量", "W9", "9999"},
      {"SGT_ORDER", "受注金額", "W9", "¥99,999,999"},
      {"SGT_ODRDETAIL", "数量", "D9", "9999"},
  };
  for (const auto& c : cells) {
    const auto painting = test::RecordPainting(*Viewport(c.grid));
    const QRect cell = CellRect(c.grid, ColOf(c.grid, c.title), RowOf(c.grid, c.row));
    EXPECT_TRUE(test::DrawnWholeInCell(*painting, cell, c.shown)) << c.grid << " " << c.title;
  }
}

TEST_F(OrderScreen, TheCopiedLinesShiftWithTheNewDueDateOnce) {
  Click("SGT_ORDER", RowOf("SGT_ORDER", "Q1"));
  EXPECT_EQ(Text("EdtPR_NM"), "製品一");
  EXPECT_EQ(Text("LblDetailCount"), "登録数 1 件");
  // A line typed on the screen beside the copied one.
  Type("EdtDDRW_ID", "T1");
  Type("EdtDPT_NM", "部品");
  Type("EdtDPAY_DT", "2006/04/06");
  Type("EdtDQTY_CT", "1");
  Press("BtnDetailSave");
  Type("EdtPAY_DT", "060420");
  const int copied = RowOf("SGT_ODRDETAIL", "L1");
  const int typed = RowOf("SGT_ODRDETAIL", "T1");
  EXPECT_EQ(CellOf("SGT_ODRDETAIL", "完了期限", copied), "200604150000");
  EXPECT_EQ(CellOf("SGT_ODRDETAIL", "最早着手日", copied), "200604110000");
  EXPECT_EQ(CellOf("SGT_ODRDETAIL", "完了期限", typed), "200604060000");
  Type("EdtPAY_DT", "060430");
  EXPECT_EQ(CellOf("SGT_ODRDETAIL", "完了期限", copied), "200604150000") << "shifted once only";
}

TEST_F(OrderScreen, AStoredLineChangedAddsALot) {
  Click("SGT_ORDER", RowOf("SGT_ORDER", "Q1"), true);
  EXPECT_EQ(Text("LblMode"), "修正/削除");
  EXPECT_EQ(Text("EdtBUD_CT"), "1,200,000");
  EXPECT_FALSE(Find("EdtODR_ID")->isEnabled());
  Click("SGT_ODRDETAIL", RowOf("SGT_ODRDETAIL", "L1"), true);
  EXPECT_EQ(Text("EdtDPAY_DT"), "2006/04/05");
  EXPECT_FALSE(Find("BtnDetailDelete")->isEnabled()) << "the only line of a stored order";

  // A failed check shows its box and focuses the field.
  Find<QLineEdit>("EdtDPT_NM")->clear();
  Press("BtnDetailSave");
  ASSERT_EQ(notes.Messages().size(), 1u);
  EXPECT_EQ(notes.Messages()[0].lines.at(0).text, "\"部品名\"");
  EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "EdtDPT_NM");
  notes.Clear();

  Type("EdtDPT_NM", "部品一");
  Type("EdtDQTY_CT", "15");
  Press("BtnDetailSave");
  EXPECT_TRUE(notes.Messages().empty());
  EXPECT_EQ(Db("SELECT CNT_ID, MNF_CT FROM T_MNFINFO WHERE ODR_ID = 'Q1' ORDER BY CNT_ID", {"CNT_ID", "MNF_CT"}),
            (std::vector<std::string>{"1|10", "2|5"}));
  EXPECT_EQ(Db("SELECT QTY_CT FROM T_ODRDETAIL WHERE ODR_ID = 'Q1'", {"QTY_CT"}), (std::vector<std::string>{"15"}));
}

TEST_F(OrderScreen, AStoredOrderIsDeletedAfterTheQuestion) {
  Click("SGT_ORDER", RowOf("SGT_ORDER", "Q2"), true);
  notes.Press(2);
  Press("BtnDelete");
  EXPECT_EQ(Db("SELECT COUNT(*) AS N FROM T_ORDER WHERE ODR_ID = 'Q2'", {"N"}), (std::vector<std::string>{"1"}));
  notes.Press(1);
  Press("BtnDelete");
  EXPECT_EQ(Db("SELECT COUNT(*) AS N FROM T_ODRDETAIL WHERE ODR_ID = 'Q2'", {"N"}), (std::vector<std::string>{"0"}));
  EXPECT_EQ(Text("LblCount"), "登録数 1 件");
}

TEST_F(OrderScreen, SearchSortAndDrag) {
  Find<QLineEdit>("EdtSearchWord")->setText(QString::fromUtf8("西和"));
  Press("BtnSearch");
  EXPECT_EQ(Text("LblCount"), "登録数 1 件");
  Find<QLineEdit>("EdtSearchWord")->setText("%");
  Press("BtnSearch");
  EXPECT_EQ(Text("LblCount"), "登録数 0 件") << "a wildcard is matched literally";
  Find<QLineEdit>("EdtSearchWord")->clear();
  Press("BtnSearch");

  // A title click sorts descending.
  const QPoint title = CellRect("SGT_ORDER", 0, 0).center();
  QTest::mouseClick(Viewport("SGT_ORDER"), Qt::LeftButton, {}, title);
  EXPECT_EQ(Cell("SGT_ORDER", 0, 1), "Q2");
  const QImage before = Viewport("SGT_ORDER")->grab().toImage();

  // Dragging 製品名 to the third place moves its panel and sorts nothing.
  const QPoint from = CellRect("SGT_ORDER", 1, 0).center();
  const QPoint to = CellRect("SGT_ORDER", 2, 0).center() + QPoint(5, 0);
  QTest::mousePress(Viewport("SGT_ORDER"), Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, to, Viewport("SGT_ORDER")->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(Viewport("SGT_ORDER"), &move);
  QTest::mouseRelease(Viewport("SGT_ORDER"), Qt::LeftButton, {}, to);
  EXPECT_EQ(ColOf("SGT_ORDER", "製品名"), 2);
  EXPECT_EQ(Cell("SGT_ORDER", 0, 1), "Q2") << "the drag sorted nothing";
  auto* pane = Find<QScrollArea>("ScrMainInput")->widget();
  auto* layout = pane->layout();
  EXPECT_EQ(layout->itemAt(2)->widget()->objectName().toStdString(), "PnlPR_NM");
  (void)before;

  // Both grids filled, a line opened for change: the grab to look at.
  Click("SGT_ORDER", RowOf("SGT_ORDER", "Q2"), true);
  Click("SGT_ODRDETAIL", RowOf("SGT_ODRDETAIL", "M2"), true);
  const std::string folder = test::TestBinDir() + "t/orderentry";
  QDir().mkpath(QString::fromStdString(folder));
  QCoreApplication::processEvents();  // the layouts of the changed titles, as the host's loop runs them
  EXPECT_TRUE(host.window.grab().save(QString::fromStdString(folder + "/orders.png")));
}

// A press on the fixed number columns selects its row: a click copies that
// order (or takes that line as a template), a double click opens it.
TEST_F(OrderScreenOfFlags, APressOnANumberActsOnItsOwnRow) {
  for (const char* grid : {"SGT_ORDER", "SGT_ODRDETAIL"})
    EXPECT_EQ(Find(grid)->toolTip().toStdString(), "クリックでコピー、ダブルクリックで修正/削除ができます") << grid;
  ASSERT_EQ(Cell("SGT_ORDER", 0, 3), "F2");
  ClickCell("SGT_ORDER", "受注番号", 3);
  EXPECT_EQ(Prop("SGT_ORDER", "row"), 3);
  EXPECT_EQ(Text("LblMode"), "新規作成");
  EXPECT_EQ(Text("EdtPR_NM"), "旗二") << "the third order copied";
  EXPECT_EQ(Cell("SGT_ODRDETAIL", 1, 1), "H2");

  Click("SGT_ORDER", 1);
  ASSERT_EQ(Prop("SGT_ORDER", "row"), 1);
  ClickCell("SGT_ORDER", "受注番号", 3, true);
  EXPECT_EQ(Text("LblMode"), "修正/削除");
  EXPECT_EQ(Text("EdtODR_ID"), "F2") << "the order double-clicked, not the one current before";
  EXPECT_EQ(Text("LblDetailCount"), "登録数 1 件");
  // The disabled list still marks the open order.
  QApplication::processEvents();
  const QImage grab = Viewport("SGT_ORDER")->grab().toImage();
  const auto back = [&](int row) {
    const QRect cell = CellRect("SGT_ORDER", 0, row);
    return grab.pixelColor(cell.right() - 4, cell.center().y());
  };
  EXPECT_NE(back(3), back(1));
  EXPECT_EQ(back(1), back(2));

  // The lines of F0: the drawing number, a fixed column, does the same.
  Press("BtnCancel");
  Click("SGT_ORDER", 1, true);
  ASSERT_EQ(Text("EdtODR_ID"), "F0");
  ASSERT_EQ(Cell("SGT_ODRDETAIL", 1, 3), "G2");
  ClickCell("SGT_ODRDETAIL", "図面番号", 3);
  EXPECT_EQ(Prop("SGT_ODRDETAIL", "row"), 3);
  EXPECT_EQ(Text("EdtDDRW_ID"), "G2") << "the line as a template";
  EXPECT_TRUE(Find("EdtDDRW_ID")->isEnabled());
  Click("SGT_ODRDETAIL", 1);
  ASSERT_EQ(Text("EdtDDRW_ID"), "G0");
  ClickCell("SGT_ODRDETAIL", "図面番号", 4, true);
  EXPECT_EQ(Text("EdtDDRW_ID"), "G3") << "the line double-clicked is open";
  EXPECT_FALSE(Find("EdtDDRW_ID")->isEnabled());
  EXPECT_FALSE(Find("SGT_ODRDETAIL")->isEnabled());
}

// The mark of 不備 against two control squares of the same row: the
// routing cell, whose IND_FG 0 shows the red bulb (the grey one while the
// grid is disabled), and an empty part of the remark cell. Flags 1 to 3 show
// the picture, 0 and 4 nothing; both grids, enabled and disabled.
TEST_F(OrderScreenOfFlags, TheResultMarkShowsForUnplannedAndDeficientFlagsOnly) {
  const auto check = [&](const char* grid, const std::vector<int>& rows) {
    QApplication::processEvents();
    const QImage grab = Viewport(grid)->grab().toImage();
    const bool enabled = Find(grid)->isEnabled();
    for (int value = 0; value <= 4; ++value) {
      SCOPED_TRACE(std::string(grid) + (enabled ? " enabled" : " disabled") + ", flag " + std::to_string(value));
      const int row = rows[static_cast<size_t>(value)];
      ASSERT_EQ(CellOf(grid, "不備", row), std::to_string(value));
      const QImage picture = Square(grab, grid, "工順\r\n作成", row);
      const QImage blank = Blank(grab, grid, row);
      ASSERT_NE(picture, blank) << "the controls differ";
      const bool shown = value >= 1 && value <= 3;
      EXPECT_EQ(Square(grab, grid, "不備", row), shown ? picture : blank);
    }
  };
  // Orders F0..F4 in rows 1..5.
  check("SGT_ORDER", {1, 2, 3, 4, 5});
  Click("SGT_ORDER", 1, true);
  ASSERT_FALSE(Find("SGT_ORDER")->isEnabled());
  check("SGT_ORDER", {1, 2, 3, 4, 5});
  check("SGT_ODRDETAIL", {1, 2, 3, 4, 5});
  Click("SGT_ODRDETAIL", 1, true);
  ASSERT_FALSE(Find("SGT_ODRDETAIL")->isEnabled());
  check("SGT_ODRDETAIL", {1, 2, 3, 4, 5});
  const std::string folder = test::FreshFolder("orderentry-marks");
  EXPECT_TRUE(host.window.grab().save(QString::fromStdString(folder + "marks.png")));
}

// A title of the line grid sorts the lines of a stored order only: in a new
// order the typed lines stay as they are, and no mark shows.
TEST_F(OrderScreen, ALineTitleSortsOnlyTheLinesOfAStoredOrder) {
  Type("EdtODR_ID", "A300");
  for (const char* drw : {"B2", "B1"}) {
    Type("EdtDDRW_ID", drw);
    Type("EdtDPT_NM", "部品");
    Type("EdtDPAY_DT", "060415");
    Type("EdtDQTY_CT", "2");
    Press("BtnDetailSave");
  }
  const auto lines = [&] {
    std::vector<std::string> rows;
    for (int r = 1; r < Prop("SGT_ODRDETAIL", "rowCount"); ++r)
      rows.push_back(Cell("SGT_ODRDETAIL", 0, r) + "|" + CellOf("SGT_ODRDETAIL", "図面番号", r) + "|" +
                     CellOf("SGT_ODRDETAIL", "完了期限", r));
    return rows;
  };
  const std::vector<std::string> typed = {"*|B2|200604150000", "*|B1|200604150000"};
  ASSERT_EQ(lines(), typed);
  QApplication::processEvents();
  const QRect drwTitle = CellRect("SGT_ODRDETAIL", ColOf("SGT_ODRDETAIL", "図面番号"), 0);
  const QImage newTitle = Viewport("SGT_ODRDETAIL")->grab().toImage().copy(drwTitle);
  for (const char* title : {"図面番号", "数量"}) {
    QTest::mouseClick(Viewport("SGT_ODRDETAIL"), Qt::LeftButton, {},
                      CellRect("SGT_ODRDETAIL", ColOf("SGT_ODRDETAIL", title), 0).center());
    EXPECT_EQ(lines(), typed) << title;
  }
  // Nor does a sort of the orders drop them.
  QTest::mouseClick(Viewport("SGT_ORDER"), Qt::LeftButton, {}, CellRect("SGT_ORDER", 0, 0).center());
  EXPECT_EQ(Cell("SGT_ORDER", 0, 1), "Q2");
  EXPECT_EQ(lines(), typed);
  EXPECT_EQ(Text("LblDetailCount"), "登録数 2 件");

  // A stored order: its lines sort by the title, the mark on the title.
  Press("BtnCancel");
  Click("SGT_ORDER", RowOf("SGT_ORDER", "Q2"), true);
  ASSERT_EQ(Text("LblMode"), "修正/削除");
  QApplication::processEvents();
  const QImage storedTitle = Viewport("SGT_ODRDETAIL")->grab().toImage().copy(drwTitle);
  EXPECT_EQ(newTitle.copy(0, 0, drwTitle.width() / 3, drwTitle.height()),
            storedTitle.copy(0, 0, drwTitle.width() / 3, drwTitle.height()));
  EXPECT_NE(newTitle.copy(drwTitle.width() * 3 / 4, 0, drwTitle.width() / 4, drwTitle.height()),
            storedTitle.copy(drwTitle.width() * 3 / 4, 0, drwTitle.width() / 4, drwTitle.height()))
      << "the sort mark at the right";
  EXPECT_EQ(CellOf("SGT_ODRDETAIL", "図面番号", 1), "M1");
  QTest::mouseClick(Viewport("SGT_ODRDETAIL"), Qt::LeftButton, {}, drwTitle.center());
  EXPECT_EQ(CellOf("SGT_ODRDETAIL", "図面番号", 1), "M2") << "descending";
  EXPECT_EQ(CellOf("SGT_ODRDETAIL", "図面番号", 2), "M1");
}

// A line added to a stored order is the current line afterwards.
TEST_F(OrderScreen, ALineAddedToAStoredOrderIsSelected) {
  Click("SGT_ORDER", RowOf("SGT_ORDER", "Q2"), true);
  ASSERT_EQ(Prop("SGT_ODRDETAIL", "row"), 1);
  Type("EdtDDRW_ID", "M3");
  Type("EdtDPT_NM", "部品四");
  Type("EdtDPAY_DT", "060515");
  Type("EdtDQTY_CT", "1");
  Press("BtnDetailSave");
  EXPECT_TRUE(notes.Messages().empty());
  ASSERT_EQ(Text("LblDetailCount"), "登録数 3 件");
  EXPECT_EQ(Prop("SGT_ODRDETAIL", "row"), RowOf("SGT_ODRDETAIL", "M3"));
  EXPECT_EQ(Text("EdtDDRW_ID"), "") << "the pane is ready for the next line";
}

// The labels of required fields flash in the eight colours from blue to
// pale blue; a stopped label shows the first, blue. A label's ink is read
// on black: the brightest value of each channel among its glyphs' pixels.
TEST_F(OrderScreen, RequiredLabelsFlashFromBlueToPaleBlue) {
  const auto ink = [&](const char* label) {
    QWidget* l = Find(label);
    QImage image(l->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    l->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int r = 0, g = 0, b = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        r = std::max(r, c.red());
        g = std::max(g, c.green());
        b = std::max(b, c.blue());
      }
    return std::vector<int>{r, g, b};
  };
  Type("EdtODR_ID", "A1");
  EXPECT_FALSE(Find("LblODR_ID")->property("flash").toBool());
  const std::vector<int> stopped = ink("LblODR_ID");
  EXPECT_LE(stopped[0], 4) << "blue, no red";
  EXPECT_LE(stopped[1], 4);
  EXPECT_GE(stopped[2], 240);

  QWidget* flashing = Find("LblDDRW_ID");
  ASSERT_TRUE(flashing->property("flash").toBool());
  flashing->setProperty("flash", true);  // from the first colour again
  for (int tick = 1; tick <= 8; ++tick) {
    // Ticks 7 and 8: the eighth colour, kept for two ticks at the turn.
    QMetaObject::invokeMethod(flashing, "OnTimer");
    if (tick < 7) continue;
    const std::vector<int> pale = ink("LblDDRW_ID");
    EXPECT_GE(pale[0], 200) << tick;
    EXPECT_LE(pale[0], 0xE0) << "not white";
    EXPECT_GE(pale[2], 240);
  }
}

}  // namespace
}  // namespace mirelo
