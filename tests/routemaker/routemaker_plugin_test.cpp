// The routing screen as the host runs it: 30routemaker.qmx loaded through
// the real loader on the screen fixture, on the host's connection. The list
// is read through the string grid's meta-object read-outs, the matrix
// through the chart's own and its pixels.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/valstorecall.h"
#include "dbtest.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using Cells = std::vector<std::string>;

const std::vector<std::string> kStamps = {"M_RESGROUP_CHANGED", "M_MNFPATTERN_CHANGED", "T_ORDER_CHANGED",
                                          "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED"};

class RoutingScreen : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    test::DeleteValues(store, kStamps);
    test::DeleteValues(store, {"PLUGIN_READING", "REPLACE_STRINGS", "MRL_SELECTED_ODR_ID", "MRL_SELECTED_DRW_ID"});
    OpenOwnFile({test::ReadFileBytes(SCREEN_FIXTURE)});
    ASSERT_TRUE(host.Show(1100, 740, 57));
    QApplication::setActiveWindow(&host.window);
  }
  void TearDown() override {
    host.loader.ClosePlugins();
    test::DeleteValues(store, {"MRL_SELECTED_ODR_ID", "MRL_SELECTED_DRW_ID"});
    DbTest::TearDown();
  }

  void Open() {
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "30routemaker.qmx"));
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
  QWidget* Grid() { return Find("SGT_ODRDETAIL"); }
  QWidget* GridViewport() { return Grid()->findChild<QWidget*>("qt_scrollarea_viewport"); }
  QWidget* Chart() { return Find("CGMain"); }
  QWidget* MainBox() { return Chart()->findChild<QWidget*>("GanttMainBox"); }
  int Prop(const char* name) { return Grid()->property(name).toInt(); }
  int ChartProp(const char* name) { return Chart()->property(name).toInt(); }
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
  // "order/drawing" of every listed line.
  Cells Lines() {
    Cells lines;
    for (int r = 1; r < Prop("rowCount"); ++r)
      if (!CellText(0, r).empty()) lines.push_back(CellText(0, r) + "/" + CellText(1, r));
    return lines;
  }
  std::string Current() { return CellText(0, Prop("row")) + "/" + CellText(1, Prop("row")); }
  std::string Rows() { return Chart()->property("ganttRows").toStringList().join(",").toStdString(); }
  std::string Text(const char* label) { return Find<QLabel>(label)->text().toStdString(); }
  std::string Selected() { return Form()->property("selectedJob").toString().toStdString(); }
  void Search(const char* words) {
    Find<QLineEdit>("EdtSearchWord")->setText(QString::fromUtf8(words));
    QTest::mouseClick(Find<QPushButton>("BtnSearch"), Qt::LeftButton);
  }
  void HeaderClick(int col) { QTest::mouseClick(GridViewport(), Qt::LeftButton, {}, CellRect(col, 0).center()); }
  void Publish(const char* odr, const char* drw) {
    store.SetValue("MRL_SELECTED_ODR_ID", odr);
    store.SetValue("MRL_SELECTED_DRW_ID", drw);
  }
  // Adds a line of C100 behind the screen's back: a reload lists it.
  void AddLine(const char* drw) {
    ASSERT_EQ(test::Exec(db, std::string("INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, QTY_CT, IND_FG, STS_FG, "
                                         "RLT_FG) VALUES ('C100', '") +
                                 drw + "', 'x', 1, 0, 0, 0)"),
              "");
  }

  TValStoreCall store;
  test::TPluginHost host;
};

