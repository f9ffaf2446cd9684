// The step matrix without widgets: a chart column is a step (its date the
// step + 2), a chart row a lot (named by its index), a cell split into one
// equal part per quantity-split job. The form paints and hit-tests with
// these rules.
#pragma once
#include <string>

namespace mirelo {
class TReplaceStrings;
namespace routemaker {

class TLinkNode2;
class TLinkNode2Manager;

// The chart's left date: the column of step k carries the date k + 2.
constexpr int kMatrixLeftDate = 2;

// The step of a column date (truncated toward zero) and the lot of a row
// name (-1 when it is not a number).
int StepOfDate(double date);
int LotOfRow(const std::string& row);
// "工程" and the step counted from 1.
std::string StepCaption(double date);

// The horizontal extent of part i of a cell cut into `parts`: equal widths
// (integer division), the last part reaching the cell's right edge.
struct TSpan {
  int Left = 0;
  int Width = 0;
};
TSpan PartSpan(int cellLeft, int cellWidth, int parts, int part);

// The four lines of a job's box: job number; group (or "＜未指定＞") and
// resource (or " (未割付)"); hours in `hourFormat` and the group's quantity;
// remark.
std::string JobText(const TLinkNode2Manager& manager, const TLinkNode2& job, const std::string& hourFormat,
                    const TReplaceStrings& replace);

// The job a click at x selects in the cell of lot and step (cell left and
// width in pixels); null for an empty place. A placeholder is chosen for
// its whole cell and takes the quantity of its lot's first job.
TLinkNode2* JobAt(const TLinkNode2Manager& manager, int lot, int step, int colCount, int cellLeft, int cellWidth,
                  int x);

// Whether the job carries the unplanned-work bit of RLT_FG.
bool IsUnplanned(const TLinkNode2& job);

// The comment line over the matrix.
enum class TMatrixMode { Browse, Append, Modify };
std::string MatrixComment(TMatrixMode mode, bool movable, bool deletable, const TReplaceStrings& replace);

}  // namespace routemaker
}  // namespace mirelo
