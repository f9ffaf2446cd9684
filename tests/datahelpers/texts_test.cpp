// The data screens' text helpers without a data file: typed dates read
// against a fixed clock, amounts, flag and status words, LIKE escaping and
// byte cuts, each as a table of cases.
#include <gtest/gtest.h>

#include "core/cp932.h"
#include "core/liketext.h"
#include "core/replacestrings.h"
#include "core/valstorecall.h"
#include "model/entrytexts.h"
#include "model/flagtexts.h"
#include "model/statusrollup.h"

namespace mirelo {
namespace {

TDateTimeEx Day(int y, int m, int d) { return TDateTimeEx::FromParts(y, m, d); }

// Both readers report a failed read in their own way: TextToDate gives an empty date and
// ReformatDate an empty string. Each is shown as "no date" so one expected text serves both.
std::string Shown(TDateTimeEx date) { return date.IsEmpty() ? "no date" : date.YYYYMMDDSep(); }

// With roll on, a date typed without its year moves to next year once it has passed today's date.
// today is the fixed clock's date for the case.
struct DateCase {
  const char* text;
  bool roll;
  TDateTimeEx today;
  const char* expected;  // "yyyy/mm/dd", or "no date"
};

TEST(TypedDates, ReadAgainstAFixedClock) {
  const TDateTimeEx dec20 = TDateTimeEx::FromParts(2026, 12, 20, 15, 30);
  const TDateTimeEx jan1 = TDateTimeEx::FromParts(2026, 1, 1, 8, 0);
  // Worked cases: on 2026/12/20, "0101" rolled gives 2027/01/01. A bare day such as "15" keeps
  // today's month, so rolled it becomes 2027/12/15, while "25" has not passed and stays in 2026. A
  // rolled "0229" from 2008 lands on 2009/02/28, the last day of that February.
  const DateCase cases[] = {
      {"060101", false, dec20, "2006/01/01"},
      {"06/1/1", false, dec20, "2006/01/01"},
      {"20060101", false, dec20, "2006/01/01"},
      {"２００６／１／１", false, dec20, "2006/01/01"},
      {"2006-01-01", false, dec20, "2006/01/01"},
      {"2006.1.1", false, dec20, "2006/01/01"},
      {"2006 1 1", false, dec20, "2006/01/01"},
      {"0101", false, dec20, "2026/01/01"},
      {"0101", true, dec20, "2027/01/01"},  // 1 January has passed
      {"1/1", true, dec20, "2027/01/01"},
      {"0101", true, jan1, "2026/01/01"},  // today itself does not roll
      {"15", false, dec20, "2026/12/15"},
      {"15", true, dec20, "2027/12/15"},  // the same month next year
      {"25", true, dec20, "2026/12/25"},
      {"06/0101", true, dec20, "2006/01/01"},
      {"2006/0101", true, dec20, "2006/01/01"},
      {"99/1/1", false, dec20, "1999/01/01"},
      {"89/1/1", false, dec20, "2089/01/01"},
      {"00/1/1", false, dec20, "2000/01/01"},
      {"0229", false, TDateTimeEx::FromParts(2007, 6, 1), "no date"},
      {"0229", false, TDateTimeEx::FromParts(2008, 6, 1), "2008/02/29"},
      {"0229", true, TDateTimeEx::FromParts(2008, 6, 1), "2009/02/28"},
      {"2007/2/29", false, dec20, "no date"},
      {"2008/2/29", false, dec20, "2008/02/29"},
      {"13/1", false, dec20, "no date"},
      {"1/32", false, dec20, "no date"},
      {"123", false, dec20, "no date"},
      {"1/2/3/4", false, dec20, "no date"},
      {"2006/1/1a", false, dec20, "no date"},
      {"", false, dec20, "no date"},
      {" 060101", false, dec20, "2006/01/01"},
      {"060101 ", false, dec20, "2006/01/01"},
      {"20060/1/1", false, dec20, "no date"},  // a five-digit year
      {"99999/1/1", false, dec20, "no date"},
  };
  // Each case goes through both TextToDate and ReformatDate, so the two readers must agree on
  // every text, roll and clock.
  for (const DateCase& c : cases) {
    // The trace names the case's text, roll setting and today, because the table alone would not
    // show which row failed.
    SCOPED_TRACE(std::string("\"") + c.text + "\" roll " + (c.roll ? "on" : "off") + " today " + c.today.YYYYMMDDSep());
    TFixedClock clock(c.today);
    EXPECT_EQ(Shown(TextToDate(c.text, c.roll, clock)), c.expected);
    const std::string reformatted = ReformatDate(c.text, c.roll, "yyyy'/'mm'/'dd", clock);
    EXPECT_EQ(reformatted.empty() ? "no date" : reformatted, c.expected);
  }
}

TEST(TypedDates, YearsAndMonthPeriods) {
  const int years[][2] = {{0, 2000}, {6, 2006}, {89, 2089}, {90, 1990}, {99, 1999}, {100, 100}, {2006, 2006}};
  // Two-digit years 0 to 89 become 20xx and 90 to 99 become 19xx. A year of 100 or more is kept as
  // typed.
  for (const auto& y : years) EXPECT_EQ(ExpandYear(y[0]), y[1]) << y[0];
  // The year 100 is a date, but one before 1899-12-31: written as none.
  TFixedClock clock(Day(2026, 12, 20));
  EXPECT_FALSE(TextToDate("100/1/1", false, clock).IsEmpty());
  // The same text reads as a valid date, yet ReformatDate writes it as empty.
  EXPECT_EQ(ReformatDate("100/1/1", false, "yyyy'/'mm'/'dd", clock), "");

  const struct {
    TDateTimeEx from;
    const char* end;
  } periods[] = {{Day(2026, 2, 1), "2026/02/28"}, {Day(2028, 2, 1), "2028/02/29"}, {Day(2026, 12, 1), "2026/12/31"},
                 {Day(2026, 1, 15), "2026/02/14"}, {Day(2026, 1, 31), "2026/02/27"}, {Day(2026, 12, 31), "2027/01/30"}};
  // The period ends the day before the same day of the next month. 1/15 gives 2/14. For 1/31 the
  // next month is clamped to 2/28 and then drops one day to 2/27. 12/31 gives 2027/01/30.
  for (const auto& p : periods) EXPECT_EQ(MonthPeriodEnd(p.from).YYYYMMDDSep(), p.end) << p.from.YYYYMMDDSep();
  // An empty start date gives an empty end date.
  EXPECT_TRUE(MonthPeriodEnd(TDateTimeEx()).IsEmpty());
  // IncMonth keeps the time of day and clamps 3/31 back to 2/28.
  EXPECT_EQ(IncMonth(TDateTimeEx::FromParts(2026, 3, 31, 8, 30), -1).FormatString("yyyy/mm/dd hh:nn"),
            "2026/02/28 08:30");
}

TEST(Amounts, ThousandsOnlyForPlainNumbersAboveZero) {
  const char* cases[][2] = {
      {"1234567", "1,234,567"}, {"1000", "1,000"}, {"999", "999"}, {"12", "12"}, {"0012345", "12,345"},
      {"123456789012345678901", "123,456,789,012,345,678,901"},
      {"0", "0"}, {"000", "000"}, {"-5", "-5"}, {"+5", "+5"}, {"", ""}, {"1,000", "1,000"}, {" 12", " 12"},
      {"12 ", "12 "}, {"$1F", "$1F"}, {"1.5", "1.5"}, {"１２３４", "１２３４"},
  };
  // Only a string made wholly of ASCII digits with a value above zero is grouped, and its leading
  // zeros are dropped, as in "0012345" to "12,345". A 21-digit number is still grouped. All-zero
  // strings, signs, spaces, commas, points and full-width digits come back unchanged.
  for (const auto& c : cases) EXPECT_EQ(FormatThousands(c[0]), c[1]) << '"' << c[0] << '"';
  EXPECT_EQ(RemoveCommas("1,234,567"), "1234567");
  EXPECT_EQ(RemoveCommas(FormatThousands("98765432")), "98765432");
  // Every comma goes, including repeated ones and those at either end.
  EXPECT_EQ(RemoveCommas(",a,,b,"), "ab");
}

TEST(FlagTexts, ResultFlagKindsAndTexts) {
  // With no store behind it, TReplaceStrings leaves every text as it is.
  const TReplaceStrings none(nullptr);
  const struct {
    int value, kind;
    const char* text;
  } cases[] = {{1, 1, "予定外作業"}, {3, 1, "予定外作業"}, {2, 2, "工順不備"},   {4, 0, "（不備なし）"},
               {0, 0, "（不備なし）"}, {-1, 0, "（不備なし）"}, {7, 0, "（不備なし）"}};
  // Flags 1 and 3 share kind 1 and flag 2 is kind 2. Every other value, negatives included, is
  // kind 0 with the "no deficiency" text.
  for (const auto& c : cases) {
    EXPECT_EQ(GetRltFgKind(c.value), c.kind) << c.value;
    EXPECT_EQ(GetRltFgText(c.value, none), c.text) << c.value;
  }
  // The flag helpers applied to 0 give the values the screens write.
  EXPECT_EQ(TRltFlgControl::UnplannedFlag(0), 1);
  EXPECT_EQ(TRltFlgControl::NoDeficiencyFlag(0), 4);
  EXPECT_EQ(TRltFlgControl::NoDeficiencyFlag(3), 4);
  // NoDeficiencyFlag turns 0 and 3 into 4 but leaves RLT_HELD as it stands.
  EXPECT_EQ(TRltFlgControl::NoDeficiencyFlag(RLT_HELD), RLT_HELD);
  EXPECT_EQ(TRltFlgControl::NoFlag(), 0);
  EXPECT_EQ(DebugMessage("error", "TStatusUpdate::UpdateOdrDetail", 48), 1);
}

TEST(FlagTexts, StatusWordsLongAndShort) {
  const TReplaceStrings none(nullptr);
  const struct {
    int value;
    const char *stsLong, *stsShort, *indLong, *indShort;
  } cases[] = {{0, "未着手", "未", "未作成", "未"}, {1, "仕掛中", "掛", "作成済", "済"},
               {2, "完了", "完", "------", "--"},   {3, "------", "--", "------", "--"},
               {-1, "------", "--", "------", "--"}};
  // The status words name 0 to 2 and the index words name 0 and 1. Any other value gets six
  // dashes, or two in the short form.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(GetStsFgText(c.value, none, true), c.stsLong);
    EXPECT_EQ(GetStsFgText(c.value, none, false), c.stsShort);
    EXPECT_EQ(GetIndFgText(c.value, none, true), c.indLong);
    EXPECT_EQ(GetIndFgText(c.value, none, false), c.indShort);
  }
}

// The words pass through the screen's terminology, as every shown text does.
TEST(FlagTexts, WordsTakeTheTerminology) {
  TValStoreCall store;
  // The value is a list of quoted "from,to" pairs.
  store.SetValue("REPLACE_STRINGS", "\"仕掛中,加工中\",\"工順,ルート\"");
  const TReplaceStrings replace(&store);
  EXPECT_EQ(GetStsFgText(1, replace, true), "加工中");
  // Replacement works on substrings of the shown word. The short word does not contain "仕掛中", so
  // it stays as it was, while "工順不備" becomes "ルート不備".
  EXPECT_EQ(GetStsFgText(1, replace, false), "掛");
  EXPECT_EQ(GetRltFgText(2, replace), "ルート不備");
  store.DeleteValue("REPLACE_STRINGS");
}

TEST(LikeWords, WildcardsAreBracketed) {
  const struct {
    const char* word;
    bool wildcard;
    const char* escaped;
  } cases[] = {
      {"50%[A]_x", true, "50[%][[]A][_]x"},
      {"", false, ""},
      {"abc", false, "abc"},
      {"#", true, "[#]"},
      {"a*b?c", true, "a[*]b[?]c"},
      {"]", false, "]"},
      {"a\\b%", true, "a[\\]b[%]"},
      {"a\\b", false, "a[\\]b"},
      {"ケーキー", false, "ケーキー"},  // the long vowel mark is no bracket
      {"試作[1]", true, "試作[[]1]"},
  };
  // %, _, [, #, * and ? count as wildcards. A backslash is no wildcard, yet it is bracketed all
  // the same. A lone ] is left untouched.
  for (const auto& c : cases) {
    EXPECT_EQ(HasLikeWildcard(c.word), c.wildcard) << c.word;
    EXPECT_EQ(EscapeLikePattern(c.word), c.escaped) << c.word;
  }
}

TEST(ByteCuts, CutTextBytesKeepsWholeCharacters) {
  const struct {
    const char* text;
    int bytes;
    const char* cut;
  } cases[] = {{"abcdef", 4, "abcd"}, {"あいう", 4, "あい"}, {"あいう", 5, "あい"}, {"aあb", 2, "a"},
               {"ｱｲｳ", 2, "ｱｲ"},      {"abc", 10, "abc"},    {"abc", 0, ""},       {"abc", -3, ""}};
  // Lengths are counted in CP932 bytes, where a full-width kana takes two and a half-width kana
  // one. A character that would cross the limit is dropped whole, so 5 bytes of "あいう" keep only
  // "あい". A limit of zero or below gives "".
  for (const auto& c : cases) EXPECT_EQ(CutTextBytes(c.text, c.bytes), c.cut) << c.text << " " << c.bytes;
}

}  // namespace
}  // namespace mirelo
