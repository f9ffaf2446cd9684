// Byte counts, cuts and comparisons in code page 932 of UTF-8 texts.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "core/cp932less.h"
#include "core/utf8.h"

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

namespace {

// The forms as iconv gives them character by character, each looked at
// afresh: what the conversion gave before it kept forms it had found.
std::string IconvForm(std::string_view utf8) {
  std::string out;
  iconv_t cd = iconv_open("CP932", "UTF-8");
  for (size_t i = 0; i < utf8.size();) {
    size_t len = Utf8CharLen(utf8, i);
    if (len == 0) {
      out += '?';
      ++i;
      continue;
    }
    char buf[8];
    char* in = const_cast<char*>(utf8.data() + i);
    char* o = buf;
    size_t inLeft = len, outLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    const size_t n = static_cast<size_t>(o - buf);
    out += ok && (n == 1 || n == 2) ? std::string(buf, n) : std::string("?");
    i += len;
  }
  iconv_close(cd);
  return out;
}

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

// Every character of the basic plane converts as iconv converts it, the
// first time and again from what was kept of it.
TEST(Cp932, EveryCharacterConvertsAsIconvConvertsIt) {
  for (int round = 0; round < 2; ++round)
    for (uint32_t cp = 0x80; cp < 0x10000; ++cp) {
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;
      std::string ch;
      Utf8Append(ch, cp);
      ASSERT_EQ(ToCp932(ch), IconvForm(ch)) << std::hex << cp << " round " << round;
    }
}

// Compared as far as they differ, texts order as their whole forms do (and
// the key order puts equal forms by their UTF-8 bytes): random texts of
// ASCII, kana, kanji, full-width forms, characters the code page folds
// together or lacks, and bytes that are no UTF-8, mostly sharing a start.
TEST(Cp932, ComparesAsTheWholeFormsCompare) {
  const std::vector<std::string> pieces = {"a", "B", "0", ",", "ｱ", "ﾞ", "あ", "ア", "漢", "字", "Ａ", "－",
                                           "～", "〜", "¥", "\\", "😀", "髙", "\xFF", "\xE3\x81", "\xC3", "é"};
  std::mt19937 random(932);
  auto text = [&] {
    std::string s;
    for (int n = static_cast<int>(random() % 6); n > 0; --n) s += pieces[random() % pieces.size()];
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string start = text();
    const std::string a = start + text(), b = (random() % 4 == 0 ? text() : start) + text();
    const int whole = Sign(IconvForm(a).compare(IconvForm(b)));
    ASSERT_EQ(Cp932Compare(a, b), whole) << a << " | " << b;
    ASSERT_EQ(Cp932KeyCompare(a, b), whole != 0 ? whole : Sign(a.compare(b))) << a << " | " << b;
  }
}
