// The proposal of start and end for an actual, on operating time built by
// code: resource R1 works 08:00-12:00 and 13:00-17:00 on 2006-01-05 and
// 2006-01-06 (nothing built after those days).
#include <gtest/gtest.h>

#include "cachebuilder.h"
#include "logic/fitoperating.h"
#include "model/databasedata.h"
#include "model/worklist.h"

namespace mirelo::actuals {
namespace {

// Hour and minute default to zero, so Jan(5) is midnight at the start of 2006-01-05 and Jan(5, 12,
// 30) is half past noon that day.
TDateTimeEx Jan(int day, int hour = 0, int minute = 0) { return TDateTimeEx::FromParts(2006, 1, day, hour, minute); }

class FitOperating : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TCacheBuilder b;
    b.Resource("R1");
    // Each Day call adds one frame of 240 minutes: 08:00 plus 240 is 12:00 and 13:00 plus 240 is
    // 17:00, leaving the noon hour as a break.
    b.History("R1", Jan(1), 1000).Day("08:00", 240).Day("13:00", 240);
    ASSERT_EQ(b.Build(data, Jan(5), Jan(6)), 1);
  }
  TDatabaseData data;
};

TEST_F(FitOperating, ProposalsAsTheWorkStands) {
  struct Case {
    const char* name;
    int planned, recorded;  // minutes
    TDateTimeEx start;      // before fitting
    TDateTimeEx wantStart, wantEnd;
  };
  // The planned minutes are split into two pieces of half each (MNF_CT 2 times MNF_TM), and the
  // proposal runs for planned minus recorded. For example, 600 - 480 = 120 minutes from 08:00 ends
  // at 10:00. Nothing past 17:00 is proposed on a built day, so the first case stops there even
  // though 600 minutes would not fit.
  const Case cases[] = {
      {"nothing recorded: the whole day", 600, 0, Jan(5, 8), Jan(5, 8), Jan(5, 17)},
      {"480 recorded: the remaining 120", 600, 480, Jan(5, 8), Jan(5, 8), Jan(5, 10)},
      {"a start in the break moves to 13:00", 600, 0, Jan(5, 12, 30), Jan(5, 13), Jan(5, 17)},
      {"a start before the day's first frame", 60, 0, Jan(6, 6), Jan(6, 8), Jan(6, 9)},
      {"all recorded: no end", 600, 600, Jan(5, 8), Jan(5, 8), TDateTimeEx()},
      {"more recorded than planned: no end", 600, 700, Jan(5, 9), Jan(5, 9), TDateTimeEx()},
      {"after the last built frame: start plus the rest", 600, 480, Jan(7, 9), Jan(7, 9), Jan(7, 11)},
      {"past the day's frames: start plus the rest", 90, 0, Jan(6, 18), Jan(6, 18), Jan(6, 19, 30)},
  };
  for (const Case& c : cases) {
    TSpcData work;
    work.MNF_CT = 2;
    work.MNF_TM = c.planned / 2;
    work.ActMinutes = c.recorded;
    // The end starts filled at 17:00, so a case that wants an empty end shows that the call clears
    // it rather than leaving it as it was.
    TDateTimeEx start = c.start, end = Jan(5, 17);
    FitToOperatingTime(data.TimeManager, "R1", work, end, start);
    EXPECT_EQ(start.YYYYMMDDHHNNOrEmpty(), c.wantStart.YYYYMMDDHHNNOrEmpty()) << c.name;
    EXPECT_EQ(end.YYYYMMDDHHNNOrEmpty(), c.wantEnd.YYYYMMDDHHNNOrEmpty()) << c.name;
    if (!end.IsEmpty()) EXPECT_LT(start, end) << c.name;
  }
}

