// The logic of the board's side panels over a real data file (the small
// shop and the panel orders): the order list's rows, lamps and not-listed
// rules, its search and the leaving-out of repeated numbers; the texts of
// the information panel; the checks and the apply of the properties panel
// with a move that follows the engine's contract; the storing of a colour;
// the routing pane's steps, captions and widths.
#include <gtest/gtest.h>

#include "board/ganttcolors.h"
#include "board/jobproperties.h"
#include "board/orderinfo.h"
#include "board/orderlist.h"
#include "board/planboard.h"
#include "board/routingsteps.h"
#include "dbtest.h"
#include "jobprint.h"
#include "model/databasedata.h"
#include "panelshop.h"
#include "smallshop.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using test::Dec;
using test::Show;
using test::Value;

TDateTimeEx Jan(int day, int hour = 0, int minute = 0) { return TDateTimeEx::FromParts(2027, 1, day, hour, minute); }

class Panels : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    OpenOwnFile({test::kSmallShop, test::kPanelShop});
    // Every setting is read through a lookup that returns an empty string for any key, so no
    // stored setting reaches the board in these tests.
    board.ReadSettings([](const std::string&) { return std::string(); });
    // The plan must load before any test runs; the assertion stops SetUp and shows the reload's
    // error text if it does not.
    const TReloadOutcome outcome = board.Reload(db);
    ASSERT_TRUE(outcome.loaded) << outcome.error;
  }
  TDatabaseData& Data() { return board.Data(); }
  TLinkNodeManager& Jobs() { return Data().LinkNodeManager; }
  // Looks a job up by its SPC_ID. A missing id is reported with the id but does not stop the test,
  // and the caller then gets nullptr.
  TLinkNode* Job(const char* spcId) {
    TLinkNode* job = Jobs().FindBySpcId(spcId);
    EXPECT_NE(job, nullptr) << spcId;
    return job;
  }

  // The clock is declared before the board so that it is built first: members are built in
  // declaration order, and the board takes the clock when it is built.
  TFixedClock clock{Dec(14, 10)};
  TPlanBoard board{clock};
};

// ---- Order list

TEST_F(Panels, TheListHasOneRowPerLotWithOpenJobsInLotOrder) {
  // Each row is written as its key, the SPC_ID of its head job, the three lamp digits (status,
  // allocation, due) and its start day. A lot whose head has no start, such as 26-D02, ends with
  // an empty day.
  TOrderList list;
  list.Build(Data());
  std::vector<std::string> rows;
  for (const TOrderListRow& r : list.Rows())
    rows.push_back(r.key + " " + r.head->SPC_ID + " " + std::to_string(TOrderList::StatusLamp(r)) +
                   std::to_string(TOrderList::AllocationLamp(r)) + std::to_string(TOrderList::DueLamp(r)) + " " +
                   r.startDay);
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "O1,D1,0001 26-A01 000 ", "O1,D1,0002 26-A04 000 ", "O1,D2,0001 26-A07 000 ",
                      "O2,D1,0001 26-A09 000 ", "O3,D31,0001 26-C01 010 2027/01/05",
                      "O3,D32,0001 26-C05 010 2027/01/05",
                      // The first step is finished: the row starts at the second;
                      // lot 2 holds only finished steps and is not listed.
                      "O4,D41,0001 26-D02 000 ", "O5,D51,0001 26-E01 000 "}));
  // The count text is the row count with the given suffix attached, here eight rows.
  EXPECT_EQ(OrderCountText(list.Count(), " 件"), "8 件");
}

