/*
 * FormatDateTime is checked against a fixed moment, 2006-01-31 08:05:09, through patterns mixing
 * date and time letters, single and double quoted literals, weekday names, Japanese eras and a
 * 12-hour clock. Further tables cover each element's width, the first day of each era and the
 * weekdays.
 */
#include <gtest/gtest.h>

#include "core/datetimeformat.h"

using mirelo::DateTimeParts;
using mirelo::FormatDateTime;

namespace {

// Builds the parts in the order year, month, day, hour, minute, second; the time defaults to
// midnight.
DateTimeParts At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTimeParts{y, mo, d, h, mi, s}; }

struct Case {
  const char* pattern;
  const char* expected;
};

}  // namespace

// Every pattern the screens, reports, stamps and audit columns use.
TEST(DateTimeFormat, PatternsOfTheSystem) {
  const DateTimeParts t = At(2006, 1, 31, 8, 5, 9);  // a Tuesday
  // The era year follows from the era's first year: 2006 - 1989 + 1 gives 平成18.
  const Case cases[] = {
      {"yyyymmddhhnn", "200601310805"},
      {"yyyymmdd", "20060131"},
      {"yyyymmddhhnnss", "20060131080509"},
      {"yyyymm", "200601"},
      {"yy", "06"},
      {"yyyy'/'mm'/'dd", "2006/01/31"},
      {"yyyy/mm/dd", "2006/01/31"},
      {"yyyy/mm", "2006/01"},
      {"yyyy'/'mm", "2006/01"},
      {"yyyy'/'m'/'d", "2006/1/31"},
      {"yyyy'/'mm'/'dd'", "2006/01/31"},  // an unclosed quote runs to the end
      {"yyyy'/'mm'/'dd' 'hh':'nn':'ss", "2006/01/31 08:05:09"},
      {"yyyy'/'mm'/'dd' 'hh':'nn", "2006/01/31 08:05"},
      {"yyyy'/'mm'/'dd hh:nn", "2006/01/31 08:05"},
      {"yyyymmddhhnn'.dat'", "200601310805.dat"},
      {"hh':'nn", "08:05"},
      {"hh:nn", "08:05"},
      {"hhnn", "0805"},
      {"mm'/'dd' 'hh':'nn", "01/31 08:05"},
      {"mm'/'dd' ('aaa')'", "01/31 (火)"},
      {"mm'/'dd' ('aaa') 'hh':'nn", "01/31 (火) 08:05"},
      {"d", "31"},
      {"ddd", "火"},
      {"aaa", "火"},
      {"yyyy'年'", "2006年"},
      {"yyyy'年'm'月'", "2006年1月"},
      {"m'月'd'日'", "1月31日"},
      {"m'月'd'日('aaa')'", "1月31日(火)"},
      {"yyyy'年'm'月'd'日 ('aaa')'", "2006年1月31日 (火)"},
      // "mm" right after an hour is the minute, across literals
      {"m'月'd'日 'hh':'mm", "1月31日 08:05"},
      {"mm'月'dd'日 'hh':'mm", "01月31日 08:05"},
      {"gg", "平成"},
      {"gge", "平成18"},
      {"yyyy'('gge')年'", "2006(平成18)年"},
      {"yyyy'('gge')年'm'月'd'日'", "2006(平成18)年1月31日"},
      {"yyyy'('gge')年'm'月'd'日('ddd')'", "2006(平成18)年1月31日(火)"},
      {"'期間： 'yyyy'('gge')年'm'月'd'日'", "期間： 2006(平成18)年1月31日"},
      {"'期間：'yyyy'('gge')年'm'月'd'日'", "期間：2006(平成18)年1月31日"},
      {"' ～ 'yyyy'('gge')年'm'月'd'日'", " ～ 2006(平成18)年1月31日"},
      {"'印刷日 'yyyy'('gge')年'm'月'd'日'h'時'n'分'", "印刷日 2006(平成18)年1月31日8時5分"},
      {"yyyy\"年\"m\"月\"d\"日\"", "2006年1月31日"},
      {"yyyy\"年\"m\"月\"d\"日(\"aaa\")\"", "2006年1月31日(火)"},
      {"yyyy\"(\"gge\")\"\"年\"m\"月\"d\"日(\"aaa\")\"", "2006(平成18)年1月31日(火)"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, t), c.expected) << c.pattern;
}

