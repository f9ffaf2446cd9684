// The mouse work on the planning board as the planner does it: 40planner.qmx
// through the real loader over the small shop with some jobs placed
// (kMouseShop; M2 has night frames from 22:00), driven with QTest on the
// board's main box, its messages answered through the message hook. What a
// gesture did is read from the board's undo snapshots (one more per
// gesture) and from the routing pane, which shows the selected job. Today
// is 2026-12-14 10:00 (the test process's clock); the board shows 48 px a
// day from the 12th on, rows 24 px high: M1, M2, S1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "calendarlook.h"
#include "components/gantt.h"
#include "core/database.h"
#include "core/noteboxcall.h"
#include "core/valstorecall.h"
#include "datafile.h"
#include "jobprint.h"
#include "model/linknodemanager.h"
#include "model/undocontrol.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "smallshop.h"
#include "testsupport.h"
#include "widgets/drawhelpers.h"

namespace mirelo {
namespace {

namespace fs = std::filesystem;
using test::Dec;
using test::TestBinDir;

// A single-piece lot on M1 on the 16th from 08:00 to 09:00.
constexpr const char* kOnePiece = R"(
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, STS_FG) VALUES
  ('O3', 'D2', '部品Ｃ２', '20261229', 1, '20261214', 0);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
  ST_TM, ED_TM, DN_FG) VALUES
  ('O3', 'D2', 1, 10, 0, '26-A13', '26-A13', 1, 60, 'G1', 'M1', '202612160800', '202612160900', 0);
)";

