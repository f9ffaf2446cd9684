// What the planning board paints, worked out without a canvas: settings,
// the colour of a bar in each mode, the look of days and rows, the lanes,
// frames and bars of a cell, bar rectangles and the overlay. The cache is
// written by code; today is Monday 2026-12-14.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "board/boardpaint.h"
#include "board/ganttparams.h"
#include "cachebuilder.h"
#include "jobprint.h"
#include "model/databasedata.h"

namespace mirelo {
namespace {

using test::Dec;
using test::MakeJob;

// Boxes are compared as the text "(left,top)-(right,bottom)", so a failing expectation prints the
// box it got.
std::string Show(TGanttBox b) {
  return "(" + std::to_string(b.left) + "," + std::to_string(b.top) + ")-(" + std::to_string(b.right) + "," +
         std::to_string(b.bottom) + ")";
}

// Boxes are joined by single blanks; no boxes give an empty string.
std::string Show(const std::vector<TGanttBox>& boxes) {
  std::string out;
  for (const TGanttBox& b : boxes) out += (out.empty() ? "" : " ") + Show(b);
  return out;
}

// ---- Settings

TEST(BoardSettings, DaysAndColoursFromTheSharedValues) {
  struct Row {
    const char* back;
    const char* fore;
    int backDays, foreDays, columns;
  };
  // Expected columns are back days plus fore days plus today: 30 + 60 + 1 = 91, and 0 + 0 + 1 = 1.
  const Row rows[] = {
      {"30", "60", 30, 60, 91},     // the Part's example
      {"abc", "", 180, 365, 546},   // letters and a missing value keep the defaults
      {" 45 ", "1x", 45, 365, 411},  // blanks around a number are fine, a trailing letter is not
      {"-5", "10", 180, 10, 191},   // a negative span would leave no column
      {"0", "0", 0, 0, 1},
  };
  for (const Row& row : rows) {
    TGanttParams params;
    // The lookup answers only the two day keys, so every colour keeps its default; a time of 10:30
    // on the 14th must still give today at midnight.
    params.ReadSettings(
        [&](const std::string& key) -> std::string {
          if (key == "MRL_BACKDAYS") return row.back;
          if (key == "MRL_FOREDAYS") return row.fore;
          return "";
        },
        Dec(14, 10, 30));
    EXPECT_EQ(params.BackDays, row.backDays) << row.back;
    EXPECT_EQ(params.ForeDays, row.foreDays) << row.fore;
    EXPECT_EQ(params.ColumnCount(), row.columns) << row.back << "/" << row.fore;
    EXPECT_EQ(test::Show(params.Today), "2026-12-14 00:00");
    // Span start and end lie exactly the read day counts before and after today, so the refused -5
    // also moves the start by the default 180.
    EXPECT_EQ(params.SpanStart.DayNumber(), Dec(14).DayNumber() - row.backDays);
    EXPECT_EQ(params.SpanEnd.DayNumber(), Dec(14).DayNumber() + row.foreDays);
  }
}

TEST(BoardSettings, ColoursKeepTheirDefaultUnlessANumberIsStored) {
  TGanttParams params;
  params.ReadSettings(
      [](const std::string& key) -> std::string {
        if (key == "MRL_GANTT_COLOR_SELECT") return "255";
        if (key == "MRL_GANTT_COLOR_LINE") return "red";
        if (key == "MRL_GANTT_COLOR_MARK") return "-2147483643";  // a system colour
        return "";
      },
      Dec(14));
  // Defaults by colour number; entry 0 is never read, since the loop starts at 1.
  const int32_t defaults[] = {0,        8388608,  8421376,  255,       65535,  16711935, 16776960,
                              8421504,  16777215, 12632256, 16711935,  128,    32896,    8421376};
  for (int i = 1; i <= TGanttParams::kColorCount; ++i) {
    // The stored -2147483643 comes back as int32_t(0x80000005), the same 32-bit value; "red" is no
    // number, so that colour keeps its default.
    const int32_t expected = i == kColorSelect ? 255 : i == kColorMark ? int32_t(0x80000005) : defaults[i];
    EXPECT_EQ(params.Color(i), expected) << TGanttParams::ColorKey(i);
  }
  // Numbers outside the table, 0 and 14, give 0 rather than a default.
  EXPECT_EQ(params.Color(0), 0);
  EXPECT_EQ(params.Color(14), 0);
}

// ---- A cache with M1 (in-house: day frames 08:00-12:00 and 13:00-17:00,
// night frame 22:00-03:00) and S1 (outside, 08:00-18:00), holidays on the
// 19th, 20th and 23rd; order O1 due on the 18th, O2 due on the 28th.

class BoardCache : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TCacheBuilder b;
    b.Resource("M1").OutsideResource("S1");
    // A frame is a start and a length in minutes: 08:00 plus 240 ends at 12:00, and the night's
    // 22:00 plus 300 ends at 03:00 the next morning.
    b.History("M1", Dec(1), 3000).Day("08:00", 240).Day("13:00", 240).Night("22:00", 300);
    b.History("S1", Dec(1), 0).Day("08:00", 600);
    b.Holiday(Dec(19)).Holiday(Dec(20)).Holiday(Dec(23));
    b.Group("G1").Member("M1", 1);
    b.Group("G2").Member("S1", 1);
    b.Order("O1", Dec(20)).Line("D1", Dec(18), Dec(1), 10);
    b.Order("O2", Dec(30)).Line("D1", Dec(28), Dec(1), 4);
    // Order line, company calendar and resource calendar rows go straight into the tables, for the
    // label text and the remarks the tests read back.
    TT_ODRDETAIL_DATA line;
    line.ODR_ID = "O1";
    line.DRW_ID = "D1";
    line.PT_NM = "部品Ａ１";
    line.PAY_DT = Dec(18);
    line.REMARK = "至急";
    b.Tables().AddOrderLine(line);
    TM_CALENDAR_DATA day;
    day.REC_DT = "20261223";
    day.HOL_FG = 1;
    day.REMARK = "創立記念日";
    b.Tables().AddCalendarDay(day);
    TM_RESCALENDAR_DATA resDay;
    resDay.HOL_DT = "20261216";
    resDay.REMARK = "点検";
    b.Tables().AddResCalendar(resDay);
    ASSERT_EQ(b.Build(data, Dec(1), Dec(31)), 1);
    // With no stored settings, all colours and day spans are the defaults; now is 10:00 on the
    // 14th.
    params.ReadSettings([](const std::string&) { return std::string(); }, Dec(14, 10));
  }

