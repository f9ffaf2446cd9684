/*
 * Adds to an SQLite connection the scalar functions that translated statements call, and exposes
 * the same matching and date code to the rest of the bridge. A LIKE pattern is compiled into
 * elements (literal, one character, run, class), and a backtracking matcher walks them over the
 * UTF-8 code points of the text; LikeFunction keeps the compiled form in the engine's per-argument
 * cache. A date is parsed from text, or taken from a day-count number, into DateParts and written
 * as fixed-width normalized text, which FormatDateText parses again to lay out a pattern.
 * RegisterSqlFunctions has to run on a connection before any statement uses these names.
 */
#include "sqlfunctions.h"

#include <sqlite3.h>

#include <cmath>
#include <new>
#include <vector>

#include "core/asciicase.h"
#include "core/datetimeex.h"

namespace mirelo::bridge {

namespace {

// --- UTF-8 and letter case -------------------------------------------------

// The code point at s[i], advancing i; a byte that starts no valid sequence
// stands for itself.
char32_t NextChar(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length: 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4. A stray
  // continuation byte or an invalid lead byte gives 0 and is returned as a single byte.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n <= 1 || i + n > s.size()) {
    ++i;
    return c;
  }
  // For n=3, 0x7F>>3 is 0x0F, which keeps the four payload bits of the lead byte.
  char32_t cp = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    unsigned char b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return c;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += n;
  return cp;
}


// --- LIKE ------------------------------------------------------------------

struct LikeElement {
  enum Kind { AnyRun, One, Literal, Class } kind = Literal;
  char32_t ch = 0;
  bool negate = false;
  std::vector<std::pair<char32_t, char32_t>> ranges;

  bool Matches(char32_t c) const {
    switch (kind) {
      case One:
        return true;
      case Literal:
        return AsciiUpper(c) == AsciiUpper(ch);
      case Class: {
        bool in = false;
        // A range matches if it holds the character or either of its ASCII case forms, so [a-c]
        // accepts 'B'.
        for (auto [lo, hi] : ranges)
          for (char32_t v : {c, AsciiUpper(c), AsciiLower(c)}) in = in || (lo <= v && v <= hi);
        // For a negated class the result is inverted: "[!0-9]" accepts any character that is not a
        // digit.
        return in != negate;
      }
      default:
        return false;
    }
  }
};

struct LikePattern {
  std::string source;
  char32_t escape = 0;
  bool valid = true;
  std::vector<LikeElement> elements;
};

LikePattern Compile(std::string_view p, char32_t escape) {
  LikePattern out;
  out.source = std::string(p);
  out.escape = escape;
  size_t i = 0;
  while (i < p.size()) {
    char32_t c = NextChar(p, i);
    LikeElement e;
    // An escape takes the next code point as a Literal, even if that is '%', '_' or '['. An escape
    // at the end of the pattern makes the pattern invalid.
    if (escape != 0 && c == escape) {
      if (i >= p.size()) {
        out.valid = false;
        return out;
      }
      e.ch = NextChar(p, i);
    } else if (c == '%') {
      e.kind = LikeElement::AnyRun;
    } else if (c == '_') {
      e.kind = LikeElement::One;
    } else if (c == '[') {
      e.kind = LikeElement::Class;
      // k scans the class on its own; i moves past the class only when a closing ']' is found.
      size_t k = i;
      if (k < p.size() && p[k] == '!') {
        e.negate = true;
        ++k;
      }
      bool closed = false;
      bool firstItem = true;
      while (k < p.size()) {
        char32_t lo = NextChar(p, k);
        // "[]" and "[!]": a ']' right after the opening counts as a member.
        if (lo == ']' && !firstItem) {
          closed = true;
          break;
        }
        firstItem = false;
        char32_t hi = lo;
        // A '-' just before ']' is not a range: in "[a-]" the '-' becomes a member of its own on
        // the next pass.
        if (k + 1 < p.size() && p[k] == '-' && p[k + 1] != ']') {
          ++k;
          hi = NextChar(p, k);
        }
        e.ranges.emplace_back(lo, hi);
      }
      if (!closed) {
        out.valid = false;
        return out;
      }
      i = k;
    } else {
      e.ch = c;
    }
    out.elements.push_back(std::move(e));
  }
  return out;
}

// The two-pointer match: every element but "%" takes exactly one character,
// so backing up to the last "%" is enough.
bool Match(const std::vector<LikeElement>& pattern, std::string_view text) {
  size_t p = 0, t = 0;
  size_t starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    // Each '%' records where to resume: the element after it, and the text position it has
    // absorbed up to so far.
    if (p < pattern.size() && pattern[p].kind == LikeElement::AnyRun) {
      starP = p++;
      starT = t;
      continue;
    }
    size_t next = t;
    char32_t c = NextChar(text, next);
    if (p < pattern.size() && pattern[p].Matches(c)) {
      ++p;
      t = next;
      continue;
    }
    // On a mismatch the last '%' swallows one more character and matching restarts after it.
    // Example: "a%c" on "abxc" retries 'c' at 'b', then at 'x', and then matches at 'c'.
    if (starP == std::string_view::npos) return false;
    p = starP + 1;
    NextChar(text, starT);
    t = starT;
  }
  while (p < pattern.size() && pattern[p].kind == LikeElement::AnyRun) ++p;
  return p == pattern.size();
}

