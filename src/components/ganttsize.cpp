/*
 * Implements the zoom steps: two lookup tables give a day column's width and a row's height by
 * step, 0 outside the table, and the setters and step moves keep the column step within
 * colMin_..colMax_ and the row step within 0..4.
 */
#include "components/ganttsize.h"

namespace mirelo {

namespace {

// Each width is a whole multiple of the 48-pixel scroll unit, so GetDayCols divides without
// remainder: 1, 2, 3, 6, 15 and 30 units a day.
constexpr int kColWidths[TGanttSize::kColSteps] = {48, 96, 144, 288, 720, 1440};
constexpr int kRowHeights[TGanttSize::kRowSteps] = {24, 48, 96, 192, 384};

}  // namespace

int TGanttSize::ColWidthAt(int step) { return step >= 0 && step < kColSteps ? kColWidths[step] : 0; }

int TGanttSize::RowHeightAt(int step) { return step >= 0 && step < kRowSteps ? kRowHeights[step] : 0; }

bool TGanttSize::IncCol() {
  if (colIndex_ >= colMax_) return false;
  ++colIndex_;
  return true;
}

bool TGanttSize::DecCol() {
  if (colIndex_ <= colMin_) return false;
  --colIndex_;
  return true;
}

bool TGanttSize::IncRow() {
  if (rowIndex_ >= kRowSteps - 1) return false;
  ++rowIndex_;
  return true;
}

bool TGanttSize::DecRow() {
  if (rowIndex_ <= 0) return false;
  --rowIndex_;
  return true;
}

void TGanttSize::SetColIndex(int i) {
  if (i >= colMin_ && i <= colMax_) colIndex_ = i;
}

void TGanttSize::SetColMinIndex(int i) {
  if (i < 0 || i >= kColSteps) return;
  colMin_ = i;
  if (colIndex_ < i) colIndex_ = i;
}

void TGanttSize::SetColMaxIndex(int i) {
  if (i < 0 || i >= kColSteps) return;
  colMax_ = i;
  if (colIndex_ > i) colIndex_ = i;
}

void TGanttSize::SetRowIndex(int i) {
  if (i >= 0 && i < kRowSteps) rowIndex_ = i;
}

}  // namespace mirelo
