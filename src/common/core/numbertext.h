// Numbers read from stored texts (the values a record set hands out): whole
// numbers with a default, and decimals as exact fixed-point integers. Kept
// apart so every record reads its columns by the same rules.
#pragma once
#include <cstdint>
#include <string_view>

namespace mirelo {

// A decimal whole number with an optional sign, blanks around it allowed;
// `def` for an empty text, anything else, or a value outside int.
int TextToIntDef(std::string_view text, int def);

// The same rules for a 64-bit value; false, with `value` unchanged, for an
// empty text, anything else, or a value outside int64_t.
bool TextToInt64(std::string_view text, int64_t& value);

// A decimal number ("1", "-0.5", ".25", "1.5E-6"; blanks around it allowed)
// times 10^decimals, rounded to the nearest integer, ties to even, computed
// on the digits (no binary floating point in between). False, with `value`
// unchanged, for an empty text, anything that is not such a number, or a
// result outside int64_t. `decimals` runs from 0 to 18.
bool TextToFixed(std::string_view text, int decimals, int64_t& value);

}  // namespace mirelo