// Fixture that gives each test its own data file, cache folder, database and loaded board. Its
// helpers turn a row and an instant into main-box pixels, send the mouse events, and read results
// back from the newest undo snapshot and the routing pane.
class MousePlug : public ::testing::Test {
 protected:
  // Snapshots() looks under cache + "mirelo", so XDG_CACHE_HOME is pointed at the fresh folder
  // before the plugin opens. Every later assertion counts snapshots relative to the one written by
  // the load.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's own name keys the cache folder and the data file, so no two tests share either.
    name = std::string("mouseplug-") + info->name();
    cache = test::FreshFolder(name + "-cache");
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    std::string error;
    // The three scripts run in order; kOnePiece adds the single-piece O3/D2 lot on top of the two
    // shops.
    file = test::MakeDataFile(name, {test::kSmallShop, test::kMouseShop, kOnePiece}, &error);
    ASSERT_FALSE(file.empty()) << error;
    ASSERT_EQ(db.OpenDatabase(file), "");
    // Clearing these stored values keeps a value left by an earlier run from shaping the board or
    // the loader.
    test::DeleteValues(store, {"PLUGIN_READING", "T_MNFINFO_CHANGED", "MRL_BACKDAYS", "MRL_FOREDAYS", "REPLACE_STRINGS"});
    store.SetValue("USER_NAME", "PLANNER");
    ASSERT_TRUE(hook.Installed());
    ASSERT_TRUE(host.Show(1280, 760, 40));
    ASSERT_EQ(host.Open("40planner.qmx"), "");
    ASSERT_NE(Form(), nullptr);
    // The row indices passed to At() depend on this order: 0 is M1, 1 is M2 and 2 is S1.
    ASSERT_EQ(Gantt().GanttResources(), (std::vector<std::string>{"M1", "M2", "S1"}));
    // The load writes the first snapshot, and each accepted gesture adds exactly one. Tests
    // therefore compare against 1 plus the number of gestures that changed something.
    ASSERT_EQ(Snapshots(), 1) << "the loaded plan";
    // Two days back, so that the jobs lie away from the edges where a
    // drag resting there scrolls.
    Gantt().GanttHorzBar()->setValue(Gantt().GanttHorzBar()->value() - 2);
    // Every pixel position in the tests assumes the 12th is the first visible day.
    ASSERT_EQ(FirstVisibleDay(), "20261212");
  }
  void TearDown() override {
    // The plugins are closed while the database is still open; only then is it forced shut.
    host.loader.ClosePlugins();
    db.ForceCloseDatabase();
  }

  QWidget* Form() { return host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain"); }
  // The cast assumes the child named CGMain is a TCustomGantt.
  TCustomGantt& Gantt() { return *static_cast<TCustomGantt*>(Form()->findChild<QWidget*>("CGMain")); }
  QWidget* Box() { return Gantt().GanttMainBox(); }
  QToolButton* Button(const char* objectName) { return Form()->findChild<QToolButton*>(objectName); }
  void Click(const char* objectName) { QTest::mouseClick(Button(objectName), Qt::LeftButton); }
  // Rebuilds the pixel mapping from the board's current column size, left date, column count,
  // three rows and both scrollbar values. It therefore reflects any scroll made before the call,
  // but points computed earlier do not follow a later scroll.
  TGanttMap Map() {
    TCustomGantt& g = Gantt();
    TGanttSize size;
    size.SetColIndex(g.GetGanttColSizeIndex());
    return TGanttMap(size, g.GanttLeftDate().DayNumber(), g.GanttColCount(), 3, g.GanttHorzBar()->value(),
                     g.GanttVertBar()->value());
  }
  // The main-box point of the instant on the row, `y` pixels into it.
  QPoint At(int row, TDateTimeEx t, int y) {
    // Passing the same instant as start and end yields a box whose left edge is that instant's x.
    // At 48 px a day, that is 2 px an hour, so 08:30 lies 17 px into its day. The y offset is
    // added to the row's top.
    const TGanttBox box = Map().GanttRect(row, t, t);
    return QPoint(box.left, box.top + y);
  }
  // Whatever date lies under x = 0 of the main box, as YYYYMMDD.
  std::string FirstVisibleDay() { return Map().PositionToDateTime(0).YYYYMMDD(); }
  // The routing pane names the selected job's order ("" without one).
  std::string Selected() {
    const auto* label = Form()->findChild<QLabel*>("LblODR");
    return label != nullptr ? label->text().toStdString() : "no routing pane";
  }

  // Takes the first subdirectory found under the cache's mirelo folder as the snapshot store; ""
  // when there is none.
  std::string SnapshotFolder() {
    for (const auto& entry : fs::directory_iterator(cache + "mirelo"))
      if (entry.is_directory()) return entry.path().string() + "/";
    return "";
  }
  int Snapshots() {
    int n = 0;
    // Each snapshot is one .txt file, so counting them counts the saved states.
    for (const auto& entry : fs::directory_iterator(SnapshotFolder())) n += entry.path().extension() == ".txt";
    return n;
  }
  // The jobs of an order line in the newest snapshot, as
  // "CNT_ID-MNF_ID-DTL_ID countxminutes RES_ID start~end DN_FG/SC_FG".
  std::vector<std::string> Jobs(const std::string& odrId, const std::string& drwId) {
    TLinkNodeManager jobs;
    std::string error;
    // Snapshot indices start at 0, so Snapshots() - 1 is the newest.
    EXPECT_TRUE(TUndoControl::LoadSnapshot(SnapshotFolder(), Snapshots() - 1, jobs, error)) << error;
    std::vector<std::string> out;
    // Indices such as o1[3] in the tests follow the iteration order of jobs.Jobs().
    for (const auto& [key, job] : jobs.Jobs())
      if (job->ODR_ID == odrId && job->DRW_ID == drwId)
        out.push_back(std::to_string(job->CNT_ID) + "-" + std::to_string(job->MNF_ID) + "-" +
                      std::to_string(job->DTL_ID) + " " + std::to_string(job->MNF_CT) + "x" +
                      std::to_string(job->MNF_TM) + " " + job->RES_ID + " " + test::Show(job->ST_TM) + "~" +
                      (job->ED_TM.IsEmpty() ? "-" : test::Show(job->ED_TM).substr(11)) + " " +
                      std::to_string(job->DN_FG) + "/" + std::to_string(job->SC_FG.Value()));
    return out;
  }
  void Press(const QPoint& p, Qt::MouseButton button = Qt::LeftButton) { QTest::mousePress(Box(), button, {}, p); }
  void Release(const QPoint& p, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(Box(), button, {}, p);
  }
  void LeftClick(const QPoint& p) { QTest::mouseClick(Box(), Qt::LeftButton, {}, p); }
  // A move with the buttons held, as the window system sends it.
  void MoveHeld(const QPoint& p, Qt::MouseButtons buttons = Qt::LeftButton) {
    // Built by hand so that button() is NoButton while buttons() reports what is held. Passing
    // Qt::NoButton gives a plain hover move.
    QMouseEvent move(QEvent::MouseMove, p, Box()->mapToGlobal(p), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(Box(), &move);
  }
  void Keep(QWidget* widget, const char* picture) {
    const std::string folder = TestBinDir() + "t/board/";
    fs::create_directories(folder);
    // The ASSERT only leaves this helper, but it still marks the test failed when the picture
    // cannot be saved.
    ASSERT_TRUE(widget->grab().save(QString::fromStdString(folder + picture)));
  }
  // Runs `inside` once the dialog that `open` shows is up.
  void WithDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& inside) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = Form()->findChild<QDialog*>("TFrmSpanFix");
      // A failing ASSERT here only leaves the lambda; ran then stays false, which fails the test.
      ASSERT_NE(dialog, nullptr);
      ASSERT_TRUE(dialog->isVisible());
      ran = true;
      inside(*dialog);
      // Rejecting a dialog that `inside` left open ends its loop, so open() can return.
      if (dialog->isVisible()) dialog->reject();
    });
    open();
    EXPECT_TRUE(ran);
  }

  // Members are built in this order and destroyed in reverse, so host goes before hook, store and
  // db.
  std::string name, cache, file;
  TDatabase db;
  TValStoreCall store;
  test::NoteboxHook hook;
  test::TPluginHost host;
};

