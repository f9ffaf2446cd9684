/*
 * Formats a format text against a list of typed arguments without ever handing the text to printf.
 * Parser::Run walks the text once, copying literal runs, turning "%%" into a percent sign and
 * passing each directive to Directive. Directive reads index, flags, width, precision and type
 * into a Spec, then dispatches on the type to FormatInteger, FormatFloat or FormatText. Each of
 * these checks the argument's kind, builds the body and hands it to Pad with the width the body
 * takes. Arguments are taken through one cursor that an index directive can move, and every
 * malformed directive or mismatch throws FormatError through Fail.
 */
#include "core/textformat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/asciicase.h"
#include "core/utf8.h"

namespace mirelo {

namespace {

// The parsed parts of one directive; -1 in width or precision means none was given, and type holds
// the lower-cased type letter.
struct Spec {
  bool left = false;
  bool zero = false;
  int width = -1;
  int precision = -1;
  char type = 0;
};

// Every parse and argument error ends here, and the message quotes the whole format text rather
// than the faulty directive.
[[noreturn]] void Fail(std::string_view fmt) {
  throw FormatError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
}

// Bytes the character at s[i] takes in code page 932: one for ASCII and
// half-width katakana (and for a stray byte), two for everything else.
size_t CharWidth(std::string_view s, size_t i, size_t len) {
  // A length of one covers ASCII and stray bytes, so only multi-byte characters are decoded.
  if (len <= 1) return 1;
  char32_t cp = Utf8Decode(s.substr(i, len));
  // A kanji decodes above this range and counts two; a half-width kana is three bytes in UTF-8 but
  // counts one.
  return cp >= 0xFF61 && cp <= 0xFF9F ? 1 : 2;
}

// Length of the character at s[i]; a stray byte counts as a character of one.
size_t CharLen(std::string_view s, size_t i) { return std::max<size_t>(Utf8CharLen(s, i), 1); }

// Cuts a text to at most maxWidth code-page-932 bytes, never inside a character.
std::string_view CutToWidth(std::string_view s, size_t maxWidth) {
  size_t w = 0, i = 0;
  while (i < s.size()) {
    size_t len = CharLen(s, i);
    size_t cw = CharWidth(s, i, len);
    // Stops before a character that would overshoot: with maxWidth 3, "a" followed by two kanji is
    // cut to "a" plus one kanji, width 3.
    if (w + cw > maxWidth) break;
    w += cw;
    i += len;
  }
  return s.substr(0, i);
}

std::string Pad(std::string body, const Spec& spec, size_t bodyWidth) {
  // A body already as wide as the width, or wider, is returned whole and never cut.
  if (spec.width < 0 || bodyWidth >= static_cast<size_t>(spec.width)) return body;
  size_t fill = static_cast<size_t>(spec.width) - bodyWidth;
  // Left alignment wins over the zero flag.
  if (spec.left) return body + std::string(fill, ' ');
  // Zero fill applies to numbers only, so %s with "0" falls back to spaces; zeros go after a
  // leading minus, so "-42" at width 5 becomes "-0042".
  if (spec.zero && spec.type != 's') {
    size_t signLen = (!body.empty() && body[0] == '-') ? 1 : 0;
    return body.insert(signLen, std::string(fill, '0'));
  }
  return std::string(fill, ' ') + body;
}

// For integers the precision is a minimum digit count: "7" with precision 3 becomes "007"; the
// sign is added afterwards, so it stays in front.
std::string DigitsWithPrecision(std::string digits, int precision) {
  if (precision > 0 && digits.size() < static_cast<size_t>(precision))
    digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
  return digits;
}

std::string FormatInteger(const FmtArg& a, const Spec& spec, std::string_view fmt) {
  // Only Int arguments are accepted, so a double passed for %d throws.
  if (a.kind() != FmtArg::Kind::Int) Fail(fmt);
  int64_t v = a.asInt();
  std::string sign, digits;
  if (spec.type == 'd') {
    // The magnitude is formed in unsigned arithmetic, so INT64_MIN is negated without signed
    // overflow.
    uint64_t mag = v < 0 ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    if (v < 0) sign = "-";
    digits = std::to_string(mag);
  } else {
    // Negative values show as their 32-bit pattern, as the original did.
    uint64_t u = (v < 0 && v >= INT32_MIN) ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
    // For example, -1 gives 4294967295 for %u and ffffffff for %x; values below INT32_MIN keep
    // their 64-bit pattern.
    if (spec.type == 'u') {
      digits = std::to_string(u);
    } else {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(u));
      digits = buf;
    }
  }
  // Sign and digits are ASCII, so the byte count is the width.
  std::string body = sign + DigitsWithPrecision(digits, spec.precision);
  return Pad(body, spec, body.size());
}

std::string GroupThousands(const std::string& intPart) {
  std::string out;
  size_t n = intPart.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes before each position whose remaining count is a multiple of three: "1234567"
    // gives "1,234,567".
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += intPart[i];
  }
  return out;
}

