// Format: the one formatter for every format text of the system.
//
// A format text is never handed to printf: the directives are parsed here, so
// a '%' inside a value is just a character. Directives:
//   "%" [index ":"] ["-"] ["0"] [width] ["." precision] type
// types d u x (lower-case hex) f n (thousands separators) e g s, "%%" for a
// percent sign, '*' for width or precision taken from the arguments.
// Floating formats default to two decimals and round halves away from zero;
// the decimal separator is always ".". Widths and precisions of %s count
// the bytes the text takes in code page 932 (a kanji counts two).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mirelo {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FmtArg {
 public:
  enum class Kind { Int, Float, Text };
  FmtArg(int v) : kind_(Kind::Int), int_(v) {}
  FmtArg(long v) : kind_(Kind::Int), int_(v) {}
  FmtArg(long long v) : kind_(Kind::Int), int_(v) {}
  FmtArg(unsigned v) : kind_(Kind::Int), int_(v) {}
  FmtArg(unsigned long v) : kind_(Kind::Int), int_(static_cast<int64_t>(v)) {}
  FmtArg(unsigned long long v) : kind_(Kind::Int), int_(static_cast<int64_t>(v)) {}
  FmtArg(double v) : kind_(Kind::Float), float_(v) {}
  FmtArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
  FmtArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
  FmtArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
  FmtArg(bool) = delete;

  Kind kind() const { return kind_; }
  int64_t asInt() const { return int_; }
  double asFloat() const { return kind_ == Kind::Float ? float_ : static_cast<double>(int_); }
  std::string_view asText() const { return text_; }

 private:
  Kind kind_;
  int64_t int_ = 0;
  double float_ = 0;
  std::string_view text_;
};

// Throws FormatError for a malformed directive, a missing argument or an
// argument of the wrong kind (a number for %s, a text for a number).
std::string Format(std::string_view fmt, std::initializer_list<FmtArg> args);
std::string Format(std::string_view fmt, const std::vector<FmtArg>& args);

// A double written with a fixed number of decimals, halves rounded away from
// zero, optionally with thousands separators. "-" is dropped when the
// rounded value is zero.
std::string FormatFixed(double value, int decimals, bool thousands);

// Number of bytes a UTF-8 text takes in code page 932 (estimated from the
// characters: ASCII and half-width kana one byte, everything else two).
size_t Cp932Width(std::string_view utf8);

}  // namespace mirelo
