// The UTF-8 reader takes well-formed characters only: what it accepts the
// code page conversions and the job files can give back as it was.
#include "core/utf8.h"

#include <gtest/gtest.h>

using mirelo::Utf8CharLen;

TEST(Utf8, OnlyWellFormedCharactersHaveALength) {
  struct Case {
    const char* what;
    std::string bytes;
    size_t length;  // of the character at the start; 0: not one
  };
  const Case cases[] = {
      {"ASCII", "A", 1},
      {"NUL", std::string(1, '\0'), 1},
      {"two bytes, the lowest", "\xC2\x80", 2},
      {"three bytes", "\xE5\xB7\xA5", 3},
      {"the last before the surrogates", "\xED\x9F\xBF", 3},
      {"the first after them", "\xEE\x80\x80", 3},
      {"four bytes", "\xF0\x9F\x98\x80", 4},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", 4},
      {"a lone high surrogate U+D800", "\xED\xA0\x80", 0},
      {"a lone low surrogate U+DFFF", "\xED\xBF\xBF", 0},
      {"U+110000", "\xF4\x90\x80\x80", 0},
      {"a lead byte above F4", "\xF5\x80\x80\x80", 0},
      {"overlong '/' in two bytes", "\xC0\xAF", 0},
      {"overlong in three bytes", "\xE0\x80\xAF", 0},
      {"overlong in four bytes", "\xF0\x80\x80\xAF", 0},
      {"a stray continuation byte", "\x80", 0},
      {"a cut sequence", "\xE5\xB7", 0},
      {"a broken continuation", "\xE5\x41\xA5", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8CharLen(c.bytes, 0), c.length) << c.what;
}