std::string FormatExponent(double v, int precision) {
  // Mantissa with `precision` significant digits, exponent signed with at least three digits.
  if (precision < 1) precision = 15;
  char buf[64];
  // With precision 3, 12345 prints "1.23E+04", and the loop below pads the exponent to
  // "1.23E+004".
  std::snprintf(buf, sizeof buf, "%.*E", precision - 1, v);
  std::string s = buf;
  auto e = s.find('E');
  std::string mant = s.substr(0, e);
  char esign = s[e + 1];
  std::string exp = s.substr(e + 2);
  while (exp.size() < 3) exp.insert(0, "0");
  return mant + "E" + esign + exp;
}

std::string FormatGeneral(double v, int precision) {
  // A precision outside 1 to 18 falls back to 15 significant digits; %G picks the fixed or
  // exponent form and drops trailing zeros.
  if (precision < 1 || precision > 18) precision = 15;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", precision, v);
  return buf;
}

std::string FormatFloat(const FmtArg& a, const Spec& spec, std::string_view fmt) {
  // Int arguments are accepted and widened by asFloat; only a text throws.
  if (a.kind() == FmtArg::Kind::Text) Fail(fmt);
  double v = a.asFloat();
  std::string body;
  if (std::isnan(v)) body = "NAN";
  else if (std::isinf(v)) body = v < 0 ? "-INF" : "INF";
  else if (spec.type == 'e') body = FormatExponent(v, spec.precision);
  else if (spec.type == 'g') body = FormatGeneral(v, spec.precision);
  else {
    // The fixed forms default to two decimals and are capped at 18; 'n' adds thousands separators.
    int decimals = spec.precision < 0 ? 2 : std::min(spec.precision, 18);
    body = FormatFixed(v, decimals, spec.type == 'n');
  }
  return Pad(body, spec, body.size());
}

std::string FormatText(const FmtArg& a, const Spec& spec, std::string_view fmt) {
  if (a.kind() != FmtArg::Kind::Text) Fail(fmt);
  std::string_view s = a.asText();
  // The precision cuts the text to that many code-page-932 bytes without splitting a character,
  // and the width is measured the same way, so a kanji takes two columns of padding.
  if (spec.precision >= 0) s = CutToWidth(s, static_cast<size_t>(spec.precision));
  return Pad(std::string(s), spec, Cp932Width(s));
}

// Holds the read position in the format text and the index of the next argument; Run leaves the
// position at the end, so an instance formats once.
class Parser {
 public:
  Parser(std::string_view fmt, const FmtArg* args, size_t count) : fmt_(fmt), args_(args), count_(count) {}

  std::string Run() {
    std::string out;
    out.reserve(fmt_.size() + 16);
    while (pos_ < fmt_.size()) {
      size_t pct = fmt_.find('%', pos_);
      if (pct == std::string_view::npos) pct = fmt_.size();
      out.append(fmt_.substr(pos_, pct - pos_));
      pos_ = pct;
      // Reached only when no '%' was left in the text.
      if (pos_ >= fmt_.size()) break;
      ++pos_;
      if (pos_ < fmt_.size() && fmt_[pos_] == '%') {
        out += '%';
        ++pos_;
        continue;
      }
      // A lone '%' at the very end reaches Directive and throws there, since no type follows it.
      out += Directive();
    }
    return out;
  }

