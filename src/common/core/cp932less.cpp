#include "core/cp932less.h"

#include "core/cp932.h"
#include "core/utf8.h"

namespace mirelo {

int Cp932KeyCompare(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  size_t i = 0;
  while (i < n && a[i] == b[i]) ++i;
  auto ascii = [](std::string_view s, size_t at) { return at == s.size() || static_cast<unsigned char>(s[at]) < 0x80; };
  // Up to the first difference the texts agree. When neither differs by a
  // non-ASCII byte, the difference begins a character in both, and ASCII is
  // the same byte in both code pages: the UTF-8 bytes decide.
  if (ascii(a, i) && ascii(b, i)) {
    if (i == a.size()) return i == b.size() ? 0 : -1;
    if (i == b.size()) return 1;
    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
  }
  // The characters before the difference convert alike in both: the
  // comparison of the forms starts with the first character that may not.
  size_t from = 0;
  while (from < i) {
    const size_t lenA = Utf8CharLen(a, from), lenB = Utf8CharLen(b, from);
    const size_t len = lenA == 0 ? 1 : lenA;
    if (lenA != lenB || from + len > i) break;
    from += len;
  }
  int c = Cp932CompareFrom(a, b, from);
  if (c == 0) c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace mirelo
