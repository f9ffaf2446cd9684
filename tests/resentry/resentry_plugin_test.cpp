// The resource screen as the host runs it: 51resentry.qmx loaded through the
// real loader of the group "Masters" on a data file of its own, on the
// host's connection, today 2026-12-14 09:00. The grids are read through the
// string grid's meta-object members, messages through the message hook.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QColorDialog>
#include <QTimer>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "core/valstorecall.h"
#include "cellink.h"
#include "dbtest.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "testsupport.h"
#include "widgets/drawhelpers.h"

namespace mirelo {
namespace {

using test::Exec;
using Rows = std::vector<std::string>;

// The value-store key that this screen's saves move; tests read it before and after an action to
// tell whether the change was announced, and BeforeActive compares it to decide whether the list
// is reloaded.
constexpr const char* kStamp = "M_RESOURCE_CHANGED";
// The group table's key, which also moves when a new resource is saved, because that save writes
// the resource's own group as well.
constexpr const char* kGroupStamp = "M_RESGROUP_CHANGED";

// A resource with two history rows and their frames.
const std::vector<std::string> kShop = {
    "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, ASY_FG, DISP_ID, DISP_CL, REMARK) VALUES ('旋盤', 0, 0, 1, 255, '一号機')",
    "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, ASY_FG, DISP_ID, DISP_CL, REMARK) VALUES ('外注A', 1, 0, 2, 0, NULL)",
    "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, ASY_FG, DISP_ID, DISP_CL, REMARK) VALUES ('検査', 0, 0, 3, 16711680, NULL)",
    "INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID, REMARK) VALUES ('旋盤', '20250101', 1200, '加工', '旧')",
    "INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID, REMARK) VALUES ('旋盤', '20260401', 2500, '加工', '新')",
    "INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES ('旋盤', '20250101', '202501010800', 0, 480)",
    "INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES ('旋盤', '20260401', '202604010900', 0, 240)",
    "INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES ('旋盤', '20260401', '202604011300', 0, 240)",
    "INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES ('外注A', '20250101', 0, '外注')",
    "INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES ('外注A', '20250101', '202501010000', 0, 1440)",
    "INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES ('検査', '20250101', 800, '検査')",
    "INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES ('検査', '20250101', '202501010800', 0, 480)",
};

// Runs the plugin in the test host and drives its widgets by object name. Each test calls Open
// once. All reads go either through the widgets or straight to the database through db, so a test
// can compare the screen with what was stored.
class Resentry : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The stamps and the host's reading and replace keys are removed first, so a value left by an
    // earlier test cannot make a stamp look moved or unmoved, and BeforeActive does not see the
    // host as loading.
    test::DeleteValues(store, {kStamp, kGroupStamp, "PLUGIN_READING", "REPLACE_STRINGS"});
  }
  void TearDown() override {
    // The plugin is closed before the database is torn down, which is the reverse of Open's order:
    // data file first, plugin second.
    host.loader.ClosePlugins();
    DbTest::TearDown();
  }