TEST_F(MousePlug, ADragToTheLowerHalfOfAnotherRowLandsOnItsNightLane) {
  // 26-A01 on M1 from 08:00 to 10:00 (pixels 16 to 20 of its day).
  const QPoint a01 = At(0, Dec(14, 8, 30), 6);
  // The press alone already selects, before any move.
  Press(a01);
  EXPECT_EQ(Selected(), "受注番号 : O1(製品Ａ)") << "the panels hear of the selection at once";
  MoveHeld(a01 + QPoint(4, 0));
  EXPECT_FALSE(Gantt().GanttDragging()) << "within the threshold";
  // The 4 px move above stays a click; this offset of 5 and 3 px starts the drag.
  MoveHeld(a01 + QPoint(5, 3));
  ASSERT_TRUE(Gantt().GanttDragging());
  // y = 18 lies in the lower half of M2's 24-px row.
  const QPoint m2Night = At(1, Dec(14, 10), 18);
  // Confirms that the pointer's x maps back exactly to 10:00, so the drop instant is known.
  ASSERT_EQ(Map().PositionToDateTime(m2Night.x()).YYYYMMDDHHNN(), "202612141000");
  MoveHeld(m2Night);
  Keep(Form(), "drag.png");
  // Captured mid-drag, to compare with the board after the drop.
  const QImage during = Box()->parentWidget()->grab().toImage();
  Release(m2Night);
  EXPECT_FALSE(Gantt().GanttDragging());
  EXPECT_EQ(Snapshots(), 2) << "exactly one more snapshot";
  const std::vector<std::string> o1 = Jobs("O1", "D1");
  ASSERT_EQ(o1.size(), 6u);
  // 5 pieces at 24 minutes take 120 minutes, so a start at 22:00 ends at 00:00.
  EXPECT_EQ(o1[0], "1-10-0 5x24 M2 2026-12-14 22:00~00:00 1/4")
      << "the first night minute at or after 10:00, resource fixed (the group-4 default)";
  // It starts at 00:00, where the moved job ends, and runs two hours to 02:00.
  EXPECT_EQ(o1[3], "2-10-0 5x24 M2 2026-12-15 00:00~02:00 1/0") << "26-A04 pushed behind it";
  EXPECT_TRUE(Button("SpbUndo")->isEnabled());
  // The cross-hair crossed the drop point during the drag; it is gone after it.
  const QImage after = Box()->parentWidget()->grab().toImage();
  // 200 px down the drop column is below all three rows (72 px), so only the cross-hair's line can
  // differ there.
  const QPoint below = Box()->mapToParent(QPoint(m2Night.x(), 200));
  EXPECT_NE(during.pixelColor(below), after.pixelColor(below)) << "the vertical line";
  const QPoint beside = Box()->mapToParent(QPoint(600, m2Night.y()));
  EXPECT_NE(during.pixelColor(beside), after.pixelColor(beside)) << "the horizontal line";
  EXPECT_TRUE(hook.Messages().empty());

  // With 固定 after the drop: resource and time fixed, on the day lane.
  Click("SpbAfterFixed");
  // 26-A12: ten pieces on M1 on the 15th from 08:00 to 09:00.
  const QPoint a12 = At(0, Dec(15, 8, 30), 6);
  Press(a12);
  MoveHeld(a12 + QPoint(8, 0));
  // y = 3 is the upper half, the day lane. The job keeps its 60 minutes, so it lands at
  // 10:00~11:00 with DN_FG 0.
  MoveHeld(At(0, Dec(16, 10, 0), 3));
  Release(At(0, Dec(16, 10, 0), 3));
  EXPECT_EQ(Snapshots(), 3);
  // These flags match what the 固定 toggle gives in the next test.
  EXPECT_EQ(Jobs("O3", "D1"), (std::vector<std::string>{"1-10-0 10x6 M1 2026-12-16 10:00~11:00 0/6"}));
}