std::string_view TextArg(sqlite3_value* v) {
  const unsigned char* s = sqlite3_value_text(v);
  return s ? std::string_view(reinterpret_cast<const char*>(s), static_cast<size_t>(sqlite3_value_bytes(v)))
           : std::string_view();
}

void DeletePattern(void* p) { delete static_cast<LikePattern*>(p); }

// like(pattern, text[, escape]): the engine calls this for every LIKE.
void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // As in the engine's own LIKE, a NULL in any argument gives NULL.
  for (int k = 0; k < argc; ++k)
    if (sqlite3_value_type(argv[k]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  char32_t escape = 0;
  if (argc == 3) {
    std::string_view e = TextArg(argv[2]);
    size_t i = 0;
    if (!e.empty()) escape = NextChar(e, i);
    // The escape has to be exactly one code point: an empty text, or one with more characters, is
    // an error.
    if (e.empty() || i != e.size())
      return sqlite3_result_error(ctx, "ESCAPE には 1 文字を指定してください。", -1);
  }
  std::string_view source = TextArg(argv[0]);
  auto* cached = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
  LikePattern local;
  const LikePattern* pattern = cached;
  // A cached pattern is reused only when both its source text and its escape equal this call's.
  // Otherwise the pattern is compiled again and offered to the cache.
  if (cached == nullptr || cached->escape != escape || cached->source != source) {
    try {
      local = Compile(source, escape);
      // The engine keeps a copy while the pattern argument stays the same
      // value (a constant), and drops it at once otherwise.
      sqlite3_set_auxdata(ctx, 0, new LikePattern(local), DeletePattern);
    } catch (const std::bad_alloc&) {
      return sqlite3_result_error_nomem(ctx);
    }
    // This call matches with its own copy, because the engine may free the cached copy at once.
    pattern = &local;
  }
  if (!pattern->valid) return sqlite3_result_error(ctx, "LIKE のパターン文字列が正しくありません。", -1);
  sqlite3_result_int(ctx, Match(pattern->elements, TextArg(argv[1])) ? 1 : 0);
}

// --- IIF and ISNULL --------------------------------------------------------

bool IsTrue(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return sqlite3_value_int64(v) != 0;
    case SQLITE_FLOAT:
    case SQLITE_TEXT:
      // A text counts as true only if it converts to a nonzero number, so 'abc' is false. NULL and
      // blobs are false too.
      return sqlite3_value_double(v) != 0.0;
    default:
      return false;
  }
}

void IsNullFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? 1 : 0);
}

void IifFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // The engine has already evaluated both branches, so IIF chooses a value but does not skip the
  // other branch's evaluation.
  sqlite3_result_value(ctx, argv[IsTrue(argv[0]) ? 1 : 2]);
}

// --- dates -----------------------------------------------------------------

