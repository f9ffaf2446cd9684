// TGanttSize: the zoom table of the Gantt chart. A column step picks the
// width of a day column, a row step the height of a row; scrolling goes by
// a fixed unit of 48 pixels, so a day spans 1 to 30 units. Qt-free, like
// the rest of the chart's arithmetic (ganttmap.h).
#pragma once

namespace mirelo {

class TGanttSize {
 public:
  static constexpr int kScrollUnit = 48;
  static constexpr int kColSteps = 6;  // steps 0..5
  static constexpr int kRowSteps = 5;  // steps 0..4

  // Day width of a column step (48, 96, 144, 288, 720, 1440), row height of
  // a row step (24, 48, 96, 192, 384); 0 outside the table.
  static int ColWidthAt(int step);
  static int RowHeightAt(int step);

  int ColValue() const { return ColWidthAt(colIndex_); }
  int RowValue() const { return RowHeightAt(rowIndex_); }
  // Scroll units per day column.
  int GetDayCols() const { return ColValue() / kScrollUnit; }

  int ColIndex() const { return colIndex_; }
  int RowIndex() const { return rowIndex_; }
  int ColMinIndex() const { return colMin_; }
  int ColMaxIndex() const { return colMax_; }

  // One step wider (narrower) within the bounds; true when the step moved.
  bool IncCol();
  bool DecCol();
  bool IncRow();
  bool DecRow();

  // Taken only when ColMinIndex() <= i <= ColMaxIndex(); else ignored.
  void SetColIndex(int i);
  // Taken only for 0 <= i <= 5; the current step moves inside the new bound.
  void SetColMinIndex(int i);
  void SetColMaxIndex(int i);
  // Taken only for 0 <= i <= 4.
  void SetRowIndex(int i);

 private:
  int colIndex_ = 0;
  int rowIndex_ = 0;
  int colMin_ = 0;
  int colMax_ = kColSteps - 1;
};

}  // namespace mirelo
