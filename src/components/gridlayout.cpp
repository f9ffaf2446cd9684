/*
 * Turns the two axes' answers into cell rectangles and back; all clipping and scrolling rules stay
 * in TGridAxis.
 */
#include "components/gridlayout.h"

namespace mirelo {

QRect TGridLayout::CellRect(int col, int row) const {
  int x = cols_.VisibleStart(col), y = rows_.VisibleStart(row);
  if (x < 0 || y < 0) return QRect();
  return QRect(x, y, cols_.Extent(col), rows_.Extent(row));
}

TGridCoord TGridLayout::CellAt(const QPoint& point) const {
  return TGridCoord{cols_.IndexAt(point.x()), rows_.IndexAt(point.y())};
}

}  // namespace mirelo