  // Defaults to the three-resource shop; Open({}) gives an empty shop. The order matters: the data
  // file must exist before the plugin loads, and the group name is set before AddPlugin. Exactly
  // one plugin is expected, and panel 0 is activated so that the form exists.
  void Open(const std::vector<std::string>& sql = kShop) {
    OpenOwnFile(sql);
    ASSERT_TRUE(host.Show(1100, 640, 40));
    // Focus checks read QApplication::focusWidget, and the colour test reads Active palette
    // colours, so the host window has to be the active one.
    QApplication::setActiveWindow(&host.window);
    host.loader.SetGroupName("Masters");
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "51resentry.qmx"));
    ASSERT_EQ(host.loader.Count(), 1);
    host.ResizePanels();
    host.Activate(0);
    ASSERT_NE(Form(), nullptr);
  }
  // Looks the name up in the loaded module with dlsym, which gives null when the module does not
  // export it; the first test relies on this to check which host hooks exist.
  void* Symbol(const char* name) { return dlsym(host.loader.GetModule(0), name); }
  // Calls the exported hook as a function with no arguments and no result, in the same way the
  // host calls it before the panel is shown; this is where the stamps are compared.
  void BeforeActive() { reinterpret_cast<void (*)()>(Symbol("BeforeActive"))(); }

  // The form is found by the object name "TFrmMain" anywhere under panel 0, so it is only found
  // after Open has activated the panel.
  QWidget* Form() { return host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain"); }
  template <class T = QWidget>
  T* Find(const char* name) {
    // A missing widget marks the test failed and names the widget, but the helper still returns
    // null to the caller.
    T* w = Form()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  std::string Cell(const char* grid, int col, int row) {
    QString text;
    // The grid is read only through its invokable cellText(col, row). If the call fails, text
    // stays empty, so a missing method reads the same as an empty cell.
    QMetaObject::invokeMethod(Find(grid), "cellText", Q_RETURN_ARG(QString, text), Q_ARG(int, col), Q_ARG(int, row));
    return text.toStdString();
  }
  // Row 0 holds the titles, so a grid with three data rows reports a row count of 4.
  int RowCount(const char* grid) { return Find(grid)->property("rowCount").toInt(); }
  int CurrentRow(const char* grid) { return Find(grid)->property("row").toInt(); }
  // Column `col` of every row below the titles.
  Rows Column(const char* grid, int col) {
    Rows out;
    // Starts at row 1 so the titles are skipped. The resource grid keeps one blank row when the
    // list is empty, so Column gives {""} in that case, not {}.
    for (int r = 1; r < RowCount(grid); ++r) out.push_back(Cell(grid, col, r));
    return out;
  }
  QRect CellRect(const char* grid, int col, int row) {
    QRect rect;
    // Clicks and paint checks use this rect on the viewport, so it is taken as viewport
    // coordinates.
    QMetaObject::invokeMethod(Find(grid), "cellRect", Q_RETURN_ARG(QRect, rect), Q_ARG(int, col), Q_ARG(int, row));
    return rect;
  }
  QPoint Centre(const char* grid, int col, int row) { return CellRect(grid, col, row).center(); }
  // The column of a title in row 0; -1 when none has it.
  int ColOf(const char* grid, const std::string& title) {
    // Reads colCount again on each pass and compares the exact title text in row 0.
    for (int c = 0; c < Find(grid)->property("colCount").toInt(); ++c)
      if (Cell(grid, c, 0) == title) return c;
    return -1;
  }
  // A scroll area delivers mouse events and painting to its viewport child, which Qt names
  // "qt_scrollarea_viewport", so clicks and recordings go there and not to the grid itself.
  QWidget* Viewport(const char* grid) { return Find(grid)->findChild<QWidget*>("qt_scrollarea_viewport"); }
  // Always aims at the middle of column 1 of the row, whatever the row shows.
  void Click(const char* grid, int row) { QTest::mouseClick(Viewport(grid), Qt::LeftButton, {}, Centre(grid, 1, row)); }
  void DoubleClick(const char* grid, int row) {
    // The single click first makes the row current, as a real first click would, and then the
    // double click lands on the same point.
    Click(grid, row);
    QTest::mouseDClick(Viewport(grid), Qt::LeftButton, {}, Centre(grid, 1, row));
  }
  void Press(const char* button) {
    auto* b = Find<QPushButton>(button);
    // A click on a disabled button would pass without effect, so enabledness is asserted first.
    // The assert ends only this helper, not the test.
    ASSERT_TRUE(b->isEnabled()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Types into an edit (Japanese through the input method) and leaves it.
  void Type(const char* name, const char* text) {
    QLineEdit* edit = nullptr;
    // For a combo with an edit field, the text goes into its line edit; every other name must be a
    // QLineEdit.
    if (auto* combo = Form()->findChild<QComboBox*>(name)) edit = combo->lineEdit();
    else edit = Find<QLineEdit>(name);
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    // Select-all and Delete clear the field by key, so the field's own key handling runs just as
    // when a user clears it.
    QTest::keyClick(edit, Qt::Key_Delete);
    QInputMethodEvent typed;
    // The text arrives as an input-method commit, so Japanese text reaches the field the same way
    // typed kana do, which key clicks could not produce.
    typed.setCommitString(QString::fromUtf8(text));
    QApplication::sendEvent(edit, &typed);
    // Moving the focus to the history remark makes the field lose focus, so its leave handling
    // (formatting, truncation, flashing) runs; processEvents delivers that before Type returns.
    Find("EdtDetailRemark")->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }
  std::string Text(const char* name) {
    // A name is tried as a combo first, then as a label, and then as a line edit.
    if (auto* combo = Form()->findChild<QComboBox*>(name)) return combo->currentText().toStdString();
    if (auto* label = Form()->findChild<QLabel*>(name)) return label->text().toStdString();
    return Find<QLineEdit>(name)->text().toStdString();
  }
  // A frame of the kind (0 basic, 1 night) typed and added.
  void Frame(int kind, const char* start, const char* end) {
    // The kind is set before the times, because the test of the outsourced box shows that the kind
    // combo can be locked.
    Find<QComboBox>("CBKbn")->setCurrentIndex(kind);
    Type("EdtST_TM", start);
    Type("EdtED_TM", end);
    Press("BtnTimeAdd");
  }
  void Inputs(const char* name, const char* charge, const char* total) {
    Type("EdtResourceName", name);
    Type("EdtCharge", charge);
    Type("CBTotal", total);
  }
  // Returns the raw stored value of the key.
  std::string Stamp(const char* key = kStamp) { return store.FindValue(key); }
  Rows Resources() {
    // Columns are joined with "|", and NULL reads as empty, so '外注A' comes back as "外注A|2|1|0|".
    // Rows are sorted by display number first, so they match the list's order.
    return test::Rows(db, "SELECT RES_ID, DISP_ID, OUT_FG, DISP_CL, REMARK FROM M_RESOURCE ORDER BY DISP_ID, RES_ID",
                      {"RES_ID", "DISP_ID", "OUT_FG", "DISP_CL", "REMARK"});
  }
  Rows Details(const std::string& res) {
    // Rows are ordered by applicable date, oldest first, the same order the history grid shows.
    return test::Rows(db, "SELECT APP_DT, RES_CG, TTL_ID, REMARK FROM M_RESDETAIL WHERE RES_ID='" + res +
                              "' ORDER BY APP_DT",
                      {"APP_DT", "RES_CG", "TTL_ID", "REMARK"});
  }
  Rows Frames(const std::string& res) {
    // Sorted by date and then start, so frames that a save splits at midnight appear in time
    // order.
    return test::Rows(db, "SELECT APP_DT, ST_TM, DN_FG, OPE_LN FROM M_RESFRAME WHERE RES_ID='" + res +
                              "' ORDER BY APP_DT, ST_TM",
                      {"APP_DT", "ST_TM", "DN_FG", "OPE_LN"});
  }
  // The one box of the hook: its lines joined.
  static std::string Lines(const test::NoteboxHook& hook) {
    std::string all;
    // Any number of boxes other than one gives "boxes: N", so comparing with "boxes: 0" asserts
    // that the action showed no message at all.
    if (hook.Messages().size() != 1) return "boxes: " + std::to_string(hook.Messages().size());
    // Each line ends in "\n", so an empty line of a box shows up as "\n\n" in the joined text.
    for (const test::NoteLine& l : hook.Messages()[0].lines) all += l.text + "\n";
    return all;
  }

  // Reads and writes the host's shared value store, where the change stamps live.
  TValStoreCall store;
  // Holds the host window, its panels and the plugin loader, which Open fills.
  test::TPluginHost host;
};

TEST_F(Resentry, TheListAndANewResourceWithItsHistoryGroupAndFrames) {
  Open();
  // The module exports only some of the host's hooks; a missing one must come back null from
  // dlsym, not as a stub.
  EXPECT_EQ(Symbol("TabKeyPressed"), nullptr);
  EXPECT_EQ(Symbol("AfterActive"), nullptr);
  EXPECT_EQ(Symbol("IsParent"), nullptr);
  EXPECT_NE(Symbol("Deactivate"), nullptr);
  EXPECT_EQ(Column("SGResources", 1), (Rows{"旋盤", "外注A", "検査"}));
  EXPECT_EQ(Text("LblCount"), "登録数 3 件");
  EXPECT_EQ(Text("LblMode"), "新規作成");
  // For a new resource the applicable date starts one year before today: 2026/12/14 gives
  // 2025/12/14.
  EXPECT_EQ(Text("EdtAppDate"), "2025/12/14") << "a year back for a new resource";
  EXPECT_EQ(QApplication::focusWidget(), Find("EdtResourceName"));

  test::NoteboxHook hook;
  Inputs("R1", "1500", "G");
  // On leave the charge is reformatted with thousands separators: 1500 is shown as 1,500.
  EXPECT_EQ(Text("EdtCharge"), "1,500");
  Frame(0, "0800", "1200");
  Frame(0, "1300", "1700");
  // Times past 2400 run into the next day: 2200 to 3000 means 22:00 to 06:00 on the following day.
  Frame(1, "2200", "3000");
  const std::string before = Stamp(), groupBefore = Stamp(kGroupStamp);
  Press("BtnSave");
  EXPECT_EQ(Lines(hook), "boxes: 0");
  // The new resource is appended with the next display number, 4 after 1, 2 and 3, with colour 0
  // and no remark.
  EXPECT_EQ(Resources(), (Rows{"旋盤|1|0|255|一号機", "外注A|2|1|0|", "検査|3|0|16711680|", "R1|4|0|0|"}));
  EXPECT_EQ(Details("R1"), (Rows{"20251214|1500|G|"}));
  // Worked example: 0800 to 1200 is 240 minutes. The night frame from 2200 to 3000 is stored split
  // at midnight, as 22:00 to 24:00 (120 minutes) on 20251214 and 00:00 to 06:00 (360 minutes)
  // starting 202512150000.
  EXPECT_EQ(Frames("R1"), (Rows{"20251214|202512140800|0|240", "20251214|202512141300|0|240",
                                "20251214|202512142200|1|120", "20251214|202512150000|1|360"}));
  // The save also makes a group named after the resource, with display number 1 because no group
  // existed before, and makes the resource its only member.
  EXPECT_EQ(test::Rows(db, "SELECT RESGRP_ID, DISP_ID, REMARK FROM M_RESGROUP", {"RESGRP_ID", "DISP_ID", "REMARK"}),
            (Rows{"R1|1|R1"}));
  EXPECT_EQ(test::Rows(db, "SELECT RESGRP_ID, RES_ID, RES_AV, RES_PR FROM M_RESGRPDETAIL",
                       {"RESGRP_ID", "RES_ID", "RES_AV", "RES_PR"}),
            (Rows{"R1|R1|1|1"}));
  // The audit columns record the saving module and handler and the creation time at the stopped
  // clock.
  EXPECT_EQ(test::Value(db, "SELECT UD_MOD || ' ' || UD_FNC || ' ' || CR_DT AS V FROM M_RESOURCE WHERE RES_ID='R1'"),
            "51resentry.qmx::MainUnit TFrmMain::BtnSaveClick 2026/12/14 09:00:00");
  EXPECT_EQ(test::Value(db, "SELECT UD_FNC AS V FROM M_RESDETAIL WHERE RES_ID='R1'"), "TFrmMain::InsertDetail");
  // Both tables were written, so both stamps must have moved.
  EXPECT_NE(Stamp(), before);
  EXPECT_NE(Stamp(kGroupStamp), groupBefore);
  EXPECT_EQ(Column("SGResources", 1), (Rows{"旋盤", "外注A", "検査", "R1"}));
  // The saved resource becomes the current row (row 4 counts the title row), but the inputs stay
  // in new mode.
  EXPECT_EQ(CurrentRow("SGResources"), 4);
  EXPECT_EQ(Text("LblMode"), "新規作成");
  EXPECT_EQ(Text("EdtResourceName"), "");
  EXPECT_EQ(Text("EdtCharge"), "") << "nothing copied by making the row current";

  // The own stamp does not reload; another module's does, also while the
  // host loads; a stamp of another table reloads nothing.
  ASSERT_EQ(Exec(db, "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, ASY_FG, DISP_ID, DISP_CL) VALUES ('溶接', 0, 0, 9, 0)"),
            "");
  // The direct insert moved no stamp, and the plugin's own save already matches the stored stamp,
  // so nothing is reloaded: 5 rows means the title plus four resources, without 溶接.
  BeforeActive();
  EXPECT_EQ(RowCount("SGResources"), 5);
  // A stamp of an unrelated table does not trigger a reload.
  store.SetValue("T_ORDER_CHANGED", "20261214085959");
  BeforeActive();
  EXPECT_EQ(RowCount("SGResources"), 5);
  // The resource stamp is moved as another module would move it, while the host marks itself as
  // reading plugins; the reload still happens.
  store.SetValue("PLUGIN_READING", "1");
  store.SetValue(kStamp, "20261214085959");
  BeforeActive();
  // The reading mark is cleared again so later calls in this test see a host that is not loading.
  store.SetValue("PLUGIN_READING", "");
  EXPECT_EQ(Column("SGResources", 1), (Rows{"旋盤", "外注A", "検査", "R1", "溶接"}));
}

// The labels of the history inputs flash while their field is empty and
// open; the hint under each of the three grids.
TEST_F(Resentry, FlashLabelsAndTheGridHints) {
  Open();
  // The flashing is read from the dynamic "flash" property that the labels carry.
  auto flashing = [&](const char* label) { return Find(label)->property("flash").toBool(); };
  EXPECT_FALSE(flashing("LblAppDate"));
  EXPECT_TRUE(flashing("LblCharge"));
  EXPECT_TRUE(flashing("LblTotal"));
  EXPECT_TRUE(flashing("FLResourceName"));
  Inputs("R1", "1500", "G");
  EXPECT_FALSE(flashing("LblCharge"));
  EXPECT_FALSE(flashing("LblTotal"));
  EXPECT_FALSE(flashing("FLResourceName"));
  // An empty applicable date makes its label flash too, just like the other required fields.
  Type("EdtAppDate", "");
  EXPECT_TRUE(flashing("LblAppDate"));
  // Cancel refills the date and clears the charge, so the two labels swap states.
  Press("BtnCancel");
  EXPECT_TRUE(flashing("LblCharge"));
  EXPECT_FALSE(flashing("LblAppDate"));

  // An opened history row locks its date: not asked for.
  DoubleClick("SGResources", 1);
  DoubleClick("SGDetail", 1);
  // The date of an opened history row is locked, so emptying it does not count as missing.
  Find<QLineEdit>("EdtAppDate")->clear();
  EXPECT_FALSE(flashing("LblAppDate"));

  // Labels are counted by their exact text, one under each of the resource, history and frame
  // grids.
  int hints = 0;
  for (QLabel* l : Form()->findChildren<QLabel*>())
    if (l->text() == QString::fromUtf8("修正/削除の場合は該当する行をダブルクリックしてください。")) ++hints;
  EXPECT_EQ(hints, 3);
}

TEST_F(Resentry, TheInputChecks) {
  // Each case adds frames to a fresh resource and expects either a clean save or one box whose
  // first line names the field in quotes, with the focus moved to that field.
  const struct {
    const char* what;
    bool outSide;
    std::vector<std::tuple<int, const char*, const char*>> frames;
    const char* total;
    std::string first;  // the red line; "" when the save goes through
    const char* focus;
  } cases[] = {
      {"night frames only", false, {{1, "2200", "2300"}}, "G", "\"基本稼働時間\"", "EdtST_TM"},
      {"outsourced with a night frame", true, {{0, "0800", "1200"}, {1, "2200", "2300"}}, "G", "\"夜間稼働時間\"",
       "EdtST_TM"},
      {"24 h 1 min", false, {{0, "0800", "2000"}, {0, "2030", "3231"}}, "G", "\"稼働時間\"", "EdtST_TM"},
      {"exactly 24 h", false, {{0, "0800", "3200"}}, "G", "", nullptr},
      {"a span over 24 h", false, {{0, "0800", "1200"}, {1, "3000", "3300"}}, "G", "\"稼働時間の範囲\"", "EdtST_TM"},
      {"a span of 24 h", false, {{0, "0800", "1200"}, {1, "3000", "3200"}}, "G", "", nullptr},
      {"no total group", false, {{0, "0800", "1200"}}, "", "\"金額集計グループ\"", "CBTotal"},
  };
  // An empty shop, so the resource count at the end equals the number of cases saved.
  Open({});
  int saved = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cancel returns the screen to new mode after either outcome of the previous case.
    Press("BtnCancel");
    // The name uses the count of saved cases, so a refused case leaves its name free for the next
    // case.
    const std::string name = "R" + std::to_string(saved + 1);
    Inputs(name.c_str(), "100", c.total);
    for (const auto& [kind, start, end] : c.frames) Frame(kind, start, end);
    // The box locks the kind to basic: ticked after the night frame.
    if (c.outSide) {
      QWidget* box = Find("CBOutSide");
      QWidget* target = box->childAt(box->rect().center());
      // Clicks 6 pixels in from the left, where the check indicator sits, on the child under the
      // centre when there is one.
      QTest::mouseClick(target != nullptr ? target : box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
      // Either state is accepted, checked or kind locked, as proof that the click took effect.
      ASSERT_TRUE(box->property("checked").toBool() || !Find("CBKbn")->isEnabled());
    }
    test::NoteboxHook hook;
    Press("BtnSave");
    // An empty expected line means the save must pass without any box.
    if (c.first.empty()) {
      EXPECT_EQ(Lines(hook), "boxes: 0");
      ++saved;
      continue;
    }
    ASSERT_EQ(hook.Messages().size(), 1u);
    EXPECT_EQ(hook.Messages()[0].lines[0].text, c.first);
    if (std::string(c.what).rfind("outsourced", 0) == 0)
      EXPECT_EQ(hook.Messages()[0].lines[1].text, "外注もしくは倉庫として扱う場合、夜間稼働時間は入力しないでください。");
    QWidget* focus = QApplication::focusWidget();
    // The focus may be on the field itself, on its focus proxy, or on a child such as the combo's
    // line edit, whose parent is the combo.
    EXPECT_TRUE(focus == Find(c.focus) || focus == Find(c.focus)->focusProxy() ||
                (focus != nullptr && focus->parentWidget() == Find(c.focus)))
        << (focus ? focus->objectName().toStdString() : "none");
  }
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM M_RESOURCE"), std::to_string(saved));
  // Only two cases pass. "exactly 24 h": 0800 to 3200 is 1440 minutes. "a span of 24 h": from
  // 08:00 to 32:00 is 24 hours. "24 h 1 min" sums 720 + 721 = 1441 minutes, and "a span over 24 h"
  // reaches from 08:00 to 33:00, 25 hours, although it holds only 7 hours of work.
  EXPECT_EQ(saved, 2);
}

// The resource and its own group are saved together or not at all: a group
// of the same name refuses the whole save, and the box says why.
TEST_F(Resentry, ANewResourceNamedLikeAGroupIsRefusedAndTheBoxSaysWhy) {
  // The only row is a group with the name the new resource will take.
  Open({"INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID, REMARK) VALUES ('R1', 5, 'R1')"});
  Inputs("R1", "1500", "G");
  Frame(0, "0800", "1200");
  const std::string before = Stamp(), groupBefore = Stamp(kGroupStamp);
  test::NoteboxHook hook;
  Press("BtnSave");
  // One box: the duplicate line, an empty line, then the error line.
  EXPECT_EQ(Lines(hook), "指定されたリソースはすでに登録されています。重複登録はできません。\n\nエラーが発生しました。\n");
  EXPECT_EQ(Resources(), Rows{});
  EXPECT_EQ(Details("R1"), Rows{});
  EXPECT_EQ(Frames("R1"), Rows{});
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM M_RESGRPDETAIL"), "0");
  // Nothing was stored, so the list still shows only its blank row.
  EXPECT_EQ(Column("SGResources", 1), (Rows{""}));
  EXPECT_EQ(Text("EdtResourceName"), "R1") << "the input stays for another name";
  // The refused save moves neither stamp.
  EXPECT_EQ(Stamp(), before);
  EXPECT_EQ(Stamp(kGroupStamp), groupBefore);
}

TEST_F(Resentry, TabThroughEveryLimitedFieldKeepsItsLongestValue) {
  Open({"INSERT INTO M_RESOURCE (RES_ID, OUT_FG, ASY_FG, DISP_ID, DISP_CL) VALUES ('高額', 0, 0, 1, 0)",
        "INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES ('高額', '20250101', 1234567, '加工')",
        "INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES ('高額', '20250101', "
        "'202501010800', 0, 480)"});
  // Ten and fifteen characters are the lengths that each field keeps; one more character is typed
  // to see it dropped.
  const std::string ten = "一二三四五六七八九十", fifteen = ten + "一二三四五";
  const struct {
    const char* field;
    std::string typed, shown;
  } fields[] = {
      {"EdtResourceName", ten + "X", ten},
      {"EdtRemark", fifteen + "六", fifteen},
      {"EdtAppDate", "20251214", "2025/12/14"},
      {"EdtCharge", "12345678", "1,234,567"},
      {"CBTotal", ten + "百", ten},
      {"EdtDetailRemark", fifteen + "六", fifteen},
  };
  auto field = [&](const char* name) {
    auto* combo = Form()->findChild<QComboBox*>(name);
    return combo != nullptr ? combo->lineEdit() : Find<QLineEdit>(name);
  };
  // Pass 0 types each value and tabs out. Pass 1 only tabs through the fields again, so a second
  // leave must neither cut nor reformat what the first leave left.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& f : fields) {
      SCOPED_TRACE(std::string(f.field) + (pass == 0 ? " typed" : " tabbed through"));
      QLineEdit* edit = field(f.field);
      edit->setFocus(Qt::TabFocusReason);
      if (pass == 0) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        const QString typed = QString::fromStdString(f.typed);
        // The Latin-1 and UTF-8 forms are equal only for pure ASCII, which is sent as key clicks;
        // any other text goes in as an input-method commit.
        if (typed.toLatin1() == typed.toUtf8()) {
          QTest::keyClicks(edit, typed);
        } else {
          QInputMethodEvent commit;
          commit.setCommitString(typed);
          QApplication::sendEvent(edit, &commit);
        }
      }
      QTest::keyClick(edit, Qt::Key_Tab);
      EXPECT_NE(QApplication::focusWidget(), edit);
      // The charge keeps the first seven of the eight digits typed: 12345678 is shown as
      // 1,234,567.
      EXPECT_EQ(edit->text().toStdString(), f.shown);
    }
  Frame(0, "0800", "1700");
  test::NoteboxHook hook;
  Press("BtnSave");
  EXPECT_EQ(Lines(hook), "boxes: 0");
  // The new resource follows 高額 as display number 2, its remark cut to fifteen characters.
  EXPECT_EQ(Resources(), (Rows{"高額|1|0|0|", ten + "|2|0|0|" + fifteen}));
  EXPECT_EQ(Details(ten), (Rows{"20251214|1234567|" + ten + "|" + fifteen}));

  // The opened row puts the focus into the charge, its digits bare.
  DoubleClick("SGResources", 1);
  DoubleClick("SGDetail", 1);
  QLineEdit* charge = Find<QLineEdit>("EdtCharge");
  ASSERT_EQ(QApplication::focusWidget(), charge);
  // An opened row puts the bare digits into the charge for editing, and leaving the field formats
  // them again.
  EXPECT_EQ(charge->text().toStdString(), "1234567");
  QTest::keyClick(charge, Qt::Key_Tab);
  EXPECT_EQ(Text("EdtCharge"), "1,234,567");
  Press("BtnDetailSave");
  EXPECT_EQ(Lines(hook), "boxes: 0");
  // The update keeps the stored date 20250101 and leaves the history remark empty.
  EXPECT_EQ(Details("高額"), (Rows{"20250101|1234567|加工|"}));
}

TEST_F(Resentry, TheHistoryOfAResource) {
  Open();
  DoubleClick("SGResources", 1);
  EXPECT_EQ(Text("LblMode"), "修正/削除");
  EXPECT_FALSE(Find("EdtResourceName")->isEnabled());
  // The history grid lists each applicable date of the resource.
  EXPECT_EQ(Column("SGDetail", 0), (Rows{"20250101", "20260401"}));
  // Column 1 shows the day's minutes: the 2025 row has one 480-minute frame, and the 2026 row has
  // two frames of 240.
  EXPECT_EQ(Column("SGDetail", 1), (Rows{"480", "480"}));
  // Under modification a new history row defaults to today, not to a year back.
  EXPECT_EQ(Text("EdtAppDate"), "2026/12/14");

  // A click copies all but the date.
  Click("SGDetail", 1);
  EXPECT_EQ(Text("EdtCharge"), "1,200");
  EXPECT_EQ(Text("CBTotal"), "加工");
  EXPECT_EQ(Text("EdtDetailRemark"), "旧");
  // The click also fills the frame grid from the clicked row.
  EXPECT_EQ(Cell("SGTime", 2, 1).empty(), false);
  EXPECT_EQ(Text("EdtAppDate"), "2026/12/14");

  // A double-click opens the row: date and grid locked; the save updates it.
  DoubleClick("SGDetail", 2);
  EXPECT_EQ(Text("EdtAppDate"), "2026/04/01");
  EXPECT_FALSE(Find("EdtAppDate")->isEnabled());
  EXPECT_FALSE(Find("SGDetail")->isEnabled());
  // Delete is offered only while more than one history row exists.
  EXPECT_TRUE(Find<QPushButton>("BtnDetailDelete")->isEnabled()) << "two rows";
  Type("EdtCharge", "3000");
  const std::string before = Stamp();
  test::NoteboxHook hook;
  Press("BtnDetailSave");
  EXPECT_EQ(Lines(hook), "boxes: 0");
  // Only the charge of the opened row changed; its total group and remark stay as stored.
  EXPECT_EQ(Details("旋盤"), (Rows{"20250101|1200|加工|旧", "20260401|3000|加工|新"}));
  // The two stored rows that meet were loaded as one frame and stored so.
  EXPECT_EQ(Frames("旋盤"), (Rows{"20250101|202501010800|0|480", "20260401|202604010900|0|480"}));
  EXPECT_NE(Stamp(), before);
  EXPECT_TRUE(Find("EdtAppDate")->isEnabled());
  // After the save the screen starts a new row again, dated today.
  EXPECT_EQ(Text("EdtAppDate"), "2026/12/14");
  // A new row follows, with empty inputs and the resource's buttons open.
  EXPECT_EQ(Text("EdtCharge"), "");
  EXPECT_EQ(Text("CBTotal"), "");
  EXPECT_EQ(Cell("SGTime", 2, 1), "");

  // With one history row the delete stays disabled.
  Press("BtnCancel");
  // Row 3 is 検査, which has one history row.
  DoubleClick("SGResources", 3);
  ASSERT_EQ(Column("SGDetail", 0), (Rows{"20250101"}));
  DoubleClick("SGDetail", 1);
  Find("EdtCharge")->setFocus();
  EXPECT_FALSE(Find<QPushButton>("BtnDetailDelete")->isEnabled());
}

// Under modification, frames typed first are saved with the history's
// 保存 at once: entering the frame area opens the history's buttons and
// closes the resource's, as the history area does; its 取消 does the same.
TEST_F(Resentry, TheFrameAreaOpensTheHistorysButtons) {
  Open();
  DoubleClick("SGResources", 1);
  auto enabled = [&](const char* name) { return Find<QPushButton>(name)->isEnabled(); };
  // The focus goes first to a button that belongs to no area, so moving to the remark is always a
  // real entry into the resource area; the asserts inside end only the lambda.
  auto resourceArea = [&] {
    Find("BtnChangeColor")->setFocus(Qt::OtherFocusReason);  // in no area
    Find("EdtRemark")->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(enabled("BtnSave"));
    ASSERT_FALSE(enabled("BtnDetailSave"));
  };
  resourceArea();
  // A mouse click puts the focus into the start time, which is how a user enters the frame area.
  QTest::mouseClick(Find("EdtST_TM"), Qt::LeftButton);
  EXPECT_TRUE(enabled("BtnDetailSave"));
  EXPECT_TRUE(enabled("BtnDetailCancel"));
  EXPECT_FALSE(enabled("BtnDetailDelete")) << "no stored row is open";
  for (const char* b : {"BtnSave", "BtnDelete", "BtnCancel"}) EXPECT_FALSE(enabled(b)) << b;
  EXPECT_TRUE(enabled("BtnTimeAdd"));
  EXPECT_TRUE(enabled("BtnTimeStop"));
  // The modify button needs a chosen frame row, and none has been chosen yet.
  EXPECT_FALSE(enabled("BtnTimeMod"));

  // The frame grid and the kind are the frame area too.
  resourceArea();
  Find("SGTime")->setFocus(Qt::OtherFocusReason);
  EXPECT_TRUE(enabled("BtnDetailSave"));
  resourceArea();
  Find("CBKbn")->setFocus(Qt::OtherFocusReason);
  EXPECT_TRUE(enabled("BtnDetailSave"));
  EXPECT_FALSE(enabled("BtnSave"));

  // 取消 of the frames, pressed while the focus is elsewhere.
  resourceArea();
  // A click without focus proves that the cancel itself, and not a focus change, opens the
  // history's buttons.
  Find<QPushButton>("BtnTimeCan")->click();
  EXPECT_TRUE(enabled("BtnDetailSave"));
  EXPECT_FALSE(enabled("BtnSave"));

  // Frames typed first, then the history's inputs: 保存 writes the row.
  resourceArea();
  auto* start = Find<QLineEdit>("EdtST_TM");
  QTest::mouseClick(start, Qt::LeftButton);
  // ASCII times can go in as plain key clicks.
  QTest::keyClicks(start, "0700");
  auto* end = Find<QLineEdit>("EdtED_TM");
  QTest::mouseClick(end, Qt::LeftButton);
  QTest::keyClicks(end, "1100");
  QTest::mouseClick(Find<QPushButton>("BtnTimeAdd"), Qt::LeftButton);
  ASSERT_TRUE(enabled("BtnDetailSave"));
  Type("EdtCharge", "1500");
  Type("CBTotal", "加工");
  test::NoteboxHook hook;
  Press("BtnDetailSave");
  EXPECT_EQ(Lines(hook), "boxes: 0");
  EXPECT_EQ(Details("旋盤").back(), "20261214|1500|加工|");
  // 07:00 to 11:00 is stored as a 240-minute frame on today's new row.
  EXPECT_EQ(Frames("旋盤").back(), "20261214|202612140700|0|240");
}

// A new history row made from an old one: its frames copied by a click
// (they belong to 2025/1/1) and a frame typed beside them (it belongs to the
// new row's date, today). A night to 09:00 of the next day stretches the day
// from 08:00 past 24 hours and is refused; copied again, with a frame 18:00
// to 21:00 beside them, the row is saved for today as shown.
TEST_F(Resentry, AFrameAddedToCopiedFramesIsSavedWithThem) {
  Open();
  DoubleClick("SGResources", 1);
  // The click copies row 1's charge, group, remark and its frame 08:00 to 16:00, but keeps today's
  // date.
  Click("SGDetail", 1);
  ASSERT_EQ(Text("EdtAppDate"), "2026/12/14");
  // 22:00 to 33:00 beside the copied 08:00 start makes a span of 25 hours.
  Frame(1, "2200", "3300");
  test::NoteboxHook hook;
  Press("BtnDetailSave");
  EXPECT_EQ(Lines(hook),
            "\"稼働時間の範囲\"\n入力された範囲が大きすぎます。\n最早開始時刻 ～ 最後終了時刻が 24 時間以内になるように入力してください。\n");
  // The refused save leaves the two stored history rows alone.
  EXPECT_EQ(Details("旋盤").size(), 2u);

  hook.Clear();
  // Copying again replaces the frames typed before with the stored ones.
  Click("SGDetail", 1);
  Frame(0, "1800", "2100");
  Press("BtnDetailSave");
  EXPECT_EQ(Lines(hook), "boxes: 0");
  EXPECT_EQ(Details("旋盤").back(), "20261214|1200|加工|旧");
  // The copied 480-minute frame is stored again under today's date, next to the new 18:00 to 21:00
  // frame of 180 minutes; the two older rows stay as they were.
  EXPECT_EQ(Frames("旋盤"), (Rows{"20250101|202501010800|0|480", "20260401|202604010900|0|240",
                                  "20260401|202604011300|0|240", "20261214|202612140800|0|480",
                                  "20261214|202612141800|0|180"}));
}

// The amount-total group takes the name field's active colour while it has
// the focus and the remark's colour again when it is left.
TEST_F(Resentry, TheTotalGroupTakesTheActiveColour) {
  Open();
  DoubleClick("SGResources", 1);
  auto* total = Find<QComboBox>("CBTotal");
  total->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  // The active colour is compared through ColorOf, the same conversion the painting helpers use.
  EXPECT_EQ(total->palette().color(QPalette::Active, QPalette::Base), ColorOf(clInfoBk));
  // The remark's base colour serves as the colour a field has when it is left.
  const QColor normal = Find<QLineEdit>("EdtRemark")->palette().color(QPalette::Active, QPalette::Base);
  EXPECT_NE(normal, ColorOf(clInfoBk));
  Find("EdtCharge")->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(total->palette().color(QPalette::Active, QPalette::Base), normal);
}

TEST_F(Resentry, AFailingFrameInsertLeavesNoHistoryRow) {
  std::vector<std::string> sql = kShop;
  // The trigger aborts only frame inserts for today's date, so the history row's own insert is
  // reached first.
  sql.push_back("CREATE TRIGGER t_stop BEFORE INSERT ON M_RESFRAME WHEN NEW.APP_DT='20261214' BEGIN "
                "SELECT RAISE(ABORT, '稼働時間は変更できません'); END;");
  Open(sql);
  DoubleClick("SGResources", 1);
  // Clicking the second row copies its two frames into a new row dated today.
  Click("SGDetail", 2);
  // The focus goes into the history area so that its save button is enabled.
  Find("EdtCharge")->setFocus();
  const std::string before = Stamp();
  test::NoteboxHook hook;
  Press("BtnDetailSave");
  const std::string lines = Lines(hook);
  EXPECT_NE(lines.find("稼働時間は変更できません"), std::string::npos) << lines;
  // The box carries the database's message and the statement that failed.
  EXPECT_NE(lines.find("INSERT INTO M_RESFRAME"), std::string::npos) << lines;
  EXPECT_EQ(Details("旋盤").size(), 2u);
  // Neither the history row nor its frames remain, and the stamp stays, so the row and its frames
  // are written in one unit.
  EXPECT_EQ(Frames("旋盤").size(), 3u);
  EXPECT_EQ(Stamp(), before);
}

TEST_F(Resentry, DraggingRenumbersAndAFailureShowsTheStoredOrder) {
  // The first pass lets the renumbering through; the second installs a trigger that refuses 外注A's
  // new number partway through.
  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "failing" : "working");
    std::vector<std::string> sql = kShop;
    if (failing)
      sql.push_back("CREATE TRIGGER t_stop BEFORE UPDATE OF DISP_ID ON M_RESOURCE WHEN NEW.RES_ID='外注A' BEGIN "
                    "SELECT RAISE(ABORT, '表示順は変更できません'); END;");
    Open(sql);
    test::NoteboxHook hook;
    QWidget* view = Viewport("SGResources");
    // The drag runs from 検査 in row 3 up to row 1, in column 0.
    const QPoint from = Centre("SGResources", 0, 3), to = Centre("SGResources", 0, 1);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    // Four moves with the left button held, each a quarter of the way; at i = 4 the point equals
    // the target.
    for (int i = 1; i <= 4; ++i) {
      const QPoint at = from + (to - from) * i / 4;
      QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    if (!failing) {
      EXPECT_EQ(Lines(hook), "boxes: 0");
      // 検査 takes number 1, and the two resources it passed move down to 2 and 3.
      EXPECT_EQ(Resources(), (Rows{"検査|1|0|16711680|", "旋盤|2|0|255|一号機", "外注A|3|1|0|"}));
      EXPECT_EQ(Column("SGResources", 1), (Rows{"検査", "旋盤", "外注A"}));
    } else {
      EXPECT_NE(Lines(hook).find("表示順は変更できません"), std::string::npos);
      // The failed renumbering leaves every stored number as before, and the grid shows the stored
      // order, not the dragged one.
      EXPECT_EQ(Resources(), (Rows{"旋盤|1|0|255|一号機", "外注A|2|1|0|", "検査|3|0|16711680|"}));
      EXPECT_EQ(Column("SGResources", 1), (Rows{"旋盤", "外注A", "検査"}));
    }
    host.loader.ClosePlugins();
    DbTest::TearDown();
    // Only the database part is reset, so the store keys are not deleted again before the next
    // pass opens the plugin.
    DbTest::SetUp();
  }
}

