// The half-width mapping of typed texts: full-width forms become their
// half-width (ASCII) forms, so that "２００６／７／１" reads like "2006/7/1".
// Our own table; Unicode normalisation would also turn "①" or "½" into
// digits, which a typed date must not accept.
#pragma once
#include <string>
#include <string_view>

namespace mirelo {

// The UTF-8 text with each full-width ASCII form (U+FF01 "！" .. U+FF5E "～":
// digits, letters, signs) replaced by its ASCII character and each
// ideographic space (U+3000) by a blank. Everything else, including bytes
// that are not valid UTF-8, is copied unchanged.
std::string ToHalfWidth(std::string_view utf8);

}  // namespace mirelo
