#include "halfwidth.h"

namespace mirelo {

namespace {

// The three-byte UTF-8 form of a code point of U+0800..U+FFFF at s[i], or 0.
char32_t ThreeByteAt(std::string_view s, size_t i) {
  if (i + 2 >= s.size()) return 0;
  auto b0 = static_cast<unsigned char>(s[i]), b1 = static_cast<unsigned char>(s[i + 1]),
       b2 = static_cast<unsigned char>(s[i + 2]);
  if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
  return (char32_t(b0 & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | char32_t(b2 & 0x3F);
}

// The half-width character of a code point, or 0 when it has none here.
char HalfWidthOf(char32_t cp) {
  if (cp >= 0xFF01 && cp <= 0xFF5E) return static_cast<char>(cp - 0xFF01 + 0x21);
  if (cp == 0x3000) return ' ';
  return 0;
}

}  // namespace

std::string ToHalfWidth(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    if (char half = HalfWidthOf(ThreeByteAt(utf8, i))) {
      out += half;
      i += 3;
    } else {
      out += utf8[i++];
    }
  }
  return out;
}

}  // namespace mirelo