  // The raw pointer is taken before the unique_ptr goes to Add, so a test can still reach the job
  // once the manager holds it.
  TLinkNode* Add(const test::JobRow& row) {
    auto job = MakeJob(row);
    TLinkNode* p = job.get();
    EXPECT_TRUE(data.LinkNodeManager.Add(job));
    return p;
  }
  // Rebuild must follow the adds, since painting reads the chains it derives.
  void Rebuild() { data.LinkNodeManager.Rebuild(); }

  TDatabaseData data;
  TGanttParams params;
};

TEST_F(BoardCache, EachModePaintsABarInItsColour) {
  // Lot 1 ends exactly at midnight after its due day, lot 2 one minute
  // later; O2 holds a finished job.
  TLinkNode* j1 = Add({"J1", "O1", "D1", 1, 10, 0, 0, "M1", 0, Dec(18, 8), Dec(18, 12), "J1", 30, 10});
  // STS_FG 1 is what the table below calls in progress; J2 ends exactly at the midnight after the
  // due day, the 18th.
  TLinkNode* j2 = Add({"J2", "O1", "D1", 1, 20, 0, 1, "M1", 0, Dec(18, 13), Dec(19, 0, 0), "J2", 30, 10});
  TLinkNode* j3 = Add({"J3", "O1", "D1", 2, 10, 0, 0, "M1", 0, Dec(18, 9), Dec(18, 10), "J3", 6, 10});
  // J4 ends one minute after that midnight and is both fixed and resource fixed, which the two fix
  // modes below tell apart.
  TLinkNode* j4 = Add({"J4", "O1", "D1", 2, 20, 0, 0, "M1", 0, Dec(18, 22), Dec(19, 0, 1), "J4", 1, 1});
  j4->SC_FG.SetBit(SC_FIXED);
  j4->SC_FG.SetBit(SC_RESFIXED);
  TLinkNode* k = Add({"K", "O2", "D1", 1, 10, 0, 0, "M1", 0, Dec(21, 8), Dec(21, 9), "K", 30, 4});
  Add({"F", "O2", "D1", 2, 10, 0, 2, "M1", 0, Dec(10, 8), Dec(10, 9), "F", 30, 4});
  Rebuild();

  const int32_t c1 = params.Color(kColorNormal), c2 = params.Color(kColorInTrans), c3 = params.Color(kColorOutLimit),
                c6 = params.Color(kColorTarget), c7 = params.Color(kColorNoTarget);
  struct Row {
    TBoardMode mode;
    TLinkNode* job;
    int32_t color;
    const char* why;
  };
  const Row rows[] = {
      {TBoardMode::Move, j1, c1, "its lot ends at 00:00 after the due day: in time"},
      {TBoardMode::Move, j2, c2, "in progress"},
      {TBoardMode::Move, j3, c3, "a later job of its lot ends 00:01 after the due day"},
      {TBoardMode::Move, j4, c3, "ends 00:01 after the due day"},
      {TBoardMode::CountSplit, j1, c6, "10 pieces"},
      {TBoardMode::CountSplit, j4, c7, "a single piece"},
      {TBoardMode::TimeSplit, j1, c6, "30 minutes a piece"},
      {TBoardMode::TimeSplit, j4, c7, "1 minute a piece"},
      {TBoardMode::Merge, j1, c7, "lot 2, which it would take in, holds J2 in progress"},
      {TBoardMode::Merge, j3, c7, "lot 2 would go into lot 1, which holds J2 in progress"},
      {TBoardMode::Merge, k, c7, "its order line holds a finished job"},
      {TBoardMode::ResourceFix, j1, c6, "not resource fixed"},
      {TBoardMode::ResourceFix, j4, c7, "resource fixed"},
      {TBoardMode::Fix, j1, c6, "not fixed"},
      {TBoardMode::Fix, j4, c7, "fixed"},
      {TBoardMode::Forward, j4, c6, "any job"},
      {TBoardMode::None, j1, kBoardWhite, "no mode"},
  };
  // Each case carries the job and its reason, so a failing colour says which rule broke.
  for (const Row& row : rows)
    EXPECT_EQ(ModeColor(data, params, row.mode, *row.job), row.color) << row.job->SPC_ID << ": " << row.why;

  // A changed outside-limit colour must reach the result, so ModeColor reads the colour from
  // params rather than a constant.
  params.SetColor(kColorOutLimit, 0x123456);
  EXPECT_EQ(ModeColor(data, params, TBoardMode::Move, *j4), 0x123456) << "the colours come from the params";
}

