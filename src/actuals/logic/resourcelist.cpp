/*
 * Reads the resource master in DISP_ID order into comma-text items and finds the item of a
 * remembered resource. TResourceItem turns a row into the comma text of RES_ID, REMARK, DISP_CL
 * and OUT_FG and back again. TResourceList uses the selection it was read with to decide which
 * resource the screen loads after a reread.
 */
#include "logic/resourcelist.h"

#include "core/commatext.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "core/readrows.h"

namespace mirelo::actuals {

namespace {

constexpr char kResources[] = "SELECT RES_ID, OUT_FG, REMARK, DISP_CL FROM M_RESOURCE ORDER BY DISP_ID";

}  // namespace

std::string TResourceItem::Text() const { return ToCommaText({RES_ID, REMARK, DISP_CL, OUT_FG}); }

TResourceItem TResourceItem::FromText(std::string_view text) {
  std::vector<std::string> items = FromCommaText(std::string(text));
  // Padding to four items makes a short text give empty fields rather than index past the vector,
  // and any extra items are dropped.
  items.resize(4);
  return {items[0], items[1], items[2], items[3]};
}

int TResourceItem::Color() const { return TextToIntDef(DISP_CL, 0); }

std::string TResourceList::ResourceToLoad(std::string_view current) const {
  // ReadResourceList leaves Selected negative only for an empty list, so returning here keeps
  // Items[Selected] below in range.
  if (Selected < 0) return std::string(current);
  for (const std::string& item : Items)
    if (!current.empty() && TResourceItem::FromText(item).RES_ID == current) return std::string(current);
  return TResourceItem::FromText(Items[Selected]).RES_ID;
}

TResourceList ReadResourceList(TDatabase& database, std::string_view remembered) {
  TResourceList list;
  int found = -1;
  TQuery q(&database);
  std::string error;
  const bool read = ReadRows(q, kResources, error, [&](const TQuery& row) {
    const TResourceItem item{row.Fetch("RES_ID"), row.Fetch("REMARK"), row.Fetch("DISP_CL"), row.Fetch("OUT_FG")};
    // An empty remembered id never matches, and with duplicate ids the last one found wins.
    if (item.RES_ID == remembered && !remembered.empty()) found = static_cast<int>(list.Items.size());
    list.Items.push_back(item.Text());
    if (item.OUT_FG == "0") list.InHouse.push_back(item.Text());
  });
  // A failed read drops the rows already gathered, which leaves both lists empty and Selected at
  // -1.
  if (!read) return {};
  if (!list.Items.empty()) list.Selected = found >= 0 ? found : 0;
  return list;
}

}  // namespace mirelo::actuals
