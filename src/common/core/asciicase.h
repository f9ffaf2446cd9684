// Letter case of ASCII letters only, as the system compares names, keys,
// SQL words and file names: every other byte stays as it is, so UTF-8 texts
// keep their multi-byte characters whole (none of their bytes is an ASCII
// letter) and no locale takes part.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace mirelo {

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// The same for a decoded character (the LIKE of the data file's library).
constexpr char32_t AsciiUpper(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }
constexpr char32_t AsciiLower(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);

// Equal when the ASCII letters are taken without regard to case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// `word` stands in `text` at `pos` (false when it would run past the end).
bool EqualsIgnoringCaseAt(std::string_view text, size_t pos, std::string_view word);

// Every occurrence of `from` replaced by `to`, left to right, never
// rescanning what was put in; the text unchanged for an empty `from`.
std::string ReplaceIgnoringCase(std::string_view text, std::string_view from, std::string_view to);

}  // namespace mirelo
