#include <gtest/gtest.h>

#include "core/clock.h"
#include "model/datetimecomp.h"

using mirelo::TDateTimeComp;
using mirelo::TDateTimeEx;
using mirelo::TFixedClock;

namespace {

// Late in the day, so that "before today" is seen to compare whole days.
const TDateTimeEx kToday = TDateTimeEx::FromParts(2006, 6, 15, 23, 59);

std::string Day(TDateTimeEx t) { return t.IsEmpty() ? "none" : t.FormatString("yyyy-mm-dd hh:nn"); }

class DateTimeComp : public ::testing::Test {
 protected:
  TFixedClock clock{kToday};
  TDateTimeComp comp{clock};
};

}  // namespace

TEST_F(DateTimeComp, TypedDates) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      // a day of this month, month and day of this year
      {"1", "2006-06-01 00:00"}, {"20", "2006-06-20 00:00"}, {"31", "none"},
      {"0701", "2006-07-01 00:00"}, {"7/1", "2006-07-01 00:00"}, {"0601", "2006-06-01 00:00"},
      {"15/", "2006-06-15 00:00"},  // a trailing separator adds nothing
      // full dates and two-digit years
      {"060701", "2006-07-01 00:00"}, {"990701", "1999-07-01 00:00"}, {"20060701", "2006-07-01 00:00"},
      {"2006/7/1", "2006-07-01 00:00"}, {"2006-7-1", "2006-07-01 00:00"}, {"2006.7.1", "2006-07-01 00:00"},
      {"06 7 1", "2006-07-01 00:00"}, {"06:7:1", "2006-07-01 00:00"}, {"06/0701", "2006-07-01 00:00"},
      {"89/12/31", "2089-12-31 00:00"}, {"00/1/1", "2000-01-01 00:00"}, {"0095/1/1", "1995-01-01 00:00"},
      {"/1/1", "2000-01-01 00:00"},
      // full width
      {"２００６０７０１", "2006-07-01 00:00"}, {"７／１", "2006-07-01 00:00"},
      {"２００６／０７／０１", "2006-07-01 00:00"}, {"　０７０１　", "2006-07-01 00:00"},
      // outer blanks are trimmed, whatever the form
      {" 060101", "2006-01-01 00:00"}, {"7/1 ", "2006-07-01 00:00"},
      // impossible dates and missing parts
      {"2006/02/29", "none"}, {"2008/02/29", "2008-02-29 00:00"}, {"0229", "none"}, {"10000/1/1", "none"},
      {"2006//1", "none"}, {"13/1", "none"}, {"1/32", "none"}, {"0/1", "none"}, {"6/0", "none"},
      {"99999999999/1/1", "none"},
      // wrong lengths and characters
      {"12345", "none"}, {"123", "none"}, {"1/2/3/4", "none"}, {"2006年7月1日", "none"},
      {"①", "none"}, {"6/1a", "none"}, {"+6/1", "none"}, {"", "none"}, {"   ", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(Day(comp.TextToDate(c.text, false)), c.expected) << c.text;
}

TEST_F(DateTimeComp, RollForwardMovesPastYearlessDatesIntoNextYear) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"0601", "2007-06-01 00:00"}, {"14", "2007-06-14 00:00"},  // same month next year
      {"15", "2006-06-15 00:00"},                                 // today is not past
      {"16", "2006-06-16 00:00"},   {"7/1", "2006-07-01 00:00"},
      {"05/0101", "2005-01-01 00:00"}, {"050101", "2005-01-01 00:00"},  // a typed year never rolls
  };
  for (const Case& c : cases) EXPECT_EQ(Day(comp.TextToDate(c.text, true)), c.expected) << c.text;

  clock.Set(TDateTimeEx::FromParts(2008, 3, 1));
  EXPECT_EQ(Day(comp.TextToDate("2/29", true)), "2009-02-28 00:00");
  EXPECT_EQ(Day(comp.TextToDate("2/29", false)), "2008-02-29 00:00");
}

