// The process table's grid, pure: day columns and their widths, instants on
// the grid inside and outside the period, the rows and the lanes.
#include <gtest/gtest.h>

#include "procrep/gridgeometry.h"

namespace mirelo::procrep {
namespace {

TGridGeometry Grid(const char* start, int days) {
  TGridGeometry g;
  const TDateTimeEx s = TDateTimeEx::Parse(start);
  g.SetPeriod(s, s.AddDays(days - 1));
  g.BuildColumns([](TDateTimeEx day) { return day.YYYYMMDD() == "20261220"; });
  return g;
}

TEST(GridGeometry, DayColumnsAndInstants) {
  const TGridGeometry week = Grid("2026/12/14", 7);
  EXPECT_EQ(week.DayWidth, 194);
  EXPECT_EQ(week.TableRight, 1551);
  TDays second;
  ASSERT_TRUE(week.GetColumn(1, second));
  EXPECT_EQ(second.Left, 386);
  EXPECT_EQ(week.StartX(TDateTimeEx::Parse("202612150800")), 450);
  EXPECT_EQ(week.EndX(TDateTimeEx::Parse("202612151700")), 523);
  // Outside the period: one unit beyond the day area on either side.
  EXPECT_EQ(week.StartX(TDateTimeEx::Parse("202612132200")), week.Columns.at(0).Left - 1);
  EXPECT_EQ(week.EndX(TDateTimeEx::Parse("202612210100")), week.Columns.at(6).Right + 1);
  EXPECT_EQ(week.StartX(TDateTimeEx::Parse("202612220800")), kPageWidth);
  // The fixed columns, and the company holiday.
  EXPECT_EQ(week.Columns.at(-2).Left, 35);
  EXPECT_EQ(week.Columns.at(-2).Right, 161);
  EXPECT_EQ(week.Columns.at(-1).Right, 191);
  EXPECT_TRUE(week.Columns.at(6).Holiday);
  EXPECT_FALSE(week.Columns.at(5).Holiday);

  const TGridGeometry month = Grid("2026/12/01", 31);
  EXPECT_EQ(month.DayWidth, 43);
  EXPECT_EQ(month.TableRight, 1526);
}

TEST(GridGeometry, RowsAndLanes) {
  TGridGeometry g = Grid("2026/12/14", 7);
  g.FirstRow();
  EXPECT_EQ(g.RowTop, 130);
  EXPECT_EQ(g.RowBottom, 225);
  // Three day jobs with a night job between them.
  EXPECT_EQ(g.NextLane(false), 0);
  EXPECT_EQ(g.NextLane(false), 1);
  EXPECT_EQ(g.NextLane(true), 2);
  EXPECT_EQ(g.NextLane(false), 0);
  g.NextRow();
  EXPECT_EQ(g.RowCount, 1);
  EXPECT_EQ(g.RowTop, 224);
  EXPECT_EQ(g.RowBottom, 320);
  EXPECT_EQ(g.NextLane(false), 0) << "a new row starts at lane 0";
}

}  // namespace
}  // namespace mirelo::procrep
