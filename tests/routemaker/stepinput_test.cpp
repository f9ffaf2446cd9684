// The step input pane's rules without widgets: the checks in their order,
// the 64-bit total, the conversions and the pattern texts.
#include <gtest/gtest.h>

#include "core/replacestrings.h"
#include "logic/stepinput.h"

namespace mirelo::routemaker {
namespace {

// Each case is passed to CheckStepInput, which returns the first check that fails.
TEST(StepInput, ChecksInTheirOrderWithTheTotalInSixtyFourBits) {
  struct Case {
    bool group;
    const char* hours;
    const char* minutes;
    bool checkTotal;
    int quantity;
    TStepCheck expected;
  };
  // The total is quantity times (hours × 60 + minutes): 100 × 1800 = 180000 passes, while 100 ×
  // 1801 = 180100 is too large. The last case fails on ZeroTime, which shows the order of the
  // checks: group, time present, zero, hours, minutes.
  const Case cases[] = {
      {true, "30", "0", true, 100, TStepCheck::Ok},  // exactly 180000 minutes
      {true, "30", "1", true, 100, TStepCheck::TooLarge},
      {true, "9999", "9999", true, 9999, TStepCheck::TooLarge},  // wraps in 32 bits
      {true, "9999", "9999", false, 9999, TStepCheck::Ok},       // modify without a job
      {false, "", "", true, 1, TStepCheck::NoGroup},
      {true, "", "", true, 1, TStepCheck::NoTime},
      {true, "", "0", true, 1, TStepCheck::ZeroTime},
      {true, "x", "5", true, 1, TStepCheck::BadHours},
      {true, "1", "-", true, 1, TStepCheck::BadMinutes},
      {true, "0", "0", true, 1, TStepCheck::ZeroTime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hours) + "h" + c.minutes + " x" + std::to_string(c.quantity));
    EXPECT_EQ(CheckStepInput({c.group, c.hours, c.minutes, c.checkTotal, c.quantity}), c.expected);
  }
  const TReplaceStrings replace(nullptr);
  // The TooLarge message has three lines: a quoted field name first and the prompt last.
  const TMessage large = StepCheckMessage(replace, TStepCheck::TooLarge);
  ASSERT_EQ(large.size(), 3u);
  EXPECT_EQ(large[0].Text, "\"単加工時間\"");
  EXPECT_EQ(large[2].Text, "適切な値を入力してください。");
  // Names the control that gets the focus for each failed check.
  EXPECT_STREQ(StepCheckFocus(TStepCheck::NoGroup), "LBGroups");
  EXPECT_STREQ(StepCheckFocus(TStepCheck::BadMinutes), "EdtMNF_TMTime");
}

TEST(StepInput, ConversionsAndPatternTexts) {
  int perPart = 0;
  // "10" hours and empty minutes give 600 minutes; 600 / 3 = 200 per part, and 200 splits into 3
  // hours and 20 minutes.
  ASSERT_TRUE(PerPartOfTotal(MinutesOf("10", ""), 3, perPart));
  EXPECT_EQ(perPart, 200);
  EXPECT_EQ(SplitMinutes(perPart).Hours, "3");
  EXPECT_EQ(SplitMinutes(perPart).Minutes, "20");
  EXPECT_EQ(SplitMinutes(60).Minutes, "") << "0 shows as an empty edit";
  EXPECT_FALSE(PerPartOfTotal(600, 0, perPart)) << "no quantity: nothing converted";
  long long total = 0;
  // 9999 × (9999 × 60 + 9999) = 9999 × 609939, well past 32 bits, comes back exact in the long
  // long.
  ASSERT_TRUE(TotalOfPerPart(MinutesOf("9999", "9999"), 9999, total));
  EXPECT_EQ(total, 9999LL * (9999 * 60 + 9999));
  const TReplaceStrings replace(nullptr);
  EXPECT_EQ(PatternContent(replace, {"A", "B", "C"}), "パターンの内容：A → B → C");
  EXPECT_EQ(PatternContent(replace, {"A"}), "パターンの内容：A");
  // The shown count is total − second argument + 1: 3 − 3 + 1 = 1 and 3 − 1 + 1 = 3.
  EXPECT_EQ(PatternProgress(replace, 3, 3), "パターン追加状況 1 / 3");
  EXPECT_EQ(PatternProgress(replace, 3, 1), "パターン追加状況 3 / 3");
}

}  // namespace
}  // namespace mirelo::routemaker