TEST_F(BoardCache, DaysTakeTheirBackgroundFromTheCalendarAndTheirTextColourFromTheWeekday) {
  // Twenty-one fore days from the 14th end the board on day 35 counted from December 1st, which is
  // 2027-01-04.
  params.ForeDays = 21;
  params.SpanEnd = params.Today.AddDays(21);
  struct Row {
    int day;
    TBoardImage image;
    bool rightSolid;
    int32_t text;
    const char* what;
  };
  const Row rows[] = {
      {14, TBoardImage::Now, false, kBoardBlack, "today, a Monday"},
      {13, TBoardImage::Past, false, kBoardRed, "a Sunday before today, no holiday"},
      {12, TBoardImage::Past, false, kBoardBlue, "a Saturday before today"},
      {19, TBoardImage::Sunday, false, kBoardBlue, "a Saturday holiday"},
      {20, TBoardImage::Sunday, false, kBoardRed, "a Sunday holiday"},
      {23, TBoardImage::Sunday, false, kBoardBlack, "a Wednesday holiday keeps black texts"},
      {22, TBoardImage::Future, false, kBoardBlack, "a working Tuesday"},
      {27, TBoardImage::Future, false, kBoardRed, "a Sunday that is no holiday"},
      {35, TBoardImage::Future, true, kBoardBlack, "the board's last day, Monday 2027-01-04"},
  };
  for (const Row& row : rows) {
    // Day numbers count from December 1st: day 35 is Dec(1) plus 34 days.
    const TDayLook look = DayLook(data, params, Dec(1).AddDays(row.day - 1));
    EXPECT_EQ(look.image, row.image) << row.what;
    EXPECT_EQ(look.rightSolid, row.rightSolid) << row.what;
    EXPECT_EQ(DayTextColor(Dec(1).AddDays(row.day - 1)), row.text) << row.what;
  }
  // The remarks come from the calendar rows put into the tables in SetUp.
  EXPECT_EQ(CompanyRemark(data, Dec(23)), "創立記念日");
  EXPECT_EQ(CompanyRemark(data, Dec(22)), "");
  EXPECT_EQ(ResourceCalendarRemark(data, Dec(16)), "点検");
}

