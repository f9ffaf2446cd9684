/*
 * Builds the quoted LIKE operand for a search word: "%" marks around it as asked, its wildcards
 * escaped, and "%" alone when empty.
 */
#include "reportframe/likepattern.h"

#include "core/liketext.h"
#include "core/sqlhelpers.h"

namespace mirelo::report {

std::string MakeLikePattern(std::string_view text, bool before, bool after) {
  if (text.empty()) return QuoteSql("%");
  const std::string word = HasLikeWildcard(text) ? EscapeLikePattern(text) : std::string(text);
  return QuoteSql((before ? "%" : "") + word + (after ? "%" : ""));
}

}  // namespace mirelo::report
