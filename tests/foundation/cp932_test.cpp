// Byte counts, cuts and comparisons in code page 932 of UTF-8 texts.
#include <gtest/gtest.h>

#include "core/cp932.h"

using namespace mirelo;

// ASCII and half-width kana take one byte, kanji, kana and full-width
// letters two; a cut never splits a double-byte character.
TEST(Cp932, LengthsAndCutsOfMixedText) {
  const std::string text = "Aｱ漢Bﾞ字";  // 1 + 1 + 2 + 1 + 1 + 2
  EXPECT_EQ(Cp932Length(text), 8u);
  struct Case {
    size_t bytes;
    const char* cut;
  } cases[] = {{0, ""}, {1, "A"}, {2, "Aｱ"}, {3, "Aｱ"}, {4, "Aｱ漢"}, {5, "Aｱ漢B"},
               {6, "Aｱ漢Bﾞ"}, {7, "Aｱ漢Bﾞ"}, {8, "Aｱ漢Bﾞ字"}, {100, "Aｱ漢Bﾞ字"}};
  for (const Case& c : cases) EXPECT_EQ(Cp932Cut(text, c.bytes), c.cut) << c.bytes;
  EXPECT_EQ(Cp932Length(""), 0u);
  EXPECT_EQ(Cp932Length("受注番号：Ａ－００１"), 20u);
}

TEST(Cp932, ConversionBothWays) {
  const std::string text = "abc ｱｲｳﾞ 漢字 ①Ⅲ 髙 ～ －";
  std::string bytes = ToCp932(text);
  EXPECT_EQ(bytes.substr(0, 4), "abc ");
  EXPECT_EQ(bytes.substr(4, 4), "\xB1\xB2\xB3\xDE");
  EXPECT_EQ(bytes.substr(9, 4), "\x8A\xBF\x8E\x9A");
  EXPECT_EQ(FromCp932(bytes), text);
  EXPECT_EQ(bytes.size(), Cp932Length(text));
}

// What the code page lacks counts as the one '?' it becomes.
TEST(Cp932, CharactersWithoutAFormBecomeQuestionMarks) {
  EXPECT_EQ(ToCp932("a😀b"), "a?b");
  EXPECT_EQ(Cp932Length("a😀b"), 3u);
  EXPECT_EQ(ToCp932("a\xFF" "b"), "a?b");  // not UTF-8
  EXPECT_EQ(Cp932Cut("😀漢", 2), "😀");
  EXPECT_EQ(FromCp932("a\x82"), "a\xEF\xBF\xBD");  // a lead byte without its second byte
}

// The order of the code page's bytes, not of UTF-8: full-width letters come
// before hiragana there, after them in UTF-8.
TEST(Cp932, ComparesCodePageBytes) {
  EXPECT_LT(Cp932Compare("Ａ", "あ"), 0);
  EXPECT_GT(std::string("Ａ").compare("あ"), 0);
  EXPECT_LT(Cp932Compare("ab", "abc"), 0);
  EXPECT_EQ(Cp932Compare("漢字", "漢字"), 0);
  EXPECT_GT(Cp932Compare("ｱ", "漢"), 0);  // 0xB1 after 0x8A
  EXPECT_TRUE(IsCp932LeadByte(0x81));
  EXPECT_TRUE(IsCp932LeadByte(0xFC));
  EXPECT_FALSE(IsCp932LeadByte(0xA0));
  EXPECT_FALSE(IsCp932LeadByte(0xB1));
}
