// The result list (SGData) of the actual-results screen worked out without
// widgets: how its four columns share the list's width. Apart from the form
// so that the arithmetic is tested without a display.
#pragma once
#include <array>

namespace mirelo::actuals {

// The widths of "リソース", "開始日時", "作業時間" and "状態" for a list
// whose viewport is `clientWidth` pixels wide and whose columns are each
// followed by a line of `line` pixels: "作業時間" 60 and "状態" 30, or what
// their content needs in the list's font (`hoursNeed`, `statusNeed`, the
// cell's margins included) when that is more; the first two share the
// rest, the first taking an odd pixel. The four columns with their lines
// fill the viewport exactly unless it is too narrow for the last two; no
// width is below 0.
std::array<int, 4> ResultColumnWidths(int clientWidth, int line, int hoursNeed, int statusNeed);

}  // namespace mirelo::actuals
