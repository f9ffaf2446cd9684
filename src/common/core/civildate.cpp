/*
 * Converts between civil dates and day numbers by shifting days since 1970-01-01 by 25569, and
 * gets month lengths, validity and weekday from those.
 */
#include "core/civildate.h"

namespace mirelo {

namespace {

constexpr int64_t kEpochShift = 25569;  // 1899-12-30 is 25569 days before 1970-01-01

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the previous year and the leap
  // day falls at a year's end.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // For March m - 3 = 0 gives doy = d - 1; for January m + 9 = 10 gives (1530 + 2) / 5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // The negative branch makes the division round down instead of toward zero.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

}  // namespace

int32_t DayNumberOf(int year, int month, int day) {
  return static_cast<int32_t>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                              kEpochShift);
}

void CivilOf(int64_t dayNumber, int& year, int& month, int& day) {
  CivilFromDays(dayNumber - kEpochShift, year, month, day);
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

int WeekdayOf(int32_t dayNumber) {
  // Day 0, 1899-12-30, was a Saturday.
  int r = static_cast<int>((int64_t(dayNumber) + 6) % 7);
  // % keeps a negative dividend's sign: day -7 gives (-7 + 6) % 7 = -1, raised to 6, Saturday.
  return r < 0 ? r + 7 : r;
}

}  // namespace mirelo
