// The result list's columns worked out without widgets: the last two at
// their widths or what their content needs, the first two sharing the rest
// of the viewport with every column's line counted.
#include "logic/resultgrid.h"

#include <gtest/gtest.h>

namespace mirelo::actuals {
namespace {

TEST(ResultColumns, TheColumnsAndTheirLinesFillTheViewport) {
  struct Case {
    const char* what;
    int client, line, hoursNeed, statusNeed;
    std::array<int, 4> widths;
  };
  const Case cases[] = {
      {"the screen's list: 246 less four lines", 246, 1, 52, 28, {76, 76, 60, 30}},
      {"an odd rest: the first column takes the pixel", 247, 1, 52, 28, {77, 76, 60, 30}},
      {"no lines", 246, 0, 52, 28, {78, 78, 60, 30}},
      {"a scroll bar took 17 pixels", 229, 1, 52, 28, {68, 67, 60, 30}},
      {"a wider heading widens its column only", 246, 1, 52, 36, {73, 73, 60, 36}},
      {"wider hours", 246, 1, 70, 28, {71, 71, 70, 30}},
      {"too narrow: the first two at 0", 80, 1, 52, 28, {0, 0, 60, 30}},
      {"a negative line counts as none", 246, -3, 52, 28, {78, 78, 60, 30}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResultColumnWidths(c.client, c.line, c.hoursNeed, c.statusNeed), c.widths) << c.what;
}

}  // namespace
}  // namespace mirelo::actuals
