// The month calendar grid: where the days of a month land for each first
// weekday, the month moves from a leading, an inner and a trailing day, the
// sharing of the client area, and what its cells look like (a pattern
// picture only 8 pixels wide, every text grey while disabled).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <set>

#include "components/activememo.h"
#include "components/calendargrid.h"
#include "qtprint.h"
#include "testsupport.h"

namespace mirelo {
namespace {

// The day at midnight from year, month and day.
TDateTimeEx Day(int y, int m, int d) { return TDateTimeEx::FromParts(y, m, d); }
// Dates are compared as YYYYMMDD text, so a failure shows a readable date.
std::string Text(TDateTimeEx d) { return d.YYYYMMDD(); }

// The cell that shows the day; (-1, -1) when none does.
TGridCoord CellOf(const TCalendarGrid& g, TDateTimeEx day) {
  // Row 0 holds the day names, so the search starts at row 1.
  for (int r = 1; r < g.RowCount(); ++r)
    for (int c = 0; c < g.ColCount(); ++c)
      if (g.GetDate(c, r).DayNumber() == day.DayNumber()) return {c, r};
  return {};
}

class CalendarGridTest : public ::testing::Test {
 protected:
  // The clock is fixed at 09:00 on Monday 2026-12-14, so "today" and the shown month do not depend
  // on the real date.
  TFixedClock clock{TDateTimeEx::FromParts(2026, 12, 14, 9, 0)};
};

TEST_F(CalendarGridTest, ANewGridShowsTodaysMonthWithItsDefaults) {
  // The grid needs no parent for these checks, which read only its model.
  TCalendarGrid g(nullptr, clock);
  EXPECT_EQ(g.ColCount(), 7);
  EXPECT_EQ(g.RowCount(), 7);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.FixedCols(), 0);
  EXPECT_EQ(g.GridLineWidth(), 0);
  EXPECT_FALSE(g.DefaultDrawing());
  EXPECT_EQ(g.Options(), TGridOptions(goRangeSelect));
  EXPECT_EQ(g.CalRowZeroHeight(), g.DefaultRowHeight());
  EXPECT_EQ(g.GetStartOfWeek(), 0);
  EXPECT_EQ(g.CalDayNameKind(), dnkJapaneseShort);
  EXPECT_EQ(Text(g.CalDate()), "20261214");
  // The focused day starts as today, with its time of day dropped.
  EXPECT_EQ(Text(g.GetSelectedDate()), "20261214");
  EXPECT_EQ(g.CalDate().MinuteOfDay(), 0) << "the month's date has no time of day";
  // Every day cell holds its day number as text; December 2026 starts on
  // a Tuesday, so the grid starts with Sunday November 29.
  EXPECT_EQ(g.Cell(0, 1), std::to_string(Day(2026, 11, 29).DayNumber()));
  // Six rows of seven give 42 days from November 29: 2 November days and 31 December days, then 9
  // January days, so the last cell is January 9.
  EXPECT_EQ(g.Cell(6, 6), std::to_string(Day(2027, 1, 9).DayNumber()));
  EXPECT_EQ(g.Cell(0, 0), "日");
  EXPECT_EQ(g.Cell(6, 0), "土");
  EXPECT_EQ(g.ColSelectedBackColor, QColor(51, 255, 153));
  EXPECT_EQ(g.CalVerticalCellLineStyle, Qt::DotLine);
  EXPECT_TRUE(g.BmpWeekdayCellBackBitmap().isNull());
  EXPECT_FALSE(g.SelectMultiDay());
  EXPECT_EQ(Text(g.FirstOfMonth(Day(2028, 2, 17))), "20280201");
  // 2028 is a leap year, so February ends on the 29th.
  EXPECT_EQ(Text(g.LastOfMonth(Day(2028, 2, 17))), "20280229");
  EXPECT_TRUE(g.InThisMonth(Day(2026, 12, 31)));
  EXPECT_FALSE(g.InThisMonth(Day(2025, 12, 31)));
}

TEST_F(CalendarGridTest, TheFirstOfAMonthLandsByTheFirstWeekday) {
  struct Case {
    int startOfWeek;
    TDateTimeEx first;  // a month beginning on a Sunday
    TGridCoord cell;
    const char* firstTitle;
    const char* lastTitle;
  };
  // November and March 2026 both begin on a Sunday. With the week starting on Monday (1) that
  // Sunday is column 6, and with it starting on Saturday (6) it is column 1.
  for (const Case& c : {Case{0, Day(2026, 11, 1), {0, 1}, "日", "土"}, Case{1, Day(2026, 11, 1), {6, 1}, "月", "日"},
                        Case{0, Day(2026, 3, 1), {0, 1}, "日", "土"}, Case{6, Day(2026, 3, 1), {1, 1}, "土", "金"}}) {
    SCOPED_TRACE(Text(c.first) + " from weekday " + std::to_string(c.startOfWeek));
    TCalendarGrid g(nullptr, clock);
    g.SetStartOfWeek(c.startOfWeek);
    // The selected date carries 13:05, yet CalDate becomes the first of the month at midnight.
    g.SetSelectedDate(c.first.AddMinutes(13 * 60 + 5));
    EXPECT_EQ(Text(g.CalDate()), Text(c.first));
    EXPECT_EQ(CellOf(g, c.first), c.cell);
    EXPECT_EQ((TGridCoord{g.Col(), g.Row()}), c.cell) << "the day is focused";
    EXPECT_EQ(g.Cell(0, 0), c.firstTitle);
    EXPECT_EQ(g.Cell(6, 0), c.lastTitle);
  }
  // A February of 28 days beginning on Sunday: rows 1 to 4, March below.
  TCalendarGrid g(nullptr, clock);
  g.SetSelectedDate(Day(2026, 2, 10));
  // March 14 lies in row 6, column 6: March 1 to 7 fill row 5 and March 8 to 14 fill row 6.
  EXPECT_EQ(Text(g.GetDate(0, 1)), "20260201");
  EXPECT_EQ(Text(g.GetDate(6, 4)), "20260228");
  EXPECT_EQ(Text(g.GetDate(0, 5)), "20260301");
  EXPECT_EQ(Text(g.GetDate(6, 6)), "20260314");
}

TEST_F(CalendarGridTest, AStartOfWeekOutsideTheWeekChangesNothing) {
  TCalendarGrid g(nullptr, clock);
  // Weekday 2 puts Tuesday, "火", in column 0.
  g.SetStartOfWeek(2);
  const std::vector<std::string> before = g.RowTexts(1);
  // Values 7 and -1 lie outside 0 to 6 and are ignored: the start, the day cells and the titles
  // stay as they were.
  for (int value : {7, -1}) {
    g.SetStartOfWeek(value);
    EXPECT_EQ(g.GetStartOfWeek(), 2) << value;
    EXPECT_EQ(g.RowTexts(1), before) << value;
    EXPECT_EQ(g.Cell(0, 0), "火") << value;
  }
}

TEST_F(CalendarGridTest, NamesOfEveryKind) {
  TCalendarGrid g(nullptr, clock);
  // Weekday 3 puts Wednesday first, so each kind of name is checked on column 0.
  g.SetStartOfWeek(3);
  const std::pair<TDayNameKind, const char*> kinds[] = {
      {dnkJapaneseShort, "水"}, {dnkJapaneseLong, "水曜日"}, {dnkEnglishShort, "Wed"}, {dnkEnglishLong, "Wednesday"}};
  for (const auto& [kind, first] : kinds) {
    g.SetDayNameKind(kind);
    EXPECT_EQ(g.Cell(0, 0), first);
    EXPECT_EQ(Text(g.GetSelectedDate()), "20261214") << "the focused day stays";
  }
}

TEST_F(CalendarGridTest, MonthMovesFromLeadingInnerAndTrailingDays) {
  // December 2026 shows November 29 to January 9.
  enum Op { Next, NextY, Prev, PrevY };
  struct Case {
    TDateTimeEx focused;
    Op op;
    TDateTimeEx expected;
  };
  const TDateTimeEx leading = Day(2026, 11, 30), inner = Day(2026, 12, 14), trailing = Day(2027, 1, 9);
  // A move keeps the focused day of the month but applies it to the shown month, December. From
  // leading November 30, Next gives January 30 2027 and Prev gives November 30; from trailing
  // January 9, Next gives January 9 2027.
  const Case cases[] = {
      {leading, Next, Day(2027, 1, 30)},   {leading, NextY, Day(2027, 12, 30)},
      {leading, Prev, Day(2026, 11, 30)},  {leading, PrevY, Day(2025, 12, 30)},
      {inner, Next, Day(2027, 1, 14)},     {inner, NextY, Day(2027, 12, 14)},
      {inner, Prev, Day(2026, 11, 14)},    {inner, PrevY, Day(2025, 12, 14)},
      {trailing, Next, Day(2027, 1, 9)},   {trailing, NextY, Day(2027, 12, 9)},
      {trailing, Prev, Day(2026, 11, 9)},  {trailing, PrevY, Day(2025, 12, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.focused) + " op " + std::to_string(c.op));
    TCalendarGrid g(nullptr, clock);
    const TGridCoord cell = CellOf(g, c.focused);
    // The focused cell is found by its day number, so the leading and trailing days are found even
    // though they lie outside December.
    ASSERT_TRUE(g.FocusCell(cell.col, cell.row));
    switch (c.op) {
      case Next: g.NextMonth(); break;
      case NextY: g.NextYear(); break;
      case Prev: g.PrevMonth(); break;
      case PrevY: g.PrevYear(); break;
    }
    EXPECT_EQ(Text(g.GetSelectedDate()), Text(c.expected));
    EXPECT_EQ(Text(g.CalDate()), Text(c.expected));
  }
  // The day of month is clamped to the month's end.
  TCalendarGrid g(nullptr, clock);
  g.SetSelectedDate(Day(2027, 1, 31));
  g.NextMonth();
  // January 31 plus a month clamps to February 28 in 2027.
  EXPECT_EQ(Text(g.GetSelectedDate()), "20270228");
  g.SetSelectedDate(Day(2028, 2, 29));
  g.NextYear();
  // February 29 2028 plus a year clamps to February 28, since 2029 is no leap year.
  EXPECT_EQ(Text(g.GetSelectedDate()), "20290228");
}

TEST_F(CalendarGridTest, ACellWithoutANumberHasNoDate) {
  TCalendarGrid g(nullptr, clock);
  // The selected date is read from the cell's text, so text that is no number gives the empty
  // date.
  g.SetCell(g.Col(), g.Row(), "12a");
  EXPECT_TRUE(g.GetSelectedDate().IsEmpty());
  EXPECT_TRUE(g.GetDate(3, 0).IsEmpty()) << "a title";
}

TEST_F(CalendarGridTest, TheClientAreaIsSharedAmongColumnsAndRows) {
  QWidget window;
  TCalendarGrid g(&window, clock);
  g.SetRowZeroHeight(24);
  // 785 px over seven columns is 112 each with the 1 px left over going to column 6. 384 less the
  // 24 px title row leaves 360, which gives 60 px for each of the six rows.
  g.setGeometry(0, 0, 785, 384);
  window.resize(800, 400);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (int c = 0; c < 6; ++c) EXPECT_EQ(g.ColWidth(c), 112) << c;
  EXPECT_EQ(g.ColWidth(6), 113);
  EXPECT_EQ(g.RowHeight(0), 24);
  for (int r = 1; r < 7; ++r) EXPECT_EQ(g.RowHeight(r), 60) << r;
  // Left-over pixels go to the last row.
  g.resize(700, 390);
  QApplication::processEvents();
  EXPECT_EQ(g.ColWidth(0), 100);
  EXPECT_EQ(g.RowHeight(1), 61);
  EXPECT_EQ(g.RowHeight(6), 61);
  // (389 − 24) is 365 px, and 365 / 6 is 60 with 5 left over, so row 6 is 65.
  g.resize(700, 389);
  QApplication::processEvents();
  EXPECT_EQ(g.RowHeight(5), 60);
  EXPECT_EQ(g.RowHeight(6), 65);
}

// Cells drawn on screen, read by pixel.
class CalendarPaintTest : public CalendarGridTest {
 protected:
  void SetUp() override {
    grid = new TCalendarGrid(&window, clock);
    QFont font = grid->font();
    font.setStyleStrategy(QFont::NoAntialias);  // text pixels in the pen's colour alone
    font.setPixelSize(14);
    grid->setFont(font);
    grid->setGeometry(0, 0, 700, 384);
    window.resize(700, 384);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // The viewport is grabbed, so CellRect coordinates index the picture directly.
  QImage Grab() { return grid->viewport()->grab().toImage(); }
  // The colours inside the cell, away from its lines.
  std::set<QRgb> Colours(const QImage& image, int col, int row) {
    std::set<QRgb> found;
    // The cell is shrunk by 2 px on each side, so grid lines do not count as cell colours.
    const QRect r = grid->CellRect(col, row).adjusted(2, 2, -2, -2);
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) found.insert(image.pixel(x, y));
    return found;
  }
  QColor Ground(const QImage& image, int col, int row) {
    const QRect r = grid->CellRect(col, row);
    // The point 3 px in from the cell's bottom-right corner lies away from the centred day number,
    // so it reads the cell's ground.
    return image.pixelColor(r.right() - 3, r.bottom() - 3);
  }
  QWidget window;
  TCalendarGrid* grid = nullptr;
};

TEST_F(CalendarPaintTest, OnlyAPictureEightPixelsWideIsUsedAsBrush) {
  // Wednesday December 16 is a weekday of the month, not focused.
  const TGridCoord day = CellOf(*grid, Day(2026, 12, 16));
  // The 16 px picture is not used as a brush, so the weekday colour stays; the 8 px one is used.
  QPixmap wide(16, 16), narrow(8, 8);
  wide.fill(QColor(0, 0, 200));
  narrow.fill(QColor(0, 150, 0));
  grid->SetWeekdayCellBackBitmap(wide);
  QApplication::processEvents();
  EXPECT_EQ(Ground(Grab(), day.col, day.row), grid->ColWeekdayCellBackColor);
  grid->SetWeekdayCellBackBitmap(narrow);
  QApplication::processEvents();
  const QImage image = Grab();
  image.save(QString::fromStdString(test::FreshFolder("calendargrid") + "pattern.png"));
  EXPECT_EQ(Ground(image, day.col, day.row), QColor(0, 150, 0));
  // A copy was taken: the caller's picture may change.
  narrow.fill(Qt::white);
  // A forced repaint shows the grid draws from its own copy, not from the caller's picture that
  // was just refilled white.
  grid->InvalidateGrid();
  QApplication::processEvents();
  EXPECT_EQ(Ground(Grab(), day.col, day.row), QColor(0, 150, 0));
  // Other kinds keep their colours.
  const TGridCoord sunday = CellOf(*grid, Day(2026, 12, 20));
  EXPECT_EQ(Ground(Grab(), sunday.col, sunday.row), grid->ColSundayCellBackColor);
  // Cell (0, 1) is November 29, a day outside the month. Cells (0, 0) and (6, 0) are the Sunday
  // and Saturday titles.
  EXPECT_EQ(Ground(Grab(), 0, 1), grid->ColOutOfMonthBackColor);
  EXPECT_EQ(Ground(Grab(), 0, 0), grid->ColSundayTitleBackColor);
  EXPECT_EQ(Ground(Grab(), 6, 0), grid->ColCalSaturdayTitleBackColor);
}

TEST_F(CalendarPaintTest, ADisabledGridDrawsEveryTextInTheDisabledColour) {
  grid->ColDisabledForeColor = QColor(0, 160, 0);
  const TGridCoord sunday = CellOf(*grid, Day(2026, 12, 20));
  const TGridCoord focused{grid->Col(), grid->Row()};
  // The cells cover titles, a Sunday, the focused day, a day outside the month and a plain
  // weekday, so each kind of text is checked.
  const TGridCoord cells[] = {{0, 0}, {3, 0}, {6, 0}, sunday, focused, {0, 1}, {3, 3}};
  // Enabled, the Sunday's number is red.
  std::set<QRgb> enabled = Colours(Grab(), sunday.col, sunday.row);
  EXPECT_TRUE(enabled.count(grid->ColSundayCellForeColor.rgb()));

  grid->setEnabled(false);
  QApplication::processEvents();
  const QImage image = Grab();
  image.save(QString::fromStdString(test::FreshFolder("calendargrid") + "disabled.png"));
  for (const TGridCoord& cell : cells) {
    SCOPED_TRACE(std::to_string(cell.col) + "," + std::to_string(cell.row));
    const QRgb ground = Ground(image, cell.col, cell.row).rgb();
    std::set<QRgb> colours = Colours(image, cell.col, cell.row);
    // Without the ground colour, only text pixels remain. The font has no antialiasing, so each of
    // them must be exactly the disabled colour.
    colours.erase(ground);
    ASSERT_FALSE(colours.empty()) << "the cell shows a text";
    for (QRgb c : colours) EXPECT_EQ(QColor(c), grid->ColDisabledForeColor);
  }
}

// The active memo is checked here the same way as the active edit: its own colours are saved on
// entering and given back on leaving.
TEST(ActiveMemo, EnteringTakesTheActiveColoursAndLeavingGivesThemBack) {
  QWidget window;
  auto* memo = new TActiveMemo(&window);
  auto* other = new TActiveMemo(&window);
  memo->setGeometry(0, 0, 200, 60);
  other->setGeometry(0, 70, 200, 60);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The other memo is focused first, so the colours set next are set while the memo under test is
  // left.
  other->setFocus();
  const QColor own(0xee, 0xf4, 0xe8), ownFont(0x30, 0x30, 0x90);
  memo->SetColor(own);
  memo->SetFontColor(ownFont);
  memo->SetActiveColor(QColor(0xff, 0xff, 0xc8));
  memo->setFocus();
  ASSERT_TRUE(memo->hasFocus());
  EXPECT_EQ(memo->Color(), QColor(0xff, 0xff, 0xc8));
  EXPECT_EQ(memo->FontColor(), QColor(Qt::black));
  other->setFocus();
  EXPECT_EQ(memo->Color(), own);
  EXPECT_EQ(memo->FontColor(), ownFont);
}

}  // namespace
}  // namespace mirelo
