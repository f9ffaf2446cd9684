/*
 * Converts between civil dates, day numbers counted so that 1899-12-30 is day 0, and TDateTimeEx
 * millisecond values, and writes their fixed-width digit texts. A day number is the day count
 * since 1970-01-01 plus kEpochShift, so DayNumberOf(1970, 1, 1) is 0 + 25569 = 25569. A
 * TDateTimeEx holds milliseconds, and its day index is those milliseconds divided by kMsPerDay,
 * rounded down. FromParts checks every field and returns an empty value on any bad one, and Parse
 * relies on that after reading fixed positions.
 */
#include "datetimeex.h"

#include <cmath>

namespace mirelo {

namespace {

constexpr int32_t kEpochShift = 25569;  // 1899-12-30 is 25569 days before 1970-01-01

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so a leap day falls at the end of it; 2024-02-10 is computed
  // inside the year 2023.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// A part of a date text read as a decimal number; anything else reads as 0.
int PartValue(std::string_view s) {
  size_t i = 0;
  // A leading sign is accepted, but a sign alone or an empty part reads as 0, which FromParts then
  // rejects as a month or day.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i == s.size()) return 0;
  int v = 0;
  for (size_t k = i; k < s.size(); ++k) {
    if (s[k] < '0' || s[k] > '9') return 0;
    v = v * 10 + (s[k] - '0');
  }
  return s[0] == '-' ? -v : v;
}

// Writes the digits right to left and keeps only the lowest `width` of them; Put(p, 2024, 2)
// writes "24" and moves p on by 2.
void Put(char*& p, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  p += width;
}

}  // namespace

int32_t DayNumberOf(int year, int month, int day) {
  return static_cast<int32_t>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                              kEpochShift);
}

void CivilOf(int32_t dayNumber, int& year, int& month, int& day) {
  CivilFromDays(int64_t(dayNumber) - kEpochShift, year, month, day);
}

bool IsValidDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Only years 1 to 9999 count, so Put's four digits always hold the year.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

TDateTimeEx TDateTimeEx::FromParts(int year, int month, int day, int hour, int minute, int second, int ms) {
  if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59 || ms < 0 || ms > 999)
    return TDateTimeEx();
  int64_t time = ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + ms;
  return FromMs(int64_t(DayNumberOf(year, month, day)) * kMsPerDay + time);
}

TDateTimeEx TDateTimeEx::FromDays(double days) {
  return FromMs(static_cast<int64_t>(std::llround(days * static_cast<double>(kMsPerDay))));
}

TDateTimeEx TDateTimeEx::Parse(std::string_view text) {
  char buf[16];
  size_t n = 0;
  for (char c : text) {
    if (c == '/' || c == ' ' || c == ':') continue;
    // More than 16 characters other than separators cannot form a date and give an empty value.
    if (n == sizeof buf) return TDateTimeEx();
    buf[n++] = c;
  }
  // Only "yyyymmdd" (8) or "yyyymmddhhnn" (12) are read; "2006/06/01 08:30" becomes
  // "200606010830", which gives 8:30 with second and millisecond 0.
  if (n != 8 && n != 12) return TDateTimeEx();
  std::string_view s(buf, n);
  int hour = n == 12 ? PartValue(s.substr(8, 2)) : 0;
  int minute = n == 12 ? PartValue(s.substr(10, 2)) : 0;
  return FromParts(PartValue(s.substr(0, 4)), PartValue(s.substr(4, 2)), PartValue(s.substr(6, 2)), hour, minute);
}

void TDateTimeEx::Decode(int& year, int& month, int& day, int& hour, int& minute, int& second, int& ms) const {
  // The division rounds down, not toward zero, so ms_ = -1 gives day index -1 and a time of
  // kMsPerDay - 1, which is 23:59:59.999 of the day before.
  int64_t dayIndex = ms_ >= 0 ? ms_ / kMsPerDay : -((-ms_ + kMsPerDay - 1) / kMsPerDay);
  int64_t time = ms_ - dayIndex * kMsPerDay;
  CivilFromDays(dayIndex - kEpochShift, year, month, day);
  hour = static_cast<int>(time / 3'600'000);
  minute = static_cast<int>(time / kMsPerMinute % 60);
  second = static_cast<int>(time / 1000 % 60);
  ms = static_cast<int>(time % 1000);
}

int TDateTimeEx::MinuteOfDay() const {
  int64_t time = ms_ % kMsPerDay;
  // The same rounding for the time of day: a negative remainder is moved into 0..kMsPerDay-1.
  if (time < 0) time += kMsPerDay;
  return static_cast<int>(time / kMsPerMinute);
}

std::string TDateTimeEx::YYYYMMDDHHNN() const {
  int y, mo, d, h, mi, s, ms;
  Decode(y, mo, d, h, mi, s, ms);
  // Exactly twelve digits and no terminator, because the string is built with an explicit length.
  char buf[12];
  char* p = buf;
  Put(p, y, 4);
  Put(p, mo, 2);
  Put(p, d, 2);
  Put(p, h, 2);
  Put(p, mi, 2);
  return std::string(buf, sizeof buf);
}

std::string TDateTimeEx::YYYYMMDD() const { return YYYYMMDDHHNN().substr(0, 8); }

std::string TDateTimeEx::YYYYMMDDHHNNOrEmpty() const { return IsEmpty() ? std::string() : YYYYMMDDHHNN(); }

std::string TDateTimeEx::YYYYMMDDSep() const {
  if (IsEmpty()) return std::string();
  std::string t = YYYYMMDD();
  return t.substr(0, 4) + "/" + t.substr(4, 2) + "/" + t.substr(6, 2);
}

}  // namespace mirelo
