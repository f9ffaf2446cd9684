// The reports' reader of typed dates beside the data screens' one, on
// fixed days; the month periods the reports build on.
#include <gtest/gtest.h>

#include "core/clock.h"
#include "model/datetimecomp.h"
#include "model/entrytexts.h"

namespace mirelo {
namespace {

TDateTimeEx Day(int y, int m, int d) { return TDateTimeEx::FromParts(y, m, d); }

std::string Shown(TDateTimeEx t) { return t.DayNumber() > 0 ? t.FormatString("yyyy/mm/dd") : "-"; }

struct DateRow {
  const char* text;
  bool future;
  const char* report;  // ReportTextToDate
  const char* entry;   // TDateTimeComp::TextToDate
};

// Today is 2006-06-15 late in the evening (only the day counts).
TEST(ReportDates, EveryFormAgainstBothReaders) {
  const DateRow rows[] = {
      // the ways of the edit hints, and the other separators
      {"060101", false, "2006/01/01", "2006/01/01"},
      {"06/1/1", false, "2006/01/01", "2006/01/01"},
      {"20060101", false, "2006/01/01", "2006/01/01"},
      {"2006-1-1", false, "2006/01/01", "2006/01/01"},
      {"06.01.01", false, "2006/01/01", "2006/01/01"},
      {"06 1 1", false, "2006/01/01", "2006/01/01"},
      {"2006/0101", false, "2006/01/01", "2006/01/01"},
      // years
      {"95/12/31", false, "1995/12/31", "1995/12/31"},
      {"89/12/31", false, "2089/12/31", "2089/12/31"},
      {"0095/1/1", false, "1995/01/01", "1995/01/01"},
      {"/1/1", false, "2000/01/01", "2000/01/01"},
      {"20060/1/1", false, "-", "-"},
      {"99999999999/1/1", false, "-", "-"},  // past the 32-bit range: no year 2000
      // the year implied, and taken forward
      {"0601", false, "2006/06/01", "2006/06/01"},
      {"0601", true, "2007/06/01", "2007/06/01"},
      {"0615", true, "2006/06/15", "2006/06/15"},
      {"0701", true, "2006/07/01", "2006/07/01"},
      {"15", false, "2006/06/15", "2006/06/15"},
      {"15/", false, "2006/06/15", "2006/06/15"},
      {"1", true, "2007/06/01", "2007/06/01"},  // twelve months on, not the next month
      // fields that are no date
      {"06//1", false, "-", "-"},
      {"2/29", false, "-", "-"},
      {"2006/2/29", false, "-", "-"},
      {"2008/2/29", false, "2008/02/29", "2008/02/29"},
      {"6/31", false, "-", "-"},
      {"13/1", false, "-", "-"},
      {"12345", false, "-", "-"},
      {"2006/1/1/1", false, "-", "-"},
      {"2006/1/1a", false, "-", "-"},
      {"", false, "-", "-"},
      {"   ", false, "-", "-"},
      // full width
      {"２００６０１０１", false, "2006/01/01", "2006/01/01"},
      {"２００６/１/１", false, "2006/01/01", "2006/01/01"},
      // where the readers part: the colon, a full-width slash alone, a
      // blank outside the digits
      {"06:01:01", false, "-", "2006/01/01"},
      {"06／1／1", false, "-", "2006/01/01"},
      {" 0601", false, "-", "2006/06/01"},
      {"0601 ", false, "-", "2006/06/01"},
      {"　0601", false, "2006/06/01", "2006/06/01"},  // an ideographic blank is no separator typed
  };
  TFixedClock clock(TDateTimeEx::FromParts(2006, 6, 15, 23, 59));
  TDateTimeComp entry(clock);
  for (const DateRow& r : rows) {
    SCOPED_TRACE(std::string("\"") + r.text + "\"" + (r.future ? " forward" : ""));
    EXPECT_EQ(Shown(ReportTextToDate(r.text, r.future, clock)), r.report);
    EXPECT_EQ(Shown(entry.TextToDate(r.text, r.future)), r.entry);
    const std::string report = ReformatDate(r.text, r.future, "yyyy'/'mm'/'dd", clock, TDateRules::Report);
    EXPECT_EQ(report.empty() ? "-" : report, r.report);
    const std::string data = ReformatDate(r.text, r.future, "yyyy'/'mm'/'dd", clock, TDateRules::Entry);
    EXPECT_EQ(data, ReformatDate(r.text, r.future, "yyyy'/'mm'/'dd", clock));
  }
}

TEST(ReportDates, TheTwentyNinthTakenForwardIsTheTwentyEighth) {
  TFixedClock clock(Day(2008, 3, 1));
  EXPECT_EQ(Shown(ReportTextToDate("2/29", true, clock)), "2009/02/28");
  EXPECT_EQ(Shown(ReportTextToDate("2/29", false, clock)), "2008/02/29");
  EXPECT_EQ(Shown(ReportTextToDate("29", true, clock)), "2008/03/29");
}

TEST(ReportDates, MonthPeriods) {
  const struct {
    TDateTimeEx from;
    const char* end;
  } periods[] = {{Day(2006, 1, 1), "2006/01/31"}, {Day(2006, 1, 15), "2006/02/14"}, {Day(2006, 1, 31), "2006/02/27"},
                 {Day(2008, 1, 31), "2008/02/28"}, {Day(2006, 12, 10), "2007/01/09"}};
  for (const auto& p : periods) EXPECT_EQ(Shown(MonthPeriodEnd(p.from)), p.end) << Shown(p.from);
  EXPECT_EQ(Shown(IncMonth(Day(2006, 3, 31), -1)), "2006/02/28");
}

}  // namespace
}  // namespace mirelo
