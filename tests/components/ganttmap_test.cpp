// The Gantt chart's arithmetic without any widget: the zoom table, pixels to
// (row, date-time) and back, bar ranges, positions after zooms and pulls,
// the cells a clip meets and the date header's texts by step.
#include <gtest/gtest.h>

#include <ostream>

#include "components/ganttmap.h"
#include "components/ganttsize.h"

namespace mirelo {

// gtest finds PrintTo by argument-dependent lookup, so it must sit in TDateTimeEx's namespace;
// failed checks then show a date-time rather than raw bytes.
void PrintTo(const TDateTimeEx& t, std::ostream* os) { *os << t.FormatString("yyyy-mm-dd hh:nn:ss"); }

}  // namespace mirelo

using namespace mirelo;

namespace {

// Builds an instant as a total millisecond count from day zero. 1000LL makes the clock part
// 64-bit, so it adds to the day product without overflow; e.g. At(kLeft, 12, 0) is kLeft days plus
// 43,200,000 ms.
TDateTimeEx At(int day, int hour, int minute, int second = 0, int ms = 0) {
  return TDateTimeEx::FromMs(int64_t(day) * TDateTimeEx::kMsPerDay + ((hour * 60 + minute) * 60 + second) * 1000LL + ms);
}

// Row defaults to step 0, so callers that only zoom columns keep 24-px rows.
TGanttSize Step(int col, int row = 0) {
  TGanttSize size;
  size.SetColIndex(col);
  size.SetRowIndex(row);
  return size;
}

constexpr int kLeft = 46083;  // 2026-03-02

}  // namespace

// Each column step's day width is a whole number of 48-px units: GetDayCols is width / 48, e.g.
// 720 / 48 = 15.
TEST(GanttSizeTest, StepsMoveWithinTheirBounds) {
  TGanttSize size;
  EXPECT_EQ(size.ColValue(), 48);
  EXPECT_EQ(size.RowValue(), 24);
  EXPECT_FALSE(size.DecCol()) << "already at the lowest step";
  EXPECT_FALSE(size.DecRow());
  const int widths[] = {96, 144, 288, 720, 1440};
  const int units[] = {2, 3, 6, 15, 30};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(size.IncCol());
    EXPECT_EQ(size.ColValue(), widths[i]);
    EXPECT_EQ(size.GetDayCols(), units[i]);
  }
  EXPECT_FALSE(size.IncCol()) << "the widest step ignores a further zoom in";
  // Four row steps above 24 reach 384 = 24 x 2^4, so row index 4 is the highest.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(size.IncRow());
  EXPECT_EQ(size.RowValue(), 384);
  EXPECT_FALSE(size.IncRow());

  size.SetColMaxIndex(3);
  EXPECT_EQ(size.ColIndex(), 3) << "lowered to the new highest step";
  // The minimum may pass the maximum: max stays 3 while the index is pushed up to 4.
  size.SetColMinIndex(4);
  EXPECT_EQ(size.ColIndex(), 4) << "raised to the new lowest step";
  size.SetColMinIndex(6);
  size.SetColMaxIndex(-1);
  EXPECT_EQ(size.ColMinIndex(), 4) << "bounds outside 0..5 are ignored";
  EXPECT_EQ(size.ColMaxIndex(), 3);

  TGanttSize fresh;
  // Raising the minimum already moved the index from 0 to 1, so the rejected 3 leaves it at 1.
  fresh.SetColMinIndex(1);
  fresh.SetColMaxIndex(2);
  fresh.SetColIndex(3);
  EXPECT_EQ(fresh.ColIndex(), 1) << "outside the bounds: ignored";
  fresh.SetRowIndex(5);
  EXPECT_EQ(fresh.RowIndex(), 0);
}