TEST_F(Resentry, AChosenColourIsStoredBlueGreenRed) {
  Open();
  DoubleClick("SGResources", 1);
  const QColor chosen(0x12, 0x34, 0x56);
  // The dialog answers once it shows.
  bool answered = false;
  // The colour dialog runs modally inside Press, so this callback polls every 20 ms until a
  // visible QColorDialog exists, then sets the colour and accepts it.
  std::function<void()> answer = [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QColorDialog*>(w); dialog != nullptr && dialog->isVisible()) {
        dialog->setCurrentColor(chosen);
        dialog->accept();
        answered = true;
        return;
      }
    QTimer::singleShot(20, answer);
  };
  QTimer::singleShot(20, answer);
  // Press returns only after the dialog has been answered and closed.
  Press("BtnChangeColor");
  EXPECT_TRUE(answered);
  Press("BtnSave");
  const TColor stored = std::stoi(test::Value(db, "SELECT DISP_CL AS V FROM M_RESOURCE WHERE RES_ID='旋盤'"));
  // Worked example: red 0x12, green 0x34, blue 0x56 is stored as 0x563412, with red in the lowest
  // byte.
  EXPECT_EQ(stored, 0x563412);
  EXPECT_EQ(ColorOf(stored), chosen);
}

// The widest values stand whole in the cells of the history and of the
// frames, as they are painted, clear of the column lines: the charge field
// keeps seven of the digits typed, and a day's frames span 24 hours at the
// most, of one kind (R1) or nearly all of the other (R2).
TEST_F(Resentry, TheWidestChargeAndHoursStandWholeInTheirCells) {
  Open({});
  const struct {
    const char* name;
    std::vector<std::tuple<int, const char*, const char*>> frames;
    std::vector<std::tuple<const char*, const char*, const char*>> cells;  // grid, title, shown
  } resources[] = {
      {"R1",
       {{0, "0800", "3200"}},
       {{"SGDetail", "基本", "24.00[H]"}, {"SGDetail", "チャージ", "¥9,999,999"}, {"SGTime", "時間", "24.00[H]"}}},
      {"R2", {{0, "0800", "0900"}, {1, "0900", "3200"}}, {{"SGDetail", "夜間", "23.00[H]"}}},
  };
  for (const auto& r : resources) {
    Press("BtnCancel");
    // Nine digits are typed, and the field keeps seven of them.
    Inputs(r.name, "999999999", "G");
    ASSERT_EQ(Text("EdtCharge"), "9,999,999");
    for (const auto& [kind, start, end] : r.frames) Frame(kind, start, end);
    Press("BtnSave");
  }
  ASSERT_EQ(Column("SGResources", 1), (Rows{"R1", "R2"}));
  for (int row = 1; row <= 2; ++row) {
    const auto& r = resources[row - 1];
    DoubleClick("SGResources", row);
    ASSERT_EQ(Text("EdtResourceName"), r.name);
    Click("SGDetail", 1);  // its frames
    for (const auto& [grid, title, shown] : r.cells) {
      // The viewport's painting is recorded, and the shown text must be drawn entirely inside the
      // cell of the titled column in row 1.
      const auto painting = test::RecordPainting(*Viewport(grid));
      EXPECT_TRUE(test::DrawnWholeInCell(*painting, CellRect(grid, ColOf(grid, title), 1), shown))
          << r.name << " " << grid << " " << title;
    }
    // Both cancels return the screen to new mode, so the next resource is opened from a clean
    // state.
    Press("BtnDetailCancel");
    Press("BtnCancel");
  }
}