TEST(BoardHeader, TextsTicksAndLabelsByZoom) {
  // Each header text shows as text@place,top, joined by bars; zoom 6 gives none at all.
  auto texts = [](int zoom) {
    std::string out;
    for (const THeaderText& t : DayHeaderTexts(zoom, Dec(14)))
      out += (out.empty() ? "" : " | ") + t.text + "@" + std::to_string(static_cast<int>(t.place)) + "," +
             std::to_string(t.top);
    return out;
  };
  EXPECT_EQ(texts(0), "2026年@0,0 | 12/14@1,12");
  EXPECT_EQ(texts(2), "2026(令和8)年@0,0 | 12月14日(月)@1,12");
  EXPECT_EQ(texts(5),
            "2026(令和8)年@0,0 | 2026(令和8)年@1,0 | 2026(令和8)年@2,0 | 12月14日(月)@0,12 | 12月14日(月)@1,12 | "
            "12月14日(月)@2,12");
  EXPECT_EQ(texts(6), "");

  // In a font of a pixel a character every label has room.
  const TTextWidth narrow = [](const std::string& text) { return static_cast<int>(text.size()); };
  auto labels = [&narrow](int zoom, int width) {
    std::string out;
    for (const THourLabel& l : HourLabels(zoom, width, narrow))
      out += (out.empty() ? "" : " ") + l.text + "@" + std::to_string(l.x);
    return out;
  };
  EXPECT_TRUE(HourTickXs(0, 48).empty());
  EXPECT_EQ(labels(0, 48), "");
  // At 96 pixels a day an hour is 4 pixels; a tick falls every two hours, one pixel before the
  // hour's boundary, so 2:00 is at 7, and a label every four hours, 4:00 at 15.
  EXPECT_EQ(HourTickXs(1, 96), (std::vector<int>{7, 15, 23, 31, 39, 47, 55, 63, 71, 79, 87}));
  EXPECT_EQ(labels(1, 96), "4@15 8@31 12@47 16@63 20@79");
  EXPECT_EQ(HourTickXs(3, 288).size(), 23u);
  EXPECT_EQ(labels(3, 288), "2@23 4@47 6@71 8@95 10@119 12@143 14@167 16@191 18@215 20@239 22@263");
  // At 1440 pixels a tick falls every half hour, the first at 30 - 1 = 29, which gives 47 ticks
  // between the two midnights.
  EXPECT_EQ(HourTickXs(5, 1440).size(), 47u);
  EXPECT_EQ(HourTickXs(5, 1440).front(), 29);
  const std::vector<THourLabel> hours = HourLabels(4, 720, narrow);
  ASSERT_EQ(hours.size(), 23u);
  EXPECT_EQ(hours.front().text, "1時");
  // At 720 pixels an hour is 30 pixels, so 23:00 lies at 23 × 30 - 1 = 689.
  EXPECT_EQ(hours.back().text + "@" + std::to_string(hours.back().x), "23時@689");
}

// Widths of the board's header font (12 pixels): a digit 8, two digits 15,
// "時" 12, a blank 3; `scale` times that for a wider font.
TTextWidth HeaderFont(int scale = 1) {
  // (15 × digits + 1) / 2 gives 8 for one digit and 15 for two; "時" takes its three UTF-8 bytes at
  // once, and any other character counts 0.
  return [scale](const std::string& text) {
    int digits = 0, other = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] >= '0' && text[i] <= '9') ++digits;
      else if (text.compare(i, 3, "時") == 0) other += 12, i += 2;
      else if (text[i] == ' ') other += 3;
    }
    return scale * ((15 * digits + 1) / 2 + other);
  };
}

// "from-to" hours every `every`, each followed by the suffix.
std::string Hours(int from, int to, int every, const char* suffix) {
  // Hours(4, 20, 4, "") gives "4 8 12 16 20".
  std::string out;
  for (int h = from; h <= to; h += every) out += (out.empty() ? "" : " ") + std::to_string(h) + suffix;
  return out;
}

// The labels each zoom step draws in the header's font: a blank's width
// (3 pixels) or more between any two; at 96 pixels a day 16 would touch 12,
// so every other label stays (as on the graphs' scales: never an odd one
// beside an even one); every other step keeps all its labels. A font twice
// as wide keeps every other hour at 720 pixels a day.
TEST(BoardHeader, HourLabelsOfEveryZoomStepKeepABlankApart) {
  struct Row {
    int zoom, width, scale;
    std::string texts;
  };
  // At zoom 1 the ticks lie at 15, 31, 47, 63 and 79; "12" centred on 47 spans 40 to 55 and "16"
  // centred on 63 starts at 56, one pixel on, less than a blank's 3.
  const Row rows[] = {
      {0, 48, 1, ""},
      {1, 96, 1, "8 16"},
      {2, 144, 1, Hours(4, 20, 4, "")},
      {3, 288, 1, Hours(2, 22, 2, "")},
      {4, 720, 1, Hours(1, 23, 1, "時")},
      {5, 1440, 1, Hours(1, 23, 1, "時")},
      {1, 96, 2, "8 16"},
      {4, 720, 2, Hours(2, 22, 2, "時")},
  };
  for (const Row& r : rows) {
    const TTextWidth width = HeaderFont(r.scale);
    const std::vector<THourLabel> labels = HourLabels(r.zoom, r.width, width);
    std::string texts;
    for (size_t i = 0; i < labels.size(); ++i) {
      texts += (i == 0 ? "" : " ") + labels[i].text;
      EXPECT_EQ(labels[i].right - labels[i].left, width(labels[i].text));
      // Integer halving rounds the left edge down: "8" at 31 spans 27 to 35.
      EXPECT_EQ(labels[i].left, labels[i].x - width(labels[i].text) / 2) << "centred on its tick";
      if (i > 0) {
        EXPECT_GE(labels[i].left - labels[i - 1].right, width(" ")) << r.zoom << ": " << labels[i].text;
      }
    }
    EXPECT_EQ(texts, r.texts) << "step " << r.zoom << ", font x" << r.scale;
  }
}