struct DateParts {
  // These defaults are day 0, so a time given alone falls on 1899/12/30.
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

void SkipBlanks(std::string_view s, size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

bool ReadNumber(std::string_view s, size_t& i, int maxDigits, int& value) {
  size_t start = i;
  value = 0;
  // At most maxDigits digits are read, so "20245" gives 2024 and leaves '5' for the next check.
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && static_cast<int>(i - start) < maxDigits)
    value = value * 10 + (s[i++] - '0');
  return i > start;
}

bool ReadTime(std::string_view s, size_t& i, DateParts& p) {
  if (!ReadNumber(s, i, 2, p.hour) || i >= s.size() || s[i] != ':') return false;
  ++i;
  if (!ReadNumber(s, i, 2, p.minute)) return false;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!ReadNumber(s, i, 2, p.second)) return false;
  }
  // Seconds are optional and default to 0. Each field is range-checked only after all of them are
  // read.
  return p.hour <= 23 && p.minute <= 59 && p.second <= 59;
}

bool ParseDate(std::string_view s, DateParts& p) {
  size_t i = 0;
  SkipBlanks(s, i);
  size_t start = i;
  int first = 0;
  if (!ReadNumber(s, i, 4, first)) return false;
  // The first number is followed by ':', so it was an hour: the input is read again from its start
  // as a time.
  if (i < s.size() && s[i] == ':') {  // a time alone
    i = start;
    if (!ReadTime(s, i, p)) return false;
  } else {
    if (i >= s.size() || (s[i] != '/' && s[i] != '-')) return false;
    char sep = s[i++];
    // The count of year digits decides the century rule below: "24/5/6" has 2 and becomes 2024,
    // "0024/5/6" has 4 and stays year 24.
    size_t yearDigits = i - 1 - start;
    if (!ReadNumber(s, i, 2, p.month) || i >= s.size() || s[i] != sep) return false;
    ++i;
    if (!ReadNumber(s, i, 2, p.day)) return false;
    // Two-digit years as the original reads them: 00-29 this century, 30-99 the last.
    p.year = yearDigits <= 2 ? (first < 30 ? 2000 + first : 1900 + first) : first;
    if (!IsValidDate(p.year, p.month, p.day)) return false;
    SkipBlanks(s, i);
    if (i < s.size() && !ReadTime(s, i, p)) return false;
  }
  SkipBlanks(s, i);
  // Anything but blanks after the date or time makes the whole text invalid.
  return i == s.size();
}

// A date-time number: days since 1899-12-30, the time as the fraction.
bool FromSerial(double serial, DateParts& p) {
  if (!std::isfinite(serial) || std::fabs(serial) > 2958465.0) return false;
  double whole = std::trunc(serial);
  // The time is taken from the absolute fraction, so -1.25 is day -1 at 06:00:00.
  int64_t seconds = std::llround(std::fabs(serial - whole) * 86400.0);
  // If rounding reaches a full day, it carries into the next day: 45000.9999999 becomes day 45001
  // at 00:00:00.
  if (seconds >= 86400) {
    seconds -= 86400;
    whole += serial < 0 ? -1 : 1;
  }
  CivilOf(static_cast<int32_t>(whole), p.year, p.month, p.day);
  // Years below 100 are refused; they would not round-trip through the 2-digit rule of ParseDate.
  if (p.year < 100) return false;
  p.hour = static_cast<int>(seconds / 3600);
  p.minute = static_cast<int>(seconds / 60 % 60);
  p.second = static_cast<int>(seconds % 60);
  return true;
}

void Put(std::string& out, int value, int width) {
  std::string digits = std::to_string(value);
  // Width is a minimum and longer numbers are not cut: Put(7, 2) gives "07", Put(123, 2) gives
  // "123".
  if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
  out += digits;
}

std::string Normalized(const DateParts& p) {
  std::string out;
  Put(out, p.year, 4);
  out += '/';
  Put(out, p.month, 2);
  out += '/';
  Put(out, p.day, 2);
  out += ' ';
  Put(out, p.hour, 2);
  out += ':';
  Put(out, p.minute, 2);
  out += ':';
  Put(out, p.second, 2);
  return out;
}

// The date of a value: a number is a date-time number, a text a date text.
bool ValueDate(sqlite3_value* v, DateParts& p) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return FromSerial(sqlite3_value_double(v), p);
    case SQLITE_TEXT:
      return ParseDate(TextArg(v), p);
    default:
      return false;
  }
}

