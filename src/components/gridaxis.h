// TGridAxis: the geometry of one axis of a grid (the columns along x or the
// rows along y): the extent of each cell, the fixed cells that lead and never
// scroll, the first scrolled cell shown after them, the line gap after each
// cell and the visible length. Pure geometry: no widget and no painting, so
// layout and hit-testing are tested on their own.
//
// Positions are client coordinates from 0. A cell of extent 0 is hidden: it
// takes no space, has no line gap and is never hit.
#pragma once
#include <vector>

namespace mirelo {

struct TAxisCell {
  int index;
  int start;
  int extent;
};

class TGridAxis {
 public:
  int Count() const { return static_cast<int>(extents_.size()); }
  // Grows with cells of the default extent or drops cells from the end; the
  // fixed count and the first cell are clamped to the new count.
  void SetCount(int count, int defaultExtent);
  int Extent(int i) const;  // 0 outside the axis
  void SetExtent(int i, int extent);  // negative counts as 0; ignored outside
  void SetAllExtents(int extent);
  // Moves the extent of cell `from` to position `to`, the cells between
  // shifting by one (as a column or row moved by the user).
  void Move(int from, int to);

  int Fixed() const { return fixed_; }
  // 0 <= fixed < Count() (or 0 for an empty axis); out-of-range values are clamped.
  void SetFixed(int fixed);
  int First() const { return first_; }
  // Clamped to Fixed() .. MaxFirst().
  void SetFirst(int first);
  // Widths of the line after a fixed and after a scrolled cell (0: no line).
  void SetLines(int fixedLine, int bodyLine);
  int Client() const { return client_; }
  void SetClient(int length);

  // The line gap after cell i: 0 for a hidden cell.
  int Gap(int i) const;
  // Length of the fixed cells with their gaps.
  int FixedLength() const;
  // Start of cell i: -1 for a scrolled cell before First(); may lie at or
  // past the client end (then it is not visible).
  int Start(int i) const;
  // Start of cell i when it begins inside the client and is not hidden, else
  // -1. Costs no more than the visible cells, however far the cell lies.
  int VisibleStart(int i) const;
  // The visible cells in painting order: the fixed ones, then from First()
  // until the client end; hidden cells are left out.
  std::vector<TAxisCell> Visible() const;
  // The cell whose extent or trailing gap holds the position; -1 for none.
  int IndexAt(int pos) const;

  // The largest First() that still fills the client from the end: scrolling
  // never goes past the point where the last cell shows completely.
  int MaxFirst() const;
  // Scrolled cells from First() that show completely.
  int FullyVisibleCount() const;
  // The First() that brings cell i into view: unchanged when it shows
  // already (or is fixed), i itself when it lies before, else the smallest
  // value that shows it completely at the end.
  int FirstToShow(int i) const;

 private:
  int Clamp(int first) const;

  std::vector<int> extents_;
  int fixed_ = 0;
  int first_ = 0;
  int fixedLine_ = 1;
  int bodyLine_ = 1;
  int client_ = 0;
};

}  // namespace mirelo