TEST_F(BoardCache, RowHeadersShowTheSelectedJobsGroup) {
  TLinkNode* job = Add({"J1", "O1", "D1", 1, 10, 0, 0, "M1", 0, Dec(15, 8), Dec(15, 9), "J1", 30, 1});
  // Moving the job into group G2 changes which row headers the selection marks.
  job->RESGRP_ID = "G2";
  Rebuild();
  EXPECT_EQ(RowLook(data, params, "M1").image, TBoardImage::Fixed);
  EXPECT_EQ(RowLook(data, params, "S1").image, TBoardImage::OutRes);
  EXPECT_EQ(RowLook(data, params, "X9").textColor, kBoardBlack) << "an unknown resource";
  // Selecting the job marks the rows of its group's members: S1 is the member of G2, M1 is not.
  params.SelectJob(job);
  EXPECT_EQ(RowLook(data, params, "S1").image, TBoardImage::Select) << "a member of the job's group G2";
  EXPECT_EQ(RowLook(data, params, "M1").image, TBoardImage::Fixed);
}

// A row header 120 wide with texts 13 high, the name 26 wide, an inset of 2:
// the remark has the whole cell once two lines fit, else the room right of
// the name.
TEST(BoardRowHeader, TheRemarkKeepsBesideTheNameInALowRow) {
  struct Row {
    int height, nameWidth;
    const char* box;
  };
  // In these rows the two-line height 30 equals two 13-high texts plus the inset of 2 above and
  // below, and the remark's left edge 30 equals the name's 26 plus the inset on both sides.
  const Row rows[] = {
      {24, 26, "(30,0)-(120,24)"},   // the default height: one line
      {29, 26, "(30,0)-(120,29)"},   // one unit short of two lines
      {30, 26, "(0,0)-(120,30)"},    // two lines
      {48, 26, "(0,0)-(120,48)"},
      {24, 200, "(120,0)-(120,24)"}, // a name as wide as the cell leaves none
  };
  for (const Row& r : rows)
    EXPECT_EQ(Show(RowRemarkBox({0, 0, 120, r.height}, 13, r.nameWidth, 2)), r.box)
        << r.height << " high, name " << r.nameWidth;
}

// Cells at the widest zoom (a pixel a minute) and 24 pixels high: the day
// lane is y 0..12, the night lane 13..23.
TEST_F(BoardCache, AJobOverMidnightIsPaintedOnBothDaysWithItsLabelOnTheFirst) {
  // 22:00 on the 15th to 02:00 on the 16th: 22 × 60 = 1320 puts the bar at 1320 to 1440 in the
  // first cell, and at 1440 to 1560 in the second, which begins at x 1440.
  Add({"J1", "O1", "D1", 1, 10, 0, 0, "M1", 0, Dec(15, 22), Dec(16, 2), "J1", 240, 1})->REMARK = "仕上げ";
  Rebuild();
  const TGanttBox cell{0, 0, 1440, 24};
  const TCellLook first = CellLook(data, params, TBoardMode::Move, "M1", Dec(15), cell);
  ASSERT_EQ(first.bars.size(), 1u);
  const TBarLook& a = first.bars[0];
  EXPECT_EQ(Show(a.bar), "(1320,0)-(1440,12)");
  EXPECT_TRUE(a.startsHere);
  EXPECT_TRUE(a.marks);
  EXPECT_EQ(a.directionImage, 3) << "placed backward";
  EXPECT_EQ(a.pinImage, -1);
  // The label joins order, drawing and the order line's remark from the cache, then the part name
  // with the job's own remark in brackets.
  EXPECT_EQ(a.label, "[O1]D1(至急)\r\n部品Ａ１(仕上げ)");
  EXPECT_EQ(Show(a.labelBox), "(1320,8)-(1440,24)");
  EXPECT_EQ(a.color, params.Color(kColorNormal));

  const TCellLook second = CellLook(data, params, TBoardMode::Move, "M1", Dec(16), {1440, 0, 2880, 24});
  ASSERT_EQ(second.bars.size(), 1u);
  EXPECT_EQ(Show(second.bars[0].bar), "(1440,0)-(1560,12)");
  // On the second day the bar only goes on: no start, no marks and no start pieces.
  EXPECT_FALSE(second.bars[0].startsHere);
  EXPECT_FALSE(second.bars[0].marks);
  EXPECT_TRUE(second.bars[0].startPieces.empty());
}