TEST_F(Panels, LampsAndNotListedRules) {
  // Lot O3/D31, due on 2027-01-05: its end is moved, its steps' statuses
  // and starts changed, and the list built again.
  struct Row {
    // Each case sets the end of the last step 26-C04, the status of the first step 26-C01 and
    // whether that step keeps its start. It then gives whether the lot is listed and the three
    // lamp values expected.
    const char* what;
    TDateTimeEx lastEnd;
    int firstStatus;
    bool firstPlaced;
    bool listed;
    int status, allocation, due;
  };
  // The due lamp turns on only after the midnight that ends the due day. An end at 2027-01-06
  // 00:00 is still in time, and one minute later gives 4. The status lamp follows an in-progress
  // first step, and the allocation lamp drops to 0 when that step has no start.
  const Row rows[] = {
      {"ends 23:59 on the due day", Jan(5, 23, 59), 0, true, true, 0, 1, 0},
      {"ends at the midnight after the due day: in time", Jan(6, 0, 0), 0, true, true, 0, 1, 0},
      {"ends 00:01 after the due day: late", Jan(6, 0, 1), 0, true, true, 0, 1, 4},
      {"first step in progress", Jan(5, 17), 1, true, true, 1, 1, 0},
      {"first step without a start", Jan(5, 17), 0, false, true, 0, 0, 0},
      {"every step finished", Jan(5, 17), 2, true, false, 0, 0, 0},
  };
  for (const Row& row : rows) {
    // The plan is reloaded for each case so that the edits of one case do not carry over into the
    // next.
    ASSERT_TRUE(board.Reload(db).loaded);
    TLinkNode* first = Job("26-C01");
    Job("26-C04")->ED_TM = row.lastEnd;
    first->STS_FG = row.firstStatus;
    // A default-built time clears the start, which leaves the first step unplaced.
    if (!row.firstPlaced) first->ST_TM = TDateTimeEx();
    if (!row.listed)
      for (const char* spc : {"26-C01", "26-C02", "26-C03", "26-C04"}) Job(spc)->STS_FG = 2;
    // The fields are written directly on the jobs, so the manager is rebuilt before the list reads
    // them.
    Jobs().Rebuild();
    TOrderList list;
    list.Build(Data());
    const int index = list.Find("O3,D31,0001");
    // Find gives -1 for a key that is not listed, so comparing `index >= 0` with the expected flag
    // checks both the listed and the not-listed outcome.
    ASSERT_EQ(index >= 0, row.listed) << row.what;
    if (!row.listed) continue;
    const TOrderListRow& r = list.Rows()[static_cast<size_t>(index)];
    EXPECT_EQ(TOrderList::StatusLamp(r), row.status) << row.what;
    EXPECT_EQ(TOrderList::AllocationLamp(r), row.allocation) << row.what;
    EXPECT_EQ(TOrderList::DueLamp(r), row.due) << row.what;
  }
}

TEST_F(Panels, NoOpenLotGivesNoRowAndZeroCount) {
  // Every job is marked finished, which empties the list. Search and Find then both return -1,
  // because there is no row to match.
  for (const auto& [key, job] : Jobs().Jobs()) job->STS_FG = 2;
  Jobs().Rebuild();
  TOrderList list;
  list.Build(Data());
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(OrderCountText(list.Count(), " 件"), "0 件");
  EXPECT_EQ(list.Search("O1"), -1);
  EXPECT_EQ(list.Find("O1,D1,0001"), -1);
}

TEST_F(Panels, SearchFindsTheFirstLotByPartOfItsNumbers) {
  TOrderList list;
  list.Build(Data());
  struct Row {
    const char* text;
    const char* key;  // "" for none
  };
  // The search matches part of the key, case-sensitively, in row order. "D3" hits O3,D31 before
  // O3,D32. "D1" hits the first O1 row. "4" first appears in O4,D41. An empty text, "d3", a part
  // name and "D9" find nothing.
  for (const Row& row : {Row{"D3", "O3,D31,0001"}, Row{"32", "O3,D32,0001"}, Row{"O2", "O2,D1,0001"},
                         Row{"D1", "O1,D1,0001"}, Row{"4", "O4,D41,0001"}, Row{"", ""}, Row{"d3", ""},
                         Row{"部品", ""}, Row{"D9", ""}}) {
    const int index = list.Search(row.text);
    // A -1 result is mapped to the empty key so that every case compares the same way.
    EXPECT_EQ(index < 0 ? std::string() : list.Rows()[static_cast<size_t>(index)].key, row.key) << row.text;
  }
}

TEST_F(Panels, RepeatedNumbersAreLeftOutBelowTheTopUnlessSelected) {
  TOrderList list;
  list.Build(Data());
  // Rows 0 and 1 are lots 1 and 2 of O1/D1, row 2 is O1/D2, row 3 O2/D1.
  struct Row {
    // index is the row, column is the cell's column, top is the first row on screen, and selected
    // marks the selected row.
    int index, column, top;
    bool selected, shows;
  };
  // Column 0 hides a row's order number when it equals the order number of the row above, and
  // column 1 does the same for the line number. Row 2 (O1/D2) hides O1 but shows D2. Row 5
  // (O3/D32) hides O3 but shows D32. A row at the top of the view, or a selected row, always
  // shows.
  const Row rows[] = {{0, 0, 0, false, true},  {1, 0, 0, false, false}, {1, 1, 0, false, false},
                      {1, 0, 1, false, true},  {1, 1, 0, true, true},   {2, 0, 0, false, false},
                      {2, 1, 0, false, true},  {3, 0, 0, false, true},  {3, 1, 0, false, true},
                      {5, 0, 0, false, false}, {5, 1, 0, false, true}};
  for (const Row& row : rows)
    EXPECT_EQ(list.ShowsIds(row.index, row.column, row.top, row.selected), row.shows)
        << row.index << "," << row.column << " top " << row.top;
}

