/*
 * Writes a DateTimeParts with a date-time pattern. FormatDateTime runs one Writer over the
 * pattern. Each Step reads one quoted literal, one non-letter or one run of a letter, and Element,
 * Meridiem or Day append the matching text; Day's longest forms recurse into FormatDateTime with
 * fixed patterns. Whether hours use the 12-hour clock is settled once, before writing, by HasAmPm
 * scanning the whole pattern outside quotes.
 */
#include "core/datetimeformat.h"

#include "core/asciicase.h"
#include "core/civildate.h"

namespace mirelo {

namespace {

struct Era {
  int year, month, day;  // first day of the era
  const char* name;
  const char* initial;
};

// Newest first.
constexpr Era kEras[] = {
    {2019, 5, 1, "令和", "令"},  {1989, 1, 8, "平成", "平"},   {1926, 12, 25, "昭和", "昭"},
    {1912, 7, 30, "大正", "大"}, {1868, 1, 1, "明治", "明"},
};

const Era* EraOf(const DateTimeParts& t) {
  for (const Era& e : kEras) {
    // The first era whose start is on or before t wins, which is why the table runs newest first;
    // year, then month, then day are compared. A date in an era's start year but an earlier month
    // falls to the next era down.
    if (t.year != e.year ? t.year > e.year : t.month != e.month ? t.month > e.month : t.day >= e.day) return &e;
  }
  return nullptr;
}

constexpr const char* kShortWeekday[] = {"日", "月", "火", "水", "木", "金", "土"};
constexpr const char* kLongWeekday[] = {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"};

// The sign goes before the padding, so -5 at width 3 gives "-005"; digits wider than width are
// kept whole.
void Number(std::string& out, int value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out += '-';
  if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
  out += digits;
}

bool HasAmPm(std::string_view p) {
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '\'' || p[i] == '"') {
      size_t close = p.find(p[i], i + 1);
      // An unclosed quote runs to the end, as the writer treats it, so nothing after it can count.
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (EqualsIgnoringCaseAt(p, i, "am/pm")) {
      return true;
    }
  }
  return false;
}

class Writer {
 public:
  Writer(std::string_view p, const DateTimeParts& t) : p_(p), t_(t), twelveHour_(HasAmPm(p)) {}

  std::string Run() {
    while (pos_ < p_.size()) Step();
    return std::move(out_);
  }

 private:
  // Length of the run of the letter at pos_, letter case ignored.
  int Count() const {
    size_t i = pos_;
    while (i < p_.size() && AsciiUpper(p_[i]) == AsciiUpper(p_[pos_])) ++i;
    return static_cast<int>(i - pos_);
  }

  int WeekdayIndex() const { return WeekdayOf(DayNumberOf(t_.year, t_.month, t_.day)); }

  void Step() {
    const char c = p_[pos_];
    if (c == '\'' || c == '"') {
      size_t close = p_.find(c, pos_ + 1);
      size_t end = close == std::string_view::npos ? p_.size() : close;
      // The quote characters themselves are not written; an empty pair writes nothing.
      out_.append(p_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = close == std::string_view::npos ? p_.size() : close + 1;
      return;
    }
    char token = AsciiUpper(c);
    if (token < 'A' || token > 'Z') {
      out_ += c;  // "/" and ":" are written as such, like any other character
      ++pos_;
      return;
    }
    // lastLetter_ changes only on letters, so literals between the hour and m keep the pairing:
    // "hh:mm" writes the minute.
    if (token == 'M' && lastLetter_ == 'H') token = 'N';
    lastLetter_ = token;
    // A is handled apart because "am/pm" is not a run of one letter.
    if (token == 'A') {
      Meridiem();
      return;
    }
    const int n = Count();
    pos_ += static_cast<size_t>(n);
    Element(token, n, c);
  }

  void Meridiem() {
    if (EqualsIgnoringCaseAt(p_, pos_, "am/pm")) {
      // Copies the "am" or "pm" half as written in the pattern, at offset 0 or 3, so "AM/PM" at
      // hour 12 gives "PM".
      out_.append(p_.substr(pos_ + (t_.hour >= 12 ? 3 : 0), 2));
      pos_ += 5;
    } else if (Count() >= 4) {
      out_ += kLongWeekday[WeekdayIndex()];
      // pos_ has not moved yet, so Count gives the same run as in the test.
      pos_ += static_cast<size_t>(Count());
    } else if (Count() == 3) {
      out_ += kShortWeekday[WeekdayIndex()];
      pos_ += 3;
    } else {
      // One or two A letters outside "am/pm" are written as they stand.
      out_ += p_[pos_++];
    }
  }

  void Element(char token, int n, char original) {
    switch (token) {
      // Two-digit years keep the last two digits: 1998 gives "98".
      case 'Y': Number(out_, n <= 2 ? t_.year % 100 : t_.year, n <= 2 ? 2 : 4); break;
      case 'M':
        if (n >= 3) {
          Number(out_, t_.month, 1);
          out_ += "月";
        } else {
          Number(out_, t_.month, n);
        }
        break;
      case 'D': Day(n); break;
      case 'G': EraName(n); break;
      case 'E': EraYear(n); break;
      // (hour + 11) % 12 + 1 maps 0 to 12, 12 to 12 and 13 to 1.
      case 'H': Number(out_, twelveHour_ ? (t_.hour + 11) % 12 + 1 : t_.hour, n >= 2 ? 2 : 1); break;
      case 'N': Number(out_, t_.minute, n >= 2 ? 2 : 1); break;
      case 'S': Number(out_, t_.second, n >= 2 ? 2 : 1); break;
      // Any other letter run repeats its first letter n times, so "Xx" gives "XX".
      default: out_.append(static_cast<size_t>(n), original);
    }
  }

  void Day(int n) {
    if (n <= 2) {
      Number(out_, t_.day, n);
    } else if (n == 3) {
      out_ += kShortWeekday[WeekdayIndex()];
    } else if (n == 4) {
      out_ += kLongWeekday[WeekdayIndex()];
    } else if (n == 5) {
      // The fixed patterns hold no am/pm, so these forms never use the 12-hour clock.
      out_ += FormatDateTime("yyyy/mm/dd", t_);
    } else {
      out_ += FormatDateTime("yyyy'年'm'月'd'日'", t_);
    }
  }

  void EraName(int n) {
    // Writes nothing before the oldest era start.
    if (const Era* e = EraOf(t_)) out_ += n == 1 ? e->initial : e->name;
  }

  void EraYear(int n) {
    const Era* e = EraOf(t_);
    // The era's start year counts as 1 and the next year as 2; without an era the civil year is
    // written whole.
    Number(out_, e ? t_.year - e->year + 1 : t_.year, n >= 2 ? 2 : 1);
  }

  std::string_view p_;
  const DateTimeParts& t_;
  const bool twelveHour_;
  size_t pos_ = 0;
  char lastLetter_ = 0;
  std::string out_;
};

}  // namespace

std::string FormatDateTime(std::string_view pattern, const DateTimeParts& t) { return Writer(pattern, t).Run(); }

}  // namespace mirelo
