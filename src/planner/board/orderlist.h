// TOrderList: the rows of the board's order list, one per lot that still
// has open jobs, built once per reload from the job set and the order
// cache. The list panel's grid paints from these rows, so a shop of tens of
// thousands of jobs costs one pass here and no text per cell. The lamps,
// the lateness rule, the search and the leaving-out of repeated numbers are
// worked out here for the panel and its tests.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mirelo {

class TDatabaseData;
class TLinkNode;

struct TOrderListRow {
  std::string key;  // lot key: ODR_ID,DRW_ID,%.4d of CNT_ID
  std::string ODR_ID;
  std::string DRW_ID;
  TLinkNode* head = nullptr;  // the lot's first open job
  int status = 0;             // STS_FG of the first open job
  std::string startDay;       // its start as "yyyy/mm/dd"; "" when not allocated
  bool late = false;          // an open job ends after the end of the line's due day
};

// Lamp numbers of the board's lamp list.
inline constexpr int kLampNotAllocated = 0;
inline constexpr int kLampAllocated = 1;
inline constexpr int kLampInTime = 0;
inline constexpr int kLampLate = 4;

class TOrderList {
 public:
  // Replaces the rows with the lots of the job set's active sequences, in
  // lot-key order. The rows point at jobs: valid until the jobs change.
  void Build(const TDatabaseData& data);
  void Clear() { rows_.clear(); }

  const std::vector<TOrderListRow>& Rows() const { return rows_; }
  int Count() const { return static_cast<int>(rows_.size()); }

  // The index of the row of that lot key; -1 when none.
  int Find(std::string_view key) const;
  // The first row whose ODR_ID or DRW_ID contains the text (case-sensitive;
  // whole characters, as the code page's substring test); -1 for none and
  // for an empty text.
  int Search(std::string_view text) const;

  // Whether row `index` shows its number in column 0 (ODR_ID) or 1 (DRW_ID):
  // not when the row is below the first visible row `topIndex`, is not
  // selected, and repeats the row above (column 1: both numbers).
  bool ShowsIds(int index, int column, int topIndex, bool selected) const;

  // The lamps of columns 2 to 4.
  static int StatusLamp(const TOrderListRow& row) { return row.status; }
  static int AllocationLamp(const TOrderListRow& row) {
    return row.startDay.empty() ? kLampNotAllocated : kLampAllocated;
  }
  static int DueLamp(const TOrderListRow& row) { return row.late ? kLampLate : kLampInTime; }

 private:
  std::vector<TOrderListRow> rows_;
};

// Whether the lot from its first open job `head` on has a job that ends
// after the end of the due day (midnight after PAY_DT), compared by whole
// minutes; false when the lot's order line is not in the cache.
bool LotIsLate(const TDatabaseData& data, TLinkNode* head);

// The count label: the number of rows followed by the caption (" 件").
std::string OrderCountText(int rows, const std::string& caption);

// A lot's number and its name share a cell of the list, the number on the
// upper line and the name on the lower. A row of 26 pixels holds two lines
// of the 12-pixel form font only one over the other, so both are drawn at
// the largest size, from `size` down, whose lines (`lineHeight` of a size)
// fit one above the other in the cell from `top` to `bottom` (just outside)
// less `inset` at each end. The lines' boxes end just outside too.
struct TTwoLines {
  int size = 0;
  int upperTop = 0, upperBottom = 0;
  int lowerTop = 0, lowerBottom = 0;
};
TTwoLines TwoLines(int top, int bottom, int inset, int size, const std::function<int(int size)>& lineHeight);

}  // namespace mirelo
