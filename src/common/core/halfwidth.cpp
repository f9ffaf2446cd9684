#include "core/halfwidth.h"

#include "core/utf8.h"

namespace mirelo {

namespace {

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
    size_t len = Utf8CharLen(utf8, i);
    if (char half = len == 3 ? HalfWidthOf(Utf8Decode(utf8.substr(i, 3))) : 0) {
      out += half;
      i += 3;
    } else {
      out += utf8[i++];
    }
  }
  return out;
}

}  // namespace mirelo
