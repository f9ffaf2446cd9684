/*
 * Turns decimal texts into integers. Whole numbers go through std::from_chars, and fixed-point
 * values are worked out on the decimal digit string itself, so no binary rounding enters.
 * TextToIntDef narrows the result of TextToInt64 to int.
 */
#include "core/numbertext.h"

#include <charconv>
#include <limits>
#include <string>

namespace mirelo {

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool TextToInt64(std::string_view text, int64_t& value) {
  std::string_view s = Trimmed(text);
  // from_chars accepts a minus but no plus sign, so a leading '+' is dropped here; "+" on its own
  // then fails as empty.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // A partial parse such as "12ab", or a value beyond int64_t, is rejected.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  value = v;
  return true;
}

int TextToIntDef(std::string_view text, int def) {
  int64_t v = 0;
  if (!TextToInt64(text, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return def;
  return static_cast<int>(v);
}

bool TextToFixed(std::string_view text, int decimals, int64_t& value) {
  if (decimals < 0 || decimals > 18) return false;
  std::string_view s = Trimmed(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // The digits of the mantissa without its point, and how many stood after it.
  std::string digits;
  int64_t fraction = 0;
  bool point = false;
  size_t i = 0;
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      digits += s[i];
      if (point) ++fraction;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return false;
  int64_t exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::string_view e = s.substr(i + 1);
    if (!e.empty() && e.front() == '+') e.remove_prefix(1);
    // At most six characters keep the exponent within ±999999, so the shift below cannot overflow.
    if (e.empty() || e.size() > 6) return false;
    auto [end, ec] = std::from_chars(e.data(), e.data() + e.size(), exponent);
    if (ec != std::errc() || end != e.data() + e.size()) return false;
    i = s.size();
  }
  if (i != s.size()) return false;

  // value = digits × 10^shift, shift = exponent − fraction + decimals.
  size_t lead = digits.find_first_not_of('0');
  // Digits that are all zero, as in "-0.000", give 0 at once, without a sign.
  if (lead == std::string::npos) {
    value = 0;
    return true;
  }
  digits.erase(0, lead);
  const int64_t shift = exponent - fraction + decimals;
  // Example: "1.5E-6" with decimals 6 gives digits "15", fraction 1, exponent −6, shift −1 and
  // whole 1. The magnitude is 1, the cut falls on a bare 5, and 1 is odd, so the result rounds to
  // 2.
  const int64_t whole = static_cast<int64_t>(digits.size()) + shift;  // digits before the cut
  // Twenty or more digits before the cut make at least 10^19, which is above any int64_t
  // magnitude.
  if (whole > 19) return false;
  uint64_t magnitude = 0;
  for (int64_t k = 0; k < whole; ++k) {
    uint64_t d = k < static_cast<int64_t>(digits.size()) ? static_cast<uint64_t>(digits[k] - '0') : 0;
    if (magnitude > (std::numeric_limits<uint64_t>::max() - d) / 10) return false;
    magnitude = magnitude * 10 + d;
  }
  // Round on what lies behind the cut: above a half up, a half to even.
  if (whole >= 0 && whole < static_cast<int64_t>(digits.size())) {
    const char first = digits[static_cast<size_t>(whole)];
    const bool restNonZero = digits.find_first_not_of('0', static_cast<size_t>(whole) + 1) != std::string::npos;
    if (first > '5' || (first == '5' && (restNonZero || (magnitude & 1)))) ++magnitude;
  }
  // A negative result may reach 2^63, the magnitude of the int64_t minimum; 0 − magnitude in
  // unsigned arithmetic then gives its two's complement.
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
  if (magnitude > limit) return false;
  value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

}  // namespace mirelo