// A lot's number over its name in a list cell, with line heights of the
// form's font (a pixel more than its size): the row of 26 pixels is too low
// for two lines of 12 or 11, so both are drawn at 10, one under the other
// inside the inset of 2; a higher cell keeps the size; the lower line
// always ends at the inset above the bottom.
TEST(OrderListCell, TheNumberAndTheNameLieOneAboveTheOther) {
  // Each font size gives a line height of size + 1.
  const auto lineHeight = [](int size) { return size + 1; };
  struct Row {
    int top, bottom, size;
    const char* lines;  // size: upper top-bottom, lower top-bottom
  };
  // In a 26-pixel cell the inset of 2 leaves 22 pixels. Two lines of size 12 need 26 pixels and
  // size 11 needs 24, so size 10 is used: 11 pixels each, from 2 to 13 and from 13 to 24. In a
  // 40-pixel cell size 12 fits, and the lower line is pushed down to end at 38.
  const Row rows[] = {
      {0, 26, 12, "10: 2-13, 13-24"},
      {52, 78, 12, "10: 54-65, 65-76"},  // the third row of the grid
      {0, 30, 12, "12: 2-15, 15-28"},
      {0, 40, 12, "12: 2-15, 25-38"},
      {0, 6, 12, "1: 2-4, 2-4"},  // no room: the smallest size, overlapping
  };
  for (const Row& r : rows) {
    // The arguments are the cell's top and bottom, an inset of 2, the font size wanted and the
    // line-height rule.
    const TTwoLines l = TwoLines(r.top, r.bottom, 2, r.size, lineHeight);
    const std::string text = std::to_string(l.size) + ": " + std::to_string(l.upperTop) + "-" +
                             std::to_string(l.upperBottom) + ", " + std::to_string(l.lowerTop) + "-" +
                             std::to_string(l.lowerBottom);
    EXPECT_EQ(text, r.lines) << r.top << ".." << r.bottom;
  }
}

// ---- Information panel

TEST_F(Panels, InformationTextsOfOrderAndLine) {
  // The order holds ten texts and the line holds seven. The last text of each is the stored status
  // (0 for O3 and D31, 1 for O4 and D41).
  struct Row {
    const char* spcId;
    std::vector<std::string> order, detail;
  };
  // 26-C03 shows 4/5 where 26-C01 shows 5/5. C03 is linked with 26-C05, two pieces each, so the
  // group counts 4 of the line's 5. O4's empty name and NULL customer show as empty texts, and its
  // amount of 0 shows as ¥0.
  const Row rows[] = {
      {"26-C01",
       {"O3", "製品Ｃ", "2027/01/15", "¥5,000,000", "北辰工業", "2026/12/01", "1,234,567", "¥98,765,432", "量産", "0"},
       {"D31", "部品Ｃ１", "2027/01/05", "2026/12/14", "5/5", "先行", "0"}},
      {"26-C03",
       {"O3", "製品Ｃ", "2027/01/15", "¥5,000,000", "北辰工業", "2026/12/01", "1,234,567", "¥98,765,432", "量産", "0"},
       {"D31", "部品Ｃ１", "2027/01/05", "2026/12/14", "4/5", "先行", "0"}},
      {"26-D02", {"O4", "", "2027/01/20", "¥0", "", "2026/12/02", "5", "¥0", "", "1"},
       {"D41", "", "2027/01/18", "2026/12/14", "5/10", "", "1"}},
      // The order is finished, so the cache does not hold it: nothing shows.
      {"26-E01", {}, {}},
  };
  for (const Row& row : rows) {
    const TJobInfo info = JobInfo(Data(), Job(row.spcId));
    EXPECT_EQ(info.order, row.order) << row.spcId;
    EXPECT_EQ(info.detail, row.detail) << row.spcId;
  }
  // With no job at all, the information comes back empty.
  EXPECT_TRUE(JobInfo(Data(), nullptr).order.empty());
}

