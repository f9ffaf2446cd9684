/*
 * Holds the work-number dialog's button rules and the reads that fill one order line's works. A
 * click on a cell that has work turns WorkClicked on, and it stays on; Choose and NewWork both
 * depend on it, and each sets ResultCode to 1 when it closes the dialog. LoadOrderLineWorks stops
 * at the first failed read and builds the list only when every read succeeded. LoadOrderLine reads
 * the same data, then inserts a newly built lot row into the list. The last two functions turn
 * resource item texts into combo-box captions and positions.
 */
#include "logic/workselect.h"

#include <algorithm>

#include "core/replacestrings.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "logic/resourcelist.h"
#include "model/databasedata.h"

namespace mirelo::actuals {

namespace {

// Strips spaces and tabs from both ends; text made only of them gives "". Example: "  ab\t" has
// first 2 and last 3, so substr(2, 2) is "ab".
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// WorkClicked latches, so only the first click on a work cell returns true. Clicks on an empty
// cell, a work cell and a work cell again return false, true, false.
bool TWorkSelection::Click(bool cellHasWork) {
  const bool was = WorkClicked;
  WorkClicked = WorkClicked || cellHasWork;
  return WorkClicked && !was;
}

// Both a prior click on work and a current row are needed; the lot and the work come from that
// row.
bool TWorkSelection::Choose(const TSpcData* current) {
  if (!WorkClicked || current == nullptr) return false;
  SelSPC_ID = current->SPC_ID;
  SelCNT_ID = current->CNT_ID;
  ResultCode = 1;
  return true;
}

// With one lot or none, a new work is allowed without any click. A null current keeps the previous
// SelCNT_ID, and clearing SelSPC_ID marks the work as new.
bool TWorkSelection::NewWork(const TSpcData* current, int lotRows) {
  if (!WorkClicked && lotRows > 1) return false;
  if (current != nullptr) SelCNT_ID = current->CNT_ID;
  SelSPC_ID.clear();
  ResultCode = 1;
  return true;
}

TJoken SelectionFilter(const TJoken& screen) { return {screen.ST_DT, screen.ED_DT, screen.StsMode, "", ""}; }

bool LoadOrderLineWorks(TDatabase& database, TDatabaseData& data, TWorkManager& works, const TJoken& filter,
                        const std::string& odrId, const std::string& drwId) {
  // Each id is quoted once, and the quoted text is reused in all three statements.
  const std::string odr = QuoteSql(odrId), drw = QuoteSql(drwId);
  // The list is cleared before the reads, so it stays empty when one of them fails.
  works.Clear();
  // The && chain stops at the first failure, so a failed resource read skips the order and job
  // reads; the first two reads report success as 1.
  const bool ok =
      data.ReadResource(database) == 1 &&
      data.ReadOrder(database, Format("SELECT * FROM T_ORDER WHERE (ODR_ID = %s)", {odr}),
                     Format("SELECT * FROM T_ODRDETAIL WHERE (ODR_ID = %s) AND (DRW_ID = %s)", {odr, drw})) == 1 &&
      data.LinkNodeManager.Read(database, Format("SELECT * FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s)",
                                                 {odr, drw}),
                                false);
  // Only the one order line's key is passed, so the list holds that line alone.
  if (ok) works.Build(filter, {OrderLineKey(odrId, drwId)});
  return ok;
}

void LoadOrderLine(TDatabase& database, TDatabaseData& data, TWorkManager& works, TJoken& filter,
                   const std::string& spcId, const std::string& odrId, const std::string& drwId, int insertAt) {
  const std::string odr = QuoteSql(odrId), drw = QuoteSql(drwId);
  data.ReadResource(database);
  data.ReadOrder(database, Format("SELECT * FROM T_ORDER WHERE (ODR_ID = %s)", {odr}),
                 Format("SELECT * FROM T_ODRDETAIL WHERE (ODR_ID = %s) AND (DRW_ID = %s)", {odr, drw}));
  data.LinkNodeManager.Read(database, Format("SELECT * FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s)", {odr, drw}),
                            false);
  // The caller's filter keeps this SPC_ID after the call.
  filter.SPC_ID = spcId;
  bool created = false;
  TDrwData* row = works.RebuildRow(filter, spcId, odrId, drwId, created);
  // A null row adds nothing, and so does a row that already existed (created false), because it is
  // already in Rows.
  if (row == nullptr || !created) return;
  // With 4 rows, an insertAt of 10 becomes 4 (appended at the end) and -1 becomes 0 (the front).
  const int at = std::clamp(insertAt, 0, static_cast<int>(works.Rows.size()));
  works.Rows.insert(works.Rows.begin() + at, row);
}

void RefreshDrawingStatus(TDatabase& database, TWorkManager& works) {
  for (TDrwData* row : works.Rows)
    if (!row->Removed) row->Refresh(database, false);
}

std::string ResourceCaption(const std::string& item, const TReplaceStrings& replace) {
  const TResourceItem resource = TResourceItem::FromText(item);
  // A remark that is blank after trimming gives RES_ID alone. The brackets go through replace, so
  // their text can be swapped. With RES_ID "M1" and remark " lathe ", the caption is "M1 (lathe)"
  // when replace leaves the brackets as they are.
  const std::string remark = Trim(resource.REMARK);
  if (remark.empty()) return resource.RES_ID;
  return resource.RES_ID + replace.Replace(" (") + remark + replace.Replace(")");
}

// Parses each item in turn and returns the first match, so a repeated RES_ID resolves to its first
// position.
int IndexOfResource(const std::vector<std::string>& items, std::string_view resId) {
  for (size_t i = 0; i < items.size(); ++i)
    if (TResourceItem::FromText(items[i]).RES_ID == resId) return static_cast<int>(i);
  return -1;
}

}  // namespace mirelo::actuals
