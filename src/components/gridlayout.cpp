#include "gridlayout.h"

namespace mirelo {

QRect TGridLayout::CellRect(int col, int row) const {
  int x = cols_.Start(col), y = rows_.Start(row);
  int w = cols_.Extent(col), h = rows_.Extent(row);
  if (x < 0 || y < 0 || w == 0 || h == 0 || x >= cols_.Client() || y >= rows_.Client()) return QRect();
  return QRect(x, y, w, h);
}

TGridCoord TGridLayout::CellAt(const QPoint& point) const {
  return TGridCoord{cols_.IndexAt(point.x()), rows_.IndexAt(point.y())};
}

}  // namespace mirelo