void ResultText(sqlite3_context* ctx, const std::string& s) {
  // SQLITE_TRANSIENT makes the engine copy the text before the local string is destroyed.
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void CDateFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  DateParts p;
  if (!ValueDate(argv[0], p)) return sqlite3_result_error(ctx, "CDATE: 日付に変換できない値です。", -1);
  ResultText(ctx, Normalized(p));
}

void FormatFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  DateParts p;
  if (argc < 2 || sqlite3_value_type(argv[1]) == SQLITE_NULL || !ValueDate(argv[0], p))
    return sqlite3_result_value(ctx, argv[0]);
  ResultText(ctx, FormatDateText(Normalized(p), TextArg(argv[1])));
}

}  // namespace

bool LikeMatch(std::string_view pattern, std::string_view text, char32_t escape, bool& valid) {
  // Each call compiles the pattern again; only LikeFunction caches.
  LikePattern p = Compile(pattern, escape);
  valid = p.valid;
  return valid && Match(p.elements, text);
}

bool NormalizeDateText(std::string_view text, std::string& out) {
  DateParts p;
  // On failure, out is left untouched.
  if (!ParseDate(text, p)) return false;
  out = Normalized(p);
  return true;
}

std::string FormatDateText(std::string_view normalized, std::string_view pattern) {
  DateParts p;
  // A text that does not parse is returned as it stands.
  if (!ParseDate(normalized, p)) return std::string(normalized);
  std::string out;
  bool afterHour = false;
  size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      out += pattern[i + 1];
      i += 2;
      continue;
    }
    if (c == '"') {
      size_t end = pattern.find('"', i + 1);
      if (end == std::string_view::npos) end = pattern.size();
      out += pattern.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    // Runs are counted only for the letters ymdhns; any other character is copied as a single
    // character.
    const char lower = AsciiLower(c);
    size_t run = 1;
    while (i + run < pattern.size() && AsciiLower(pattern[i + run]) == lower &&
           std::string_view("ymdhns").find(lower) != std::string_view::npos)
      ++run;
    switch (lower) {
      case 'y':
        // "yyy" has a run of 3 and takes the 2-digit branch. A single 'y' gives the day of the
        // year, e.g. Feb 1 is 32.
        if (run >= 4) Put(out, p.year, 4);
        else if (run >= 2) Put(out, p.year % 100, 2);
        else Put(out, DayNumberOf(p.year, p.month, p.day) - DayNumberOf(p.year, 1, 1) + 1, 1);
        break;
      case 'm':
        Put(out, afterHour ? p.minute : p.month, run >= 2 ? 2 : 1);
        break;
      case 'd':
        Put(out, p.day, run >= 2 ? 2 : 1);
        break;
      case 'h':
        Put(out, p.hour, run >= 2 ? 2 : 1);
        break;
      case 'n':
        Put(out, p.minute, run >= 2 ? 2 : 1);
        break;
      case 's':
        Put(out, p.second, run >= 2 ? 2 : 1);
        break;
      default:
        out += c;
        i += 1;
        continue;
    }
    // Literals and other characters do not reset this flag, so in "h:m" the ':' is copied and the
    // 'm' still prints the minute.
    afterHour = lower == 'h';
    i += run;
  }
  return out;
}

int RegisterSqlFunctions(sqlite3* db) {
  struct Def {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
  };
  const Def defs[] = {
      {"like", 2, LikeFunction},        {"like", 3, LikeFunction},    {"MRL_ISNULL", 1, IsNullFunction},
      {"MRL_IIF", 3, IifFunction},      {"MRL_CDATE", 1, CDateFunction}, {"MRL_FORMAT", 1, FormatFunction},
      {"MRL_FORMAT", 2, FormatFunction},
  };
  for (const Def& d : defs) {
    // SQLITE_DETERMINISTIC lets the engine use these functions in indexes and evaluate constant
    // calls once.
    int rc = sqlite3_create_function_v2(db, d.name, d.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, d.fn,
                                        nullptr, nullptr, nullptr);
    // The first failure stops the loop, and the functions registered before it stay on the
    // connection.
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

}  // namespace mirelo::bridge
