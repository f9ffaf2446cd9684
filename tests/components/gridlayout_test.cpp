// The grid's geometry without a widget: where cells start, which cell a
// position hits, how far it scrolls, and hidden cells.
#include <gtest/gtest.h>

#include "components/gridlayout.h"

using mirelo::TAxisCell;
using mirelo::TGridAxis;
using mirelo::TGridCoord;
using mirelo::TGridLayout;

namespace {

// One fixed cell of 30, then 40, a hidden cell, 50, 60, 70; lines of 1;
// 150 visible.
TGridAxis Axis() {
  TGridAxis axis;
  // The six cells first get the default extent of 10, and each is then overwritten, so cell 2 ends
  // up hidden with an extent of 0.
  axis.SetCount(6, 10);
  const int extents[] = {30, 40, 0, 50, 60, 70};
  for (int i = 0; i < 6; ++i) axis.SetExtent(i, extents[i]);
  axis.SetFixed(1);
  axis.SetLines(1, 1);
  axis.SetClient(150);
  // Scrolling starts at cell 1, the first cell after the single fixed one.
  axis.SetFirst(1);
  return axis;
}

}  // namespace

TEST(GridAxis, StartsAndVisibleCells) {
  TGridAxis axis = Axis();
  // Each start is the previous start plus the previous extent plus a line of 1: 0, 30+1=31,
  // 31+40+1=72. Hidden cell 2 adds neither extent nor line, so cell 3 also starts at 72; then
  // 72+50+1=123 and 123+60+1=184.
  const int starts[] = {0, 31, 72, 72, 123, 184};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(axis.Start(i), starts[i]) << i;
  std::vector<int> shown;
  for (const TAxisCell& c : axis.Visible()) shown.push_back(c.index);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 3, 4})) << "hidden cell 2 left out, 5 past the end";
  EXPECT_EQ(axis.FixedLength(), 31);
  // Only scrolled, unhidden cells count: 1 ends at 70 and 3 at 122, inside 150, while 4 runs to
  // 182.
  EXPECT_EQ(axis.FullyVisibleCount(), 2) << "4 is cut at the end";
  const int visibleStarts[] = {0, 31, -1, 72, 123, -1};  // hidden, past the end
  for (int i = 0; i < 6; ++i) EXPECT_EQ(axis.VisibleStart(i), visibleStarts[i]) << i;

  // With cell 3 first, it starts right after the fixed length of 31.
  axis.SetFirst(3);
  EXPECT_EQ(axis.Start(1), -1) << "scrolled out";
  EXPECT_EQ(axis.VisibleStart(1), -1);
  EXPECT_EQ(axis.Start(3), 31);
  EXPECT_EQ(axis.Start(0), 0) << "fixed cells never scroll";
}

TEST(GridAxis, HitTestTable) {
  TGridAxis axis = Axis();
  struct {
    int pos, index;
  } cases[] = {
      {-1, -1}, {0, 0},   {29, 0},  {30, 0},  // a line belongs to the cell before it
      {31, 1},  {70, 1},  {71, 1},  {72, 3},  // the hidden cell is never hit
      {122, 3}, {123, 4}, {149, 4}, {150, -1},  // past the client
  };
  // Cell 0 covers 0..29 and its line is at 30, so 30 still hits cell 0.
  for (const auto& c : cases) EXPECT_EQ(axis.IndexAt(c.pos), c.index) << "at " << c.pos;
  axis.SetLines(0, 0);
  EXPECT_EQ(axis.IndexAt(30), 1) << "without lines the next cell starts at once";
  // Without lines the starts become 0, 30, 70, 70.
  EXPECT_EQ(axis.Start(3), 70);
}

