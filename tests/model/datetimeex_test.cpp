/*
 * Checks TDateTimeEx against fixed calendar values: which stored text forms it parses, its text
 * and pattern outputs, the empty value on the base day 1899-12-30, and minute arithmetic that must
 * survive storing and reading back. It also checks that ordering ignores seconds and agrees with
 * the 12-digit text. Values are built through At (FromParts) and read back through Show (Decode),
 * so a failure prints the exact date parts rather than a day count.
 */
#include <gtest/gtest.h>

#include "core/datetimeex.h"

using mirelo::TDateTimeEx;

namespace {

TDateTimeEx At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return TDateTimeEx::FromParts(y, mo, d, h, mi, s);
}

// Stops at seconds and drops the milliseconds Decode returns. The default value decodes to
// 1899-12-30 00:00:00, which is the text every invalid case below expects.
std::string Show(TDateTimeEx t) {
  int y, mo, d, h, mi, s, ms;
  t.Decode(y, mo, d, h, mi, s, ms);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
  return buf;
}

}  // namespace

TEST(DateTimeEx, ParsesTheStoredAndTypedForms) {
  struct Case { const char* text; const char* expected; };
  // Only zero-padded yyyy/mm/dd or yyyy mm dd, with an optional hh:nn, and runs of 8 or 12 digits
  // are accepted. A dash, an unpadded month, seconds, 24:00 or a day the calendar lacks all give
  // the default value; 1900 was not a leap year.
  const Case cases[] = {
      {"2006/01/31", "2006-01-31 00:00:00"},
      {"2006 01 31", "2006-01-31 00:00:00"},
      {"20060131", "2006-01-31 00:00:00"},
      {"2006/01/31 08:30", "2006-01-31 08:30:00"},
      {"200601310830", "2006-01-31 08:30:00"},
      {"20000229", "2000-02-29 00:00:00"},
      {"209912312359", "2099-12-31 23:59:00"},
      // invalid forms give no date
      {"2006-01-31", "1899-12-30 00:00:00"},
      {"2006/1/31", "1899-12-30 00:00:00"},
      {"20060131083015", "1899-12-30 00:00:00"},
      {"", "1899-12-30 00:00:00"},
      {"20060230", "1899-12-30 00:00:00"},
      {"200601312400", "1899-12-30 00:00:00"},
      {"19000229", "1899-12-30 00:00:00"},
      {"00000101", "1899-12-30 00:00:00"},
      {"2006ab31", "1899-12-30 00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(TDateTimeEx(c.text)), c.expected) << c.text;
}

TEST(DateTimeEx, TextFormsAndNoDate) {
  TDateTimeEx t = At(2006, 1, 31, 8, 30);
  EXPECT_EQ(t.YYYYMMDDHHNN(), "200601310830");
  EXPECT_EQ(t.YYYYMMDD(), "20060131");
  EXPECT_EQ(t.YYYYMMDDSep(), "2006/01/31");
  EXPECT_EQ(t.YYYYMMDDHHNNOrEmpty(), "200601310830");
  TDateTimeEx none;
  EXPECT_EQ(none.YYYYMMDDHHNN(), "189912300000");
  EXPECT_EQ(none.YYYYMMDD(), "18991230");
  EXPECT_EQ(none.YYYYMMDDSep(), "");
  EXPECT_EQ(none.YYYYMMDDHHNNOrEmpty(), "");
  // 0.5 days past day 0 is 12:00 of 1899-12-30. DayNumber truncates that to 0, and the value must
  // still count as empty.
  TDateTimeEx noon = TDateTimeEx::FromDays(0.5);  // noon of the base day is still no date
  EXPECT_EQ(noon.DayNumber(), 0);
  EXPECT_TRUE(noon.IsEmpty());
  // 2006-01-31 lies 38748 whole days after the base day 1899-12-30.
  EXPECT_EQ(At(2006, 1, 31).DayNumber(), 38748);
}

TEST(DateTimeEx, MinuteArithmeticIsExact) {
  EXPECT_EQ(Show(At(2006, 1, 31, 23, 30, 15).AddMinutes(90)), "2006-02-01 01:00:15");
  // 100000 minutes is 69 days and 640 minutes (10:40). From 2006-01-01, 31 days of January and 28
  // of February reach March 1 after 59 days, and 10 more give March 11.
  EXPECT_EQ(Show(At(2006, 1, 1).AddMinutes(100000)), "2006-03-11 10:40:00");
  // 8 × 60 + 30 = 510; the 59 seconds do not round the result up.
  EXPECT_EQ(At(2006, 1, 1, 8, 30, 59).MinuteOfDay(), 510);
  // 08:30 stays 08:30 however often it is stored and read back.
  TDateTimeEx t = At(2026, 12, 14, 8, 30);
  // A thousand add, subtract and text round trips. Any drift of the stored day fraction below a
  // whole minute would truncate to 08:29 in the 12-digit text.
  for (int i = 0; i < 1000; ++i) t = TDateTimeEx(t.AddMinutes(1).AddMinutes(-1).YYYYMMDDHHNN());
  EXPECT_EQ(t.YYYYMMDDHHNN(), "202612140830");
  EXPECT_EQ(TDateTimeEx::FromDays(At(2026, 12, 14, 8, 30).Days()).YYYYMMDDHHNN(), "202612140830");
}

TEST(DateTimeEx, OrdersByWholeMinuteLikeItsText) {
  TDateTimeEx a = At(2026, 12, 14, 8, 30, 0), b = At(2026, 12, 14, 8, 30, 59), c = At(2026, 12, 14, 8, 31);
  // Equal although 59 seconds apart, because comparison works on whole minutes just as
  // YYYYMMDDHHNN does.
  EXPECT_TRUE(a == b);  // seconds never decide
  EXPECT_TRUE(b < c);
  EXPECT_EQ(mirelo::MinutesBetween(a, c), 1);
  const TDateTimeEx samples[] = {TDateTimeEx(), At(1900, 1, 1), At(2026, 12, 14, 23, 59), At(2026, 12, 15),
                                 At(9999, 12, 31, 23, 59)};
  // Every ordered pair of samples, the empty value and 9999-12-31 included, must compare the same
  // way as their 12-digit texts, so sorting by value or by text gives one order.
  for (TDateTimeEx x : samples)
    for (TDateTimeEx y : samples)
      EXPECT_EQ(x < y, x.YYYYMMDDHHNN() < y.YYYYMMDDHHNN()) << Show(x) << " " << Show(y);
}

TEST(DateTimeEx, PatternFormsAndDayShifts) {
  TDateTimeEx t = At(2006, 1, 31, 8, 30, 15);
  EXPECT_EQ(t.FormatString("yyyy'/'mm'/'dd' 'hh':'nn':'ss"), "2006/01/31 08:30:15");
  EXPECT_EQ(t.FormatStringOrEmpty("hh':'nn"), "08:30");
  EXPECT_EQ(t.YYYYMMDDOrEmpty(), "20060131");
  EXPECT_EQ(Show(t.AddDays(29)), "2006-03-01 08:30:15");
  EXPECT_EQ(Show(t.AddDays(-31)), "2005-12-31 08:30:15");
  TDateTimeEx none;
  EXPECT_EQ(none.FormatString("yyyy'/'mm'/'dd hh:nn"), "1899/12/30 00:00");
  EXPECT_EQ(none.FormatStringOrEmpty("hhnn"), "");
  EXPECT_EQ(none.YYYYMMDDOrEmpty(), "");
  // 0.75 days is 18:00 on the base day. Any time on that day still formats as "" here.
  EXPECT_EQ(TDateTimeEx::FromDays(0.75).FormatStringOrEmpty("hhnn"), "");  // 18:00 of the base day is no date
}
