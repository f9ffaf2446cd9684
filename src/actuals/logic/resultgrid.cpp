#include "logic/resultgrid.h"

#include <algorithm>

namespace mirelo::actuals {

std::array<int, 4> ResultColumnWidths(int clientWidth, int line, int hoursNeed, int statusNeed) {
  const int hours = std::max(60, hoursNeed), status = std::max(30, statusNeed);
  // The lines count too: without them the last column ran past the viewport.
  const int rest = std::max(clientWidth - 4 * std::max(line, 0) - hours - status, 0);
  return {rest - rest / 2, rest / 2, hours, status};
}

}  // namespace mirelo::actuals