TEST(GanttMapTest, PixelsMapToColumnsRowsAndTimes) {
  struct Row {
    const char* what;
    int step, hpos, vpos, x, y;
    int col, drawCol, row, drawRow;
    TDateTimeEx at;
  };
  // x and y are area pixels; hpos counts 48-px units and vpos rows. drawCol is the day's left edge
  // in units from the area. For row 3: 1 x 48 + 10 = 58 px of a 96-px day, so 14:30, and the day
  // began at -48, drawCol -1.
  const Row rows[] = {
      {"48 px: pixel 24 of column 0 is noon", 0, 0, 0, 24, 0, 0, 0, 0, 0, At(kLeft, 12, 0)},
      {"48 px: scrolled by 3 days", 0, 3, 2, 100, 50, 5, 2, 4, 2, At(kLeft + 5, 2, 0)},
      {"96 px: the day under x began a unit left of the area", 1, 1, 0, 10, 23, 0, -1, 0, 0, At(kLeft, 14, 30)},
      {"1440 px: one pixel a minute", 5, 31, 0, 130, 0, 1, -1, 0, 0, At(kLeft + 1, 2, 58)},
      {"1440 px: pixel 0 of a column mid-day", 5, 45, 0, 0, 0, 1, -15, 0, 0, At(kLeft + 1, 12, 0)},
      {"720 px: two minutes a pixel", 4, 0, 0, 361, 0, 0, 0, 0, 0, At(kLeft, 12, 2)},
      {"144 px: ten minutes a pixel", 2, 0, 0, 145, 0, 1, 3, 0, 0, At(kLeft + 1, 0, 10)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const TGanttMap map(Step(r.step), kLeft, 30, 12, r.hpos, r.vpos);
    EXPECT_EQ(map.PositionToCol(r.x), r.col);
    EXPECT_EQ(map.PositionToDay(r.x), kLeft + r.col);
    EXPECT_EQ(map.PositionToDrawCol(r.x), r.drawCol);
    EXPECT_EQ(map.PositionToRow(r.y), r.row);
    EXPECT_EQ(map.PositionToDrawRow(r.y), r.drawRow);
    EXPECT_EQ(map.PositionToDateTime(r.x).Ms(), r.at.Ms()) << map.PositionToDateTime(r.x).FormatString("yyyy-mm-dd hh:nn:ss");
  }
}

TEST(GanttMapTest, TimeToPixelAndBackRoundTrips) {
  // Covers every column step and x on both sides of the area. GanttRect's left must invert
  // PositionToDateTime exactly.
  for (int step = 0; step < TGanttSize::kColSteps; ++step) {
    const TGanttSize size = Step(step);
    for (int hpos : {0, 7, 29}) {
      const TGanttMap map(size, kLeft, 30, 12, hpos, 0);
      for (int x = -50; x < 1600; x += 7) {
        const TDateTimeEx t = map.PositionToDateTime(x);
        const TGanttBox box = map.GanttRect(0, t, t);
        // Whole minutes only: at 48 px a pixel is 30 minutes, so x comes back exactly.
        ASSERT_EQ(box.left, x) << "step " << step << " hpos " << hpos;
      }
    }
  }
}

TEST(GanttMapTest, HitTestIsInsideOnlyOnRowsAndDays) {
  const TGanttMap map(Step(0), kLeft, 30, 12, 20, 3);
  // 10 units visible from hpos 20: columns 20..29 fill 480 px exactly.
  EXPECT_TRUE(map.HitTest(479, 0).inside);
  EXPECT_FALSE(map.HitTest(480, 0).inside) << "past the last day";
  // y 192 is slot 8, plus vpos 3 gives row 11, the last of 12.
  EXPECT_EQ(map.HitTest(0, 8 * 24).row, 11);
  EXPECT_TRUE(map.HitTest(0, 8 * 24).inside);
  EXPECT_FALSE(map.HitTest(0, 9 * 24).inside) << "below the last row";
  const TGanttMap top(Step(0), kLeft, 30, 12, 0, 0);
  EXPECT_EQ(top.HitTest(0, -30).row, -1);
  EXPECT_FALSE(top.HitTest(0, -30).inside) << "a row above the first is none";
  const TGanttMap none(Step(0), kLeft, 30, 0, 0, 0);
  EXPECT_FALSE(none.HitTest(0, 0).inside);
}

TEST(GanttMapTest, RectOfAJobBetweenTwoTimes) {
  const TGanttMap map(Step(0), kLeft, 30, 12, 0, 0);
  // At 48 px, 30 minutes a pixel: 09:40 is 580 / 30 = 19.3, drawn at 19; 12:10 gives 24. The box
  // reads left, top, right, bottom.
  EXPECT_EQ(map.GanttRect(0, At(kLeft, 9, 40), At(kLeft, 12, 10)), (TGanttBox{19, 0, 24, 24}));
  // Row step 1 makes rows 48 px tall, so row 5 with vpos 2 starts at (5 - 2) x 48 = 144.
  const TGanttMap scrolled(Step(1, 1), kLeft, 30, 12, 3, 2);
  // Day 2 starts at (2 x 2 - 3) x 48 = 48; 06:00 is a quarter of 96 px.
  EXPECT_EQ(scrolled.GanttRect(5, At(kLeft + 2, 6, 0, 59), At(kLeft + 3, 0, 0)), (TGanttBox{72, 144, 144, 192}))
      << "seconds are ignored";
  EXPECT_EQ(scrolled.GanttRect(0, At(kLeft, 0, 0), At(kLeft, 1, 0)).top, -96) << "rows above the view";
}

TEST(GanttMapTest, BarRanges) {
  // The maximum is total units minus whole units that fit: 30 - 480 / 48 = 20. With the bool
  // false, nothing needs scrolling.
  EXPECT_EQ(GanttHorzRange(1, 30, 480), (TGanttRange{20, true}));
  EXPECT_EQ(GanttHorzRange(1, 10, 480), (TGanttRange{0, false})) << "all days visible";
  EXPECT_EQ(GanttHorzRange(30, 30, 480), (TGanttRange{890, true}));
  // 500 / 48 = 10 whole units, so 11 days leave 1.
  EXPECT_EQ(GanttHorzRange(1, 11, 500), (TGanttRange{1, true})) << "only whole units count as visible";
  EXPECT_EQ(GanttVertRange(12), (TGanttRange{11, true})) << "the last row can come to the top";
  EXPECT_EQ(GanttVertRange(0), (TGanttRange{0, false}));
}

TEST(GanttMapTest, ZoomKeepsTheClickedDayAndRowNearThePointer) {
  EXPECT_EQ(GanttZoomColPos(10, 1, 2, 3), 13);
  EXPECT_EQ(GanttZoomColPos(10, 2, 1, 13), 3) << "and back";
  EXPECT_EQ(GanttZoomColPos(0, 15, 30, 5), 5);
  struct Row {
    int slot;
    bool zoomIn;
    int vpos, expected;
  };
  // Rows double in height each step. On zoom in, vpos + slot - slot / 2 keeps the row under the
  // pointer: 2 + 5 - 2 = 5. On zoom out, vpos - slot, not below 0: 3 - 5 gives 0.
  const Row rows[] = {{5, true, 2, 5}, {4, true, 2, 4}, {0, true, 2, 2}, {5, false, 7, 2}, {5, false, 3, 0}, {0, false, 3, 3}};
  for (const Row& r : rows)
    EXPECT_EQ(GanttZoomRowPos(r.slot, r.zoomIn, r.vpos), r.expected) << "slot " << r.slot << (r.zoomIn ? " in" : " out");
}

TEST(GanttMapTest, PullsBringTheInstantLeftAndTheRowToTheMiddle) {
  const TGanttMap map(Step(5), kLeft, 30, 12, 0, 0);
  // At step 5 a day is 30 units. PullColPos rounds the instant down to the unit that becomes the
  // left edge, so 23:59 on day 29 gives unit 29 of that day.
  EXPECT_EQ(map.PullColPos(At(kLeft + 2, 12, 0)), 75);  // 2 x 30 + 15
  EXPECT_EQ(map.PullColPos(At(kLeft + 29, 23, 59)), 29 * 30 + 29);
  EXPECT_EQ(map.PullColPos(At(kLeft + 30, 0, 0)), std::nullopt) << "past the last day";
  EXPECT_EQ(map.PullColPos(At(kLeft - 1, 12, 0)), std::nullopt);
  // 240 px holds 10 rows of 24, so row 8 minus half of them gives 3.
  EXPECT_EQ(map.PullRowPos(8, 240), 3);
  EXPECT_EQ(map.PullRowPos(1, 240), -4) << "the bar keeps it at 0";
}

TEST(GanttMapTest, AClipMeetsOnlyTheCellsItCovers) {
  const TGanttMap map(Step(0), kLeft, 30, 12, 3, 0);
  // Day columns start at (col - 3) x 48. Days 5, 6 and 7 start at 96, 144 and 192 and meet
  // 100..200.
  const auto cols = map.VisibleCols(100, 200);
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols.front().col, 5);
  EXPECT_EQ(cols.front().x, 96);
  EXPECT_EQ(cols.back().x, 192);
  const auto slots = map.VisibleSlots(30, 72);
  ASSERT_EQ(slots.size(), 2u) << "72 is the first pixel below the clip";
  EXPECT_EQ(slots[0].slot, 1);
  EXPECT_EQ(slots[1].row, 2);
  // An empty clip yields no slots.
  EXPECT_TRUE(map.VisibleSlots(30, 30).empty());

  const TGanttMap wide(Step(5), kLeft, 30, 30, 31, 0);
  const auto wideCols = wide.VisibleCols(0, 1600);
  ASSERT_EQ(wideCols.size(), 2u) << "the day begun left of the area and the next one, cut";
  // With hpos 31, day 1 starts at 1440 - 1488 = -48, and day 2 at 1392, still left of 1600.
  EXPECT_EQ(wideCols[0].x, -48);
  EXPECT_EQ(wideCols[1].x, 1392);
}