TEST(OrderInfo, QuantityZeroHidesQuantityAndAmount) {
  TT_ORDER_DATA order;
  order.QTY_CT = 0;
  order.AMT_CT = 1500;
  // Index 6 holds the quantity and index 7 the amount. A quantity of 0 blanks both, even with an
  // amount of 1500. A quantity of 5 with an amount of 0 still shows ¥0.
  std::vector<std::string> v = OrderInfoValues(order);
  EXPECT_EQ(v[6], "");
  EXPECT_EQ(v[7], "");
  order.QTY_CT = 5;
  order.AMT_CT = 0;
  v = OrderInfoValues(order);
  EXPECT_EQ(v[6], "5");
  EXPECT_EQ(v[7], "¥0");
  // The thousands grouping keeps the minus sign, and a number under 1,000 gets no separator.
  EXPECT_EQ(ThousandsText(-1234567), "-1,234,567");
  EXPECT_EQ(ThousandsText(999), "999");
  // Status 1 picks the second wording. Status 7 has no wording, so the last argument is returned
  // as it stands.
  EXPECT_EQ(StatusWording(1, "(未着手)", "(仕掛中)", "(完了)", "1"), "(仕掛中)");
  EXPECT_EQ(StatusWording(7, "(未着手)", "(仕掛中)", "(完了)", "7"), "7");
}

// ---- Properties panel

TEST_F(Panels, PropertiesShowTheJobAndItsLinkGroup) {
  TPropertiesView v = ShowJobProperties(Data(), Job("26-C03"));
  EXPECT_EQ(v.count, "4/5") << "two linked jobs of two pieces on a line of five";
  // The group of 26-C03 and 26-C05 runs two hours, 13:00 to 15:00, which is 4 pieces at 30 minutes
  // each, 120 minutes in all.
  EXPECT_EQ(v.hours * 60 + v.minutes, 120);
  EXPECT_EQ(v.start, "2027/01/05");
  EXPECT_EQ(v.RES_ID, "M1");
  EXPECT_EQ(v.fix, TFixState::None);
  EXPECT_TRUE(v.forward);
  EXPECT_TRUE(v.canApply);
  // 26-D02 has no resource and no start, and its order's product name is empty.
  v = ShowJobProperties(Data(), Job("26-D02"));
  EXPECT_FALSE(v.canApply) << "no resource: 設定 is disabled";
  EXPECT_EQ(v.start, "");
  EXPECT_EQ(v.PR_NM, "");
}

// Turns the panel's view into the input it would send, as if nothing had been typed, so that a
// test can change one field and keep the rest. Hours and minutes become text, as in the edit
// boxes. directionToLot is not set here.
TPropertiesInput InputOf(const TPropertiesView& v) {
  TPropertiesInput in;
  in.REMARK = v.REMARK;
  in.RES_ID = v.RES_ID;
  in.start = v.start;
  in.hours = std::to_string(v.hours);
  in.minutes = std::to_string(v.minutes);
  in.fix = v.fix;
  in.forward = v.forward;
  in.attention = v.attention;
  in.ATT_RMK = v.ATT_RMK;
  return in;
}

TEST_F(Panels, PropertiesChecksInOrder) {
  TLinkNode* job = Job("26-C01");
  const TPropertiesInput shown = InputOf(ShowJobProperties(Data(), job));
  // The board's span is the range a typed start must fall in. Both ends are allowed, as the cases
  // below show.
  const TDateTimeEx first = board.Params.SpanStart, last = board.Params.SpanEnd;
  ASSERT_EQ(Show(first), "2026-06-17 00:00");
  struct Row {
    const char* what;
    std::function<void(TPropertiesInput&)> change;
    TPropertiesField field;
    const char* firstLine;
  };
  // A day is turned into the separated date text that the start field takes.
  const auto day = [](TDateTimeEx t) { return t.YYYYMMDDSep(); };
  // Each case changes one field of the input as shown. The check reports the field that failed
  // first and the first line of its message, or None and an empty line when the input passes.
  // "2027/13/01" has no month 13, so it is not a date.
  const Row rows[] = {
      {"as shown", [](TPropertiesInput&) {}, TPropertiesField::None, ""},
      {"no resource", [](TPropertiesInput& in) { in.RES_ID = ""; }, TPropertiesField::Resource, "選択されていません。"},
      {"no date", [](TPropertiesInput& in) { in.start = "2027/13/01"; }, TPropertiesField::Start,
       "正しい日付を入力してください。"},
      {"empty date", [](TPropertiesInput& in) { in.start = ""; }, TPropertiesField::Start,
       "正しい日付を入力してください。"},
      {"the board's first day", [&](TPropertiesInput& in) { in.start = day(first); }, TPropertiesField::None, ""},
      {"one day before it", [&](TPropertiesInput& in) { in.start = day(first.AddDays(-1)); }, TPropertiesField::Start,
       "範囲外の日付が指定されています。"},
      {"the board's last day", [&](TPropertiesInput& in) { in.start = day(last); }, TPropertiesField::None, ""},
      {"one day after it", [&](TPropertiesInput& in) { in.start = day(last.AddDays(1)); }, TPropertiesField::Start,
       "範囲外の日付が指定されています。"},
      {"2927 h 59 min",
       [](TPropertiesInput& in) {
         // 2927 h 59 min is 175,679 minutes and passes. 2928 h is 175,680 minutes and is refused
         // as too large.
         in.hours = "2927";
         in.minutes = "59";
       },
       TPropertiesField::None, ""},
      {"2928 h",
       [](TPropertiesInput& in) {
         in.hours = "2928";
         in.minutes = "0";
       },
       TPropertiesField::Time, "加工時間が大きすぎます。"},
      {"empty time fields count 0",
       [](TPropertiesInput& in) {
         // Empty hour and minute fields are taken as 0 and pass the check.
         in.hours = "";
         in.minutes = "";
       },
       TPropertiesField::None, ""},
  };
  for (const Row& row : rows) {
    TPropertiesInput in = shown;
    row.change(in);
    const TPropertiesCheck check = CheckProperties(in, Jobs(), job, first, last);
    EXPECT_EQ(check.field, row.field) << row.what;
    EXPECT_EQ(check.lines.empty() ? "" : check.lines[0], row.firstLine) << row.what;
  }
}

