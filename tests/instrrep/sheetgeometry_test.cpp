// The sheet's table geometry: day columns squeezed into the day area, the
// shared borders, and where a named cell value lands in the row.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/civildate.h"
#include "core/commatext.h"
#include "instrrep/sheetgeometry.h"

namespace mirelo::instrrep {
namespace {

const int32_t kMonday = DayNumberOf(2026, 12, 14);

// Uses the shared borders: n day columns of width w end at 909 + n·(w − 1) + 1. For example, 7 ×
// 92 gives 1547, so the table's right edge moves a little with the whole-number width.
TEST(SheetGeometry, DayColumnsFillTheDayArea) {
  struct Row {
    int days;
    int dayWidth;
    int firstLeft, firstRight;
    int tableRight;
  };
  const Row rows[] = {
      {1, 643, 909, 1552, 1552},
      {7, 92, 909, 1001, 1547},
      {30, 22, 909, 931, 1540},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.days);
    TSheetGeometry g;
    g.SetPeriod(kMonday, kMonday + r.days - 1);
    EXPECT_EQ(g.DayCount, r.days);
    EXPECT_EQ(g.DayWidth, r.dayWidth);
    // Nine fixed columns come before the day columns.
    EXPECT_EQ(g.ColumnCount, 9 + r.days);
    TColLayout first;
    ASSERT_TRUE(g.GetColumn(9, first));
    EXPECT_EQ(first.Left, r.firstLeft);
    EXPECT_EQ(first.Right, r.firstRight);
    EXPECT_EQ(g.TableRight, r.tableRight);
    // the closing entry holds the right end of the day area
    TDays closing;
    // The closing day entry lies one past the last day: its X is the table's right edge and its
    // date is the day after the period.
    ASSERT_TRUE(g.GetDay(r.days, closing));
    EXPECT_EQ(closing.X, r.tableRight);
    EXPECT_EQ(closing.Date, kMonday + r.days);
    // Asking for a column past the last one fails.
    EXPECT_FALSE(g.GetColumn(9 + r.days, first));
  }
}

TEST(SheetGeometry, ColumnsShareTheirBorders) {
  TSheetGeometry g;
  g.SetPeriod(kMonday, kMonday + 6);
  for (int i = 1; i < g.ColumnCount; ++i) {
    SCOPED_TRACE(i);
    // Each column starts on its neighbour's last pixel, so the fixed columns, which span 34 to
    // 910, hand 909 to the first day column.
    EXPECT_EQ(g.Columns[i].Left, g.Columns[i - 1].Right - 1);
  }
  EXPECT_EQ(g.Columns[0].Left, 34);
  EXPECT_EQ(g.Columns[8].Right, 910);
  // DayX takes a zero-based day index and returns that day's left edge; an index outside the
  // period gives 0.
  EXPECT_EQ(g.DayX(1), 1000);
  EXPECT_EQ(g.DayX(99), 0);
  EXPECT_EQ(g.Columns[9].Caption, "12/14,月");
  EXPECT_EQ(g.Columns[15].Caption, "12/20,日");
  EXPECT_EQ(g.HeaderRect().Right, 1547);
}

TEST(SheetGeometry, AMidnightFrameDecidesAloneElseTheCompanyCalendar) {
  TSheetGeometry g;
  g.SetPeriod(kMonday, kMonday + 3);
  // Monday: a zero-length 00:00 frame on a working day; Tuesday: a working
  // 00:00 frame on a company holiday; Wednesday: company holiday only;
  // Thursday: nothing.
  const std::map<int32_t, int> frames = {{kMonday, 0}, {kMonday + 1, 480}};
  const std::set<int32_t> companyHolidays = {kMonday + 1, kMonday + 2};
  // A 00:00 frame decides alone: length 0 marks a holiday and any other length a working day. Only
  // when no such frame exists does the company calendar decide.
  g.MarkHolidays(
      [&](int32_t day) -> std::optional<int> {
        const auto it = frames.find(day);
        return it == frames.end() ? std::nullopt : std::optional<int>(it->second);
      },
      [&](int32_t day) { return companyHolidays.count(day) > 0; });
  const bool expected[] = {true, false, true, false};
  for (int d = 0; d < 4; ++d) EXPECT_EQ(g.Columns[9 + d].Holiday, expected[d]) << d;
  // The fixed columns are never marked as holidays.
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(g.Columns[i].Holiday);
}

TEST(SheetGeometry, RowsShareTheirBorderLine) {
  TSheetGeometry g;
  g.FirstRow();
  EXPECT_EQ(g.RowLeft, 35);
  EXPECT_EQ(g.RowTop, 165);
  EXPECT_EQ(g.RowBottom, 196);
  g.NextRow();
  // The next row's top is the previous row's bottom minus one.
  EXPECT_EQ(g.RowTop, 195);
  EXPECT_EQ(g.RowBottom, 227);
}

TEST(SheetGeometry, NamedCellsLandInTheirColumnHalf) {
  TSheetGeometry g;
  g.SetPeriod(kMonday, kMonday + 6);
  const auto cells = g.GetCells();
  // Cell 7 holds two comma-text halves, 部品名 above and 備考３ below. An empty half reads back as a
  // single space.
  ASSERT_EQ(cells.size(), 14u);
  EXPECT_EQ(FromCommaText(cells[7]), (std::vector<std::string>{" ", " "}));
  EXPECT_EQ(FromCommaText(cells[1]), (std::vector<std::string>{" ", " "}));
  EXPECT_EQ(cells[0], "");

  // A name the geometry does not know leaves every cell unchanged.
  g.SetCell("備考１", "x");
  EXPECT_EQ(g.GetCells(), cells);

  g.SetCell("部品名", "ギア 軸");
  EXPECT_EQ(FromCommaText(g.GetCells()[7]), (std::vector<std::string>{"ギア 軸", " "}));
  g.SetCell("備考３", "急ぎ");
  EXPECT_EQ(FromCommaText(g.GetCells()[7]), (std::vector<std::string>{"ギア 軸", "急ぎ"}));

  g.SetCell("開始\r\n予定日", "12/14");
  // An empty value is stored as a single space.
  g.SetCell("No.", "");
  // The hidden data names fill the trailing cells: LEFT_DATA goes to cell 9 and ED_DT_DATA to cell
  // 13.
  g.SetCell("LEFT_DATA", "950");
  g.SetCell("ED_DT_DATA", "202612141700");
  EXPECT_EQ(g.GetCells()[1], "12/14");
  EXPECT_EQ(g.GetCells()[0], " ");
  EXPECT_EQ(g.GetCells()[9], "950");
  EXPECT_EQ(g.GetCells()[13], "202612141700");

  // a stored row reads back into the same fourteen cells
  EXPECT_EQ(FromCommaText(g.RowText()), g.GetCells());
  // Clearing restores the cells as they were right after SetPeriod.
  g.ClearCells();
  EXPECT_EQ(g.GetCells(), cells);
}

}  // namespace
}  // namespace mirelo::instrrep
