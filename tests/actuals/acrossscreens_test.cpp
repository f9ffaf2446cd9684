// The planning board and the actual-results screen in one process, as the
// host runs them: 40planner.qmx and 60actuals.qmx through the real loader
// on one data file (the board's small shop, the test process's clock
// stopped at 2026-12-14 10:00:00 for every save). A job marked finished in
// easy mode must survive the board's next save: the status write stamps
// T_MNFINFO_CHANGED past the board's own stamp of the same second, so the
// board reloads before it saves. The job is one whose line and order stay
// in progress, so that no other stamp moves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstdlib>

#include "core/database.h"
#include "core/valstorecall.h"
#include "datafile.h"
#include "dbtest.h"
#include "model/updatecontrol.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "smallshop.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using test::Exec;
using test::Value;

constexpr int kBoard = 0;
constexpr int kActuals = 1;

class AcrossScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    cache = test::FreshFolder("acrossscreens-cache");
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    std::string error;
    const std::string file = test::MakeDataFile("acrossscreens", {test::kSmallShop}, &error);
    ASSERT_FALSE(file.empty()) << error;
    ASSERT_EQ(db.OpenDatabase(file), "");
    test::DeleteValues(store, TUpdateControl::ModelKeys());
    test::DeleteValues(store, {"PLUGIN_READING", "REPLACE_STRINGS"});
    store.SetValue("USER_NAME", "PLANNER");
    ASSERT_TRUE(hook.Installed());
    ASSERT_TRUE(host.Show(1280, 760, 40));
    QApplication::setActiveWindow(&host.window);
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "40planner.qmx"));
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "60actuals.qmx"));
    host.ResizePanels();
  }
  void TearDown() override {
    host.loader.ClosePlugins();
    db.ForceCloseDatabase();
    unsetenv("XDG_CACHE_HOME");
  }

  void Show(int index) { host.Activate(index); }
  template <class T = QWidget>
  T* Find(int index, const char* name) {
    T* w = host.loader.GetPanel(index)->findChild<QWidget*>("TFrmMain")->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Click(int index, const char* name) { QTest::mouseClick(Find(index, name), Qt::LeftButton); }
  std::string Status(const char* spcId) {
    return Value(db, std::string("SELECT STS_FG AS V FROM T_MNFINFO WHERE SPC_ID = '") + spcId + "'");
  }

  // The cell of the work in the actual-results grid, found through the
  // hint of each cell; (0, 0) when the grid does not show it.
  QPoint WorkCell(const std::string& spcId) {
    QWidget* grid = Find(kActuals, "SGJob");
    QWidget* view = grid->findChild<QWidget*>("qt_scrollarea_viewport");
    for (int r = 1; r < grid->property("rowCount").toInt(); ++r)
      for (int c = 1; c < grid->property("colCount").toInt(); ++c) {
        QRect rect;
        QMetaObject::invokeMethod(grid, "cellRect", Q_RETURN_ARG(QRect, rect), Q_ARG(int, c), Q_ARG(int, r));
        QTest::mouseMove(view, QPoint(1, 1));
        QTest::mouseMove(view, rect.center());
        if (grid->toolTip().toStdString().rfind("[作業番号] " + spcId + " ", 0) == 0) return rect.center();
      }
    return QPoint();
  }

  TDatabase db;
  TValStoreCall store;
  test::NoteboxHook hook;
  std::string cache;
  test::TPluginHost host;
};

TEST_F(AcrossScreens, AJobFinishedInEasyModeStaysFinishedThroughTheBoardsSave) {
  // The board plans and saves the shop.
  Show(kBoard);
  Click(kBoard, "SpbAuto");
  Click(kBoard, "SpbSave");
  ASSERT_EQ(hook.Messages().size(), 1u) << "the save's question";
  ASSERT_FALSE(Value(db, "SELECT RES_ID AS V FROM T_MNFINFO WHERE SPC_ID = '26-A04'").empty()) << "placed";
  // Meanwhile the first job of O1/D1 was started elsewhere: the line and
  // the order are in progress.
  ASSERT_EQ(Exec(db, "UPDATE T_MNFINFO SET STS_FG = 1 WHERE SPC_ID = '26-A01'"), "");
  ASSERT_EQ(Exec(db, "UPDATE T_ODRDETAIL SET STS_FG = 1 WHERE ODR_ID = 'O1' AND DRW_ID = 'D1'"), "");
  ASSERT_EQ(Exec(db, "UPDATE T_ORDER SET STS_FG = 1 WHERE ODR_ID = 'O1'"), "");

  // Easy mode marks 26-A04 finished, looked for under each machine in the
  // rest of the month.
  Show(kActuals);
  Find<QLineEdit>(kActuals, "EdtED_DT")->setText("2026/12/31");
  QTest::mouseClick(Find(kActuals, "RBtnStsAll"), Qt::LeftButton);
  auto* resources = Find<QListWidget>(kActuals, "LBResources");
  QPoint cell;
  for (int i = 0; i < resources->count() && cell.isNull(); ++i) {
    QTest::mouseClick(resources->viewport(), Qt::LeftButton, {}, resources->visualItemRect(resources->item(i)).center());
    cell = WorkCell("26-A04");
  }
  ASSERT_FALSE(cell.isNull()) << Value(db, "SELECT RES_ID || ' ' || ST_TM AS V FROM T_MNFINFO WHERE SPC_ID = '26-A04'")
                              << " rows " << Find(kActuals, "SGJob")->property("rowCount").toInt() << " "
                              << resources->count();
  Click(kActuals, "SpbEasy");
  QTest::mouseClick(Find(kActuals, "SGJob")->findChild<QWidget*>("qt_scrollarea_viewport"), Qt::LeftButton, {}, cell);
  hook.Clear();
  Click(kActuals, "BtnSave");
  ASSERT_TRUE(hook.Messages().empty());
  EXPECT_EQ(Status("26-A04"), "2");
  EXPECT_EQ(Value(db, "SELECT STS_FG AS V FROM T_ODRDETAIL WHERE ODR_ID = 'O1' AND DRW_ID = 'D1'"), "1");
  EXPECT_EQ(store.FindValue("T_MNFINFO_CHANGED"), "20261214100001") << "a second past the board's stamp";
  EXPECT_EQ(store.FindValue("T_ORDER_CHANGED"), "") << "only the job stamp moved";
  EXPECT_EQ(store.FindValue("T_ODRDETAIL_CHANGED"), "");

  // Back on the board, which reloads for the stamp; its next plan and save
  // keep what the other screen recorded.
  Show(kBoard);
  EXPECT_TRUE(hook.Messages().empty());
  Click(kBoard, "SpbAuto");
  ASSERT_TRUE(Find<QToolButton>(kBoard, "SpbUndo")->isEnabled());
  Click(kBoard, "SpbSave");
  ASSERT_EQ(hook.Messages().size(), 1u) << "the save's question";
  EXPECT_EQ(Status("26-A04"), "2");
  EXPECT_EQ(Status("26-A01"), "1");
}

}  // namespace
}  // namespace mirelo
