/*
 * Builds the whole-text helpers on the per-character case maps: upper and lower copies, case-blind
 * equality, and a replace that tests for a match at each position in turn.
 */
#include "core/asciicase.h"

namespace mirelo {

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && EqualsIgnoringCaseAt(a, 0, b);
}

bool EqualsIgnoringCaseAt(std::string_view text, size_t pos, std::string_view word) {
  // Checking pos first keeps text.size() - pos from wrapping; a pos equal to the size still
  // matches an empty word.
  if (pos > text.size() || text.size() - pos < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (AsciiUpper(text[pos + i]) != AsciiUpper(word[i])) return false;
  return true;
}

std::string ReplaceIgnoringCase(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (EqualsIgnoringCaseAt(text, i, from)) {
      out += to;
      // Skipping the whole match means inserted text is never rescanned: "a" to "aa" in "aa" gives
      // "aaaa".
      i += from.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace mirelo