TEST_F(BoardCache, ABarShowsFullInsideFramesAndAsAThinBandOutside) {
  // IN lies in the 08:00 frame, OUT before every frame, and N in the night frame that starts at
  // 22:00.
  Add({"IN", "O1", "D1", 1, 10, 0, 0, "M1", 0, Dec(15, 9), Dec(15, 10), "IN", 60, 1});
  Add({"OUT", "O1", "D1", 2, 10, 0, 0, "M1", 0, Dec(15, 6), Dec(15, 7), "OUT", 60, 1});
  TLinkNode* night = Add({"N", "O2", "D1", 1, 10, 0, 0, "M1", 1, Dec(15, 22), Dec(15, 23), "N", 60, 1});
  night->SC_FG.SetBit(SC_FORWARD);
  night->SC_FG.SetBit(SC_RESFIXED);
  Rebuild();
  const TCellLook look = CellLook(data, params, TBoardMode::Move, "M1", Dec(15), {0, 0, 1440, 24});
  EXPECT_FALSE(look.lanes.outside);
  EXPECT_EQ(Show(look.lanes.lanes), "(0,0)-(1440,12) (0,13)-(1440,23)");
  // Each lane's thin band lies across its middle: y 5 to 7 in the day lane, 17 to 19 in the night
  // lane.
  EXPECT_EQ(Show(look.lanes.bands), "(0,5)-(1440,7) (0,17)-(1440,19)");
  EXPECT_EQ(look.lanes.dividerY, 12);
  std::set<std::string> frames;
  for (const TFrameBox& f : look.frames) frames.insert(Show(f.box) + (f.night ? "n" : "d"));
  // The day frames at 08:00 and 13:00 give 480 to 720 and 780 to 1020; the 14th's night frame runs
  // to 03:00, giving 0 to 180.
  EXPECT_EQ(frames, (std::set<std::string>{"(0,13)-(180,23)n", "(480,0)-(720,12)d", "(780,0)-(1020,12)d",
                                           "(1320,13)-(1440,23)n"}))
      << "the night from the evening before runs into the morning";
  ASSERT_EQ(look.bars.size(), 3u);
  std::map<std::string, const TBarLook*> bars;
  for (const TBarLook& bar : look.bars) bars[bar.job->SPC_ID] = &bar;
  // A bar's pieces are its band part and its part inside a frame: 09:00 to 10:00 gives 540 to 600
  // in both.
  EXPECT_EQ(Show(bars["IN"]->pieces), "(540,5)-(600,7) (540,0)-(600,12)") << "its band and its frame";
  EXPECT_EQ(Show(bars["OUT"]->pieces), "(360,5)-(420,7)") << "outside every frame: the band only";
  // The start piece is one pixel wide at the bar's left edge, inside the band.
  EXPECT_EQ(Show(bars["OUT"]->startPieces), "(360,5)-(361,7)");
  EXPECT_EQ(Show(bars["N"]->bar), "(1320,13)-(1380,23)") << "the night lane";
  EXPECT_EQ(bars["N"]->directionImage, 2);
  EXPECT_EQ(bars["N"]->pinImage, 1);
  EXPECT_FALSE(bars["OUT"]->label.empty());

  // A job of an order line the cache does not hold carries no marks.
  Add({"X", "O9", "D1", 1, 10, 0, 0, "M1", 0, Dec(16, 9), Dec(16, 10), "X", 60, 1});
  Rebuild();
  const TCellLook other = CellLook(data, params, TBoardMode::Move, "M1", Dec(16), {0, 0, 1440, 24});
  ASSERT_EQ(other.bars.size(), 1u);
  EXPECT_TRUE(other.bars[0].startsHere);
  EXPECT_FALSE(other.bars[0].marks);
  EXPECT_EQ(other.bars[0].label, "");
}