TEST_F(Panels, ATimeChangeOnALinkGroupOfNoPiecesIsRefused) {
  // Both members of the link group LNK-C get a piece count of 0, so the group has no pieces to
  // divide a time over.
  for (const char* spc : {"26-C03", "26-C05"}) Job(spc)->MNF_CT = 0;
  TLinkNode* job = Job("26-C03");
  TPropertiesInput in = InputOf(ShowJobProperties(Data(), job));
  TPropertiesCheck check = CheckProperties(in, Jobs(), job, board.Params.SpanStart, board.Params.SpanEnd);
  EXPECT_TRUE(check.ok()) << "the time as it is";
  in.hours = "3";
  // The same time passes, but a changed time is refused on the Time field under the total-time
  // title.
  check = CheckProperties(in, Jobs(), job, board.Params.SpanStart, board.Params.SpanEnd);
  EXPECT_EQ(check.field, TPropertiesField::Time);
  EXPECT_EQ(check.title, "総加工時間");
  // Applied all the same, it would not divide by zero nor move.
  int moves = 0;
  const TApplyOutcome out =
      ApplyProperties(Jobs(), job, in, [&moves](TLinkNode*, const std::string&, int, TDateTimeEx) { return ++moves, true; });
  EXPECT_FALSE(out.moved);
  EXPECT_EQ(moves, 0);
  // The per-piece time stays at the 30 minutes from the data file.
  EXPECT_EQ(job->MNF_TM, 30);
}

// The engine's move as its contract reads: the job and its link group go
// to the resource and lane from the start on, as long as the group's time;
// refused with nothing changed for a resource named in `refuse`.
struct TContractMove {
  explicit TContractMove(TLinkNodeManager& jobs) : jobs_(jobs) {}
  // Each call is recorded as "resource lane start". A refused resource returns false before any
  // member is touched.
  bool operator()(TLinkNode* job, const std::string& resId, int dnFg, TDateTimeEx start) {
    calls.push_back(resId + " " + std::to_string(dnFg) + " " + Show(start));
    if (resId == refuse) return false;
    // The end comes from the group's total minutes as they are at the time of the call. When the
    // time changes, the new per-piece time is already on the jobs by then: 26-C02 at 36 min × 5
    // pieces ends at 13:00 when it starts at 10:00.
    const TDateTimeEx end = start.AddMinutes(jobs_.Linker.TotalMinutes(job));
    // Every member of the link group gets the same resource, lane, start and end, so a group stays
    // together.
    jobs_.Linker.ForEachMember(job, [&](TLinkNode* member) {
      member->RES_ID = resId;
      member->DN_FG = dnFg;
      member->ST_TM = start;
      member->ED_TM = end;
    });
    return true;
  }
  // A reference to the fixture's job manager, which must outlive this object.
  TLinkNodeManager& jobs_;
  std::string refuse;
  std::vector<std::string> calls;
};

