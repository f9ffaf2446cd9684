// UTF-8 characters one at a time: texts are UTF-8 in memory, and the code
// page conversions, the width counts and the escapes of the job files all
// walk them by character.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace mirelo {

// Length of the well-formed UTF-8 character at s[i] (1 to 4); 0 when the
// bytes there are not one: a stray or cut sequence, an overlong form, an
// encoded surrogate or a code point above U+10FFFF.
size_t Utf8CharLen(std::string_view s, size_t i);

// The code point of one well-formed character (as Utf8CharLen measured it).
char32_t Utf8Decode(std::string_view ch);

// Appends the UTF-8 form of a code point (up to U+10FFFF).
void Utf8Append(std::string& out, char32_t cp);

}  // namespace mirelo
