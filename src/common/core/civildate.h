// Civil (proleptic Gregorian) dates as day numbers since 1899-12-30, the
// base day of the system's date-time numbers. Kept apart from the instant
// type so that the Qt-free foundation (the date-pattern formatter) can use it.
#pragma once
#include <cstdint>

namespace mirelo {

// Days since 1899-12-30 of a civil date, and back. DayNumberOf expects a
// valid date (see IsValidDate); CivilOf accepts any day number.
int32_t DayNumberOf(int year, int month, int day);
void CivilOf(int64_t dayNumber, int& year, int& month, int& day);

// True for year 1..9999, month 1..12 and a day that the month has.
bool IsValidDate(int year, int month, int day);
// Days of the month (28 or 29 for February by the Gregorian leap rule); 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// Day of the week of a day number: 0 Sunday ... 6 Saturday.
int WeekdayOf(int32_t dayNumber);

}  // namespace mirelo