TEST_F(Panels, ANewResourceOrDayMovesAndFixesATimeChangeOnlyMoves) {
  TContractMove move(Jobs());
  TLinkNode* job = Job("26-C01");
  TPropertiesInput in = InputOf(ShowJobProperties(Data(), job));
  in.RES_ID = "M2";
  in.start = "2027/01/06";
  // std::ref makes the calls land on `move` itself, so its recorded calls can be read afterwards.
  TApplyOutcome out = ApplyProperties(Jobs(), job, in, std::ref(move));
  EXPECT_TRUE(out.changed && out.moved && !out.refused);
  EXPECT_EQ(move.calls, (std::vector<std::string>{"M2 0 2027-01-06 00:00"})) << "the typed day at midnight";
  // A new resource and day fix both the time and the resource.
  EXPECT_TRUE(job->SC_FG.HasBit(SC_FIXED) && job->SC_FG.HasBit(SC_RESFIXED)) << "bits 2 and 4";

  // Time only: 3 h on 5 pieces, 36 min each, from the job's own start.
  TLinkNode* other = Job("26-C02");
  in = InputOf(ShowJobProperties(Data(), other));
  // 3 h is 180 min over the line's 5 pieces, which gives 36 min each. The job moves from its own
  // start of 10:00 on M1, lane 0.
  in.hours = "3";
  move.calls.clear();
  out = ApplyProperties(Jobs(), other, in, std::ref(move));
  EXPECT_TRUE(out.moved);
  EXPECT_EQ(move.calls, (std::vector<std::string>{"M1 0 2027-01-05 10:00"}));
  EXPECT_EQ(other->MNF_TM, 36);
  // A change of time alone leaves the fix state as chosen in the panel, which is none here.
  EXPECT_EQ(other->SC_FG.Value(), 0u) << "the fix state as chosen";
  EXPECT_EQ(Show(other->ED_TM), "2027-01-05 13:00");
}

TEST_F(Panels, AJobWhoseResourceStaysKeepsItsLane) {
  TContractMove move(Jobs());
  TLinkNode* job = Job("26-C01");
  // The job is put on lane 1 first, so it can be seen whether later applies keep that lane.
  job->DN_FG = 1;
  TPropertiesInput in = InputOf(ShowJobProperties(Data(), job));
  in.start = "2027/01/07";
  // Only the day changes here, and the resource stays M1.
  ApplyProperties(Jobs(), job, in, std::ref(move));
  in = InputOf(ShowJobProperties(Data(), job));
  in.RES_ID = "M2";
  // The resource changes to M2 and keeps the day from the first apply.
  ApplyProperties(Jobs(), job, in, std::ref(move));
  EXPECT_EQ(move.calls, (std::vector<std::string>{"M1 1 2027-01-07 00:00", "M2 0 2027-01-07 00:00"}))
      << "the same resource keeps the night lane, a new one takes the day lane";
}

TEST_F(Panels, ARefusedMoveLeavesNoStaleTimeAndKeepsTheRest) {
  TContractMove move(Jobs());
  // Every move to M2 is refused, while the other changes in the same apply still go through.
  move.refuse = "M2";
  TLinkNode* job = Job("26-C03");
  TLinkNode* mate = Job("26-C05");
  TPropertiesInput in = InputOf(ShowJobProperties(Data(), job));
  in.REMARK = "段取り注意";
  in.RES_ID = "M2";
  in.hours = "3";
  in.fix = TFixState::ResourceFixed;
  in.attention = true;
  in.ATT_RMK = "治具";
  const TApplyOutcome out = ApplyProperties(Jobs(), job, in, std::ref(move));
  // The apply counts as a change, but it reports the move as refused and not as made.
  EXPECT_TRUE(out.changed && out.refused && !out.moved);
  // Neither member of the group keeps the new time: both stay at 30 min per piece on M1, 13:00 to
  // 15:00.
  for (TLinkNode* j : {job, mate}) {
    EXPECT_EQ(j->MNF_TM, 30) << j->SPC_ID << ": the time per piece as before";
    EXPECT_EQ(j->RES_ID, "M1") << j->SPC_ID;
    EXPECT_EQ(Show(j->ST_TM), "2027-01-05 13:00") << j->SPC_ID;
    EXPECT_EQ(Show(j->ED_TM), "2027-01-05 15:00") << j->SPC_ID;
  }
  EXPECT_EQ(job->REMARK, "段取り注意");
  // 8 is the job's stored SC_FG from the data file, and 4 is added for "resource fixed". No
  // time-fix bit is set, because nothing moved.
  EXPECT_EQ(job->SC_FG.Value(), 4u | 8u) << "resource fixed as typed, no time fix from the move";
  EXPECT_EQ(job->ATT_FG, 1);
  EXPECT_EQ(job->ATT_RMK, "治具");
}

