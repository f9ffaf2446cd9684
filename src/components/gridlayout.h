// TGridLayout: the geometry of a whole grid, a column axis and a row axis,
// with the cell rectangles and the hit-test that the string grid's painting
// and mouse handling use. Tests call it without any widget or event.
#pragma once
#include <QPoint>
#include <QRect>

#include "components/gridaxis.h"

namespace mirelo {

// A cell position; -1 on an axis means no cell there.
struct TGridCoord {
  int col = -1;
  int row = -1;
  bool operator==(const TGridCoord&) const = default;
};

// A block of cells, both corners included.
struct TGridRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const TGridRect&) const = default;
  bool Contains(int col, int row) const { return col >= left && col <= right && row >= top && row <= bottom; }
};

class TGridLayout {
 public:
  TGridAxis& Cols() { return cols_; }
  TGridAxis& Rows() { return rows_; }
  const TGridAxis& Cols() const { return cols_; }
  const TGridAxis& Rows() const { return rows_; }

  // The client rectangle of a cell; a null rectangle when the cell is hidden,
  // scrolled out or wholly past the client's end. Cells at the right and
  // bottom edge may reach past the client.
  QRect CellRect(int col, int row) const;
  // The cell under a client point, each axis on its own (-1 where the point
  // lies past the cells of that axis).
  TGridCoord CellAt(const QPoint& point) const;

 private:
  TGridAxis cols_;
  TGridAxis rows_;
};

}  // namespace mirelo
