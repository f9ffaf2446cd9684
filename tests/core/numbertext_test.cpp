// Stored numbers read as whole numbers with a default and as exact
// fixed-point decimals (the availability factor in ten-thousandths).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/numbertext.h"

namespace mirelo {
namespace {

// TextToIntDef allows blanks around the text and a leading sign, and gives the default for empty
// text, fractions, inner blanks and values past the int range: 2147483647 is read, 2147483648 is
// not.
TEST(NumberText, WholeNumbersWithDefault) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"12", 12},  {" -3 ", -3}, {"+4", 4},        {"", -1},           {"1.5", -1},
               {"abc", -1}, {"1 2", -1},  {"2147483647", 2147483647}, {"2147483648", -1}};
  for (const auto& c : cases) EXPECT_EQ(TextToIntDef(c.text, -1), c.value) << '"' << c.text << '"';
}

// TextToFixed with 4 decimals scales by 10^4 and rounds ties to even: 0.00025 is 2.5, giving 2;
// 0.00035 is 3.5, giving 4. The range ends exactly at the int64 limits.
TEST(NumberText, FixedPointTiesToEven) {
  const int64_t kMax = std::numeric_limits<int64_t>::max();
  const int64_t kMin = std::numeric_limits<int64_t>::min();
  const struct {
    const char* text;
    bool ok;
    int64_t value;
  } cases[] = {
      {"0.5", true, 5000},
      {"1", true, 10000},
      {" 2 ", true, 20000},
      {".5", true, 5000},
      {"5.", true, 50000},
      {"1.5E-4", true, 2},  // 1.5 ten-thousandths: to even
      {"0.00025", true, 2},
      {"0.00035", true, 4},
      {"-0.00025", true, -2},
      {"0.000049999", true, 0},
      {"0.00005000001", true, 1},
      {"0.00000001", true, 0},
      {"1e3", true, 10000000},
      {"922337203685477.5807", true, kMax},
      {"-922337203685477.5808", true, kMin},
      {"922337203685477.5808", false, 0},
      {"1E21", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"abc", false, 0},
      {"1,5", false, 0},
      {"1.2.3", false, 0},
      {"1e", false, 0},
      {"nan", false, 0},
  };
  for (const auto& c : cases) {
    // The 77 shows that a failing text leaves value untouched.
    int64_t value = 77;
    EXPECT_EQ(TextToFixed(c.text, 4, value), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(value, c.ok ? c.value : 77) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace mirelo
