// The Gantt chart driven as a user drives it (QTest, offscreen): a 12-row,
// 30-day chart whose main box is 480 x 240, clicked on its headers,
// scrolled by wheel, bar and program, and moved over; the drag gesture from
// press to drop; what the paint events are called for; and the default
// painting as a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "components/gantt.h"
#include "core/clock.h"
#include "testsupport.h"

using namespace mirelo;

// Lets gtest print a rectangle in failure messages as its position and size.
void PrintTo(const QRect& r, std::ostream* os) {
  *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

namespace {

constexpr int kLeft = 46083;       // Monday 2026-03-02, column 0
constexpr int kToday = kLeft + 8;  // Tuesday 2026-03-10

TDateTimeEx At(int day, int hour, int minute) {
  // The time in milliseconds from day 0: the day times kMsPerDay plus the minutes. For example,
  // At(kLeft, 9, 40) adds 580 minutes to the day.
  return TDateTimeEx::FromMs(int64_t(day) * TDateTimeEx::kMsPerDay + (hour * 60 + minute) * 60'000LL);
}

// An empty time shows as "0", so the log tells an absent time from a real one.
std::string Show(TDateTimeEx t) { return t.IsEmpty() ? "0" : t.FormatString("mm-dd hh:nn"); }

std::vector<std::string> Rows(int n) {
  std::vector<std::string> rows;
  // Names below 10 get a leading zero: "R01" to "R09", then "R10" to "R12".
  for (int i = 1; i <= n; ++i) rows.push_back((i < 10 ? "R0" : "R") + std::to_string(i));
  return rows;
}

// Counts the paint events of one widget and keeps the region of the last.
class PaintWatch : public QObject {
 public:
  // The filter sees the widget's events first; returning false lets each paint go on as usual.
  explicit PaintWatch(QWidget* w) { w->installEventFilter(this); }
  int count = 0;
  QRegion last;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      ++count;
      last = static_cast<QPaintEvent*>(e)->region();
    }
    // Returning false lets each event through.
    return false;
  }
};

// A chart of 12 rows "R01".."R12" and 30 days from Monday 2026-03-02 whose
// main box is exactly 480 x 240 (10 days of 48 px, 10 rows of 24 px).
struct GanttRig {
  // "Now" is 09:00 on 2026-03-10, so today's highlight falls on column 8.
  TFixedClock clock{At(kToday, 9, 0)};
  QWidget window;
  TCustomGantt* chart = nullptr;
  QWidget* main = nullptr;
  QWidget* top = nullptr;
  QWidget* left = nullptr;
  std::vector<std::string> log;

  GanttRig() {
    chart = new TCustomGantt(&window, clock);
    chart->SetGanttLeftDate(TDateTimeEx::FromDayNumber(kLeft));
    chart->SetColCount(30);
    chart->SetGanttResources(Rows(12));
    // The main box comes from its accessor, and the two header boxes are found by object name.
    main = chart->GanttMainBox();
    top = chart->findChild<QWidget*>("GanttTopBox");
    left = chart->findChild<QWidget*>("GanttLeftBox");
    FitMainBox();
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  void FitMainBox() {
    // The chart grows by the difference between the wanted and the present main box, so the main
    // box ends at 480 × 240 whatever the headers and bars take.
    chart->resize(chart->size() + QSize(480, 240) - main->size());
    window.resize(chart->size());
  }

  // The scroll positions are in bar units: day columns and row slots at the default steps.
  int Hpos() const { return chart->GanttHorzBar()->value(); }
  int Vpos() const { return chart->GanttVertBar()->value(); }

  // Writes every pointer event of the main area into the log.
  void LogPointer() {
    // Each pointer handler logs the button, resource and time it receives, so a test compares
    // whole event sequences.
    chart->OnGanttMouseDown = [this](TPaintBox&, Qt::MouseButton b, Qt::KeyboardModifiers, int, int,
                                     const std::string& r, TDateTimeEx t) {
      log.push_back(std::string("down") + (b == Qt::LeftButton ? " L " : " R ") + r + " " + Show(t));
    };
    chart->OnGanttMouseUp = [this](TPaintBox&, Qt::MouseButton, Qt::KeyboardModifiers, int, int,
                                   const std::string& r, TDateTimeEx t) { log.push_back("up " + r + " " + Show(t)); };
    chart->OnGanttMouseMove = [this](TPaintBox&, Qt::MouseButtons, Qt::KeyboardModifiers, int, int,
                                     const std::string& r, TDateTimeEx t) { log.push_back("move " + r + " " + Show(t)); };
    chart->OnGanttOutRangeMouseMove = [this](TPaintBox&, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
      log.push_back("outrange " + std::to_string(x) + "," + std::to_string(y));
    };
    chart->OnGanttClick = [this](TPaintBox&) { log.push_back("click"); };
    chart->OnGanttDblClick = [this](TPaintBox&) { log.push_back("dblclick"); };
  }

  void Move(const QPoint& to) { QTest::mouseMove(main, to); }
  void Wheel(int delta, Qt::KeyboardModifiers mods = {}) {
    const QPoint at(100, 100);
    // One notch is 120; a negative delta turns down.
    QWheelEvent wheel(at, main->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                      false);
    // As from the window system (sendEvent would make it a synthetic one,
    // which stays with the box): unused by the box, it goes up to the chart.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // notify is called directly so the event keeps its spontaneous flag.
    qApp->notify(main, &wheel);
  }
};

// A point in the main box at step 0: day column, row slot, pixel in the day
// (30 minutes each) and pixel in the row.
QPoint Cell(int col, int slot, int px = 24, int py = 12) { return QPoint(col * 48 + px, slot * 24 + py); }

// Header clicks are made at y = 10, inside the header's height.
void ClickHeader(GanttRig& rig, Qt::MouseButton button, int x) { QTest::mouseClick(rig.top, button, {}, QPoint(x, 10)); }
void ClickRowHeader(GanttRig& rig, Qt::MouseButton button, int y) {
  QTest::mouseClick(rig.left, button, {}, QPoint(10, y));
}

struct GanttCase {
  const char* name;
  std::function<void(GanttRig&)> run;
};

void PrintTo(const GanttCase& c, std::ostream* os) { *os << c.name; }

const GanttCase kCases[] = {
    {"DateHeaderZoomInKeepsTheDayEdge",
     [](GanttRig& rig) {
       int sized = 0, scrolled = 0;
       rig.chart->OnGanttColSizeChanged = [&](TCustomGantt&) { ++sized; };
       rig.chart->OnGanttHorzScroll = [&](TScrollBarEx&) { ++scrolled; };
       rig.chart->GanttHorzBar()->setValue(3);
       scrolled = 0;
       // With Hpos 3, x = 7 × 48 + 10 falls in day column 10. The expected numbers put a unit at
       // 48 px and a day at 96 px after the zoom, so Hpos 13 keeps the day's edge at 10 × 96 − 13
       // × 48 = 336.
       ClickHeader(rig, Qt::LeftButton, 7 * 48 + 10);  // day column 10
       EXPECT_EQ(rig.chart->GetGanttColSizeIndex(), 1);
       EXPECT_EQ(rig.Hpos(), 13);
       EXPECT_EQ(rig.chart->GanttRect("R01", At(kLeft + 10, 0, 0), At(kLeft + 10, 0, 0)).x(), 336);
       EXPECT_EQ(sized, 1);
       EXPECT_EQ(scrolled, 0) << "a zoom is no scroll";
       // Zooming out on the same day at x 336 restores step 0 and Hpos 3.
       ClickHeader(rig, Qt::RightButton, 336 + 10);
       EXPECT_EQ(rig.chart->GetGanttColSizeIndex(), 0);
       EXPECT_EQ(rig.Hpos(), 3) << "and back";
     }},
    {"WidestStepIgnoresAFurtherZoomIn",
     [](GanttRig& rig) {
       int sized = 0;
       rig.chart->OnGanttColSizeChanged = [&](TCustomGantt&) { ++sized; };
       // At the widest step a zoom in is ignored: neither the step nor Hpos 100 changes, and no
       // size event fires.
       rig.chart->SetGanttColSizeIndex(5);
       rig.chart->GanttHorzBar()->setValue(100);
       ClickHeader(rig, Qt::LeftButton, 10);
       EXPECT_EQ(rig.chart->GetGanttColSizeIndex(), 5);
       EXPECT_EQ(rig.Hpos(), 100);
       rig.chart->SetGanttColSizeIndex(0);
       ClickHeader(rig, Qt::RightButton, 10);
       EXPECT_EQ(rig.chart->GetGanttColSizeIndex(), 0) << "nor the narrowest a zoom out";
       EXPECT_EQ(sized, 0);
     }},
    {"DateHeaderPastTheLastColumnDoesNothing",
     [](GanttRig& rig) {
       rig.chart->SetColCount(5);
       // Column 6 lies past the 5 columns, so the click does nothing.
       ClickHeader(rig, Qt::LeftButton, 6 * 48 + 10);
       EXPECT_EQ(rig.chart->GetGanttColSizeIndex(), 0);
       // With column sizing off, even a click on column 0 does not zoom.
       rig.chart->SetGanttColSizing(false);
       ClickHeader(rig, Qt::LeftButton, 10);
       EXPECT_EQ(rig.chart->GetGanttColSizeIndex(), 0) << "column zoom switched off";
     }},
    {"GanttRectOfAJobFrom0940To1210",
     [](GanttRig& rig) {
       // At 30 minutes a pixel, 09:40 (580 min) is x 19 and 12:10 (730 min) is x 24, both rounded
       // down; R01 fills slot 0, 24 px high.
       const QRect r = rig.chart->GanttRect("R01", At(kLeft, 9, 40), At(kLeft, 12, 10));
       EXPECT_EQ(r.x(), 19);
       EXPECT_EQ(r.x() + r.width(), 24);
       EXPECT_EQ(r.y(), 0);
       EXPECT_EQ(r.height(), 24);
       // An unknown resource gives an empty rectangle.
       EXPECT_EQ(rig.chart->GanttRect("R99", At(kLeft, 9, 40), At(kLeft, 12, 10)), QRect()) << "not a row";
     }},
    {"RowZoomInOnSlotFiveRaisesVposByThree",
     [](GanttRig& rig) {
       int sized = 0;
       rig.chart->OnGanttRowSizeChanged = [&](TCustomGantt&) { ++sized; };
       rig.chart->GanttVertBar()->setValue(2);
       // A click on slot 5 with Vpos 2 doubles the row height to 48 and lifts Vpos to 5.
       ClickRowHeader(rig, Qt::LeftButton, 5 * 24 + 5);
       EXPECT_EQ(rig.chart->GetGanttRowHeight(), 48);
       EXPECT_EQ(rig.Vpos(), 5);
       EXPECT_EQ(sized, 1);
     }},
    {"RowZoomOnSlotZeroKeepsVpos",
     [](GanttRig& rig) {
       rig.chart->GanttVertBar()->setValue(2);
       // Slot 0 keeps Vpos at 2 while the step rises to 1.
       ClickRowHeader(rig, Qt::LeftButton, 5);
       EXPECT_EQ(rig.chart->GetGanttRowSizeIndex(), 1);
       EXPECT_EQ(rig.Vpos(), 2);
     }},
    {"RowZoomOutLowersVposByTheSlotNotBelowZero",
     [](GanttRig& rig) {
       // At 48 px a row, slot 4 is the lowest of a 240 px area; slot 5 only
       // of a higher one, as in the arithmetic below.
       rig.chart->SetGanttRowSizeIndex(1);
       rig.chart->GanttVertBar()->setValue(7);
       // A zoom out lowers Vpos by the clicked slot: 7 − 4 gives 3. Done again from 3, it stops at
       // 0 instead of going to −1.
       ClickRowHeader(rig, Qt::RightButton, 4 * 48 + 5);
       EXPECT_EQ(rig.chart->GetGanttRowHeight(), 24);
       EXPECT_EQ(rig.Vpos(), 3);
       rig.chart->SetGanttRowSizeIndex(1);
       ClickRowHeader(rig, Qt::RightButton, 4 * 48 + 5);
       EXPECT_EQ(rig.Vpos(), 0);
       // The free function takes the slot, the zoom direction and Vpos; 7 − 5 gives 2, and 3 − 5
       // stops at 0.
       EXPECT_EQ(GanttZoomRowPos(5, false, 7), 2);
       EXPECT_EQ(GanttZoomRowPos(5, false, 3), 0);
       // Step 0 is the lowest, so a zoom out there changes nothing.
       ClickRowHeader(rig, Qt::RightButton, 5);
       EXPECT_EQ(rig.chart->GetGanttRowSizeIndex(), 0) << "the lowest step ignores a zoom out";
     }},
    {"RowHeaderBelowTheLastRowDoesNothing",
     [](GanttRig& rig) {
       // With Vpos 11 only R12 shows, in slot 0; slot 3 holds no row.
       rig.chart->GanttVertBar()->setValue(11);
       ClickRowHeader(rig, Qt::LeftButton, 3 * 24 + 5);
       EXPECT_EQ(rig.chart->GetGanttRowSizeIndex(), 0);
       EXPECT_EQ(rig.Vpos(), 11);
     }},
    {"MoveBelowTheLastRowFiresOnlyTheOutRangeEvent",
     [](GanttRig& rig) {
       rig.LogPointer();
       rig.chart->GanttVertBar()->setValue(10);  // R11, R12 in slots 0 and 1
       rig.Move(Cell(2, 3));
       rig.Move(Cell(2, 1));
       rig.chart->SetColCount(5);
       rig.Move(Cell(7, 0));
       // (120, 84) is slot 3, below R12, so only the out-range event fires, with raw pixels.
       // Cell(2, 1) is R12 on 03-04 at 12:00. (360, 12) is column 7, past the 5 days.
       EXPECT_EQ(rig.log, (std::vector<std::string>{"outrange 120,84", "move R12 03-04 12:00", "outrange 360,12"}));
     }},
    {"NoMoveEventWithANegativeXOrY",
     [](GanttRig& rig) {
       rig.LogPointer();
       QTest::mousePress(rig.main, Qt::LeftButton, {}, Cell(1, 1));
       rig.Move(QPoint(-5, 30));  // the box keeps the mouse while the button is down
       rig.Move(QPoint(30, -5));
       QTest::mouseRelease(rig.main, Qt::LeftButton, {}, QPoint(-5, 30));
       // Moves with a negative coordinate log nothing, and a release at one logs no up and no
       // click.
       EXPECT_EQ(rig.log, (std::vector<std::string>{"down L R02 03-03 12:00"}));
     }},
    {"OutRangeNeedsAMouseMoveHandler",
     [](GanttRig& rig) {
       int outside = 0;
       // Only the out-range handler is set; with no mouse move handler it is never called, even
       // below the last row.
       rig.chart->OnGanttOutRangeMouseMove = [&](TPaintBox&, Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {
         ++outside;
       };
       rig.chart->GanttVertBar()->setValue(10);
       rig.Move(Cell(2, 5));
       EXPECT_EQ(outside, 0);
     }},
    {"NoRowsDisableTheVerticalBarAtZero",
     [](GanttRig& rig) {
       rig.chart->GanttVertBar()->setValue(6);
       // With no rows, the vertical bar is disabled and its value and maximum become 0.
       rig.chart->SetGanttResources({});
       EXPECT_FALSE(rig.chart->GanttVertBar()->isEnabled());
       EXPECT_EQ(rig.Vpos(), 0);
       EXPECT_EQ(rig.chart->GanttVertBar()->maximum(), 0);
       rig.chart->GanttHorzBar()->setValue(5);
       // Ten columns fit the 480 px box exactly, so the horizontal bar is disabled and reset to 0.
       rig.chart->SetColCount(10);
       EXPECT_FALSE(rig.chart->GanttHorzBar()->isEnabled()) << "all days visible";
       EXPECT_EQ(rig.Hpos(), 0);
     }},
    {"SetColCountSetsTheHorizontalRange",
     [](GanttRig& rig) {
       int scrolled = 0;
       rig.chart->OnGanttHorzScroll = [&](TScrollBarEx&) { ++scrolled; };
       // 40 columns with 10 visible give a maximum of 30.
       rig.chart->SetColCount(40);
       EXPECT_EQ(rig.chart->GanttColCount(), 40);
       EXPECT_EQ(rig.chart->GanttHorzBar()->maximum(), 30);
       EXPECT_TRUE(rig.chart->GanttHorzBar()->isEnabled());
       rig.chart->GanttHorzBar()->setValue(25);
       EXPECT_EQ(scrolled, 1);
       // With 12 columns the maximum falls to 2, and the value 25 is clamped to 2 without a scroll
       // event.
       rig.chart->SetColCount(12);
       EXPECT_EQ(rig.chart->GanttHorzBar()->maximum(), 2);
       EXPECT_EQ(rig.Hpos(), 2);
       EXPECT_EQ(scrolled, 1) << "the range changes quietly";
     }},
    {"LeftDateTwoCountsColumnsFromNineteenHundred",
     [](GanttRig& rig) {
       // The routing screen's settings: steps as columns from the date 2.
       rig.chart->SetGanttLeftDate(TDateTimeEx::FromDayNumber(2));
       rig.chart->SetGanttColSizeMinIndex(1);
       rig.chart->SetGanttColSizeMaxIndex(5);
       rig.chart->SetGanttRowSizeIndex(2);
       rig.chart->SetGanttColSizeIndex(2);
       rig.chart->SetColCount(4);
       EXPECT_EQ(rig.chart->GetLeftDay(), 2);
       // Position 216 is 1.5 days of 144 px past the left date 2.
       EXPECT_EQ(rig.chart->PositionToDateTime(144 + 72).FormatString("yyyy/mm/dd hh:nn"), "1900/01/02 12:00");
       EXPECT_EQ(rig.chart->GanttRect("R01", TDateTimeEx::FromDayNumber(3), TDateTimeEx::FromDayNumber(4)),
                 QRect(144, 0, 144, 96));
       EXPECT_EQ(rig.chart->GanttHorzBar()->maximum(), 2) << "12 units of which 10 show";
       // Pulling day 5 wants Hpos 9 (three units for each of three days), but the maximum is 2.
       rig.chart->GanttPullCol(TDateTimeEx::FromDayNumber(2 + 3));
       EXPECT_EQ(rig.Hpos(), 2) << "as far as the chart can scroll";
       // Day 6 lies past the 4 columns, so the pull is ignored.
       rig.chart->GanttPullCol(TDateTimeEx::FromDayNumber(2 + 4));
       EXPECT_EQ(rig.Hpos(), 2) << "past the last step: no pull";
       rig.chart->GanttHorzBar()->setValue(0);
       // Right clicks zoom out from step 2 to 1 and stop at the lowest step set, 1.
       ClickHeader(rig, Qt::RightButton, 10);
       EXPECT_EQ(rig.chart->GetGanttColSizeIndex(), 1);
       ClickHeader(rig, Qt::RightButton, 10);
       EXPECT_EQ(rig.chart->GetGanttColSizeIndex(), 1) << "not below the lowest step 1";
     }},
    {"WheelAfterAPullScrollsExactlyOneUnit",
     [](GanttRig& rig) {
       int wheeled = 0;
       rig.chart->OnGanttMouseWheel = [&](TCustomGantt&) { ++wheeled; };
       QApplication::processEvents();
       // Pulling day kLeft + 5 and R09 sets Hpos 5 and Vpos 3 without a scroll event.
       rig.chart->GanttPullBoth(At(kLeft + 5, 12, 0), "R09");
       EXPECT_EQ(rig.Hpos(), 5);
       EXPECT_EQ(rig.Vpos(), 3);
       QApplication::processEvents();
       PaintWatch watch(rig.main);
       // One notch down moves one unit right, and only the newly shown column x 432 to 480
       // repaints.
       rig.Wheel(-120);
       EXPECT_EQ(rig.Hpos(), 6);
       QApplication::processEvents();
       EXPECT_EQ(watch.count, 1);
       EXPECT_EQ(watch.last.boundingRect(), QRect(432, 0, 48, 240)) << "only the uncovered unit repaints";
       // With Shift, a notch up scrolls a row up, and only the new top slot, 24 px high, repaints.
       rig.Wheel(120, Qt::ShiftModifier);
       EXPECT_EQ(rig.Vpos(), 2);
       QApplication::processEvents();
       EXPECT_EQ(watch.last.boundingRect(), QRect(0, 0, 480, 24));
       // The wheel handler fires for both wheel turns.
       EXPECT_EQ(wheeled, 2);
     }},
    {"WheelAfterAZoomScrollsExactlyOneUnit",
     [](GanttRig& rig) {
       rig.chart->GanttHorzBar()->setValue(3);
       QApplication::processEvents();
       ClickHeader(rig, Qt::LeftButton, 7 * 48 + 10);
       ASSERT_EQ(rig.Hpos(), 13);
       QApplication::processEvents();
       PaintWatch watch(rig.main);
       rig.Wheel(-120);
       EXPECT_EQ(rig.Hpos(), 14);
       QApplication::processEvents();
       EXPECT_EQ(watch.last.boundingRect(), QRect(432, 0, 48, 240));
     }},
    {"ZoomsAndPullsFireNoScrollEventButABarMoveDoes",
     [](GanttRig& rig) {
       int horz = 0, vert = 0;
       rig.chart->OnGanttHorzScroll = [&](TScrollBarEx& bar) {
         ++horz;
         EXPECT_EQ(&bar, rig.chart->GanttHorzBar());
       };
       rig.chart->OnGanttVertScroll = [&](TScrollBarEx&) { ++vert; };
       // Zooms from both headers and a pull move the bars, yet fire no scroll event.
       ClickHeader(rig, Qt::LeftButton, 100);
       ClickRowHeader(rig, Qt::LeftButton, 100);
       rig.chart->GanttPullBoth(At(kLeft + 3, 0, 0), "R12");
       EXPECT_EQ(horz + vert, 0);
       // A click near the right end of the bar moves it as a user does and fires the horizontal
       // event. A Shift wheel turn fires the vertical one.
       QTest::mouseClick(rig.chart->GanttHorzBar(), Qt::LeftButton, {}, QPoint(rig.chart->GanttHorzBar()->width() - 5, 5));
       rig.Wheel(-120, Qt::ShiftModifier);
       EXPECT_EQ(horz, 1);
       EXPECT_EQ(vert, 1);
     }},
    {"ResourceIndexOnDuplicatesGivesTheFirst",
     [](GanttRig& rig) {
       std::vector<std::string> rows = Rows(12);
       // "R03" now also sits at index 7; the lookup gives the first, index 2, and GanttRect's y is
       // 2 × 24 = 48.
       rows[7] = "R03";
       rig.chart->SetGanttResources(rows);
       EXPECT_EQ(rig.chart->ResourceIndex("R03"), 2);
       EXPECT_EQ(rig.chart->ResourceIndex("r03"), -1) << "letter case counts";
       EXPECT_EQ(rig.chart->GanttRect("R03", At(kLeft, 0, 0), At(kLeft, 1, 0)).y(), 48);
     }},
    {"MouseDownAndUpCarryTheResourceAndTheTime",
     [](GanttRig& rig) {
       rig.LogPointer();
       // The left click logs its click between down and up. A press 47 px into day 3 is 23:30.
       QTest::mouseClick(rig.main, Qt::LeftButton, {}, Cell(2, 3, 19));
       QTest::mouseClick(rig.main, Qt::RightButton, {}, Cell(3, 0, 47));
       rig.chart->GanttVertBar()->setValue(10);
       // A click below the last row logs no down and no up.
       QTest::mouseClick(rig.main, Qt::LeftButton, {}, Cell(2, 5));  // below the last row
       EXPECT_EQ(rig.log, (std::vector<std::string>{"down L R04 03-04 09:30", "click", "up R04 03-04 09:30",
                                                    "down R R01 03-05 23:30", "up R01 03-05 23:30", "click"}));
     }},
    {"DoubleClickFiresTheDoubleClickThenAMouseDown",
     [](GanttRig& rig) {
       rig.LogPointer();
       // The platform's order: press, release, double-click press, release.
       QTest::mouseClick(rig.main, Qt::LeftButton, {}, Cell(0, 0));
       QTest::mouseDClick(rig.main, Qt::LeftButton, {}, Cell(0, 0));
       QTest::mouseRelease(rig.main, Qt::LeftButton, {}, Cell(0, 0));
       EXPECT_EQ(rig.log, (std::vector<std::string>{"down L R01 03-02 12:00", "click", "up R01 03-02 12:00", "dblclick",
                                                    "down L R01 03-02 12:00", "up R01 03-02 12:00"}))
           << "the release after a double click is no click";
     }},
    {"ADisabledChartTakesNoInput",
     [](GanttRig& rig) {
       rig.LogPointer();
       // Disabled, the chart ignores header clicks, main box clicks and the wheel.
       rig.chart->setEnabled(false);
       ClickHeader(rig, Qt::LeftButton, 10);
       ClickRowHeader(rig, Qt::LeftButton, 10);
       QTest::mouseClick(rig.main, Qt::LeftButton, {}, Cell(0, 0));
       rig.Wheel(-120);
       EXPECT_EQ(rig.chart->GetGanttColSizeIndex(), 0);
       EXPECT_EQ(rig.chart->GetGanttRowSizeIndex(), 0);
       EXPECT_EQ(rig.Hpos(), 0);
       EXPECT_TRUE(rig.log.empty());
     }},
    {"AssignTakesTheOtherChartsStepAndPosition",
     [](GanttRig& rig) {
       // The other chart is sized like the rig's, so its position 30 is within its own range when
       // copied.
       TCustomGantt other(nullptr, rig.clock);
       other.SetColCount(30);
       other.SetGanttResources(Rows(12));
       other.resize(rig.chart->size());
       other.SetGanttColSizeIndex(2);
       other.SetGanttRowSizeIndex(1);
       other.GanttHorzBar()->setValue(30);
       other.GanttVertBar()->setValue(4);
       int scrolled = 0;
       rig.chart->OnGanttHorzScroll = [&](TScrollBarEx&) { ++scrolled; };
       rig.chart->OnGanttVertScroll = [&](TScrollBarEx&) { ++scrolled; };
       // Assigning copies step and position from the other chart without firing scroll events.
       rig.chart->GanttAssignCol(other);
       rig.chart->GanttAssignRow(other);
       EXPECT_EQ(rig.chart->GetGanttColSizeIndex(), 2);
       EXPECT_EQ(rig.Hpos(), 30);
       EXPECT_EQ(rig.chart->GetGanttRowSizeIndex(), 1);
       EXPECT_EQ(rig.Vpos(), 4);
       EXPECT_EQ(scrolled, 0);
     }},
};

// Each case runs on a fresh rig, named after the case.
class GanttEdgeCases : public ::testing::TestWithParam<GanttCase> {};

TEST_P(GanttEdgeCases, Behaves) {
  GanttRig rig;
  GetParam().run(rig);
}

INSTANTIATE_TEST_SUITE_P(Chart, GanttEdgeCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GanttCase>& info) { return std::string(info.param.name); });

}  // namespace

// ---- Drag and drop

namespace {

// Every press starts a drag request; the expected logs show it begins after 5 px of movement, not
// after 4.
struct DragRig : GanttRig {
  bool accept = true;
  DragRig() {
    LogPointer();
    chart->OnGanttMouseDown = [this](TPaintBox&, Qt::MouseButton, Qt::KeyboardModifiers, int, int,
                                     const std::string& r, TDateTimeEx t) {
      log.push_back("down " + r + " " + Show(t));
      chart->GanttBeginDrag(false, 5);
    };
    chart->OnGanttStartDrag = [this](TPaintBox&, QObject*&) { log.push_back("start"); };
    chart->OnGanttDragOver = [this](TPaintBox&, QObject* source, int, int, TDragState state, bool& ok,
                                    const std::string& r, TDateTimeEx t, const QRect& rect) {
      // The drag source is the main box itself.
      EXPECT_EQ(source, main);
      // Each drag-over receives the whole main box as its rectangle.
      EXPECT_EQ(rect, QRect(0, 0, 480, 240));
      const char* s = state == dsDragEnter ? "enter " : state == dsDragMove ? "over " : "leave ";
      log.push_back(s + r + " " + Show(t));
      // accept decides whether the drop is taken; false makes the drag end nowhere.
      ok = accept;
    };
    chart->OnGanttDragDrop = [this](TPaintBox&, QObject*, int, int, const std::string& r, TDateTimeEx t) {
      log.push_back("drop " + r + " " + Show(t));
    };
    chart->OnGanttEndDrag = [this](TPaintBox&, QObject* target, int, int, const std::string& r, TDateTimeEx t) {
      log.push_back(std::string(target == main ? "end on box " : "end nowhere ") + r + " " + Show(t));
    };
  }
};

}  // namespace

TEST(GanttDragTest, PressMovePastTheThresholdAndDropOnAnotherRow) {
  DragRig rig;
  const QPoint press = Cell(3, 1, 18);  // R02, 2026-03-05 09:00
  QTest::mousePress(rig.main, Qt::LeftButton, {}, press);
  rig.Move(press + QPoint(4, 0));  // within the threshold: nothing yet
  EXPECT_FALSE(rig.chart->GanttDragging());
  rig.Move(press + QPoint(5, 0));
  EXPECT_TRUE(rig.chart->GanttDragging());
  rig.Move(Cell(4, 4, 29));  // R05, 2026-03-06 14:30
  QTest::mouseRelease(rig.main, Qt::LeftButton, {}, Cell(4, 4, 29));
  EXPECT_FALSE(rig.chart->GanttDragging());
  // The drag starts at press + 5 px, that is 18 + 5 = 23 px into the day, 11:30, where it enters.
  // While dragging, no move, up or click is logged.
  EXPECT_EQ(rig.log, (std::vector<std::string>{"down R02 03-05 09:00", "start", "enter R02 03-05 11:30",
                                               "over R05 03-06 14:30", "drop R05 03-06 14:30",
                                               "end on box R05 03-06 14:30"}))
      << "no mouse move, mouse up or click while dragging";
  // The override cursor set for the drag is removed at its end.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The chart is itself again: a plain click reports as usual.
  rig.log.clear();
  // Without the mouse-down handler no drag is requested, so the click logs only its click and up.
  rig.chart->OnGanttMouseDown = nullptr;
  QTest::mouseClick(rig.main, Qt::LeftButton, {}, Cell(0, 0));
  EXPECT_EQ(rig.log, (std::vector<std::string>{"click", "up R01 03-02 12:00"}));
}

TEST(GanttDragTest, RefusedLeftOrCancelledDragsDropNothing) {
  {
    DragRig rig;
    rig.accept = false;
    QTest::mousePress(rig.main, Qt::LeftButton, {}, Cell(0, 0));
    rig.Move(Cell(1, 2));
    QTest::mouseRelease(rig.main, Qt::LeftButton, {}, Cell(1, 2));
    EXPECT_EQ(rig.log.back(), "end nowhere R03 03-03 12:00") << "refused by the drag-over";
  }
  {
    DragRig rig;
    QTest::mousePress(rig.main, Qt::LeftButton, {}, Cell(0, 0));
    rig.Move(Cell(1, 2));
    // (600, 30) is beside the 480 px box; it is still read as slot 1 (R02) and 600 / 48 = 12.5
    // days, 03-14 12:00.
    rig.Move(QPoint(600, 30));
    QTest::mouseRelease(rig.main, Qt::LeftButton, {}, QPoint(600, 30));
    EXPECT_EQ(rig.log, (std::vector<std::string>{"down R01 03-02 12:00", "start", "enter R03 03-03 12:00",
                                                 "leave R02 03-14 12:00", "end nowhere R02 03-14 12:00"}))
        << "released beside the box";
  }
  {
    DragRig rig;
    QTest::mousePress(rig.main, Qt::LeftButton, {}, Cell(0, 0));
    rig.Move(Cell(1, 2));
    // Escape ends the drag with a leave and an end nowhere, and the release after it is a plain
    // one.
    QTest::keyClick(rig.main, Qt::Key_Escape);
    EXPECT_FALSE(rig.chart->GanttDragging());
    QTest::mouseRelease(rig.main, Qt::LeftButton, {}, Cell(1, 2));
    EXPECT_EQ(rig.log, (std::vector<std::string>{"down R01 03-02 12:00", "start", "enter R03 03-03 12:00",
                                                 "leave R03 03-03 12:00", "end nowhere R03 03-03 12:00",
                                                 "up R03 03-03 12:00"}))
        << "Escape cancels; the release afterwards is a plain one";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  {
    DragRig rig;
    // A press released without moving logs an end nowhere and no click.
    QTest::mouseClick(rig.main, Qt::LeftButton, {}, Cell(0, 0));
    EXPECT_EQ(rig.log, (std::vector<std::string>{"down R01 03-02 12:00", "end nowhere R01 03-02 12:00"}))
        << "released before the threshold: no drag, no click";
  }
}

TEST(GanttDragTest, ADragRestingOverTheBoxRepeatsItsDragOver) {
  DragRig rig;
  QTest::mousePress(rig.main, Qt::LeftButton, {}, Cell(0, 0));
  rig.Move(Cell(1, 2));
  const auto overs = [&rig] {
    return std::count(rig.log.begin(), rig.log.end(), std::string("over R03 03-03 12:00"));
  };
  // While the pointer rests over the box, the drag-over repeats with the same resource and time.
  EXPECT_TRUE(QTest::qWaitFor([&] { return overs() >= 3; }, 5000)) << "no pointer move, repeated drag-overs";
  rig.Move(QPoint(600, 30));  // beside the box: nothing to repeat
  const size_t beside = rig.log.size();
  // Three repeat intervals pass beside the box, and nothing is logged.
  QTest::qWait(3 * TCustomGantt::kDragRepeatMs);
  EXPECT_EQ(rig.log.size(), beside);
  QTest::mouseRelease(rig.main, Qt::LeftButton, {}, QPoint(600, 30));
  const size_t ended = rig.log.size();
  QTest::qWait(3 * TCustomGantt::kDragRepeatMs);
  EXPECT_EQ(rig.log.size(), ended) << "the repeat ends with the drag";
}

// ---- Painting

TEST(GanttPaintTest, OwnerPaintVisitsEveryVisibleCellAndNoOther) {
  GanttRig rig;
  // With Vpos 8, R09 to R12 fill 4 slots and 6 stay empty; with 5 columns, the other 5 lie past
  // the last day. This gives 100 cells, 6 × 10 without a resource and 5 × 10 without a date.
  rig.chart->GanttVertBar()->setValue(8);  // R09..R12, then 6 slots below the last row
  rig.chart->SetColCount(5);               // 5 days, then 5 columns past the last
  int calls = 0, noResource = 0, noDate = 0, after = 0;
  rig.chart->OnGanttPaint = [&](QPainter& p, const std::string& r, TDateTimeEx t, const QRect& rect) {
    ++calls;
    noResource += r.empty();
    noDate += t.IsEmpty();
    EXPECT_EQ(rect.size(), QSize(48, 24));
    p.fillRect(rect, Qt::white);
  };
  TDateTimeEx first, last;
  rig.chart->OnGanttAfterPaint = [&](QPainter&, TDateTimeEx a, TDateTimeEx b, const QRect& rect) {
    ++after;
    first = a;
    last = b;
    EXPECT_EQ(rect, QRect(0, 0, 480, 240));
  };
  rig.main->grab();
  EXPECT_EQ(calls, 100);
  EXPECT_EQ(noResource, 60) << "slots below the last row get an empty resource";
  EXPECT_EQ(noDate, 50) << "columns past the last day get the date 0";
  EXPECT_EQ(after, 1);
  // The after-paint gets the dates of the first and the last column painted: 10 columns from
  // 03-02.
  EXPECT_EQ(Show(first), "03-02 00:00");
  EXPECT_EQ(Show(last), "03-11 00:00");

  calls = 0;
  // x 100 to 199 meets columns 2 to 4 and y 30 to 71 meets slots 1 and 2, so 3 × 2 cells, dated
  // 03-04 to 03-06.
  rig.main->grab(QRect(100, 30, 100, 42));
  EXPECT_EQ(calls, 3 * 2) << "only the cells the region meets";
  EXPECT_EQ(Show(first), "03-04 00:00");
  EXPECT_EQ(Show(last), "03-06 00:00");

  rig.chart->OnGanttPaint = nullptr;
  after = 0;
  rig.main->grab();
  EXPECT_EQ(after, 1) << "also without a cell painter";
}

TEST(GanttPaintTest, AZoomClickPaintsNothingUntilOneRepaintAfterwards) {
  GanttRig rig;
  int cells = 0;
  rig.chart->OnGanttPaint = [&](QPainter& p, const std::string&, TDateTimeEx, const QRect& rect) {
    ++cells;
    p.fillRect(rect, Qt::white);
  };
  QApplication::processEvents();
  PaintWatch watch(rig.main);
  cells = 0;
  // Zoom clicks on both headers paint no cells at once; a single repaint of the whole box follows.
  ClickHeader(rig, Qt::LeftButton, 100);
  ClickRowHeader(rig, Qt::LeftButton, 100);
  EXPECT_EQ(cells, 0);
  QApplication::processEvents();
  EXPECT_EQ(watch.count, 1);
  EXPECT_EQ(watch.last.boundingRect(), QRect(0, 0, 480, 240));
}

TEST(GanttPaintTest, PatternBitmapsReplaceTheirColours) {
  GanttRig rig;
  // An 8 px pattern, green with a yellow top-left 4 × 4 corner, so the picture's origin can be
  // seen.
  QPixmap pattern(8, 8);
  pattern.fill(QColor(0x20, 0x80, 0x40));
  {
    QPainter p(&pattern);
    p.fillRect(0, 0, 4, 4, QColor(0xf0, 0xe0, 0x10));
  }
  rig.chart->SetGanttMainColor(QColor(0xff, 0xff, 0xe0));
  rig.chart->SetGanttMainBitmap(pattern);
  QImage image = rig.main->grab().toImage();
  // Cell (1, 1) starts at (48, 24); its first pixel is yellow, so the pattern starts anew at each
  // cell.
  EXPECT_EQ(image.pixelColor(48 + 1, 24 + 1), QColor(0xf0, 0xe0, 0x10)) << "the pattern starts at each cell";
  EXPECT_EQ(image.pixelColor(48 + 5, 24 + 5), QColor(0x20, 0x80, 0x40));
  rig.chart->SetGanttMainBitmap(QPixmap());
  image = rig.main->grab().toImage();
  EXPECT_EQ(image.pixelColor(48 + 1, 24 + 1), QColor(0xff, 0xff, 0xe0)) << "an empty picture leaves the colour";
}

namespace {

// Counts the pixels of the area, bounds included, that the test accepts.
int CountInk(const QImage& image, const QRect& area, const std::function<bool(QColor)>& is) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += is(image.pixelColor(x, y));
  return n;
}

// Each test asks for a margin of 60 between channels, so antialiased grey edges do not count as
// coloured.
bool Bluish(QColor c) { return c.blue() > c.red() + 60 && c.blue() > c.green() + 60; }
bool Reddish(QColor c) { return c.red() > c.blue() + 60 && c.red() > c.green() + 60; }
bool Dark(QColor c) { return c.red() < 110 && c.green() < 110 && c.blue() < 110; }

}  // namespace

TEST(GanttPaintTest, DefaultPaintingShowsTodayWeekendsAndHourLabels) {
  GanttRig rig;
  // A font with Japanese glyphs, so the header texts draw as text.
  QFont font("IPAGothic");
  font.setPixelSize(12);
  rig.chart->setFont(font);
  // A taller header needs the main box refitted to 480 × 240.
  rig.chart->SetGanttTopHeight(48);
  rig.FitMainBox();
  const QColor now(0xff, 0xd8, 0x70);
  rig.chart->SetGanttNowColor(now);
  QApplication::processEvents();

  // Step 0: columns 03-02 .. 03-11; today 03-10 is column 8.
  const QImage step0 = rig.chart->grab().toImage();
  const QPoint origin = rig.top->geometry().topLeft();
  auto cellAt = [&](int col) { return QRect(origin + QPoint(col * 48, 0), QSize(48, 48)); };
  // Header cells are 48 × 48 from the top box's corner; the point (2, 20) is plain ground in each.
  EXPECT_EQ(step0.pixelColor(cellAt(8).topLeft() + QPoint(2, 20)), now) << "today";
  EXPECT_EQ(step0.pixelColor(cellAt(7).topLeft() + QPoint(2, 20)), QColor(128, 128, 128)) << "past";
  EXPECT_EQ(step0.pixelColor(cellAt(9).topLeft() + QPoint(2, 20)), QColor(Qt::white)) << "after today";
  // Saturday 03-07, column 5, is past and grey, yet its texts are blue. Sunday 03-08, column 6,
  // has red text.
  EXPECT_EQ(step0.pixelColor(cellAt(5).topLeft() + QPoint(2, 20)), QColor(128, 128, 128)) << "a past Saturday";
  EXPECT_GT(CountInk(step0, cellAt(5).adjusted(4, 4, -4, -4), Bluish), 10) << "its texts in blue";
  EXPECT_EQ(CountInk(step0, cellAt(4).adjusted(4, 4, -4, -4), Bluish), 0) << "Friday";
  EXPECT_GT(CountInk(step0, cellAt(6).adjusted(4, 4, -4, -4), Reddish), 10) << "Sunday in red";
  // At step 0 the bottom row of the header shows no hour ticks.
  for (int hour = 1; hour <= 4; ++hour)
    EXPECT_EQ(step0.pixelColor(cellAt(9).topLeft() + QPoint(2 * hour - 1, 48 - 5)), QColor(Qt::white))
        << "no tick at step 0, hour " << hour;

  // Step 3: the day after today from the left edge, 288 px.
  rig.chart->SetGanttColSizeIndex(3);
  rig.chart->GanttPullCol(At(kToday + 1, 0, 0));
  QApplication::processEvents();
  const QImage step3 = rig.chart->grab().toImage();
  for (int hour = 1; hour <= 23; ++hour) {
    const int x = origin.x() + hour * 12;
    // Labels are sought in a 7 × 15 box around each hour: only even hours have one, while every
    // hour gets a tick just left of its x.
    const int ink = CountInk(step3, QRect(x - 3, origin.y() + 26, 7, 15), Dark);
    if (hour % 2 == 0)
      EXPECT_GT(ink, 3) << "a label at hour " << hour;
    else
      EXPECT_EQ(ink, 0) << "no label at hour " << hour;
    EXPECT_TRUE(Dark(step3.pixelColor(x - 1, origin.y() + 48 - 5))) << "a tick at hour " << hour;
  }

  // Both headers are stacked with an 8 px white gap and saved as one picture.
  QImage both(step0.width(), step0.height() + step3.height() + 8, QImage::Format_RGB32);
  both.fill(Qt::white);
  {
    QPainter p(&both);
    p.drawImage(0, 0, step0);
    p.drawImage(0, step0.height() + 8, step3);
  }
  const std::string dir = test::FreshFolder("gantt");
  ASSERT_TRUE(both.save(QString::fromStdString(dir + "default.png")));
}
