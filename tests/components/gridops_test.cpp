// The grid operations of the foundation library: emptying a grid and laying
// out its titles and column widths from comma texts.
#include <gtest/gtest.h>

#include "components/stringgrid.h"

using namespace mirelo;

TEST(GridOps, GridClearLeavesOneEmptyRowAfterTheFixedOnes) {
  // Both one and two fixed rows are tried, so the kept row is always the one after the fixed rows.
  for (int fixedRows : {1, 2}) {
    TStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(8);
    grid.SetFixedRows(fixedRows);
    int object = 0;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 4; ++c) {
        grid.SetCell(c, r, "x");
        grid.SetObject(c, r, &object);
      }
    // The current cell is put far from where the clear leaves it, so the clear has to move it and
    // fire OnClick once.
    grid.FocusCell(3, 6);
    int clicks = 0;
    grid.OnClick = [&](TStringGrid&) { ++clicks; };

    GridClear(grid);
    EXPECT_EQ(grid.RowCount(), fixedRows + 1);
    EXPECT_EQ(grid.Row(), fixedRows);
    EXPECT_EQ(grid.Col(), grid.FixedCols());
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(grid.Cell(c, fixedRows), "") << "every cell of the row, the fixed column's too";
      EXPECT_EQ(grid.Object(c, fixedRows), nullptr);
      EXPECT_EQ(grid.Cell(c, 0), "x") << "the titles stay";
    }
    EXPECT_EQ(clicks, 1) << "the current cell moved";
    // Growing the grid again shows that the clear dropped the old rows rather than only hiding
    // them.
    grid.SetRowCount(8);
    EXPECT_EQ(grid.Cell(1, 7), "") << "no old row comes back";
  }
}

TEST(GridOps, SetGridWidthFromCommaTexts) {
  TStringGrid grid;
  grid.SetColCount(4);
  grid.SetRowTexts(0, {"old0", "old1", "old2", "old3"});
  // Five widths for four columns: spaces and a leading plus are accepted, and 99 is left unused.
  // Only three titles are given, so the fourth title becomes empty, and the quoted title keeps its
  // inner space.
  EXPECT_TRUE(SetGridWidth(grid, "No.,区分,\"稼働 時間帯\"", "40, 64,+120,60,99"));
  EXPECT_EQ(grid.RowTexts(0), (std::vector<std::string>{"No.", "区分", "稼働 時間帯", ""}));
  const int widths[] = {40, 64, 120, 60};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(grid.ColWidth(c), widths[c]) << c;

  struct {
    const char* widths;
    int first, second;
  } bad[] = {
      {"30,abc,50", 30, 64},  // stops at the first word that is no number
      {"31,12.5,50", 31, 64},
      {"32,,50", 32, 64},
  };
  for (const auto& b : bad) {
    // Column 1 is reset before each case, so only a width the current case wrote could change it.
    grid.SetColWidth(1, 64);
    EXPECT_FALSE(SetGridWidth(grid, "a,b", b.widths)) << b.widths;
    EXPECT_EQ(grid.ColWidth(0), b.first) << b.widths;
    EXPECT_EQ(grid.ColWidth(1), b.second) << b.widths;
    EXPECT_EQ(grid.Cell(0, 0), "a") << "the titles are set first";
  }
}