TEST_F(RoutingScreen, TheFirstActivationShowsThePublishedLineAndLaterOnesReloadOnlyForMovedStamps) {
  Publish("C200", "B2-7");
  Open();
  EXPECT_EQ(host.loader.GetButton(0)->text().toStdString(), "工順作成");
  EXPECT_EQ(host.loader.GetButton(0)->toolTip().toStdString(), "加工工順を登録します");
  EXPECT_EQ(Lines(), (Cells{"C100/A1-7", "C200/B2-7", "C300/N-1"})) << "R-9 has a result flag";
  EXPECT_EQ(Current(), "C200/B2-7");
  EXPECT_EQ(Rows(), "0,1");
  EXPECT_EQ(ChartProp("ganttColCount"), 3);
  EXPECT_EQ(Text("LblCount"), "登録数 3 件");
  EXPECT_EQ(Text("LblMnfCount"), "工程数 3");
  EXPECT_EQ(Selected(), "S-700") << "the first job of the first lot";
  EXPECT_EQ(Find<QWidget>("EdtSearchWord"), Find<QWidget>("EdtSearchWord"));

  // Two stamps moved: the list is read again (the new line shows) and the
  // current line stays.
  AddLine("A1-8");
  store.SetValue("T_ODRDETAIL_CHANGED", "20261214100000");
  store.SetValue("T_MNFINFO_CHANGED", "20261214100000");
  BeforeActive();
  EXPECT_EQ(Text("LblCount"), "登録数 4 件");
  EXPECT_EQ(Current(), "C200/B2-7");

  // Nothing moved: nothing read.
  AddLine("A1-9");
  BeforeActive();
  EXPECT_EQ(Text("LblCount"), "登録数 4 件");
  // The pattern stamp alone reloads nothing either.
  store.SetValue("M_MNFPATTERN_CHANGED", "20261214100000");
  BeforeActive();
  EXPECT_EQ(Text("LblCount"), "登録数 4 件");
  store.SetValue("T_ORDER_CHANGED", "20261214100000");
  BeforeActive();
  EXPECT_EQ(Text("LblCount"), "登録数 5 件");

  // Without a published drawing number the order's first line.
  Publish("C300", "");
  BeforeActive();
  EXPECT_EQ(Current(), "C300/N-1");
  EXPECT_EQ(Rows(), "0") << "no jobs: one empty lot";
  EXPECT_EQ(ChartProp("ganttColCount"), 1);
  EXPECT_EQ(Selected(), "");
}

TEST_F(RoutingScreen, TheChartHasTheMatrixSettings) {
  Open();
  EXPECT_EQ(ChartProp("ganttColWidth"), 144);
  EXPECT_EQ(ChartProp("ganttRowHeight"), 96);
  EXPECT_EQ(ChartProp("ganttTopHeight"), 22);
  EXPECT_EQ(ChartProp("ganttLeftWidth"), 1);
  EXPECT_EQ(ChartProp("ganttLeftDay"), 2);
  EXPECT_EQ(Current(), "C100/A1-7") << "nothing published: the first line";
  EXPECT_EQ(Rows(), "0,1");
  EXPECT_EQ(Text("LblGanttComment"),
            "選択されている図面番号に登録されている工順一覧(ダブルクリックで工程の追加/修正/削除ができます。)");
}

TEST_F(RoutingScreen, SearchWordsAndHeaderClicks) {
  Open();
  Search("A1\xE3\x80\x80" "B2");
  EXPECT_EQ(Find<QLineEdit>("EdtSearchWord")->text().toStdString(), "A1 B2");
  EXPECT_EQ(Lines(), (Cells{"C100/A1-7", "C200/B2-7"}));
  EXPECT_EQ(Text("LblCount"), "登録数 2 件");
  Search("10%");
  EXPECT_EQ(Lines(), (Cells{"C300/N-1"})) << "C100 holds 10 but not 10%";
  Search("\xE3\x80\x80 ");
  EXPECT_EQ(Find<QLineEdit>("EdtSearchWord")->text().toStdString(), "");
  EXPECT_EQ(Lines(), (Cells{"C100/A1-7", "C200/B2-7", "C300/N-1"}));

  HeaderClick(0);
  EXPECT_EQ(Lines(), (Cells{"C300/N-1", "C200/B2-7", "C100/A1-7"}));
  HeaderClick(0);
  EXPECT_EQ(Lines(), (Cells{"C100/A1-7", "C200/B2-7", "C300/N-1"}));
  // The quantity: 10, 20, 30; the mark moves there.
  const QImage before = GridViewport()->grab().toImage();
  HeaderClick(3);
  EXPECT_EQ(Lines(), (Cells{"C200/B2-7", "C300/N-1", "C100/A1-7"}));
  const QImage after = GridViewport()->grab().toImage();
  EXPECT_NE(before.copy(CellRect(3, 0)), after.copy(CellRect(3, 0))) << "the mark on the quantity";
  EXPECT_NE(before.copy(CellRect(0, 0)), after.copy(CellRect(0, 0))) << "gone from the order number";
  // Press on one header and release on another: nothing.
  QTest::mousePress(GridViewport(), Qt::LeftButton, {}, CellRect(0, 0).center());
  QTest::mouseRelease(GridViewport(), Qt::LeftButton, {}, CellRect(1, 0).center());
  EXPECT_EQ(Lines(), (Cells{"C200/B2-7", "C300/N-1", "C100/A1-7"}));
}