TEST_F(Panels, TimePerPieceIsTheTotalOverTheGroupsPieces) {
  TContractMove move(Jobs());
  TLinkNode* job = Job("26-C03");
  TLinkNode* mate = Job("26-C05");
  TPropertiesInput in = InputOf(ShowJobProperties(Data(), job));
  in.hours = "2";
  in.minutes = "30";
  TApplyOutcome out = ApplyProperties(Jobs(), job, in, std::ref(move));
  EXPECT_TRUE(out.moved);
  // 2 h 30 min is 150 minutes over the group's 2 + 2 pieces. 150 divided by 4 is 37 as a whole
  // number, and the remaining 2 minutes are dropped.
  EXPECT_EQ(job->MNF_TM, 37) << "150 div 4";
  EXPECT_EQ(mate->MNF_TM, 37);
  // The contract move carried the whole group, so the mate follows the job's resource and fix
  // state.
  EXPECT_EQ(mate->RES_ID, job->RES_ID) << "the group follows the moved job";
  EXPECT_EQ(mate->SC_FG.Value(), job->SC_FG.Value());

  move.calls.clear();
  in = InputOf(ShowJobProperties(Data(), job));
  in.hours = "0";
  in.minutes = "3";
  out = ApplyProperties(Jobs(), job, in, std::ref(move));
  EXPECT_FALSE(out.moved);
  // 3 minutes over 4 pieces is 0 per piece. The apply then makes no move and keeps 37.
  EXPECT_TRUE(move.calls.empty()) << "3 min on 4 pieces is no time per piece";
  EXPECT_EQ(job->MNF_TM, 37);
}

TEST_F(Panels, FlagsGoToTheWholeLotWhenAsked) {
  TLinkNode* job = Job("26-C02");
  TPropertiesInput in = InputOf(ShowJobProperties(Data(), job));
  in.forward = true;
  in.directionToLot = true;
  in.fix = TFixState::Fixed;
  // No move callable is passed, since only flags change here.
  const TApplyOutcome out = ApplyProperties(Jobs(), job, in, nullptr);
  EXPECT_TRUE(out.changed);
  EXPECT_FALSE(out.moved);
  // Forward, with directionToLot set, reaches all four steps of the lot, 26-C01 to 26-C04.
  for (const char* spc : {"26-C01", "26-C02", "26-C03", "26-C04"})
    EXPECT_TRUE(Job(spc)->SC_FG.HasBit(SC_FORWARD)) << spc;
  EXPECT_TRUE(job->SC_FG.HasBit(SC_FIXED));
  EXPECT_FALSE(Job("26-C01")->SC_FG.HasBit(SC_FIXED)) << "the fix state on the job alone";

  // Resource fixed from fixed clears the time fix; none clears both.
  in = InputOf(ShowJobProperties(Data(), job));
  in.fix = TFixState::ResourceFixed;
  ApplyProperties(Jobs(), job, in, nullptr);
  // Mask 6 covers bits 2 and 4, the time-fix and resource-fix bits. ResourceFixed leaves only 4,
  // and None clears both.
  EXPECT_EQ(job->SC_FG.Value() & 6u, 4u);
  in.fix = TFixState::None;
  ApplyProperties(Jobs(), job, in, nullptr);
  EXPECT_EQ(job->SC_FG.Value() & 6u, 0u);
}

TEST(JobProperties, StartTextIsReformattedOnLeaving) {
  const TFixedClock clock(Dec(14, 10));
  // Month and day are padded to two digits.
  EXPECT_EQ(ReformatStart("2027/1/5", clock), "2027/01/05");
  // "0105" is read as month and day in the clock's year, 2026, even though that date has already
  // passed.
  EXPECT_EQ(ReformatStart("0105", clock), "2026/01/05") << "no roll forward: this year's January";
  // Text that is not a date comes back empty.
  EXPECT_EQ(ReformatStart("abc", clock), "");
}

// ---- Colours

