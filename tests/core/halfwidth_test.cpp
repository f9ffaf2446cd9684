#include <gtest/gtest.h>

#include "core/halfwidth.h"

TEST(HalfWidth, FullWidthFormsBecomeAscii) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"０１２３４５６７８９", "0123456789"},
      {"２００６／０７／０１", "2006/07/01"},
      {"８：３０", "8:30"},
      {"８．３０", "8.30"},
      {"０６－１－１", "06-1-1"},
      {"　２００６　", " 2006 "},  // ideographic space
      {"ＡＢＣｘｙｚ！～", "ABCxyz!~"},
      {"mixed２０06", "mixed2006"},
      // no normalisation: circled, super- and subscript digits, fractions and
      // kana stay as they are
      {"①²₃½", "①²₃½"},
      {"年月日カナ", "年月日カナ"},
      {"", ""},
      {"\xEF\xBC", "\xEF\xBC"},  // a cut-off sequence is copied unchanged
      {"\xEF\xBC\x91\xEF", "1\xEF"},
  };
  for (const Case& c : cases) EXPECT_EQ(mirelo::ToHalfWidth(c.text), c.expected) << c.text;
}