TEST_F(Resentry, PictureOfAResourceUnderModification) {
  Open();
  DoubleClick("SGResources", 1);
  Click("SGDetail", 2);
  const std::string folder = test::FreshFolder("resentry");
  // The form is grabbed while a resource is open and a history row is copied, and it is saved to a
  // fresh folder.
  ASSERT_TRUE(Form()->grab().toImage().save(QString::fromStdString(folder + "resource.png")));
}

// Deleting a resource. R with its own group "R", group G2 of R and R2, a
// pattern whose only step is group "R"; O1 in progress with a job on R and
// two actual rows; O2 not started, its line L with lots 0 and 1 (lot 0 step
// 1 on R, lot 1 step 0 of group "R", step 2 of lot 1 flagged unplanned); a
// job of G2 on R2; line "A"/"B,C" with a job on R and line "A,B"/"C" with a
// job on R2.
const std::vector<std::string> kDeletion = {
    "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, ASY_FG, DISP_ID, DISP_CL) VALUES ('R', 0, 0, 1, 0)",
    "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, ASY_FG, DISP_ID, DISP_CL) VALUES ('R2', 0, 0, 2, 0)",
    "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, ASY_FG, DISP_ID, DISP_CL) VALUES ('単独', 0, 0, 3, 0)",
    "INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID) VALUES ('R', 1), ('G2', 2), ('R2', 3), ('単独', 4)",
    "INSERT INTO M_RESGRPDETAIL (RESGRP_ID, RES_ID) VALUES ('R', 'R'), ('G2', 'R'), ('G2', 'R2'), ('R2', 'R2'), "
    "('単独', '単独')",
    "INSERT INTO M_MNFPATTERN (MNFPTN_ID) VALUES ('P1'), ('P2')",
    "INSERT INTO M_MNFPTNDETAIL (MNFPTN_ID, MNF_ID, RESGRP_ID) VALUES ('P1', 1, 'R'), ('P2', 1, 'G2')",
    "INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, STS_FG) VALUES ('O1', 'Xあいうえおかきくけこさしすせそたちつてと', "
    "'20261220', 1), ('O2', '製品2', '20261225', 0), ('O4', '製品4', '20261225', 0), ('A', 'a', '20261225', 0), "
    "('A,B', 'ab', '20261225', 0)",
    "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, IND_FG, STS_FG) VALUES ('O1', 'D1', 1, 1), ('O2', 'L', 1, 0), "
    "('O4', 'X', 1, 0), ('A', 'B,C', 1, 0), ('A,B', 'C', 1, 0)",
    "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, RESGRP_ID, RES_ID, ST_TM, ED_TM, DN_FG, "
    "SC_FG, STS_FG, RLT_FG) VALUES "
    "('O1', 'D1', 0, 0, 0, 'S1', 'G2', 'R', '202612100800', '202612101200', 1, 1, 1, 0), "
    "('O2', 'L', 0, 0, 0, 'L00', 'G2', 'R2', '202612150800', '202612151200', 1, 1, 0, 0), "
    "('O2', 'L', 0, 1, 0, 'L01', 'G2', 'R', '202612151300', '202612151500', 1, 1, 0, 0), "
    "('O2', 'L', 0, 2, 0, 'L02', 'G2', NULL, NULL, NULL, 0, 0, 0, 0), "
    "('O2', 'L', 1, 0, 0, 'L10', 'R', 'R', '202612160800', '202612161200', 1, 1, 0, 0), "
    "('O2', 'L', 1, 1, 0, 'L11', 'G2', NULL, NULL, NULL, 0, 0, 0, 0), "
    "('O2', 'L', 1, 2, 0, 'L12', 'G2', NULL, NULL, NULL, 0, 0, 0, 1), "
    "('O4', 'X', 0, 0, 0, 'X00', 'G2', 'R2', '202612170800', '202612171200', 1, 1, 0, 0), "
    "('A', 'B,C', 0, 0, 0, 'AB1', 'G2', 'R', '202612180800', '202612181200', 1, 1, 0, 0), "
    "('A,B', 'C', 0, 0, 0, 'AB2', 'G2', 'R2', '202612180800', '202612181200', 1, 1, 0, 0)",
    "INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID) VALUES ('S1', '202612100800', 'O1', 'D1', 'R'), "
    "('S1', '202612110800', 'O1', 'D1', 'R')",
};