TEST_F(Panels, AColourIsStoredAlsoWhenItsRowIsMissing) {
  const TAuditInfo audit = TAuditInfo::Make("TFrm3::UpdateColor", "colorpanel", Dec(14, 10));
  std::string error;
  // Item 1 is stored under MRL_GANTT_COLOR_NORMAL. 0xFF0000 is read back as its decimal value
  // 16711680, and the audit's function name is recorded in UD_FNC.
  EXPECT_EQ(StoreGanttColor(db, 1, 0xFF0000, audit, error), TStoreColor::Updated) << error;
  const char* read = "SELECT REC_CT AS V FROM M_SYSTEM WHERE SYS_ID = 'MRL_GANTT_COLOR_NORMAL'";
  EXPECT_EQ(Value(db, read), "16711680");
  EXPECT_EQ(Value(db, "SELECT UD_FNC AS V FROM M_SYSTEM WHERE SYS_ID = 'MRL_GANTT_COLOR_NORMAL'"), "TFrm3::UpdateColor");

  ASSERT_EQ(test::Exec(db, "DELETE FROM M_SYSTEM WHERE SYS_ID = 'MRL_GANTT_COLOR_NORMAL'"), "");
  // With the row deleted, the store inserts a new row of type SYSTEM and does not fail.
  EXPECT_EQ(StoreGanttColor(db, 1, 0xFF0000, audit, error), TStoreColor::Inserted) << error;
  EXPECT_EQ(Value(db, read), "16711680");
  EXPECT_EQ(Value(db, "SELECT REC_TP AS V FROM M_SYSTEM WHERE SYS_ID = 'MRL_GANTT_COLOR_NORMAL'"), "SYSTEM");

  // Items 0 and 14 give NoItem, while item 13 is stored under MRL_GANTT_COLOR_SEQERR.
  EXPECT_EQ(StoreGanttColor(db, 14, 0, audit, error), TStoreColor::NoItem);
  EXPECT_EQ(StoreGanttColor(db, 0, 0, audit, error), TStoreColor::NoItem);
  EXPECT_EQ(StoreGanttColor(db, 13, 255, audit, error), TStoreColor::Updated);
  EXPECT_EQ(Value(db, "SELECT REC_CT AS V FROM M_SYSTEM WHERE SYS_ID = 'MRL_GANTT_COLOR_SEQERR'"), "255");

  ASSERT_EQ(test::Exec(db, "DROP TABLE M_SYSTEM"), "");
  // With the table dropped, the store fails and fills in the error text.
  EXPECT_EQ(StoreGanttColor(db, 2, 255, audit, error), TStoreColor::Failed);
  EXPECT_NE(error, "");
}

// ---- Routing pane

TEST(RoutingSteps, ColumnWidths) {
  struct Row {
    int steps, client, width;
  };
  // The expected widths fit the client width divided by the number of steps, kept between 100 and
  // 160. 500/4 = 125. 500/8 = 62 is raised to 100. 500/3 = 166 is cut to 160. A single step in 100
  // pixels gets 100, and no steps give 0.
  for (const Row& r : {Row{4, 500, 125}, Row{8, 500, 100}, Row{3, 500, 160}, Row{3, 480, 160}, Row{5, 400, 100},
                       Row{2, 300, 150}, Row{1, 100, 100}, Row{0, 500, 0}})
    EXPECT_EQ(RoutingColumnWidth(r.steps, r.client), r.width) << r.steps << " in " << r.client;
}

TEST_F(Panels, RoutingShowsEveryStepOfTheLotWithItsTexts) {
  std::vector<std::string> steps;
  // The routing of 26-D05 is every step of lot 1 in order, 26-D01 to 26-D08. It holds none of lot
  // 2's steps. The finished step 26-D01 is marked * because it cannot be picked.
  for (TLinkNode* j : RoutingJobs(Job("26-D05"))) steps.push_back(j->SPC_ID + (RoutingStepSelectable(*j) ? "" : "*"));
  EXPECT_EQ(steps, (std::vector<std::string>{"26-D01*", "26-D02", "26-D03", "26-D04", "26-D05", "26-D06", "26-D07",
                                             "26-D08"}));
  EXPECT_TRUE(RoutingJobs(nullptr).empty());

  // A caption is the prefix, the number and the name in brackets. The brackets are left out when
  // the name is empty, as for O4 and D41.
  TRoutingCaptions c = RoutingCaptions(Data(), *Job("26-C01"), "受注番号 : ", "図面番号 : ");
  EXPECT_EQ(c.order, "受注番号 : O3(製品Ｃ)");
  EXPECT_EQ(c.line, "図面番号 : D31(部品Ｃ１)");
  c = RoutingCaptions(Data(), *Job("26-D02"), "受注番号 : ", "図面番号 : ");
  EXPECT_EQ(c.order, "受注番号 : O4") << "no product name";
  EXPECT_EQ(c.line, "図面番号 : D41");

  const TRoutingLabels labels;
  EXPECT_EQ(RoutingResourceText(Data(), *Job("26-C01"), labels), "M1(マシニング１)");
  // A job with no resource shows the label's text for "not allocated".
  EXPECT_EQ(RoutingResourceText(Data(), *Job("26-D02"), labels), "(未割付)");
  EXPECT_EQ(RoutingResourceColor(Data(), *Job("26-D01")), 128);
  // The body holds start and end as month, day and time on lines split by CRLF, then the SPC_ID in
  // brackets. An unplaced job shows the "not allocated" label in place of both times.
  EXPECT_EQ(RoutingBodyText(*Job("26-C01"), labels), "開始:1月5日 08:00\r\n終了:1月5日 10:00\r\n(26-C01)");
  EXPECT_EQ(RoutingBodyText(*Job("26-D02"), labels), "開始:(未割付)\r\n終了:(未割付)\r\n(26-D02)");
}

}  // namespace
}  // namespace mirelo
