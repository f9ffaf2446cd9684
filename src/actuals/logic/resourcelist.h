// The resources of the actual-results screen: every resource for the list
// the user picks the work list's resource from, the in-house ones for the
// resource of an actual. An item is the comma text of RES_ID, REMARK,
// DISP_CL and OUT_FG, which the owner-drawn lists draw from.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mirelo {
class TDatabase;
}

namespace mirelo::actuals {

struct TResourceItem {
  std::string RES_ID;
  std::string REMARK;
  std::string DISP_CL;
  std::string OUT_FG;

  std::string Text() const;
  // Missing items read as empty texts.
  static TResourceItem FromText(std::string_view text);
  // DISP_CL as a stored colour; 0 when it is not a number.
  int Color() const;
  // An outside resource (subcontractor or store): OUT_FG "1".
  bool IsOutside() const { return OUT_FG == "1"; }
};

struct TResourceList {
  std::vector<std::string> Items;    // every resource, in display order
  std::vector<std::string> InHouse;  // those with OUT_FG "0"
  // The item of the remembered resource; 0 when it is gone or none was
  // remembered; -1 for an empty list.
  int Selected = -1;

  // The resource whose works the screen shows after the list was read
  // again: `current` while the list still holds it, else the selected
  // item's (so a resource deleted elsewhere gives way to the first one).
  // An empty list, read or failed, tells nothing: `current` then stays.
  std::string ResourceToLoad(std::string_view current) const;
};

// "SELECT RES_ID, OUT_FG, REMARK, DISP_CL FROM M_RESOURCE ORDER BY DISP_ID".
// A statement that fails gives empty lists.
TResourceList ReadResourceList(TDatabase& database, std::string_view remembered);

}  // namespace mirelo::actuals