TEST_F(BoardCache, AnOutsideResourceHasALaneForEachJobItRunsAtOnce) {
  Add({"A", "O1", "D1", 1, 10, 0, 0, "S1", 0, Dec(15, 8), Dec(15, 10), "A", 120, 1});
  Add({"B", "O1", "D1", 2, 10, 0, 0, "S1", 0, Dec(15, 9), Dec(15, 11), "B", 120, 1});
  TLinkNode* c = Add({"C", "O2", "D1", 1, 10, 0, 0, "S1", 0, Dec(15, 9, 30), Dec(15, 12), "C", 150, 1});
  Rebuild();
  // A runs 08:00 to 10:00, B 09:00 to 11:00 and C 09:30 to 12:00, so from 09:30 to 10:00 all three
  // overlap, giving three lanes.
  ASSERT_EQ(data.LinkNodeManager.Accum.GetLanes("S1"), 3);
  const TCellLook look = CellLook(data, params, TBoardMode::Move, "S1", Dec(15), {0, 48, 1440, 96});
  EXPECT_TRUE(look.lanes.outside);
  // The 48-pixel row splits into three lanes of 16, each one pixel short at the bottom: 48 to 63,
  // 64 to 79, 80 to 95.
  EXPECT_EQ(Show(look.lanes.lanes), "(0,48)-(1440,63) (0,64)-(1440,79) (0,80)-(1440,95)");
  EXPECT_EQ(look.lanes.dividerY, -1);
  ASSERT_EQ(look.frames.size(), 1u);
  // S1's one frame, 08:00 plus 600 minutes, gives 480 to 1080.
  EXPECT_EQ(Show(look.frames[0].box), "(480,48)-(1080,96)") << "day frames over the whole row";
  ASSERT_EQ(look.bars.size(), 3u);
  EXPECT_EQ(look.bars[2].job, c);
  // C's 09:30 and 12:00 give x 570 and 720 in the third lane.
  EXPECT_EQ(Show(look.bars[2].bar), "(570,80)-(720,95)") << "the lower third";

  TGanttBox box;
  // Given a box over the whole row, JobBarBox reaches down to 96, one pixel past the lane the cell
  // paints.
  ASSERT_TRUE(JobBarBox(data, *c, {570, 48, 720, 96}, box));
  EXPECT_EQ(Show(box), "(570,80)-(720,96)") << "the overlay's box is the lower third as well";
}

TEST_F(BoardCache, BarRectanglesTakeTheHalfOfTheirFrameKind) {
  TLinkNode* day = Add({"D", "O1", "D1", 1, 10, 0, 0, "M1", 0, Dec(15, 9), Dec(15, 10), "D", 60, 1});
  TLinkNode* night = Add({"N", "O1", "D1", 1, 20, 0, 0, "M1", 1, Dec(15, 22), Dec(15, 23), "N", 60, 1});
  TLinkNode* lost = Add({"L", "O1", "D1", 1, 30, 0, 0, "Q7", 0, Dec(15, 9), Dec(15, 10), "L", 60, 1});
  Rebuild();
  TGanttBox box;
  // An in-house resource splits the given box in halves: a day job takes 24 to 36, a night job
  // (DN_FG 1) 36 to 48.
  ASSERT_TRUE(JobBarBox(data, *day, {10, 24, 100, 48}, box));
  EXPECT_EQ(Show(box), "(10,24)-(100,36)");
  ASSERT_TRUE(JobBarBox(data, *night, {10, 24, 100, 48}, box));
  EXPECT_EQ(Show(box), "(10,36)-(100,48)");
  EXPECT_FALSE(JobBarBox(data, *lost, {10, 24, 100, 48}, box)) << "a resource the master does not hold";
}