TEST_F(MousePlug, EscapeOrARightClickCancelsEdgesScrollAndARightClickSelectsNothing) {
  const QPoint a01 = At(0, Dec(14, 8, 30), 6);
  Press(a01, Qt::RightButton);
  Release(a01, Qt::RightButton);
  // The routing pane stays empty.
  EXPECT_EQ(Selected(), "") << "a right click does nothing, not even select";

  Press(a01);
  MoveHeld(a01 + QPoint(10, 0));
  MoveHeld(At(1, Dec(14, 10), 18));
  ASSERT_TRUE(Gantt().GanttDragging());
  // Resting near the right edge scrolls the board to later days.
  const int hpos = Gantt().GanttHorzBar()->value();
  // Rests 10 px from the right edge while the drag is still held.
  MoveHeld(QPoint(Box()->width() - 10, 42));
  // The edge scroll is timed, so the test waits up to 5 s for the bar to move.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Gantt().GanttHorzBar()->value() > hpos; }, 5000));
  QTest::keyClick(Box(), Qt::Key_Escape);
  EXPECT_FALSE(Gantt().GanttDragging());
  // The release after Escape drops nothing.
  Release(At(1, Dec(14, 10), 18));
  // a01 was computed before the scroll, so the board is scrolled back for it to hit 26-A01 again.
  Gantt().GanttHorzBar()->setValue(hpos);
  Press(a01);
  MoveHeld(a01 + QPoint(10, 0));
  ASSERT_TRUE(Gantt().GanttDragging());
  // A right press in the middle of a drag.
  Press(At(1, Dec(14, 10), 18), Qt::RightButton);
  EXPECT_FALSE(Gantt().GanttDragging()) << "a right click cancels too";
  Release(At(1, Dec(14, 10), 18));
  EXPECT_EQ(Snapshots(), 1) << "nothing changed";
  EXPECT_FALSE(Button("SpbUndo")->isEnabled());
  EXPECT_EQ(Jobs("O1", "D1")[0], "1-10-0 5x24 M1 2026-12-14 08:00~10:00 0/0");
}

