/*
 * Maps a flag cell's text to a picture index, checking the column's kind first, then the grid's
 * enabled state, then the value.
 */
#include "logic/gridcells.h"

#include "core/numbertext.h"
#include "model/flagtexts.h"

namespace mirelo::orderentry {

int FlagPicture(TFlagColumn column, const std::string& cell, int count, bool enabled) {
  if (cell.empty()) return -1;
  const int value = TextToIntDef(cell, 0);
  if (column == TFlagColumn::RLT_FG && GetRltFgKind(value) == 0) return -1;
  if (!enabled) return count - 1;
  if (column == TFlagColumn::RLT_FG) return 1;
  const int known = column == TFlagColumn::STS_FG ? 3 : 2;
  // Example: an STS_FG cell of 7 with a count of 6 gets picture 4.
  return value >= 0 && value < known ? value : count - 2;
}

}  // namespace mirelo::orderentry
