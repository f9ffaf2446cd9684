// How a stored number becomes the text a caller reads: the shortest general
// form, "." as the decimal separator whatever the locale, so the readers'
// conversions back to numbers never depend on the machine's settings.
#pragma once
#include <string>

namespace mirelo::bridge {

// At most 15 significant digits, trailing zeros removed; the exponent form
// ("1E21", "1.5E-6") when more than 15 digits would stand before the point
// or the value is below 0.00001 in magnitude.
std::string FloatText(double value);

}  // namespace mirelo::bridge