// All the stamps a deletion may move; the fixture sets each one to the same old value so Moved can
// tell which ones were written.
const std::vector<const char*> kDeletionStamps = {"M_RESOURCE_CHANGED",   "M_RESGROUP_CHANGED",
                                                  "M_MNFPATTERN_CHANGED", "T_ORDER_CHANGED",
                                                  "T_ODRDETAIL_CHANGED",  "T_MNFINFO_CHANGED",
                                                  "T_MNFDATA_CHANGED"};

class ResourceDeletion : public Resentry {
 protected:
  void SetUp() override {
    Resentry::SetUp();
    // Runs after Resentry's SetUp has deleted the keys, so each test starts with these stamps at
    // the fixed old value.
    for (const char* key : kDeletionStamps) store.SetValue(key, "20000101000000");
  }
  // The stamps that moved.
  Rows Moved() {
    Rows moved;
    // Lists the keys that no longer hold the preset value, in the order of kDeletionStamps.
    for (const char* key : kDeletionStamps)
      if (store.FindValue(key) != "20000101000000") moved.push_back(key);
    return moved;
  }
  // A snapshot of every affected table in a fixed order, used to prove that a refused or failed
  // deletion changed nothing.
  Rows Dump() {
    Rows all;
    auto add = [&](const std::string& sql, const std::vector<std::string>& columns) {
      for (const std::string& r : test::Rows(db, sql, columns)) all.push_back(r);
    };
    add("SELECT RES_ID FROM M_RESOURCE ORDER BY RES_ID", {"RES_ID"});
    add("SELECT RESGRP_ID, RES_ID FROM M_RESGRPDETAIL ORDER BY 1, 2", {"RESGRP_ID", "RES_ID"});
    add("SELECT RESGRP_ID FROM M_RESGROUP ORDER BY 1", {"RESGRP_ID"});
    add("SELECT MNFPTN_ID FROM M_MNFPATTERN ORDER BY 1", {"MNFPTN_ID"});
    add("SELECT ODR_ID, STS_FG FROM T_ORDER ORDER BY 1", {"ODR_ID", "STS_FG"});
    add("SELECT ODR_ID, DRW_ID, IND_FG, STS_FG FROM T_ODRDETAIL ORDER BY 1, 2",
        {"ODR_ID", "DRW_ID", "IND_FG", "STS_FG"});
    add("SELECT SPC_ID, ST_TM FROM T_MNFDATA ORDER BY 1, 2", {"SPC_ID", "ST_TM"});
    for (const std::string& r : Jobs()) all.push_back(r);
    return all;
  }
  Rows Jobs() {
    return test::Rows(db,
                      "SELECT SPC_ID, RESGRP_ID, RES_ID, ST_TM, ED_TM, DN_FG, SC_FG, STS_FG, RLT_FG FROM T_MNFINFO "
                      "ORDER BY SPC_ID",
                      {"SPC_ID", "RESGRP_ID", "RES_ID", "ST_TM", "ED_TM", "DN_FG", "SC_FG", "STS_FG", "RLT_FG"});
  }
  // Finds the resource by name in the list (its row is the index plus one for the title row),
  // opens it, moves the focus into the resource area so Delete is enabled, and presses it.
  void PressDelete(const char* name) {
    const Rows list = Column("SGResources", 1);
    const auto at = std::find(list.begin(), list.end(), name);
    ASSERT_NE(at, list.end()) << name;
    DoubleClick("SGResources", static_cast<int>(at - list.begin()) + 1);
    ASSERT_EQ(Text("EdtResourceName"), name);
    Find("EdtRemark")->setFocus();
    Press("BtnDelete");
  }
  // The raw bytes of the test's data file, which show whether anything at all was written to it.
  std::string Bytes() { return test::ReadFileBytes(test::TestBinDir() + file); }
};

