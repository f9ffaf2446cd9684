/*
 * Formats a double as locale-independent text: it takes the rounded digits and the exponent from
 * printf's exponent form, then places the decimal point itself.
 */
#include "valuetext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mirelo::bridge {

std::string FloatText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  char buf[40];
  // "d.dddddddddddddde±x": the 15 significant digits and the exponent after rounding.
  std::snprintf(buf, sizeof buf, "%.14e", value);
  const char* p = buf;
  std::string out;
  if (*p == '-') {
    out += '-';
    ++p;
  }
  std::string digits;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;  // the separator may follow the locale
  // p stands on the 'e', so atoi reads the signed exponent after it, for example "+03" as 3.
  int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  // 1e21 gives digits "1" and exponent 21, so "1E21"; 1.5e-6 gives "15" and -6, so "1.5E-6".
  if (exponent >= 15 || exponent < -5) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
    return out;
  }
  if (exponent < 0) {
    // 0.00125 gives digits "125" and exponent -3, so two zeros follow the point: "0.00125".
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    return out;
  }
  size_t whole = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
  // 1234.5 gives digits "12345" and whole 4, so "1234.5".
  return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace mirelo::bridge