TEST_F(MousePlug, SplitsMergesAndFixesInEachMode) {
  // 26-A12: ten pieces on M1 on the 15th from 08:00 to 09:00.
  const TDateTimeEx inA12 = Dec(15, 8, 30);
  Click("SpbCountDiv");
  // y = 1 still selects the job, as the next check shows.
  LeftClick(At(0, inA12, 1));
  EXPECT_EQ(Snapshots(), 1) << "the upper tenth splits nothing";
  EXPECT_EQ(Selected(), "受注番号 : O3(製品Ｃ)");
  // Covers every y in the upper half of the single-piece row.
  for (int y = 0; y < 12; ++y) LeftClick(At(0, Dec(16, 8, 30), y));
  EXPECT_EQ(Snapshots(), 1) << "a single piece never splits";
  // Ten pieces split into 5 and 5. Each part takes 5 × 6 = 30 minutes, and the new part gets
  // CNT_ID 2.
  LeftClick(At(0, inA12, 6));
  EXPECT_EQ(Snapshots(), 2);
  EXPECT_EQ(Jobs("O3", "D1"), (std::vector<std::string>{"1-10-0 5x6 M1 2026-12-15 08:00~08:30 0/0",
                                                        "2-10-0 5x6 M1 2026-12-15 08:30~09:00 0/0"}))
      << "the middle of the bar: 5 and 5";
  EXPECT_EQ(Selected(), "受注番号 : O3(製品Ｃ)") << "the split job stays selected";

  Click("SpbMerge");
  // Clicking the first part at 08:00 joins both parts back into 10 pieces over 60 minutes.
  LeftClick(At(0, Dec(15, 8, 0), 6));
  EXPECT_EQ(Snapshots(), 3);
  EXPECT_EQ(Jobs("O3", "D1"), (std::vector<std::string>{"1-10-0 10x6 M1 2026-12-15 08:00~09:00 0/0"}));
  EXPECT_EQ(Selected(), "") << "merged: nothing selected";

  Click("SpbLengthDiv");
  // A cut at 08:30 leaves the count at 10 and halves the minutes per piece, 6 into 3 + 3. The two
  // parts differ only in DTL_ID.
  LeftClick(At(0, inA12, 6));
  EXPECT_EQ(Snapshots(), 4);
  EXPECT_EQ(Jobs("O3", "D1"), (std::vector<std::string>{"1-10-0 10x3 M1 2026-12-15 08:00~08:30 0/0",
                                                        "1-10-1 10x3 M1 2026-12-15 08:30~09:00 0/0"}))
      << "cut at the pointer, 08:30";
  Click("SpbMerge");
  LeftClick(At(0, Dec(15, 8, 0), 6));
  EXPECT_EQ(Jobs("O3", "D1"), (std::vector<std::string>{"1-10-0 10x6 M1 2026-12-15 08:00~09:00 0/0"}));

  // Each entry is a mode and the DN_FG/SC_FG expected after one click in it. Order matters,
  // because each click starts from the state the previous one left.
  struct Toggle {
    const char* mode;
    const char* flags;
  };
  const Toggle toggles[] = {{"SpbResourceFix", "0/4"}, {"SpbResourceFix", "0/0"}, {"SpbFix", "0/6"},
                            {"SpbResourceFix", "0/4"}, {"SpbFix", "0/6"},         {"SpbFix", "0/0"},
                            {"SpbFB", "0/8"},          {"SpbFB", "0/0"}};
  int snapshots = Snapshots();
  for (const Toggle& t : toggles) {
    Click(t.mode);
    LeftClick(At(0, inA12, 6));
    EXPECT_EQ(Snapshots(), ++snapshots) << t.mode;
    // The last three characters are DN_FG/SC_FG, as long as SC_FG is a single digit.
    EXPECT_EQ(Jobs("O3", "D1")[0].substr(Jobs("O3", "D1")[0].size() - 3), t.flags) << t.mode;
  }
  EXPECT_TRUE(hook.Messages().empty());
}

