// Search words as LIKE operands: the list screens wrap a typed word in "%"
// and must not let its own characters act as wildcards. Every wildcard is
// put into a bracket class, which the data file's library reads with and
// without an ESCAPE clause.
#pragma once
#include <string>
#include <string_view>

namespace mirelo {

// True when the text holds one of "[", "%", "_", "*", "?" or "#". UTF-8 never
// carries these bytes inside another character, so a katakana word (the
// long vowel mark included) has none.
bool HasLikeWildcard(std::string_view text);

// The text with each of "[", "%", "_", "*", "?", "#" and "\" in brackets of
// its own ("[" as "[[]"); "]" stays as it is. The backslash is bracketed
// because the routing list adds ESCAPE '\' to the clause of such a word,
// which would otherwise read a backslash of the word as an escape.
std::string EscapeLikePattern(std::string_view text);

}  // namespace mirelo
