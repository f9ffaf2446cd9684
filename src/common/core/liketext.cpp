#include "core/liketext.h"

#include <initializer_list>

namespace mirelo {

namespace {

constexpr std::string_view kWildcards = "[%_*?#";

}  // namespace

bool HasLikeWildcard(std::string_view text) { return text.find_first_of(kWildcards) != std::string_view::npos; }

// One pass: each character is bracketed once, never a bracket added for
// another one.
std::string EscapeLikePattern(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (kWildcards.find(c) != std::string_view::npos || c == '\\') {
      out += '[';
      out += c;
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace mirelo
