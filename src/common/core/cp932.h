// Code page 932 views of UTF-8 texts: where the system counts, cuts or
// compares texts in bytes of that code page (field lengths, widths, sort
// keys). Kept apart from the formatter because it converts with iconv
// ("CP932", which carries the vendor characters that "SHIFT_JIS" lacks).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace mirelo {

// The code page 932 bytes of a UTF-8 text. A character without a form in
// that code page, and a byte that is not valid UTF-8, each become one '?'.
std::string ToCp932(std::string_view utf8);

// The UTF-8 text of code page 932 bytes; a byte that starts no valid
// character (a lone lead byte, an undefined code) becomes U+FFFD.
std::string FromCp932(std::string_view cp932);

// Number of bytes of ToCp932(utf8): ASCII and half-width kana count one,
// other characters two.
size_t Cp932Length(std::string_view utf8);

// The longest leading part of a UTF-8 text whose code page 932 form has at
// most maxBytes bytes; a double-byte character that would be split is left
// out whole. The cut is always at a UTF-8 character boundary.
std::string Cp932Cut(std::string_view utf8, size_t maxBytes);

// Cp932Cut under the name the screens use for a label's text cut to n
// bytes; n below 1 gives "".
inline std::string CutTextBytes(std::string_view utf8, int n) {
  return n > 0 ? Cp932Cut(utf8, static_cast<size_t>(n)) : std::string();
}

// Byte-wise comparison of the code page 932 forms (bytes as unsigned, a
// prefix first): <0, 0 or >0, comparing as far as the texts differ.
int Cp932Compare(std::string_view a, std::string_view b);
// The same for the texts' characters from byte `from` on, a character
// boundary of both (what comes before it converts alike in both).
int Cp932CompareFrom(std::string_view a, std::string_view b, size_t from);

// True for a byte that starts a double-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsCp932LeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace mirelo
