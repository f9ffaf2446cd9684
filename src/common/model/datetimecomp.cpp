#include "model/datetimecomp.h"

#include <climits>
#include <optional>
#include <vector>

#include "core/halfwidth.h"
#include "core/textformat.h"

namespace mirelo {

namespace {

constexpr std::string_view kSeparators = "/-. :";

bool IsSeparator(char c) { return kSeparators.find(c) != std::string_view::npos; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// The items of a typed text: the half-width, trimmed text split at its
// separators, or nothing when it is empty or holds another character.
// `hasSeparators` tells which way it was split; without separators the
// items are left to the caller's fixed widths (one item, the whole text).
//
// The separator test looks at the mapped text, so that full-width
// separators ("２００６／７／１") and a stray outer blank (" 060101") read like
// their plain forms. A trailing separator adds no item ("15/" is the 15th).
std::optional<std::vector<std::string>> Split(std::string_view typed, bool& hasSeparators) {
  const std::string half = ToHalfWidth(typed);
  const std::string_view t = Trimmed(half);
  if (t.empty()) return std::nullopt;
  hasSeparators = false;
  for (char c : t) {
    if (IsSeparator(c)) hasSeparators = true;
    else if (c < '0' || c > '9') return std::nullopt;
  }
  std::vector<std::string> items;
  if (!hasSeparators) {
    items.emplace_back(t);
    return items;
  }
  std::string item;
  for (char c : t) {
    if (IsSeparator(c)) {
      items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) items.push_back(item);
  return items;
}

// The reports' way: the separators "/-. " only, splitting chosen by the text
// as typed (before the half-width mapping and the trimming), so that
// "０６／１／１" is cut at fixed widths and " 0601" is one item.
std::optional<std::vector<std::string>> SplitReport(std::string_view typed, bool& hasSeparators) {
  constexpr std::string_view kReportSeparators = "/-. ";
  const std::string half = ToHalfWidth(typed);
  const std::string_view t = Trimmed(half);
  if (t.empty()) return std::nullopt;
  for (char c : t)
    if (kReportSeparators.find(c) == std::string_view::npos && (c < '0' || c > '9')) return std::nullopt;
  hasSeparators = typed.find_first_of(kReportSeparators) != std::string_view::npos;
  std::vector<std::string> items;
  if (!hasSeparators) {
    items.emplace_back(t);
    return items;
  }
  std::string item;
  for (char c : t) {
    if (kReportSeparators.find(c) != std::string_view::npos) {
      items.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) items.push_back(item);
  return items;
}

// Cuts a text at fixed widths (what lies between them is left to Value).
std::vector<std::string> Cut(const std::string& t, std::initializer_list<size_t> widths) {
  std::vector<std::string> items;
  size_t pos = 0;
  for (size_t w : widths) {
    items.push_back(t.substr(pos, w));
    pos += w;
  }
  return items;
}

// A run of digits as a number; an empty run reads as 0. A number beyond the
// 32-bit range reads as INT_MAX, which no year, month, day or hour accepts
// (as 0 it would have become the year 2000).
int Value(std::string_view digits) {
  long long v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
    if (v > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(v);
}

}  // namespace

TDateTimeEx ReadTypedDate(std::string_view text, bool rollForward, TDateTimeEx now, TDateRules rules) {
  std::vector<std::string> items;
  bool hasSeparators = false;
  if (rules == TDateRules::Entry) {
    auto split = Split(text, hasSeparators);
    if (!split) return TDateTimeEx();
    items = std::move(*split);
  } else {
    auto split = SplitReport(text, hasSeparators);
    if (!split) return TDateTimeEx();
    items = std::move(*split);
  }
  if (!hasSeparators) {
    const std::string t = items[0];
    switch (t.size()) {
      case 1: case 2: break;
      case 4: items = Cut(t, {2, 2}); break;
      case 6: items = Cut(t, {2, 2, 2}); break;
      case 8: items = Cut(t, {4, 2, 2}); break;
      default: return TDateTimeEx();
    }
  }
  const TDateTimeEx today = now.DayStart();
  const DateTimeParts parts = today.Parts();
  int year = parts.year, month = parts.month, day = 0;
  bool yearFromToday = false;
  if (items.size() == 1) {
    day = Value(items[0]);
    yearFromToday = true;
  } else if (items.size() == 2 && items[1].size() == 4) {
    year = TDateTimeComp::ExpandYear(Value(items[0]));
    month = Value(std::string_view(items[1]).substr(0, 2));
    day = Value(std::string_view(items[1]).substr(2, 2));
  } else if (items.size() == 2) {
    month = Value(items[0]);
    day = Value(items[1]);
    yearFromToday = true;
  } else if (items.size() == 3) {
    year = TDateTimeComp::ExpandYear(Value(items[0]));
    month = Value(items[1]);
    day = Value(items[2]);
  } else {
    return TDateTimeEx();
  }
  if (!IsValidDate(year, month, day)) return TDateTimeEx();
  TDateTimeEx date = TDateTimeEx::FromParts(year, month, day);
  if (rollForward && yearFromToday && date.DayNumber() < today.DayNumber()) {
    int last = DaysInMonth(year + 1, month);
    date = TDateTimeEx::FromParts(year + 1, month, day < last ? day : last);
  }
  return date;
}

TDateTimeComp::TDateTimeComp(const TClock& clock) : clock_(clock) {}

std::string TDateTimeComp::ToHalfWidth(std::string_view text) { return mirelo::ToHalfWidth(text); }

int TDateTimeComp::ExpandYear(int year) {
  if (year >= 100) return year;
  return year >= 90 ? 1900 + year : 2000 + year;
}

TDateTimeEx TDateTimeComp::TextToDate(std::string_view text, bool rollForward) const {
  return ReadTypedDate(text, rollForward, clock_.Now(), TDateRules::Entry);
}

std::string TDateTimeComp::Reformat(std::string_view text, bool rollForward, std::string_view pattern) const {
  TDateTimeEx date = TextToDate(text, rollForward);
  return date.DayNumber() > 0 ? date.FormatString(pattern) : std::string();
}

std::string TDateTimeComp::ParseTime(std::string_view text, int& nextDay, TimeRange range) const {
  nextDay = 0;
  bool hasSeparators = false;
  auto split = Split(text, hasSeparators);
  if (!split) return std::string();
  std::vector<std::string> items = std::move(*split);
  if (hasSeparators) {
    items.emplace_back("0");  // "8:" still has a minute
  } else if (items[0].size() <= 2) {
    items.emplace_back("0");
  } else if (items[0].size() == 4) {
    items = Cut(items[0], {2, 2});
  } else {
    return std::string();
  }
  int hour = Value(items[0]), minute = Value(items[1]);
  const int hourLimit = range == TimeRange::UpToNextDay ? 48 : 24;
  if (hour >= hourLimit || minute > 59) return std::string();
  if (hour >= 24) {
    hour -= 24;
    nextDay = 1;
  }
  return Format("%2.2d:%2.2d", {hour, minute});
}

}  // namespace mirelo