// A resource without a chain empties both start and end. A night work on R1 empties the start the
// same way.
TEST_F(FitOperating, NoChainNoProposal) {
  TSpcData work;
  work.MNF_CT = 1;
  work.MNF_TM = 60;
  TDateTimeEx start = Jan(5, 8), end = Jan(5, 9);
  FitToOperatingTime(data.TimeManager, "R9", work, end, start);
  EXPECT_TRUE(start.IsEmpty());
  EXPECT_TRUE(end.IsEmpty());
  work.DN_FG = 1;  // R1 has no night frames
  start = Jan(5, 8);
  FitToOperatingTime(data.TimeManager, "R1", work, end, start);
  EXPECT_TRUE(start.IsEmpty());
}

TEST_F(FitOperating, FramesFoundForEveryInstant) {
  const TTimeNode* head = data.TimeManager.GetChain("R1", 0);
  ASSERT_NE(head, nullptr);
  // This reads the start of the frame that FindFrameAt picks, as minute text, so each expectation
  // names a frame.
  auto at = [&](TDateTimeEx t) { return FindFrameAt(head, t)->Start().YYYYMMDDHHNN(); };
  EXPECT_EQ(at(Jan(5, 9)), "200601050800");
  EXPECT_EQ(at(Jan(5, 12)), "200601051300") << "the end of a frame belongs to the next";
  EXPECT_EQ(at(Jan(5, 20)), "200601060800") << "overnight: the next day's first";
  EXPECT_EQ(at(Jan(9)), "200601061300") << "after the last: the last";
  EXPECT_EQ(at(Jan(2)), "200601050800");
  // From the 08:00 frame, the day's end is the end of that day's last frame, 13:00 + 240 minutes =
  // 17:00.
  EXPECT_EQ(DayEndFrom(FindFrameAt(head, Jan(5, 9))).YYYYMMDDHHNN(), "200601051700");
  // From a frame further on, an earlier instant walks back.
  EXPECT_EQ(FindFrameAt(FindFrameAt(head, Jan(6, 14)), Jan(5, 14))->Start().YYYYMMDDHHNN(), "200601051300");
}

TEST_F(FitOperating, BoundsRangeAndWorkedMinutes) {
  TSpcData work;
  work.ST_TM = Jan(5, 8);
  work.ED_TM = Jan(6, 10);
  TDateTimeEx start, end, from, to;
  // Without ActLast, the proposal starts at the planned start. Once an actual exists, its newest
  // instant takes over, while the planned end stays.
  ProposalBounds(work, start, end);
  EXPECT_EQ(start, Jan(5, 8));
  work.ActLast = Jan(5, 11);
  ProposalBounds(work, start, end);
  EXPECT_EQ(start, Jan(5, 11)) << "the newest actual";
  EXPECT_EQ(end, Jan(6, 10));
  // The range is widened to whole days: from is midnight of the day before the start (Jan 5 11:00
  // gives Jan 4 00:00), and to is midnight two days after the end's date (Jan 6 gives Jan 8), or
  // after the start's date when there is no end.
  TimeAround(start, end, from, to);
  EXPECT_EQ(from.YYYYMMDDHHNN(), "200601040000");
  EXPECT_EQ(to.YYYYMMDDHHNN(), "200601080000");
  TimeAround(Jan(5, 11), TDateTimeEx(), from, to);
  EXPECT_EQ(to.YYYYMMDDHHNN(), "200601070000") << "no planned end: around the start";

  // These are plain clock differences across midnight: 23:00 to 01:30 is 150 minutes and 22:00 to
  // 02:00 is 240. A reversed pair, an equal pair or an empty start gives 0.
  EXPECT_EQ(WorkedMinutes(Jan(5, 23), Jan(6, 1, 30)), 150);
  EXPECT_EQ(WorkedMinutes(Jan(5, 22), Jan(6, 2)), 240);
  EXPECT_EQ(WorkedMinutes(Jan(6, 2), Jan(5, 22)), 0);
  EXPECT_EQ(WorkedMinutes(Jan(5, 8), Jan(5, 8)), 0);
  EXPECT_EQ(WorkedMinutes(TDateTimeEx(), Jan(5, 8)), 0);
}

}  // namespace
}  // namespace mirelo::actuals