TEST_F(RoutingScreen, ClicksOnTheMatrixSelectJobs) {
  Publish("C200", "B2-7");
  Open();
  ASSERT_EQ(Selected(), "S-700");
  const int w = ChartProp("ganttColWidth"), h = ChartProp("ganttRowHeight");
  // Step 2 of lot 0 is split: its second half is S-711.
  QTest::mouseClick(MainBox(), Qt::LeftButton, {}, QPoint(w + w / 2 + w / 4, h / 2));
  EXPECT_EQ(Selected(), "S-711");
  QTest::mouseClick(MainBox(), Qt::LeftButton, {}, QPoint(w + w / 4, h / 2));
  EXPECT_EQ(Selected(), "S-710");
  // Below the lots and right of the steps: the selection stays.
  QTest::mouseClick(MainBox(), Qt::LeftButton, {}, QPoint(w / 2, 2 * h + 20));
  QTest::mouseClick(MainBox(), Qt::LeftButton, {}, QPoint(3 * w + 20, h / 2));
  EXPECT_EQ(Selected(), "S-710");
  // The placeholder of lot 1's last step is chosen for its whole cell.
  QTest::mouseClick(MainBox(), Qt::LeftButton, {}, QPoint(2 * w + 10, h + 10));
  EXPECT_EQ(Selected(), "");
  EXPECT_TRUE(Chart()->hasFocus()) << "a click gives the chart the focus";
}

TEST_F(RoutingScreen, TheMatrixOfTheSplitLineAsAPicture) {
  Publish("C200", "B2-7");
  Open();
  QApplication::processEvents();
  const QImage image = MainBox()->grab().toImage();
  const std::string dir = test::FreshFolder("routemaker");
  ASSERT_TRUE(image.save(QString::fromStdString(dir + "matrix.png")));
  ASSERT_TRUE(Form()->grab().save(QString::fromStdString(dir + "screen.png")));
  const int w = ChartProp("ganttColWidth"), h = ChartProp("ganttRowHeight");
  // The unplanned S-720 framed red, 5 pixels inside its cell (below the
  // arrow that points at it).
  EXPECT_EQ(image.pixelColor(2 * w + 5, h / 2 + 25), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(5, h / 2 + 25), QColor(Qt::black)) << "S-700, the selected job's wide frame";
  EXPECT_EQ(image.pixelColor(6, h / 2 + 25), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(w + 5, h / 2 + 25), QColor(Qt::black)) << "S-710, a plain frame";
  EXPECT_NE(image.pixelColor(w + 6, h / 2 + 25), QColor(Qt::black));
  // Two boxes in the split cell, each with its own frame.
  EXPECT_EQ(image.pixelColor(w + w / 2 + 5, h / 2 + 25), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(w + w / 2 - 6, h / 2 + 25), QColor(Qt::black));
}

TEST_F(RoutingScreen, TheScreenOpensNoConnectionOfItsOwn) {
  test::NoteboxHook hook;
  ASSERT_TRUE(hook.Installed());
  db.ForceCloseDatabase();
  Open();
  EXPECT_EQ(hook.Messages().size(), 1u) << "the list's error";
  EXPECT_EQ(Text("LblCount"), "登録数 0 件");
  EXPECT_EQ(Rows(), "0");
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM T_ORDER").rfind("ERROR: ", 0), 0u)
      << "the process's connection stays closed";
}

}  // namespace
}  // namespace mirelo
