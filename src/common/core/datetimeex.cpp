/*
 * Converts TDateTimeEx's millisecond count to and from civil dates and fixed-width texts. Parse
 * strips the separators and hands the digits to FromParts, which validates them and builds the
 * count from DayNumberOf. Decode goes the other way through CivilOf, and every text and Parts
 * result is built on Decode.
 */
#include "core/datetimeex.h"

#include <cmath>

namespace mirelo {

namespace {

// A part of a date text read as a decimal number; anything else reads as 0.
int PartValue(std::string_view s) {
  size_t i = 0;
  // A lone sign reads as 0. The sign is applied only after every remaining character has proved a
  // digit: "-5" gives -5, "1a" gives 0.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i == s.size()) return 0;
  int v = 0;
  for (size_t k = i; k < s.size(); ++k) {
    if (s[k] < '0' || s[k] > '9') return 0;
    v = v * 10 + (s[k] - '0');
  }
  return s[0] == '-' ? -v : v;
}

// Writes value as exactly width digits from the right, padding with zeros and dropping higher
// digits: 7 at width 2 gives "07", 12345 at width 4 gives "2345"; p then points past them.
void Put(char*& p, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  p += width;
}

}  // namespace

TDateTimeEx TDateTimeEx::FromParts(int year, int month, int day, int hour, int minute, int second, int ms) {
  if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59 || ms < 0 || ms > 999)
    return TDateTimeEx();
  // Example: 08:30:15.250 gives ((8*60+30)*60+15)*1000+250 = 30615250 ms.
  int64_t time = ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + ms;
  return FromMs(int64_t(DayNumberOf(year, month, day)) * kMsPerDay + time);
}

TDateTimeEx TDateTimeEx::FromDays(double days) {
  // Rounded to the nearest millisecond, so a fraction such as 0.3541666… for 08:30 does not
  // truncate to 08:29:59.999.
  return FromMs(static_cast<int64_t>(std::llround(days * static_cast<double>(kMsPerDay))));
}

TDateTimeEx TDateTimeEx::Parse(std::string_view text) {
  char buf[16];
  size_t n = 0;
  for (char c : text) {
    if (c == '/' || c == ' ' || c == ':') continue;
    // A text that keeps more than 16 characters is rejected before buf can overflow.
    if (n == sizeof buf) return TDateTimeEx();
    buf[n++] = c;
  }
  if (n != 8 && n != 12) return TDateTimeEx();
  std::string_view s(buf, n);
  // With 12 characters the year, month, day, hour and minute sit at offsets 0, 4, 6, 8 and 10;
  // seconds are always 0.
  int hour = n == 12 ? PartValue(s.substr(8, 2)) : 0;
  int minute = n == 12 ? PartValue(s.substr(10, 2)) : 0;
  return FromParts(PartValue(s.substr(0, 4)), PartValue(s.substr(4, 2)), PartValue(s.substr(6, 2)), hour, minute);
}

void TDateTimeEx::Decode(int& year, int& month, int& day, int& hour, int& minute, int& second, int& ms) const {
  // Floor division, so the time of day stays in 0..kMsPerDay-1: -1 ms falls in day -1 at
  // 23:59:59.999.
  int64_t dayIndex = ms_ >= 0 ? ms_ / kMsPerDay : -((-ms_ + kMsPerDay - 1) / kMsPerDay);
  int64_t time = ms_ - dayIndex * kMsPerDay;
  CivilOf(dayIndex, year, month, day);
  hour = static_cast<int>(time / 3'600'000);
  minute = static_cast<int>(time / kMsPerMinute % 60);
  second = static_cast<int>(time / 1000 % 60);
  ms = static_cast<int>(time % 1000);
}

int TDateTimeEx::MinuteOfDay() const {
  int64_t time = ms_ % kMsPerDay;
  // C++ % keeps the sign of ms_, so a negative remainder is moved into the day.
  if (time < 0) time += kMsPerDay;
  return static_cast<int>(time / kMsPerMinute);
}

std::string TDateTimeEx::YYYYMMDDHHNN() const {
  int y, mo, d, h, mi, s, ms;
  Decode(y, mo, d, h, mi, s, ms);
  // Exactly twelve bytes and no terminator; the string is built from buf with its size.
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

std::string TDateTimeEx::YYYYMMDDOrEmpty() const { return IsEmpty() ? std::string() : YYYYMMDD(); }

std::string TDateTimeEx::YYYYMMDDSep() const {
  if (IsEmpty()) return std::string();
  std::string t = YYYYMMDD();
  return t.substr(0, 4) + "/" + t.substr(4, 2) + "/" + t.substr(6, 2);
}

DateTimeParts TDateTimeEx::Parts() const {
  DateTimeParts p;
  int ms;
  // The milliseconds are dropped because DateTimeParts has no field for them.
  Decode(p.year, p.month, p.day, p.hour, p.minute, p.second, ms);
  return p;
}

std::string TDateTimeEx::FormatString(std::string_view pattern) const { return FormatDateTime(pattern, Parts()); }

std::string TDateTimeEx::FormatStringOrEmpty(std::string_view pattern) const {
  return IsEmpty() ? std::string() : FormatString(pattern);
}

}  // namespace mirelo
