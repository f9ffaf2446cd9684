// What the data screens do with their string grids beyond the grid itself:
// columns found by the caption of their header cell (a user may move
// columns, so never by index), and one empty state for every list: exactly
// one data row, of height 0, so that an empty grid shows no blank row.
// Filling, counting and resetting all agree on that state.
#pragma once
#include <string>
#include <vector>

#include "components/stringgrid.h"

namespace mirelo {

// The index of the first item equal to the text (byte for byte, letter case
// included); -1 when there is none.
int IndexOfText(const std::vector<std::string>& list, const std::string& text);

// The cell of `row` in the first column whose header (row 0) is `title`;
// nothing is written, and "" read, when no header has that title.
void SetCellByTitle(TStringGrid& grid, const std::string& title, int row, const std::string& text);
std::string GetCellByTitle(const TStringGrid& grid, const std::string& title, int row);

// The empty state: every row below the fixed ones emptied (texts and
// objects), FixedRows + 1 rows, the first scrollable cell current (as a
// current-cell change by code, OnClick runs when it moved), and that data
// row hidden by the height 0. The header rows keep their captions.
void GridReset(TStringGrid& grid);

// Makes room for one more row and gives back its index: in the empty state
// the hidden row is shown again (the grid's default row height), otherwise
// a row is appended. The caller fills the row.
int AddGridRow(TStringGrid& grid);

// The number of data rows: 0 in the empty state, else RowCount - FixedRows.
int GetGridDataRows(const TStringGrid& grid);

// The order grids' cell selection handler: when the current cell moves to
// `newRow`, the old and the new current row are repainted whole, since a
// row's look (its focus, its pictures) follows the current row.
void RepaintCurrentRows(TStringGrid& grid, int newRow);

}  // namespace mirelo