TEST_F(ResourceDeletion, TheQuestionListsTheStartedOrdersAndTheFirstButtonDeletes) {
  Open(kDeletion);
  const Rows before = Dump();
  test::NoteboxHook hook;
  // The second button is set as the answer in advance, so the question is refused.
  hook.Press(2);
  PressDelete("R");
  ASSERT_EQ(hook.Messages().size(), 1u);
  const std::vector<test::NoteLine> question = {
      {"リソース名 : R", 0x0000FF},
      {"を削除します。", 0},
      {"また、このリソースを使用している以下の受注番号を同時に削除します。よろしいですか？", 0},
      {"", 0},
      {"受注番号" + std::string(14, ' ') + "製品名" + std::string(26, ' ') + "納期      ", 0xFF0000},
      // 1 + 15 x 2 bytes: the sixteenth character would end at byte 33.
      {"O1" + std::string(20, ' ') + "Xあいうえおかきくけこさしすせそ" + " " + "2026/12/20", 0},
  };
  EXPECT_EQ(hook.Messages()[0].lines, question);
  EXPECT_EQ(Dump(), before) << "the second button changes nothing";
  EXPECT_EQ(Moved(), Rows{});
  EXPECT_EQ(Text("LblMode"), "修正/削除");

  hook.Clear();
  // This time the first button answers, and the deletion goes through.
  hook.Press(1);
  Press("BtnDelete");
  ASSERT_EQ(hook.Messages().size(), 1u) << "only the question";
  // R and its own group R are gone; G2 stays with R2 as its remaining member.
  EXPECT_EQ(test::Rows(db, "SELECT RES_ID FROM M_RESOURCE ORDER BY 1", {"RES_ID"}), (Rows{"R2", "単独"}));
  EXPECT_EQ(test::Rows(db, "SELECT RESGRP_ID FROM M_RESGROUP ORDER BY 1", {"RESGRP_ID"}),
            (Rows{"G2", "R2", "単独"}));
  // P1, whose only step used group R, is deleted; P2 on G2 stays.
  EXPECT_EQ(test::Rows(db, "SELECT MNFPTN_ID FROM M_MNFPATTERN", {"MNFPTN_ID"}), (Rows{"P2"}));
  // Only the listed order O1 is deleted, together with its actual rows.
  EXPECT_EQ(test::Rows(db, "SELECT ODR_ID, STS_FG FROM T_ORDER ORDER BY 1", {"ODR_ID", "STS_FG"}),
            (Rows{"A|0", "A,B|0", "O2|0", "O4|0"}));
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM T_MNFDATA"), "0");
  // Jobs on R lose their resource, times and schedule flags. AB1 on R is cleared, while AB2 on R2
  // is untouched, so the line "A"/"B,C" is not mixed up with "A,B"/"C". L10 also loses its group
  // R.
  EXPECT_EQ(Jobs(), (Rows{
                        "AB1|G2||||0|0|0|0",
                        "AB2|G2|R2|202612180800|202612181200|1|1|0|0",
                        "L00|G2||||0|0|0|0",
                        "L01|G2||||0|0|0|0",
                        "L02|G2||||0|0|0|0",
                        "L10|||||0|0|0|2",
                        "L11|G2||||0|0|0|4",
                        "L12|G2||||0|0|0|1",
                        "X00|G2|R2|202612170800|202612171200|1|1|0|0",
                    }));
  // Only O2's line L drops its flag.
  EXPECT_EQ(test::Rows(db, "SELECT ODR_ID, DRW_ID, IND_FG FROM T_ODRDETAIL ORDER BY 1, 2",
                       {"ODR_ID", "DRW_ID", "IND_FG"}),
            (Rows{"A|B,C|1", "A,B|C|1", "O2|L|0", "O4|X|1"}));
  // The rolled-up result flags are written by the roll-up function and attributed to it.
  EXPECT_EQ(test::Value(db, "SELECT UD_FNC || ' ' || UD_MOD AS V FROM T_MNFINFO WHERE SPC_ID='L11'"),
            "TRltFlgControl::SetMnfInfoRTL 51resentry.qmx::stsclasses");
  EXPECT_EQ(Text("LblMode"), "新規作成");
  EXPECT_EQ(Column("SGResources", 1), (Rows{"R2", "単独"}));
  // Every listed stamp moved, in the order of kDeletionStamps.
  EXPECT_EQ(Moved(), (Rows{kDeletionStamps.begin(), kDeletionStamps.end()}));
}