TEST_F(MousePlug, DraggingEmptyBoardPansAndTheWheelScrolls) {
  // The 21st on S1 holds no job, so the press selects nothing and a drag pans.
  const QPoint empty = At(2, Dec(21, 12), 12);  // S1 on the 21st
  Press(empty);
  EXPECT_EQ(Selected(), "");
  MoveHeld(empty - QPoint(48, 0));
  EXPECT_EQ(FirstVisibleDay(), "20261212") << "48 px do nothing";
  // At 48 px a day, 48 px leave the first day in place and 49 px move it one day on.
  MoveHeld(empty - QPoint(49, 0));
  EXPECT_EQ(FirstVisibleDay(), "20261213") << "49 px to the left show one day later";
  MoveHeld(empty + QPoint(1, 0));
  EXPECT_EQ(FirstVisibleDay(), "20261212") << "and back";
  Release(empty + QPoint(1, 0));
  // After the release, even a 200 px move does not pan.
  MoveHeld(empty - QPoint(200, 0), Qt::NoButton);
  EXPECT_EQ(FirstVisibleDay(), "20261212") << "released: the panning is over";

  const QPoint at(300, 40);
  // An angle delta of -120 is one wheel notch towards the user.
  QWheelEvent wheel(at, Box()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  // Marked spontaneous and sent through notify, so it travels the way a wheel event from the
  // window system does.
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  qApp->notify(Box(), &wheel);
  EXPECT_EQ(FirstVisibleDay(), "20261213") << "a wheel step towards the user shows the next day";
}

TEST_F(MousePlug, TheHintFollowsThePointerUnlessSwitchedOff) {
  auto* hint = Form()->findChild<QLabel*>("BoardHint");
  ASSERT_NE(hint, nullptr);
  const QPoint a01 = At(0, Dec(14, 9, 0), 6);
  // Remembered before the hover, to check that showing the hint does not take focus.
  QWidget* focused = QApplication::focusWidget();
  MoveHeld(a01, Qt::NoButton);
  ASSERT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text().count('\n') + 1, 15) << "move mode, day lane, attention mark";
  EXPECT_TRUE(hint->text().startsWith(QString::fromUtf8("[受注番号] O1\n[図面番号] D1\n")));
  // The hint's position is in global coordinates, 20 px below the pointer.
  EXPECT_EQ(hint->pos(), Box()->mapToGlobal(a01) + QPoint(0, 20)) << "under the pointer";
  EXPECT_EQ(QApplication::focusWidget(), focused) << "the hint takes no focus";

  // The picture: the board with the hint where it shows.
  QImage picture = Form()->grab().toImage();
  {
    QPainter p(&picture);
    p.drawPixmap(Form()->mapFromGlobal(hint->pos()), hint->grab());
  }
  const std::string folder = TestBinDir() + "t/board/";
  fs::create_directories(folder);
  picture.save(QString::fromStdString(folder + "hint.png"));

  // 26-A01 ends at 10:00, so 11:00 on M1 is empty.
  MoveHeld(At(0, Dec(14, 11, 0), 6), Qt::NoButton);
  EXPECT_FALSE(hint->isVisible()) << "no job under the pointer";
  MoveHeld(a01, Qt::NoButton);
  ASSERT_TRUE(hint->isVisible());
  // A Leave event sent straight to the main box.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Box(), &leave);
  EXPECT_FALSE(hint->isVisible()) << "the pointer left the board";

  Click("SpbLengthDiv");
  // 09:30 is 1 hour 30 minutes after 26-A01's 08:00 start.
  MoveHeld(At(0, Dec(14, 9, 30), 6), Qt::NoButton);
  ASSERT_TRUE(hint->isVisible());
  EXPECT_TRUE(hint->text().startsWith(
      QString::fromUtf8("*** マウス位置情報 ***\n[日付] 2026/12/14\n[工程の加工時間] 01時間30分経過\n\n")))
      << hint->text().toStdString();
  Click("SpbCountDiv");
  // The middle of 26-A12's bar splits its ten pieces into 5 and 5.
  MoveHeld(At(0, Dec(15, 8, 30), 6), Qt::NoButton);
  EXPECT_TRUE(hint->text().startsWith(QString::fromUtf8("*** マウス位置情報 ***\n[数量] 5 個 と 5 個に分割\n")))
      << hint->text().toStdString();

  Click("SpbToolTip");
  EXPECT_FALSE(hint->isVisible()) << "switched off";
  MoveHeld(At(0, Dec(15, 8, 30), 5), Qt::NoButton);
  EXPECT_FALSE(hint->isVisible());
}