TEST(GridAxis, ScrollLimitsAndBringingIntoView) {
  TGridAxis axis = Axis();
  EXPECT_EQ(axis.MaxFirst(), 5) << "70 and 60 do not fit in 119 together";
  // SetFirst clamps into the range from the first scrolled cell to MaxFirst: 99 gives 5, and 0
  // gives 1.
  axis.SetFirst(99);
  EXPECT_EQ(axis.First(), 5);
  axis.SetFirst(0);
  EXPECT_EQ(axis.First(), 1) << "never into the fixed cells";

  EXPECT_EQ(axis.FirstToShow(3), 1) << "visible already";
  // From first 2, the hidden cell, cell 3 spans 31..80 and cell 4 spans 82..141, which ends inside
  // 150.
  EXPECT_EQ(axis.FirstToShow(4), 2) << "4 ends at 183: scroll as little as shows it whole";
  EXPECT_EQ(axis.FirstToShow(5), 5);
  EXPECT_EQ(axis.FirstToShow(0), 1) << "fixed: unchanged";
  axis.SetFirst(4);
  EXPECT_EQ(axis.FirstToShow(1), 1) << "before the view: at the top";

  // SetClient does not clamp First; the next SetFirst does.
  axis.SetClient(1000);
  EXPECT_EQ(axis.MaxFirst(), 1) << "everything fits: no scrolling";
  EXPECT_EQ(axis.First(), 4) << "the owner clamps after a resize";
  axis.SetFirst(axis.First());
  EXPECT_EQ(axis.First(), 1);
}

TEST(GridAxis, CountFixedAndMoving) {
  TGridAxis axis = Axis();
  // Cell 1 is taken out and put back at 4, so cells 2..4 shift down one.
  axis.Move(1, 4);
  const int moved[] = {30, 0, 50, 60, 40, 70};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(axis.Extent(i), moved[i]) << i;
  axis.Move(4, 1);
  EXPECT_EQ(axis.Extent(1), 40);
  EXPECT_EQ(axis.Extent(4), 60);

  // Shrinking to 3 and growing again does not bring back the old extent of cell 3 (50).
  axis.SetCount(3, 25);
  EXPECT_EQ(axis.Count(), 3);
  axis.SetCount(4, 25);
  EXPECT_EQ(axis.Extent(3), 25) << "new cells get the default";
  // The fixed count is clamped to one less than the count of 4.
  axis.SetFixed(9);
  EXPECT_EQ(axis.Fixed(), 3) << "at least one cell stays scrollable";
  // Negative extents are stored as 0, and an index out of range reads 0.
  axis.SetExtent(1, -5);
  EXPECT_EQ(axis.Extent(1), 0);
  EXPECT_EQ(axis.Extent(99), 0);
}

TEST(GridLayout, CellRectsAndHitsOfBothAxes) {
  TGridLayout layout;
  layout.Cols() = Axis();
  layout.Rows() = Axis();
  // Column 3 starts at x 72 and is 50 wide; row 1 starts at y 31 and is 40 tall.
  EXPECT_EQ(layout.CellRect(3, 1), QRect(72, 31, 50, 40));
  EXPECT_TRUE(layout.CellRect(2, 1).isNull()) << "hidden";
  EXPECT_TRUE(layout.CellRect(5, 1).isNull()) << "past the end";
  // Cell 4 spans 123..182 on both axes, past the client of 150.
  EXPECT_EQ(layout.CellRect(4, 4), QRect(123, 123, 60, 60)) << "cut cells reach past the client";
  EXPECT_EQ(layout.CellAt(QPoint(75, 40)), (TGridCoord{3, 1}));
  EXPECT_EQ(layout.CellAt(QPoint(5, 200)), (TGridCoord{0, -1})) << "each axis on its own";
  layout.Rows().SetFirst(4);
  EXPECT_TRUE(layout.CellRect(3, 1).isNull()) << "scrolled out";
  // With row 4 first, it starts at 31, so y 40 now hits row 4.
  EXPECT_EQ(layout.CellAt(QPoint(75, 40)), (TGridCoord{3, 4}));
}