TEST(GanttMapTest, HeaderTextsAndHourLabelsByStep) {
  // Step 0 draws no hour ticks; every wider step does. Labels thin out to every 4 hours at steps 1
  // and 2, every 2 at step 3, and every hour at steps 4 and 5.
  EXPECT_FALSE(GanttHourTicks(0));
  for (int step = 1; step <= 5; ++step) EXPECT_TRUE(GanttHourTicks(step));
  auto labels = [](int step) {
    std::string all;
    for (int h = 1; h <= 23; ++h)
      if (!GanttHourLabel(step, h).empty()) all += GanttHourLabel(step, h) + " ";
    return all;
  };
  EXPECT_EQ(labels(0), "");
  EXPECT_EQ(labels(1), "4 8 12 16 20 ");
  EXPECT_EQ(labels(2), labels(1));
  EXPECT_EQ(labels(3), "2 4 6 8 10 12 14 16 18 20 22 ");
  EXPECT_EQ(GanttHourLabel(4, 1), "1時");
  EXPECT_EQ(GanttHourLabel(5, 23), "23時");
  // An hour's x is its share of the day width: 12 / 24 x 288 = 144.
  EXPECT_EQ(GanttHourX(12, 288), 144);

  const TDateTimeEx saturday = TDateTimeEx::FromDayNumber(kLeft + 5);
  auto texts = [&](int step) {
    std::string all;
    // Each step gives a list of format patterns, one text per entry with its own place in the
    // header. Here each is rendered for the same day.
    for (const TGanttDayText& t : GanttDayTexts(step)) all += saturday.FormatString(t.pattern) + "|";
    return all;
  };
  EXPECT_EQ(texts(0), "2026年|3/7|");
  EXPECT_EQ(texts(1), "2026年3月7日|");
  EXPECT_EQ(texts(3), "2026年3月7日(土)|2026年3月7日(土)|");
  EXPECT_EQ(texts(5), "2026(令和8)年3月7日(土)|2026(令和8)年3月7日(土)|2026(令和8)年3月7日(土)|");
  EXPECT_EQ(GanttDayTexts(0)[1].place, TGanttTextPlace::BottomCentre);
  EXPECT_EQ(GanttDayTexts(5)[1].place, TGanttTextPlace::TopCentre);
}