 private:
  std::string Directive() {
    Spec spec;
    // The first number is an argument index when ':' follows and a width otherwise; its zero flag
    // is saved before a second Number call overwrites zeroSeen_.
    int n = Number();
    bool zero = zeroSeen_;
    if (Peek() == ':') {  // "%1:s" picks the argument by index
      if (n < 0) Fail(fmt_);
      // Moves the argument cursor, and later directives without an index go on from there: "%1:s
      // %s" uses arguments 1 and 2.
      next_ = static_cast<size_t>(n);
      ++pos_;
      n = -1;
    }
    // The '-' flag must come before the width; after a plain width it is read as the type and
    // fails.
    if (n < 0) {
      if (Peek() == '-') { spec.left = true; ++pos_; }
      n = Number();
      zero = zeroSeen_;
    }
    spec.width = n;
    spec.zero = zero;
    if (Peek() == '.') {
      ++pos_;
      // A missing or negative precision after '.' becomes 0, so "%.f" prints no decimals.
      spec.precision = std::max(Number(), 0);
    }
    // Types are case-insensitive; at the end Peek yields '\0', which the next check turns into a
    // failure.
    char t = AsciiLower(Peek());
    if (pos_ >= fmt_.size()) Fail(fmt_);
    ++pos_;
    spec.type = t;
    switch (t) {
      // Any '*' values have already been taken, so the value argument follows them.
      case 'd': case 'u': case 'x': return FormatInteger(Arg(), spec, fmt_);
      case 'f': case 'n': case 'e': case 'g': return FormatFloat(Arg(), spec, fmt_);
      case 's': return FormatText(Arg(), spec, fmt_);
      default: Fail(fmt_);
    }
  }

  char Peek() const { return pos_ < fmt_.size() ? fmt_[pos_] : '\0'; }

  // Digits or '*' (taken from the arguments); -1 when neither is there.
  int Number() {
    // zeroSeen_ records a leading '0' for the caller, so "%05d" gives width 5 with zero fill.
    zeroSeen_ = Peek() == '0';
    if (Peek() == '*') {
      ++pos_;
      const FmtArg& a = Arg();
      if (a.kind() != FmtArg::Kind::Int) Fail(fmt_);
      // A negative '*' value acts as no width, since Pad ignores a width below zero, and as
      // precision 0 after '.'.
      return static_cast<int>(a.asInt());
    }
    if (!std::isdigit(static_cast<unsigned char>(Peek()))) return -1;
    long v = 0;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) {
      // The value is capped at 9999 on each step, so a long run of digits cannot overflow.
      v = std::min(v * 10 + (fmt_[pos_] - '0'), 9999L);
      ++pos_;
    }
    return static_cast<int>(v);
  }

  const FmtArg& Arg() {
    // Running past the last argument throws, including after an index directive set the cursor too
    // high.
    if (next_ >= count_) Fail(fmt_);
    return args_[next_++];
  }

  std::string_view fmt_;
  const FmtArg* args_;
  size_t count_;
  size_t pos_ = 0;
  // Index of the argument that the next directive or '*' takes.
  size_t next_ = 0;
  bool zeroSeen_ = false;
};

}  // namespace

std::string FormatFixed(double value, int decimals, bool thousands) {
  // Exact decimal digits of the double, then rounded by hand: printf would
  // round exact halves to even.
  char buf[400];
  // Prints the magnitude with 30 extra decimals, so the digit that decides rounding is the stored
  // value's own; the sign is added after rounding.
  int n = std::snprintf(buf, sizeof buf, "%.*f", decimals + 30, std::fabs(value));
  std::string digits(buf, static_cast<size_t>(std::max(n, 0)));
  size_t dot = digits.find('.');
  std::string intPart = digits.substr(0, dot);
  std::string frac = digits.substr(dot + 1);
  std::string kept = intPart + frac.substr(0, static_cast<size_t>(decimals));
  // Rounds half away from zero on the first dropped digit: 0.125 at two decimals gives 0.13, while
  // 2.675, stored as 2.67499…, gives 2.67.
  if (frac[static_cast<size_t>(decimals)] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i < 0) kept.insert(0, "1");
    else ++kept[static_cast<size_t>(i)];
  }
  // The integer length is counted from the end, because the carry may have lengthened kept.
  size_t intLen = kept.size() - static_cast<size_t>(decimals);
  std::string whole = kept.substr(0, intLen);
  std::string out = thousands ? GroupThousands(whole) : whole;
  if (decimals > 0) out += "." + kept.substr(intLen);
  // For example, -0.001 at two decimals prints "0.00".
  bool zero = kept.find_first_not_of('0') == std::string::npos;
  if (value < 0 && !zero) out.insert(0, "-");
  return out;
}

// Sums CharWidth over the characters: "ab" plus one kanji gives 4.
size_t Cp932Width(std::string_view s) {
  size_t w = 0, i = 0;
  while (i < s.size()) {
    size_t len = CharLen(s, i);
    w += CharWidth(s, i, len);
    i += len;
  }
  return w;
}

std::string Format(std::string_view fmt, const std::vector<FmtArg>& args) {
  // Both overloads read the arguments in place through a pointer and a count.
  return Parser(fmt, args.data(), args.size()).Run();
}

std::string Format(std::string_view fmt, std::initializer_list<FmtArg> args) {
  return Parser(fmt, args.begin(), args.size()).Run();
}

}  // namespace mirelo