TEST_F(MousePlug, ThePeriodFixDialogFixesTheSelectedResourcesAndRemembersThePeriod) {
  // With nothing chosen, Fix shows one message, and the dialog stays open.
  WithDialog([&] { Click("SpbSpanFix"); }, [&](QDialog& d) {
    // The defaults are today and a week later.
    EXPECT_EQ(d.findChild<QLineEdit*>("EdtST_TM")->text().toStdString(), "2026/12/14");
    EXPECT_EQ(d.findChild<QLineEdit*>("EdtED_TM")->text().toStdString(), "2026/12/21");
    EXPECT_EQ(d.size(), QSize(472, 333));
    QTest::mouseClick(d.findChild<QPushButton*>("BtnFix"), Qt::LeftButton);
    ASSERT_EQ(hook.Messages().size(), 1u);
    const test::NoteMessage& refusal = hook.Messages()[0];
    EXPECT_EQ(refusal.lines, (std::vector<test::NoteLine>{{"リソース", TNoteboxCall::clRed},
                                                           {"", TNoteboxCall::clBlack},
                                                           {"リソースが選択されていません。", TNoteboxCall::clBlack}}));
    EXPECT_TRUE(d.isVisible()) << "the dialog stays";
  });
  EXPECT_EQ(Snapshots(), 1) << "cancelled: nothing";
  // Clears the refusal so the later check for no messages starts empty.
  hook.Clear();

  WithDialog([&] { Click("SpbSpanFix"); }, [&](QDialog& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>("EdtST_TM")->text().toStdString(), "2026/12/14") << "nothing applied yet";
    auto* list = d.findChild<QListWidget*>("LBResource");
    ASSERT_EQ(list->count(), 3);
    // The rectangles are in viewport coordinates, which is where the clicks go.
    const QRect m1 = list->visualItemRect(list->item(0)), s1 = list->visualItemRect(list->item(2));
    EXPECT_EQ(m1.height(), 28);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, m1.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, s1.center());
    EXPECT_EQ(list->selectedItems().size(), 2) << "plain clicks add to the selection";
    // The dialog is made active so the typed keys reach its edits.
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto* first = d.findChild<QLineEdit*>("EdtST_TM");
    auto* last = d.findChild<QLineEdit*>("EdtED_TM");
    first->setFocus();
    first->clear();
    // Four digits are completed with the current year when the field loses focus.
    QTest::keyClicks(first, "1215");
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible()) << "Enter in an edit applies nothing";
    last->setFocus();
    EXPECT_EQ(first->text().toStdString(), "2026/12/15") << "re-formatted when left";
    last->clear();
    // Eight digits are re-formatted with slashes when the field loses focus.
    QTest::keyClicks(last, "20261216");
    first->setFocus();
    EXPECT_EQ(last->text().toStdString(), "2026/12/16");
    const std::string folder = TestBinDir() + "t/board/";
    fs::create_directories(folder);
    d.grab().save(QString::fromStdString(folder + "spanfix.png"));
    QTest::mouseClick(d.findChild<QPushButton*>("BtnFix"), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_EQ(Snapshots(), 2) << "one snapshot for the fix";
  // The 15th to the 16th is chosen on M1 and S1 only.
  EXPECT_EQ(Jobs("O3", "D1")[0], "1-10-0 10x6 M1 2026-12-15 08:00~09:00 0/6") << "in the period";
  EXPECT_EQ(Jobs("O1", "D1")[1], "1-20-0 5x60 S1 2026-12-14 10:00~15:00 0/6") << "spans the period";
  EXPECT_EQ(Jobs("O1", "D1")[0], "1-10-0 5x24 M1 2026-12-14 08:00~10:00 0/0") << "ends before it";
  EXPECT_EQ(Jobs("O1", "D1")[3], "2-10-0 5x24 M2 2026-12-14 22:00~02:00 1/0") << "M2 was not chosen";
  // A job on the 16th is fixed too, so the last day is included.
  EXPECT_EQ(Jobs("O3", "D2")[0], "1-10-0 1x60 M1 2026-12-16 08:00~09:00 0/6");

  WithDialog([&] { Click("SpbSpanFix"); }, [&](QDialog& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>("EdtST_TM")->text().toStdString(), "2026/12/15") << "the period last applied";
    EXPECT_EQ(d.findChild<QLineEdit*>("EdtED_TM")->text().toStdString(), "2026/12/16");
    // The click goes to the first child widget of TCSelectAll.
    auto* all = d.findChild<QWidget*>("TCSelectAll")->findChild<QWidget*>();
    QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(d.findChild<QListWidget*>("LBResource")->selectedItems().size(), 3);
    // Waiting past the double-click interval keeps the second click from counting as a double
    // click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(d.findChild<QListWidget*>("LBResource")->selectedItems().size(), 0);
    QTest::mouseClick(d.findChild<QPushButton*>("BtnCancel"), Qt::LeftButton);
  });
  EXPECT_EQ(Snapshots(), 2) << "cancelled";
}

