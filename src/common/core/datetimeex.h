// TDateTimeEx: the instant of the data model (job starts and ends, frame
// starts, due dates, calendar days).
//
// Held exactly as whole milliseconds since 1899-12-30 00:00, so that 08:30
// never comes back as 08:29 and seconds survive; 0 means "no date", and so
// does every value whose day number is 0. Instants order by whole minute,
// the way the system orders their "yyyymmddhhnn" texts: comparisons use
// MinuteKey() and never build a text.
#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/civildate.h"
#include "core/datetimeformat.h"

namespace mirelo {

class TDateTimeEx {
 public:
  static constexpr int64_t kMsPerMinute = 60'000;
  static constexpr int64_t kMsPerDay = 86'400'000;

  constexpr TDateTimeEx() = default;
  // Parse of the text: "yyyymmdd" or "yyyymmddhhnn" after removing every
  // "/", blank and ":"; a part that is not a number reads as 0, and a text
  // of another length or an impossible date or time gives 0.
  explicit TDateTimeEx(std::string_view text) : ms_(Parse(text).ms_) {}
  TDateTimeEx& operator=(std::string_view text) { return *this = Parse(text); }

  static TDateTimeEx Parse(std::string_view text);
  static constexpr TDateTimeEx FromMs(int64_t ms) { TDateTimeEx t; t.ms_ = ms; return t; }
  // From a platform date-time number (days since 1899-12-30, time as the fraction).
  static TDateTimeEx FromDays(double days);
  // 0 when the parts do not make a valid date and time.
  static TDateTimeEx FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                               int second = 0, int ms = 0);
  static TDateTimeEx FromDayNumber(int32_t day) { return FromMs(int64_t(day) * kMsPerDay); }

  constexpr int64_t Ms() const { return ms_; }
  double Days() const { return static_cast<double>(ms_) / kMsPerDay; }

  // Whole part of the day count, truncated toward zero; 0 means no date.
  constexpr int32_t DayNumber() const { return static_cast<int32_t>(ms_ / kMsPerDay); }
  constexpr bool IsEmpty() const { return DayNumber() == 0; }
  void SetDayNumber(int32_t day) { ms_ = int64_t(day) * kMsPerDay; }
  // Hour * 60 + minute; seconds ignored.
  int MinuteOfDay() const;
  // The instant n minutes later; seconds and milliseconds carry over.
  constexpr TDateTimeEx AddMinutes(int64_t n) const { return FromMs(ms_ + n * kMsPerMinute); }
  // The instant n whole days later (earlier for a negative n); the time of day is kept.
  constexpr TDateTimeEx AddDays(int64_t n) const { return FromMs(ms_ + n * kMsPerDay); }
  // Midnight of the value's day.
  TDateTimeEx DayStart() const { return FromDayNumber(DayNumber()); }

  // Minutes since 1899-12-30 00:00, rounded down: the order of "yyyymmddhhnn".
  constexpr int64_t MinuteKey() const {
    return ms_ >= 0 ? ms_ / kMsPerMinute : -((-ms_ + kMsPerMinute - 1) / kMsPerMinute);
  }

  void Decode(int& year, int& month, int& day, int& hour, int& minute, int& second, int& ms) const;
  // The civil date and time of the value, for the date-pattern formatter.
  DateTimeParts Parts() const;

  std::string YYYYMMDDHHNN() const;         // also for 0: "189912300000"
  std::string YYYYMMDD() const;             // also for 0: "18991230"
  std::string YYYYMMDDHHNNOrEmpty() const;  // "" when there is no date: the storage form
  std::string YYYYMMDDOrEmpty() const;      // "" when there is no date
  std::string YYYYMMDDSep() const;          // "yyyy/mm/dd", "" when there is no date
  // The value written with a date-time pattern (see datetimeformat.h), also for 0.
  std::string FormatString(std::string_view pattern) const;
  // "" when there is no date, else FormatString(pattern).
  std::string FormatStringOrEmpty(std::string_view pattern) const;

  // Compared by whole minute, like the "yyyymmddhhnn" texts.
  friend constexpr bool operator==(TDateTimeEx a, TDateTimeEx b) { return a.MinuteKey() == b.MinuteKey(); }
  friend constexpr std::strong_ordering operator<=>(TDateTimeEx a, TDateTimeEx b) {
    return a.MinuteKey() <=> b.MinuteKey();
  }

 private:
  int64_t ms_ = 0;
};

// Whole minutes from a to b (b − a), by minute keys.
inline int64_t MinutesBetween(TDateTimeEx a, TDateTimeEx b) { return b.MinuteKey() - a.MinuteKey(); }

}  // namespace mirelo
