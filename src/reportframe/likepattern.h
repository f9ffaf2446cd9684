// The LIKE operand of a typed search word for the reports and lists that
// filter orders by a word their texts contain.
#pragma once
#include <string>
#include <string_view>

namespace mirelo::report {

// The quoted operand: the word between "%" marks (before, after), its
// wildcard characters bracketed so that they match only themselves; an
// empty word gives '%'.
std::string MakeLikePattern(std::string_view text, bool before, bool after);

}  // namespace mirelo::report