// Both days' calendars pop up on their own field's month in Japanese, with
// the board's weekend colours.
TEST_F(MousePlug, ThePeriodFixDialogsCalendarsSpeakJapanese) {
  // Each case pairs a picker with its edit, the day typed into it, the expected calendar look and
  // the picture's file name.
  struct Case {
    const char *picker, *edit, *day, *look, *picture;
  };
  const Case cases[] = {
      {"DtpST_TM", "EdtST_TM", "2026/12/14", "12月 2026 | 日:red 月 火 水 木 金 土:blue | 6:red 7 8 9 10 11 12:blue",
       "spanfix-first.png"},
      {"DtpED_TM", "EdtED_TM", "2027/01/05", "1月 2027 | 日:red 月 火 水 木 金 土:blue | 3:red 4 5 6 7 8 9:blue",
       "spanfix-last.png"},
  };
  WithDialog([&] { Click("SpbSpanFix"); }, [&](QDialog& d) {
    // Active so the picker's popup can open and show.
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    for (const Case& c : cases) {
      // The second day lies in another month and year, so each popup is seen to follow its own
      // field.
      d.findChild<QLineEdit*>(c.edit)->setText(QString::fromUtf8(c.day));
      auto* picker = d.findChild<QDateEdit*>(c.picker);
      ASSERT_NE(picker, nullptr) << c.picker;
      // Clicks 6 px in from the picker's right end, half way down.
      QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
      QCalendarWidget* calendar = picker->calendarWidget();
      ASSERT_TRUE(calendar->isVisible()) << c.picker;
      // The look is the month header, the weekday names with their colours, and the first week's
      // days.
      EXPECT_EQ(test::CalendarLook(calendar), c.look) << c.picker;
      Keep(calendar->window(), c.picture);
      // Closed before the next case opens its picker.
      calendar->window()->close();
    }
  });
}

}  // namespace
}  // namespace mirelo
