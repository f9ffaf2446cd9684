#include <gtest/gtest.h>

#include <vector>

#include "core/textformat.h"

using mirelo::FmtArg;
using mirelo::Format;
using mirelo::FormatError;

namespace {

struct Case {
  const char* fmt;
  std::vector<FmtArg> args;
  const char* expected;
};

}  // namespace

// The format texts the system's screens, reports and statements use.
TEST(Format, SystemFormatTexts) {
  const Case cases[] = {
      {"%.4d", {7}, "0007"},
      {"%.4d", {12345}, "12345"},
      {",%.8d", {90}, ",00000090"},
      {"%.8d", {-5}, "-00000005"},
      {"%04.4d", {3}, "0003"},
      {"%2.2d:%2.2d", {8, 5}, "08:05"},
      {"%2d 日", {3}, " 3 日"},
      {"%2d*", {12}, "12*"},
      {"%s %3d /%3d", {"頁", 2, 10}, "頁   2 / 10"},
      {"Page  %d / %d", {1, 3}, "Page  1 / 3"},
      {"表示中のページ  %3d / %3d (%s)", {1, 12, "50%"}, "表示中のページ    1 /  12 (50%)"},
      {"登録数 %d 件", {0}, "登録数 0 件"},
      {"%.0n", {1234567.0}, "1,234,567"},
      {"%.0n", {999.5}, "1,000"},                // halves away from zero
      {"%.0n", {-1234.4}, "-1,234"},
      {"%.0n", {-0.4}, "0"},                     // no sign on a zero result
      {"%.0n", {12}, "12"},                      // an integer is taken as a number
      {"%.0n円", {1500.0}, "1,500円"},
      {"▲%.0n円", {250000.0}, "▲250,000円"},
      {"%.0n/%.0n", {30, 120}, "30/120"},
      {"負荷率 %.2n", {1234.567}, "負荷率 1,234.57"},
      {"%.2f[H]", {7.5}, "7.50[H]"},
      {"%.2f", {0.125}, "0.13"},
      {"%.2f", {2.675}, "2.67"},                // the double lies below the half
      {"%2f", {1.0}, "1.00"},                    // default of two decimals
      {"%f", {-3.14159}, "-3.14"},
      {"%04x%04x", {0x411, 0x3a4}, "041103a4"},
      {"%x", {-1}, "ffffffff"},
      {"%u", {-1}, "4294967295"},
      {"%5s|%-5s|", {"ab", "cd"}, "   ab|cd   |"},
      {"%.3s", {"abcdef"}, "abc"},
      {"%.3s", {"日本語"}, "日"},                 // cut by code-page-932 bytes, never inside a character
      {"%4s", {"日本"}, "日本"},                  // a kanji takes two columns
      {"[%s] %s", {"受注番号", "A-1"}, "[受注番号] A-1"},
      {"%1:s %0:s", {"a", "b"}, "b a"},
      {"%*d", {4, 7}, "   7"},
      {"100%%", {}, "100%"},
      {"%d%%", {50}, "50%"},
      {"%s", {"%d %s 100%"}, "%d %s 100%"},    // a value is never a format
      {"%e", {12345.678}, "1.23456780000000E+004"},
      {"%g", {0.5}, "0.5"},
      {"%D", {3}, "3"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.fmt, c.args), c.expected) << c.fmt;
}

TEST(Format, RejectsBadDirectivesAndArguments) {
  const Case bad[] = {
      {"%d", {}, ""},         // missing argument
      {"%d", {"x"}, ""},      // text for a number
      {"%s", {5}, ""},        // number for a text
      {"%d", {1.5}, ""},      // fraction for an integer
      {"%", {}, ""},          // unfinished directive
      {"%q", {1}, ""},        // unknown type
  };
  for (const Case& c : bad) EXPECT_THROW(Format(c.fmt, c.args), FormatError) << c.fmt;
}
