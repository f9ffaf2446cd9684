// The job grid of the actual-results screen worked out without widgets: one
// row per lot of the work list, a first fixed column with the lot's order
// information, then one column per work of the lot in process order, each
// work cell holding "2" for a marked work and "1" for any other; where each
// work stands (CellPos); and what a cell shows: its background, its lines
// of text, its borders and the hint of its work. The grid control of the
// screen only puts these into the string grid and paints them.
#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/replacestrings.h"
#include "model/worklist.h"

namespace mirelo::actuals {

// Colours as stored (0x00BBGGRR, or the window-text system colour).
constexpr int kRedColor = 0x0000FF;
constexpr int kGrayColor = 0x808080;

struct TCellPos {
  int Col = 0;
  int Row = 0;
  bool operator==(const TCellPos&) const = default;
};

// The cell text of a work: "2" when it is marked, else "1".
std::string WorkMark(const TSpcData& work);
// Whether a cell holds a work: its text, trimmed of blanks and control
// characters, is not empty.
bool IsWorkText(std::string_view text);

// What Fill puts into the grid, from the first data row (row 1) on.
struct TJobGridFill {
  // The work list's ColumnCount: the fixed columns plus the most works of a
  // shown row (only the fixed columns when no row is shown).
  int ColCount = 0;
  std::vector<TDrwData*> Rows;  // the rows not Removed, in order
  // SPC_ID -> the cell of that work.
  std::map<std::string, TCellPos> CellPos;
  // The cell of the wanted work: with an empty SPC_ID the last marked work
  // of the grid; with one, that work (a Removed row's work gives its column
  // and the row the next shown row takes); (0, 0) when none.
  TCellPos Wanted;
};
TJobGridFill FillJobGrid(const TWorkManager& works, int fixedCols, std::string_view spcId);

// The work of a lot row that becomes the current one: the work with `spcId`
// when that is given and found, else the first marked work; -1 when none.
int WorkToFocus(const TDrwData& row, std::string_view spcId);

// A click on the grid counts when the button went down and up on the same
// cell, outside the fixed rows and columns, and the cell holds a work.
bool IsWorkClick(TCellPos down, TCellPos up, int fixedCols, int fixedRows, std::string_view upText);

// The visible data rows: the rows after the fixed one, but none while the
// only data row is the hidden placeholder (height 0) of an empty grid.
int VisibleRowCount(int rowCount, int fixedRows, int firstDataRowHeight);

// The picture a cell is filled with.
enum class TCellBack {
  None,      // the grid's own brush
  Fixed,     // a fixed cell
  Selected,  // the selected cell, where the owner shows the selection
  Marked,    // a marked work
  Normal,    // another work
};
TCellBack CellBack(bool fixed, bool selected, bool selectionShown, const TSpcData* work);

enum class TLineStyle { None, Solid, Dotted };
struct TCellBorders {
  TLineStyle Bottom = TLineStyle::None;
  TLineStyle Right = TLineStyle::None;
  bool operator==(const TCellBorders&) const = default;
};
// A data cell without a work draws only a bottom line, and that only above
// a work (rowBelow: a row follows; workBelow: the cell below holds a work).
// Any other cell draws its bottom and its right line; the right line of a
// work that is not its lot's last (workNumber from 1 below worksInRow) is
// dotted, so that the lot's last work closes with a solid one.
TCellBorders CellBorders(bool fixed, bool hasWork, bool rowBelow, bool workBelow, int workNumber, int worksInRow);

// One line of a work cell.
struct TWorkLine {
  std::string Text;
  int Color = kWindowTextColor;
  bool Bold = false;
  bool Short = false;  // ends before the status lamp
  bool operator==(const TWorkLine&) const = default;
};

// The texts of the grid: its Japanese labels through the terminology
// replacement (taken once, when made), the hour format ("%.2f[H]") and the
// date-time format of the hint ("mm'/'dd' 'hh':'nn") as the screen's hidden
// labels give them.
class TJobGridTexts {
 public:
  TJobGridTexts(const TReplaceStrings& replace, std::string hourFormat, std::string hintTimeFormat);

  // "部品情報" over the order information; "工程" and the work's number
  // right-aligned in two places over the works.
  std::string Header(int col, int firstWorkCol) const;
  // The four lines of the order information: order number, product name,
  // drawing number, part name, each with its label in brackets.
  std::array<std::string, 4> OrderInfo(const TDrwData& row) const;
  // The five lines of a work: its number (bold, red while changed), its
  // planned resource in the resource's colour (bold when it is the filter's
  // resource), the planned span ("（未割付）" in red without a start), the
  // planned and the actual hours; all gray when the grid is disabled.
  std::array<TWorkLine, 5> WorkLines(const TSpcData& work, std::string_view filterResId, bool enabled) const;
  // "未着手", "仕掛中", "完了" for 0, 1, 2; "" for other values.
  std::string StatusText(int status) const;
  // The hint of a work of the row: number and status, order, product,
  // drawing, part, the planned resource and group, start, end and hours,
  // an empty line, the actual start and hours.
  std::string WorkHint(const TDrwData& row, const TSpcData& work) const;

  // A number of hours in the hour format.
  std::string Hours(double hours) const;

 private:
  std::string hourFormat_, hintTimeFormat_;
  std::string header_, process_;
  std::string odrLabel_, prLabel_, drwLabel_, ptLabel_;
  std::string planned_, actual_, unallocated_, unset_;
  std::array<std::string, 3> statuses_;
  std::string hintTemplate_;
};

}  // namespace mirelo::actuals