// The overlay with a bar box of a minute a pixel from the 15th, one row of
// 24 pixels per resource.
TEST_F(BoardCache, TheOverlayOutlinesMarkedJobsAndTheSelectedLot) {
  TLinkNode* a = Add({"A", "O1", "D1", 1, 10, 0, 0, "M1", 0, Dec(15, 8), Dec(15, 11), "A", 60, 1});
  TLinkNode* b = Add({"B", "O1", "D1", 1, 20, 0, 0, "M1", 0, Dec(15, 10), Dec(15, 12), "B", 60, 1});
  TLinkNode* c = Add({"C", "O1", "D1", 1, 30, 0, 0, "S1", 0, Dec(15, 13), Dec(15, 14), "C", 60, 1});
  TLinkNode* d = Add({"D", "O2", "D1", 1, 10, 0, 0, "M1", 0, Dec(16, 8), Dec(16, 9), "D", 60, 1});
  TLinkNode* e = Add({"E", "O2", "D1", 1, 20, 0, 0, "S1", 0, Dec(17, 8), Dec(17, 9), "E", 60, 1});
  d->ATT_FG = 1;
  e->NewFlag = 1;
  c->ATT_FG = 1;
  Rebuild();
  const std::vector<std::string> rows = {"M1", "S1"};
  // Bars on a scale of a pixel a minute from the 15th's midnight, 24 pixels a row: A's 08:00 to
  // 11:00 becomes 480 to 660 in row 0.
  auto barBox = [&](const TLinkNode& job, TGanttBox& box) {
    const int row = job.RES_ID == "M1" ? 0 : 1;
    const int x1 = static_cast<int>(MinutesBetween(Dec(15), job.ST_TM));
    const int x2 = static_cast<int>(MinutesBetween(Dec(15), job.ED_TM));
    return JobBarBox(data, job, {x1, row * 24, x2, row * 24 + 24}, box);
  };
  auto shown = [](const std::vector<TOutline>& outlines) {
    std::string out;
    for (const TOutline& o : outlines) out += (out.empty() ? "" : " ") + Show(o.box) + "#" + std::to_string(o.color);
    return out;
  };
  const std::string seq = std::to_string(params.Color(kColorSeqErr));
  const std::string mark = std::to_string(params.Color(kColorMark));
  const std::string fresh = std::to_string(params.Color(kColorNewOrder));

  TOverlay overlay = BuildOverlay(data, params, rows, Dec(15), Dec(16), barBox);
  // B starts at 10:00 while A ends at 11:00, so B's box 600 to 720 is marked; D on the 16th lies
  // at 1440 + 480 = 1920.
  EXPECT_EQ(shown(overlay.marks), "(600,0)-(720,12)#" + seq + " (1920,0)-(1980,12)#" + mark + " (780,24)-(840,48)#" +
                                      mark)
      << "B starts before A ends; D and C carry the mark; E lies after the painted days";
  EXPECT_TRUE(overlay.lot.empty());

  params.SelectJob(b);
  // Painting only the 17th puts E's 08:00 at 2 × 1440 + 480 = 3360.
  overlay = BuildOverlay(data, params, rows, Dec(17), Dec(17), barBox);
  EXPECT_EQ(shown(overlay.marks), "(3360,24)-(3420,48)#" + fresh);
  EXPECT_EQ(shown(overlay.lot), "(480,0)-(660,12)#" + std::to_string(params.Color(kColorLinked)) + " (600,0)-(720,12)#" +
                                    std::to_string(params.Color(kColorSelect)) + " (780,24)-(840,48)#" +
                                    std::to_string(params.Color(kColorLinked)))
      << "the whole lot, wherever it lies";
  ASSERT_EQ(overlay.lines.size(), 2u);
  auto line = [](const TLotLine& l) {
    return std::to_string(l.x1) + "," + std::to_string(l.y1) + ">" + std::to_string(l.x2) + "," + std::to_string(l.y2);
  };
  // Each line runs from one lot job's bottom-right corner to the next one's top-left: A's (660,12)
  // to B's (600,0), then B's (720,12) to C's (780,24).
  EXPECT_EQ(line(overlay.lines[0]), "660,12>600,0");
  EXPECT_EQ(line(overlay.lines[1]), "720,12>780,24");

  // Setting the select colour to 255 must recolour only the selected job's outline, the second of
  // the lot.
  params.SetColor(kColorSelect, 255);
  overlay = BuildOverlay(data, params, rows, Dec(17), Dec(17), barBox);
  ASSERT_EQ(overlay.lot.size(), 3u);
  EXPECT_EQ(overlay.lot[1].color, 255) << "MRL_GANTT_COLOR_SELECT 255 outlines the selected job in red";
  EXPECT_EQ(overlay.lineColor, params.Color(kColorLine));
  static_cast<void>(a);
}

TEST(BoardRegion, ABoxIsCutToEachRegionBoxItMeets) {
  const std::vector<TGanttBox> region = {{0, 5, 100, 7}, {40, 0, 60, 12}, {200, 0, 300, 12}};
  // The box is cut to each region box in turn and empty cuts are dropped: (30,0)-(50,12) meets the
  // band in (30,5)-(50,7) and the frame in (40,0)-(50,12), and misses the third.
  EXPECT_EQ(Show(ClipToRegion({30, 0, 50, 12}, region)), "(30,5)-(50,7) (40,0)-(50,12)");
  EXPECT_EQ(Show(ClipToRegion({150, 0, 160, 12}, region)), "");
  EXPECT_EQ(Show(ClipToRegion({70, 0, 70, 12}, region)), "") << "an empty bar";
}

}  // namespace
}  // namespace mirelo
