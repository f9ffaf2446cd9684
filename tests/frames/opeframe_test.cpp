// The frame values and the frame list without a data file: minutes, keys and
// texts, overlaps, merging, and the list's places.
#include <gtest/gtest.h>

#include "core/commatext.h"
#include "model/framelist.h"

namespace mirelo {
namespace {

const TDateTimeEx kBase = TDateTimeEx::FromParts(2006, 1, 1);

// A frame of the base date from "hh:nn" for a number of minutes.
TOpeFrame F(int dn, const char* start, int minutes, int startDay = 0) {
  const TDateTimeEx s = TOpeFrame::TimeFromEdit("2006/01/01", start, startDay);
  return TOpeFrame(dn, kBase, s, s.AddMinutes(minutes));
}

TEST(OpeFrame, MinutesKeysAndTexts) {
  const TOpeFrame night = F(1, "22:00", 480);
  EXPECT_EQ(night.StartMinutes(), 1320);
  EXPECT_EQ(night.EndMinutes(), 1800);
  EXPECT_EQ(night.Length(), 480);
  EXPECT_EQ(night.StartDayOffset(), 0);
  EXPECT_EQ(night.EndDayOffset(), 1);
  EXPECT_EQ(night.BaseDateText(), "20060101");
  EXPECT_EQ(night.StartText(), "200601012200");
  EXPECT_EQ(night.RangeText(), "　 22:00 ～ 翌 06:00");
  EXPECT_EQ(FromCommaText(night.RowText()), (std::vector<std::string>{"", "1", "　 22:00 ～ 翌 06:00", "480"}));

  const struct {
    TOpeFrame frame;
    const char* key;
  } keys[] = {{F(0, "08:30", 60), "00830"}, {F(0, "01:30", 60, 1), "10130"}, {TOpeFrame(), "0"}};
  for (const auto& k : keys) EXPECT_EQ(k.frame.SortKey(), k.key);

  const TOpeFrame stop;
  EXPECT_EQ(stop.Length(), 0);
  EXPECT_EQ(stop.BaseDateText(), "");
  EXPECT_EQ(stop.RangeText(), "　 00:00 ～ 　 00:00");

  // Moved to another date: the same times and offsets.
  TOpeFrame moved = night;
  moved.MoveToDate("2006/03/01");
  EXPECT_EQ(moved.StartText(), "200603012200");
  EXPECT_EQ(moved.EndTime.YYYYMMDDHHNN(), "200603020600");
  EXPECT_EQ(moved.Length(), 480);

  EXPECT_EQ(TOpeFrame::TimeFromEdit("2006/01/01", "", 0).YYYYMMDDHHNN(), "200601010000");
  EXPECT_EQ(TOpeFrame::TimeFromEdit("2006/01/01", "05:30", 1).YYYYMMDDHHNN(), "200601020530");
}

TEST(OpeFrame, Overlaps) {
  const TFixedClock today(TDateTimeEx::FromParts(2026, 12, 14, 9, 0));
  const TOpeFrame basic = F(0, "08:00", 240);
  const struct {
    TOpeFrame other;
    bool overlaps;
  } cases[] = {
      {F(0, "12:00", 60), true},   // the same kind touching
      {F(1, "12:00", 60), false},  // kinds that differ may touch
      {F(1, "11:00", 120), true}, {F(0, "12:01", 60), false}, {F(1, "07:00", 61), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.other.RangeText() + " " + std::to_string(c.other.DN_FG));
    EXPECT_EQ(TOpeFrame::Overlaps(basic, c.other, false), c.overlaps);
    EXPECT_EQ(TOpeFrame::Overlaps(c.other, basic, false), c.overlaps);
    // Another base date: only the times of day count on today.
    TOpeFrame elsewhere = c.other;
    elsewhere.MoveToDate("20050601");
    EXPECT_EQ(TOpeFrame::Overlaps(basic, elsewhere, true, today), c.overlaps);
  }
}

TEST(OpeFrame, MergeTakesTheFirstFramesDateAndKind) {
  TOpeFrame other = F(1, "11:00", 180);
  other.MoveToDate("20050601");
  const TOpeFrame merged = TOpeFrame::Merge(F(0, "08:00", 240), other);
  EXPECT_EQ(merged.DN_FG, 0);
  EXPECT_EQ(merged.BaseDateText(), "20060101");
  EXPECT_EQ(merged.StartText(), "200601010800");
  EXPECT_EQ(merged.EndTime.YYYYMMDDHHNN(), "200601011400");
}

TEST(FrameList, PlacesSortAndSums) {
  TFrameList list;
  list.Add(F(1, "22:00", 480));
  list.Add(F(0, "13:00", 240));
  list.Add(F(0, "08:00", 240));
  list.Delete(3);  // at the count: nothing
  EXPECT_EQ(list.Count(), 3);
  list.Insert(3, F(0, "01:00", 30, 1));  // at the count: appended
  EXPECT_EQ(list.Frames.back().first, "10100");
  list.Replace(1, F(0, "12:30", 30));
  EXPECT_EQ(list.Frames[1].first, "01230");
  EXPECT_EQ(list.Count(), 4);

  list.Sort();
  std::vector<std::string> keys;
  for (const auto& f : list.Frames) keys.push_back(f.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"00800", "01230", "02200", "10100"}));
  int index = 7;
  EXPECT_TRUE(list.Find("02200", index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(list.Find("0", index));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(list.TotalMinutes(), 240 + 30 + 480 + 30);
  EXPECT_EQ(list.BasicMinutes(), 300);
  EXPECT_EQ(list.BasicCount(), 3);

  // The dates edited together and the ends clipped at the neighbouring days.
  TFrameList copy;
  copy.Assign(list);
  copy.Delete(0);
  copy.SetEditDates("20060101,20060102");
  EXPECT_EQ(copy.Dates, (std::vector<std::string>{"20060101", "20060102"}));
  EXPECT_EQ(copy.First.SortKey(), "01230");
  EXPECT_EQ(copy.Last.SortKey(), "10100");
  EXPECT_EQ(list.Count(), 4);
  copy.Clear();
  EXPECT_EQ(copy.Count(), 0);
  EXPECT_EQ(copy.Dates.size(), 2u);
}

}  // namespace
}  // namespace mirelo