TEST_F(ResourceDeletion, AStaleOrderLineIsRolledUpAndAnnounced) {
  Open({"INSERT INTO M_RESOURCE (RES_ID, OUT_FG, ASY_FG, DISP_ID, DISP_CL) VALUES ('Rx', 0, 0, 1, 0), "
        "('Ry', 0, 0, 2, 0)",
        "INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID) VALUES ('GX', 1)",
        "INSERT INTO M_RESGRPDETAIL (RESGRP_ID, RES_ID) VALUES ('GX', 'Rx'), ('GX', 'Ry')",
        "INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, STS_FG) VALUES ('O3', 'p', '20261225', 0)",
        "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, IND_FG, STS_FG) VALUES ('O3', 'L3', 1, 1)",
        "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, RESGRP_ID, RES_ID, ST_TM, ED_TM, "
        "DN_FG, SC_FG, STS_FG, RLT_FG) VALUES ('O3', 'L3', 0, 0, 0, 'Z1', 'GX', 'Rx', '202612150800', "
        "'202612151200', 1, 1, 1, 0)"});
  test::NoteboxHook hook;
  PressDelete("Rx");
  ASSERT_EQ(hook.Messages().size(), 1u);
  // The line's stored state 1 is rolled back to 0, and its flag stays 1.
  EXPECT_EQ(test::Rows(db, "SELECT STS_FG, IND_FG FROM T_ODRDETAIL", {"STS_FG", "IND_FG"}), (Rows{"0|1"}));
  // Z1 loses Rx and its times, and its flags fall to 0, while its group GX stays.
  EXPECT_EQ(Jobs(), (Rows{"Z1|GX||||0|0|0|0"}));
  // GX is neither Rx's own group nor deleted, so the group stamp stays.
  EXPECT_EQ(Moved(), (Rows{"M_RESOURCE_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED"}));
}

