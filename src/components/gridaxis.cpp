/*
 * Lays out one axis of a grid: an extent per index, with the leading fixed cells always shown from
 * position 0 and the body cells following from first_. Each cell is followed by a fixed or body
 * line, and a zero-extent cell takes no line. The setters clamp into range and re-clamp first_
 * between fixed_ and MaxFirst. Start, Visible, IndexAt and the counts walk this same layout in
 * pixels within client_.
 */
#include "components/gridaxis.h"

#include <algorithm>

namespace mirelo {

// resize keeps existing extents and gives new cells the default; SetFixed then re-clamps fixed_
// and first_ against the new count.
void TGridAxis::SetCount(int count, int defaultExtent) {
  extents_.resize(static_cast<size_t>(std::max(count, 0)), std::max(defaultExtent, 0));
  SetFixed(fixed_);
}

int TGridAxis::Extent(int i) const { return i >= 0 && i < Count() ? extents_[static_cast<size_t>(i)] : 0; }

void TGridAxis::SetExtent(int i, int extent) {
  if (i >= 0 && i < Count()) extents_[static_cast<size_t>(i)] = std::max(extent, 0);
}

void TGridAxis::SetAllExtents(int extent) { std::fill(extents_.begin(), extents_.end(), std::max(extent, 0)); }

// rotate moves one extent and shifts those between by one: from 1 to 3 turns a, b, c, d into a, c,
// d, b.
void TGridAxis::Move(int from, int to) {
  if (from < 0 || to < 0 || from >= Count() || to >= Count() || from == to) return;
  auto f = extents_.begin() + from, t = extents_.begin() + to;
  if (from < to)
    std::rotate(f, f + 1, t + 1);
  else
    std::rotate(t, f, f + 1);
}

void TGridAxis::SetFixed(int fixed) {
  // fixed_ stays below the count, so with two or more cells at least one body cell remains.
  fixed_ = std::clamp(fixed, 0, std::max(Count() - 1, 0));
  first_ = Clamp(first_);
}

void TGridAxis::SetFirst(int first) { first_ = Clamp(first); }

void TGridAxis::SetLines(int fixedLine, int bodyLine) {
  fixedLine_ = std::max(fixedLine, 0);
  bodyLine_ = std::max(bodyLine, 0);
}

void TGridAxis::SetClient(int length) { client_ = std::max(length, 0); }

int TGridAxis::Clamp(int first) const { return std::clamp(first, fixed_, std::max(fixed_, MaxFirst())); }

int TGridAxis::Gap(int i) const {
  if (Extent(i) == 0) return 0;
  return i < fixed_ ? fixedLine_ : bodyLine_;
}

int TGridAxis::FixedLength() const {
  int length = 0;
  for (int i = 0; i < fixed_ && i < Count(); ++i) length += Extent(i) + Gap(i);
  return length;
}

int TGridAxis::Start(int i) const {
  if (i < 0 || i >= Count()) return -1;
  int pos = 0;
  if (i < fixed_) {
    for (int k = 0; k < i; ++k) pos += Extent(k) + Gap(k);
    return pos;
  }
  if (i < first_) return -1;
  pos = FixedLength();
  for (int k = first_; k < i; ++k) pos += Extent(k) + Gap(k);
  return pos;
}

int TGridAxis::VisibleStart(int i) const {
  if (i < 0 || i >= Count() || Extent(i) == 0 || (i >= fixed_ && i < first_)) return -1;
  int pos = i < fixed_ ? 0 : FixedLength();
  // Summing stops once past client_; a cell starting at or beyond the client gives -1.
  for (int k = i < fixed_ ? 0 : first_; k < i && pos < client_; ++k) pos += Extent(k) + Gap(k);
  return pos < client_ ? pos : -1;
}

std::vector<TAxisCell> TGridAxis::Visible() const {
  std::vector<TAxisCell> cells;
  int pos = 0;
  auto take = [&](int i) {
    if (Extent(i) > 0) cells.push_back({i, pos, Extent(i)});
    pos += Extent(i) + Gap(i);
  };
  for (int i = 0; i < fixed_ && i < Count() && pos < client_; ++i) take(i);
  for (int i = first_; i < Count() && pos < client_; ++i) take(i);
  return cells;
}

int TGridAxis::IndexAt(int pos) const {
  if (pos < 0 || pos >= client_) return -1;
  // A cell owns the line after it, so a point on that line hits the cell.
  for (const TAxisCell& c : Visible())
    if (pos >= c.start && pos < c.start + c.extent + Gap(c.index)) return c.index;
  return -1;
}

// Packs cells back from the last one while their extents and lines fit the room after the fixed
// part; the last cell's own line is not counted. With client 100, no fixed cells and extents of 30
// with 1-pixel lines, the sums are 30, 61 and 92, and 123 fails, so first is n - 3.
int TGridAxis::MaxFirst() const {
  const int n = Count();
  if (n <= fixed_) return fixed_;
  const int available = client_ - FixedLength();
  int first = n - 1;
  int used = Extent(first);
  while (first > fixed_) {
    int add = Extent(first - 1) + Gap(first - 1);
    if (used + add > available) break;
    used += add;
    --first;
  }
  return first;
}

int TGridAxis::FullyVisibleCount() const {
  int count = 0;
  int pos = FixedLength();
  for (int i = first_; i < Count(); ++i) {
    // A cell only partly inside ends the walk uncounted; zero-extent cells are passed over without
    // being counted.
    if (pos + Extent(i) > client_) break;
    if (Extent(i) > 0) ++count;
    pos += Extent(i) + Gap(i);
  }
  return count;
}

// A fixed or out-of-range index keeps first_, and one scrolled off the top becomes first. One
// already ending inside the client also keeps first_; otherwise the result is the smallest first
// that shows it wholly, never below first_.
int TGridAxis::FirstToShow(int i) const {
  if (i < fixed_ || i >= Count()) return first_;
  if (i < first_) return i;
  if (Start(i) + Extent(i) <= client_) return first_;
  const int available = client_ - FixedLength();
  int first = i;
  int used = Extent(i);
  while (first > fixed_) {
    int add = Extent(first - 1) + Gap(first - 1);
    if (used + add > available) break;
    used += add;
    --first;
  }
  return std::max(first, first_);
}

}  // namespace mirelo