// A single letter writes no padding and a doubled one pads to two digits, except y, which gives
// two digits, and yyy, which gives four; "mm" is the minute only right after an hour, so "mm hh
// mm" gives month, hour, minute.
TEST(DateTimeFormat, ElementsAndTheirWidths) {
  const DateTimeParts t = At(2006, 1, 31, 8, 5, 9);
  const Case cases[] = {
      {"y", "06"},         {"yyy", "2006"},          {"m/d", "1/31"},      {"mmm", "1月"},
      {"dddd", "火曜日"},  {"aaaa", "火曜日"},       {"ddddd", "2006/01/31"},
      {"dddddd", "2006年1月31日"},                   {"h:n:s", "8:5:9"},   {"hh:nn:ss", "08:05:09"},
      {"g", "平"},         {"e", "18"},              {"ee", "18"},         {"YYYY/MM/DD HH:NN", "2006/01/31 08:05"},
      {"hhmm", "0805"},    {"mm hh mm", "01 08 05"},  // only the m right after an hour is a minute
      {"h'時'mm", "8時05"}, {"'yyyy'\"mm\"", "yyyymm"}, {"x-z", "x-z"},      {"", ""},
      {"a", "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, t), c.expected) << c.pattern;
}

// Hour 0 shows as 12 am and hour 12 as 12 pm; without an am/pm element, or with one quoted as a
// literal, hour 20 stays 20.
TEST(DateTimeFormat, TwelveHourClockWithAmPm) {
  struct TimeCase {
    int hour;
    const char* pattern;
    const char* expected;
  };
  const TimeCase cases[] = {
      {0, "h:nn am/pm", "12:05 am"}, {8, "hh:nn am/pm", "08:05 am"}, {12, "h:nn am/pm", "12:05 pm"},
      {20, "hh:nn AM/PM", "08:05 PM"}, {20, "hh:nn", "20:05"},      {20, "'am/pm' hh", "am/pm 20"},
  };
  for (const TimeCase& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, At(2006, 1, 31, c.hour, 5)), c.expected) << c.pattern;
}

// Each era starts on its own first day, and its year is padded to two digits by ee; before
// 1868-01-01 there is no era, so gg and g are empty and e gives the full year.
TEST(DateTimeFormat, EraChangesOnItsFirstDay) {
  const struct {
    DateTimeParts day;
    const char* expected;
  } cases[] = {
      {At(2019, 5, 1), "令和1 令和01 令"},   {At(2019, 4, 30), "平成31 平成31 平"}, {At(1989, 1, 8), "平成1 平成01 平"},
      {At(1989, 1, 7), "昭和64 昭和64 昭"}, {At(1926, 12, 25), "昭和1 昭和01 昭"}, {At(1926, 12, 24), "大正15 大正15 大"},
      {At(1912, 7, 30), "大正1 大正01 大"}, {At(1912, 7, 29), "明治45 明治45 明"}, {At(1899, 12, 30), "明治32 明治32 明"},
      {At(1868, 1, 1), "明治1 明治01 明"},  {At(1867, 12, 31), "1867 1867 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime("gge ggee g", c.day), c.expected) << c.expected;
}

TEST(DateTimeFormat, WeekdaysOfAWeek) {
  const char* names[] = {"日", "月", "火", "水", "木", "金", "土"};
  // Dec 13, 2026 is a Sunday, so i from 0 to 6 walks Sunday to Saturday, Dec 13 to 19.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(FormatDateTime("aaa", At(2026, 12, 13 + i)), names[i]) << i;
  EXPECT_EQ(FormatDateTime("dddd", At(1899, 12, 30)), "土曜日");
  EXPECT_EQ(FormatDateTime("ddd", At(2000, 2, 29)), "火");
}