TEST_F(DateTimeComp, ReformatAndYears) {
  EXPECT_EQ(comp.Reformat("060101", false, "yyyy'/'mm'/'dd"), "2006/01/01");
  EXPECT_EQ(comp.Reformat("0601", true, "yyyy'/'mm'/'dd"), "2007/06/01");
  EXPECT_EQ(comp.Reformat("2006/13/1", false, "yyyy'/'mm'/'dd"), "");
  EXPECT_EQ(comp.Reformat("100/1/1", false, "yyyy'/'mm'/'dd"), "");  // a date, but before 1899-12-31
  EXPECT_EQ(comp.Reformat("", false, "yyyy'/'mm'/'dd"), "");
  const int years[][2] = {{0, 2000}, {89, 2089}, {90, 1990}, {99, 1999}, {100, 100}, {2006, 2006}};
  for (const auto& y : years) EXPECT_EQ(TDateTimeComp::ExpandYear(y[0]), y[1]) << y[0];
}

TEST_F(DateTimeComp, TypedTimes) {
  using Range = TDateTimeComp::TimeRange;
  struct Case {
    const char* text;
    Range range;
    const char* expected;
    int nextDay;
  };
  const Case cases[] = {
      {"0830", Range::UpToNextDay, "08:30", 0}, {"8:30", Range::UpToNextDay, "08:30", 0},
      {"8.30", Range::UpToNextDay, "08:30", 0}, {"８．３０", Range::UpToNextDay, "08:30", 0},
      {"８：３０", Range::UpToNextDay, "08:30", 0}, {"8", Range::UpToNextDay, "08:00", 0},
      {"8:", Range::UpToNextDay, "08:00", 0},   {"12:3", Range::UpToNextDay, "12:03", 0},
      {"08:30:15", Range::UpToNextDay, "08:30", 0}, {" 8:30 ", Range::UpToNextDay, "08:30", 0},
      // past midnight
      {"2930", Range::UpToNextDay, "05:30", 1}, {"29:30", Range::UpToNextDay, "05:30", 1},
      {"24", Range::UpToNextDay, "00:00", 1},   {"47:59", Range::UpToNextDay, "23:59", 1},
      {"48", Range::UpToNextDay, "", 0},        {"24", Range::SameDay, "", 0},
      {"2930", Range::SameDay, "", 0},          {"23:59", Range::SameDay, "23:59", 0},
      // no time
      {"123", Range::UpToNextDay, "", 0},       {"12345", Range::UpToNextDay, "", 0},
      {"8:60", Range::UpToNextDay, "", 0},      {"8a", Range::UpToNextDay, "", 0},
      {"８時", Range::UpToNextDay, "", 0},      {"", Range::UpToNextDay, "", 0},
  };
  for (const Case& c : cases) {
    int nextDay = -1;
    EXPECT_EQ(comp.ParseTime(c.text, nextDay, c.range), c.expected) << c.text;
    EXPECT_EQ(nextDay, c.nextDay) << c.text;
  }
}

// The time field of the actual-results entry: the same day only. A colon
// typed in full width, as the field's own hint shows it, is a separator like
// the half-width one ("8：30" is 08:30, not "830" read as 00:30).
TEST_F(DateTimeComp, ActualEntryTimes) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"830", ""},         {"0830", "08:30"},     {"8", "08:00"},       {"8:5", "08:05"},
      {"24:00", ""},       {"8.30.45", "08:30"},  {"０８３０", "08:30"}, {"8：30", "08:30"},
      {"８：３０", "08:30"}, {"2500", ""},        {"23:59", "23:59"},   {"0:0", "00:00"},
  };
  for (const Case& c : cases) {
    int nextDay = -1;
    EXPECT_EQ(comp.ParseTime(c.text, nextDay, TDateTimeComp::TimeRange::SameDay), c.expected) << c.text;
    EXPECT_EQ(nextDay, 0) << c.text;
  }
}
