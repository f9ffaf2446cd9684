/*
 * Builds the order list's rows and answers the list panel's queries on them. Build makes one pass
 * over the heads of the active sequences and copies each lot's ids, status, start day and lateness
 * into a row, keeping the order in which the heads arrive. Find binary-searches those rows by lot
 * key under the code-page comparison, so it depends on that order. Search scans the rows in order
 * instead. ShowsIds decides which repeated numbers are left blank, and TwoLines picks a font size
 * at which two text lines fit in one cell.
 */
#include "board/orderlist.h"

#include <algorithm>

#include "core/cp932less.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/linknodelist.h"
#include "model/sequencemanager.h"

namespace mirelo {

bool LotIsLate(const TDatabaseData& data, TLinkNode* head) {
  if (head == nullptr) return false;
  const TT_ODRDETAIL_DATA* line = data.OdrDetails().Find(head->ODR_ID, head->DRW_ID);
  if (line == nullptr) return false;
  // The bound is the midnight that starts the day after PAY_DT, so a job ending at any time on the
  // due day itself is in time.
  const TDateTimeEx dayEnd = TDateTimeEx::FromDayNumber(line->PAY_DT.DayNumber() + 1);
  return head->FindEndAfter(dayEnd) != nullptr;
}

void TOrderList::Build(const TDatabaseData& data) {
  rows_.clear();
  TLinkNodeList heads;
  data.LinkNodeManager.ActiveSequences.GetHeads(heads);
  rows_.reserve(heads.Count());
  for (TLinkNode* head : heads) {
    TOrderListRow row;
    // Find compares against this key, so it must be built the same way as the keys callers pass
    // in.
    row.key = TSequenceManager::MakeKey(*head);
    row.ODR_ID = head->ODR_ID;
    row.DRW_ID = head->DRW_ID;
    row.head = head;
    row.status = head->STS_FG;
    row.startDay = head->ST_TM.YYYYMMDDSep();
    row.late = LotIsLate(data, head);
    rows_.push_back(std::move(row));
  }
}

int TOrderList::Find(std::string_view key) const {
  // The rows come in lot-key order, the order of the lot index.
  const TCp932Less less;
  // lower_bound is correct only while the rows are sorted under the same TCp932Less comparison.
  auto it = std::lower_bound(rows_.begin(), rows_.end(), key,
                             [&less](const TOrderListRow& row, std::string_view k) { return less(row.key, k); });
  // lower_bound gives the first row not below the key, so an exact match still has to be checked.
  if (it == rows_.end() || it->key != key) return -1;
  return static_cast<int>(it - rows_.begin());
}

int TOrderList::Search(std::string_view text) const {
  if (text.empty()) return -1;
  // UTF-8 never matches inside a character, as the code page's own
  // substring test never matches a trail byte.
  for (size_t i = 0; i < rows_.size(); ++i) {
    const TOrderListRow& row = rows_[i];
    // A row with no ODR_ID is skipped whole, so its DRW_ID is never searched either.
    if (row.ODR_ID.empty()) continue;
    if (row.ODR_ID.find(text) != std::string::npos || row.DRW_ID.find(text) != std::string::npos)
      return static_cast<int>(i);
  }
  return -1;
}

bool TOrderList::ShowsIds(int index, int column, int topIndex, bool selected) const {
  if (index < 0 || index >= Count()) return false;
  // The top visible row, any row above it, the first row and the selected row always show their
  // numbers.
  if (index <= topIndex || index == 0 || selected) return true;
  const TOrderListRow& row = rows_[static_cast<size_t>(index)];
  const TOrderListRow& above = rows_[static_cast<size_t>(index - 1)];
  if (above.key.empty()) return true;
  if (column == 0) return row.ODR_ID != above.ODR_ID;
  // Column 1 shows whenever either number changes: rows A/X then B/X show X again under the new
  // order.
  return row.ODR_ID != above.ODR_ID || row.DRW_ID != above.DRW_ID;
}

std::string OrderCountText(int rows, const std::string& caption) { return std::to_string(rows) + caption; }

TTwoLines TwoLines(int top, int bottom, int inset, int size, const std::function<int(int size)>& lineHeight) {
  const int room = bottom - top - 2 * inset;
  while (size > 1 && 2 * lineHeight(size) > room) --size;
  const int height = lineHeight(size);
  // With top 0, bottom 26, inset 1 and a line height of 12, the upper box runs from 1 to 13 and
  // the lower box from 13 to 25.
  return {size, top + inset, top + inset + height, bottom - inset - height, bottom - inset};
}

}  // namespace mirelo
