/*
 * Keeps a string grid's columns addressed by header caption and its rows in one shared empty
 * state. IsEmptyState defines that state, GridReset produces it, and AddGridRow and
 * GetGridDataRows read it.
 */
#include "components/gridhelpers.h"

namespace mirelo {

namespace {

// True only for exactly one row below the fixed ones, of height 0; a single data row of any other
// height counts as a real row.
bool IsEmptyState(const TStringGrid& grid) {
  return grid.RowCount() - grid.FixedRows() == 1 && grid.RowHeight(grid.FixedRows()) == 0;
}

// IndexOfText over the header row, read in place: fills call this per cell.
int ColumnOf(const TStringGrid& grid, const std::string& title) {
  // Fixed columns are searched too; with duplicate captions the leftmost wins.
  for (int c = 0; c < grid.ColCount(); ++c)
    if (grid.Cell(c, 0) == title) return c;
  return -1;
}

}  // namespace

int IndexOfText(const std::vector<std::string>& list, const std::string& text) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == text) return static_cast<int>(i);
  return -1;
}

void SetCellByTitle(TStringGrid& grid, const std::string& title, int row, const std::string& text) {
  const int col = ColumnOf(grid, title);
  if (col >= 0) grid.SetCell(col, row, text);
}

std::string GetCellByTitle(const TStringGrid& grid, const std::string& title, int row) {
  const int col = ColumnOf(grid, title);
  return col >= 0 ? grid.Cell(col, row) : std::string();
}

void GridReset(TStringGrid& grid) {
  GridClear(grid);
  grid.SetRowHeight(grid.FixedRows(), 0);
}

int AddGridRow(TStringGrid& grid) {
  if (IsEmptyState(grid)) {
    grid.SetRowHeight(grid.FixedRows(), grid.DefaultRowHeight());
  } else {
    grid.SetRowCount(grid.RowCount() + 1);
  }
  // In the empty state RowCount stays FixedRows + 1, so the re-shown row is returned: FixedRows 1
  // gives 1, while 5 rows grow to 6 and give 5.
  return grid.RowCount() - 1;
}

int GetGridDataRows(const TStringGrid& grid) { return IsEmptyState(grid) ? 0 : grid.RowCount() - grid.FixedRows(); }

void RepaintCurrentRows(TStringGrid& grid, int newRow) {
  // Both rows are range-checked, so a -1 or stale index is skipped.
  if (grid.Row() >= 0 && grid.Row() < grid.RowCount()) grid.InvalidateRow(grid.Row());
  if (newRow >= 0 && newRow < grid.RowCount()) grid.InvalidateRow(newRow);
}

}  // namespace mirelo