TEST_F(ResourceDeletion, AResourceWithoutJobsGoesWithItsGroupAlone) {
  Open(kDeletion);
  const Rows before = Dump();
  test::NoteboxHook hook;
  PressDelete("単独");
  ASSERT_EQ(hook.Messages().size(), 1u);
  // With no jobs to list, the question is two lines long.
  EXPECT_EQ(hook.Messages()[0].lines,
            (std::vector<test::NoteLine>{{"リソース名 : 単独", 0x0000FF}, {"を削除します。よろしいですか？", 0}}));
  Rows expected;
  for (const std::string& r : before)
    if (r.find("単独") == std::string::npos) expected.push_back(r);
  // Exactly the rows naming 単独 disappear: the resource, its group and its membership.
  EXPECT_EQ(Dump(), expected);
  EXPECT_EQ(Moved(), (Rows{"M_RESOURCE_CHANGED", "M_RESGROUP_CHANGED"}));
}

TEST_F(ResourceDeletion, AFailureRollsEverythingBackAndStampsNothing) {
  // The roll-up of the result flags fails.
  std::vector<std::string> sql = kDeletion;
  // The trigger aborts the update of a result flag to 2, which comes late in the deletion.
  sql.push_back("CREATE TRIGGER t_stop BEFORE UPDATE OF RLT_FG ON T_MNFINFO WHEN NEW.RLT_FG = 2 BEGIN "
                "SELECT RAISE(ABORT, '結果フラグは変更できません'); END;");
  Open(sql);
  Rows before = Dump();
  test::NoteboxHook hook;
  PressDelete("R");
  // Two boxes: the question and then the error.
  ASSERT_EQ(hook.Messages().size(), 2u);
  const std::vector<test::NoteLine>& box = hook.Messages()[1].lines;
  ASSERT_EQ(box.size(), 3u);
  EXPECT_NE(box[0].text.find("結果フラグは変更できません"), std::string::npos) << box[0].text;
  EXPECT_EQ(box[2].text, "エラーが発生しました。");
  // Every step that ran before the failure is rolled back, and no stamp moves.
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(Moved(), Rows{});
  EXPECT_EQ(Text("LblMode"), "修正/削除");
  host.loader.ClosePlugins();
  DbTest::TearDown();
  // A fresh database for the second part, without the trigger.
  DbTest::SetUp();

  // A count fails: M_MNFPATTERN is hidden behind a view without the column
  // the count asks for.
  Open(kDeletion);
  before = Dump();
  const std::string bytes = Bytes();
  // The temp view takes over the unqualified name M_MNFPATTERN, so the deletion's count over that
  // table fails.
  ASSERT_EQ(Exec(db, "CREATE TEMP VIEW M_MNFPATTERN AS SELECT REMARK FROM main.M_MNFPATTERN"), "");
  hook.Clear();
  PressDelete("R");
  ASSERT_EQ(hook.Messages().size(), 2u);
  const std::string first = hook.Messages()[1].lines[0].text;
  EXPECT_NE(first.find("SELECT COUNT(*) AS DATA_CNT FROM M_MNFPATTERN"), std::string::npos) << first;
  // The view is dropped before Dump, so the snapshot reads the real table again.
  ASSERT_EQ(Exec(db, "DROP VIEW temp.M_MNFPATTERN"), "");
  EXPECT_EQ(Dump(), before);
  // The data file is byte for byte the same, so nothing was written before the count failed.
  EXPECT_EQ(Bytes(), bytes);
  EXPECT_EQ(Moved(), Rows{});
}

}  // namespace
}  // namespace mirelo
