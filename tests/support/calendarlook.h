// What a calendar shows, as text, so that a test of a screen's date picker
// reads its month, weekday names and their colours in one line.
#pragma once
#include <string>

class QCalendarWidget;

namespace mirelo::test {

// "<month button> <year button> | <header names> | <second week's days>",
// each name or day followed by ":red" or ":blue" when painted in the
// board's red or blue, ":#rrggbb" in another colour than black:
// "12月 2026 | 日:red 月 火 水 木 金 土:blue | 6:red 7 8 9 10 11 12:blue".
// The second week lies wholly in the month shown.
std::string CalendarLook(QCalendarWidget* calendar);

}  // namespace mirelo::test
