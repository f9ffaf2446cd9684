/*
 * Turns the price model into the report's rows in one pass. Every order cell is added once to the
 * total row and its group row, and once to its resource row and order row. Rows live in maps whose
 * keys order them for display. Get returns a copy of a row, creating it if absent, and the caller
 * must Put it back with the same arguments after adding, or the sums are lost. MakeRowList
 * prefixes each key with its level's digits and keeps only rows with a positive amount.
 */
#include "amountrows.h"

#include <set>

#include "core/cp932.h"
#include "core/textformat.h"
#include "model/databasedata.h"

namespace mirelo::resamtrep {

// Bytes at or below a space count as blank, so empty text is blank too; any byte above 0x7F, such
// as part of a double-byte character, is not.
bool IsBlankText(const std::string& text) {
  for (unsigned char c : text)
    if (c > ' ') return false;
  return true;
}

// Reads the level from the key prefix: "00000" gives 0, "11111" gives 1 and "22222" gives 2. Empty
// text or a non-digit first character gives 0.
int TRowEntry::Kind() const {
  if (text.empty() || text[0] < '0' || text[0] > '9') return 0;
  return text[0] - '0';
}

TAmountRows::TAmountRows() {
  FTotalRow.Head = kTotalHead;
  FTotalRow.Tag = -1;
  FTotalRow.DispId = -1;
}

int TAmountRows::BuildRows(const TPriceControl& model, const TDatabaseData& data, TRowList& list) {
  // This set counts distinct resource ids, so a resource in two groups counts once in the returned
  // number.
  std::set<std::string, TCp932Less> resources;
  ClearRows();
  for (const auto& [group, groupCells] : model.Price.Groups) {
    TAmountData gr = GetGroupRow(group);
    for (const auto& [resource, orders] : groupCells) {
      TAmountData rr = GetResourceRow(data, group, resource);
      resources.insert(resource);
      for (const auto& [order, cell] : orders) {
        TAmountData orr = GetOrderRow(data, resource, order);
        // The first call adds the cell into the total row and the group row; the second adds it
        // into the resource row and the order row.
        TPriceControl::AddToTotals(FTotalRow.Data, gr.Data, cell);
        TPriceControl::AddToTotals(rr.Data, orr.Data, cell);
        PutOrderRow(data, resource, order, orr);
      }
      PutResourceRow(data, group, resource, rr);
    }
    PutGroupRow(group, gr);
  }
  MakeRowList(list);
  return static_cast<int>(resources.size());
}

void TAmountRows::ClearRows() {
  FTotalRow.Data = TPriceData();
  FGroupRows.clear();
  FResourceRows.clear();
  FOrderRows.clear();
}

TAmountData TAmountRows::GetGroupRow(const std::string& group) {
  auto it = FGroupRows.find(group);
  if (it != FGroupRows.end()) return it->second;
  TAmountData line;
  line.Head = group;
  line.DispId = -1;
  FGroupRows.emplace(group, line);
  return line;
}

void TAmountRows::PutGroupRow(const std::string& group, const TAmountData& line) { FGroupRows[group] = line; }

TM_RESOURCE_DATA TAmountRows::ResourceRecord(const TDatabaseData& data, const std::string& resource) {
  TM_RESOURCE_DATA record;
  // For an unknown resource, a default record carrying only RES_ID is used, so its DISP_ID and
  // REMARK are defaults.
  if (!data.Resources().Get(resource, record)) record.RES_ID = resource;
  return record;
}

TAmountData TAmountRows::GetResourceRow(const TDatabaseData& data, const std::string& group,
                                        const std::string& resource) {
  const TM_RESOURCE_DATA record = ResourceRecord(data, resource);
  const std::string key = ResourceRowKey(group, record);
  auto it = FResourceRows.find(key);
  if (it != FResourceRows.end()) return it->second;
  TAmountData line;
  line.Head = group;
  line.Code = resource;
  line.Name = record.REMARK;
  line.DispId = record.DISP_ID;
  FResourceRows.emplace(key, line);
  return line;
}

void TAmountRows::PutResourceRow(const TDatabaseData& data, const std::string& group, const std::string& resource,
                                 const TAmountData& line) {
  FResourceRows[ResourceRowKey(group, ResourceRecord(data, resource))] = line;
}

TAmountData TAmountRows::GetOrderRow(const TDatabaseData& data, const std::string& resource,
                                     const std::string& order) {
  const TM_RESOURCE_DATA record = ResourceRecord(data, resource);
  const std::string key = OrderRowKey(record, order);
  auto it = FOrderRows.find(key);
  if (it != FOrderRows.end()) return it->second;
  TAmountData line;
  line.Head = resource;
  line.Code = order;
  line.Tag = record.DISP_ID;
  // A blank remark is replaced by kBlankResourceName.
  line.ResourceName = IsBlankText(record.REMARK) ? std::string(kBlankResourceName) : record.REMARK;
  // The order name is filled only when the order is found.
  if (const TT_ORDER_DATA* found = data.Orders().Find(order)) line.Name = found->PR_NM;
  line.DispId = -1;
  FOrderRows.emplace(key, line);
  return line;
}

void TAmountRows::PutOrderRow(const TDatabaseData& data, const std::string& resource, const std::string& order,
                              const TAmountData& line) {
  FOrderRows[OrderRowKey(ResourceRecord(data, resource), order)] = line;
}

// The group is padded with spaces to 20 CP932 bytes, then followed by the display id in four
// digits and the resource id. Groups of 20 bytes or more are left unpadded, so keys of different
// groups may then not line up.
std::string TAmountRows::ResourceRowKey(const std::string& group, const TM_RESOURCE_DATA& resource) {
  std::string key = group;
  const size_t bytes = Cp932Length(group);
  if (bytes < 20) key.append(20 - bytes, ' ');
  return key + Format("%04.4d", {resource.DISP_ID}) + resource.RES_ID;
}

std::string TAmountRows::OrderRowKey(const TM_RESOURCE_DATA& resource, const std::string& order) {
  // The separator keeps resource "R1" with order "2X" apart from resource "R12" with order "X",
  // which would otherwise share a key.
  return Format("%04.4d", {resource.DISP_ID}) + resource.RES_ID + '\x01' + order;
}

// The prefixes are the digits that Kind reads back. Group rows are added before the total row,
// whose key is the bare "00000".
void TAmountRows::MakeRowList(TRowList& list) const {
  for (const auto& [key, line] : FGroupRows)
    if (HasAmount(line)) list.push_back({"00000" + key, line});
  if (HasAmount(FTotalRow)) list.push_back({"00000", FTotalRow});
  for (const auto& [key, line] : FResourceRows)
    if (HasAmount(line)) list.push_back({"11111" + key, line});
  for (const auto& [key, line] : FOrderRows)
    if (HasAmount(line)) list.push_back({"22222" + key, line});
}

// Counts only in-period budgets, in-period results and unplanned in-period results; at least one
// of the six must be above zero.
bool TAmountRows::HasAmount(const TAmountData& line) {
  const TPriceData& d = line.Data;
  return d.ChargeBudget.InPeriod > 0 || d.ChargeResult.InPeriod > 0 || d.ChargeResult.UnplannedInPeriod > 0 ||
         d.InputBudget.InPeriod > 0 || d.InputResult.InPeriod > 0 || d.InputResult.UnplannedInPeriod > 0;
}

}  // namespace mirelo::resamtrep
