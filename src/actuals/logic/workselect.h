// The work-number dialog's logic and the loads around a saved actual: the
// works of one order line for the dialog, what its buttons decide, the
// reload of a saved work's order line into the screen's work list, and the
// captions of the input pane's resource box.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/worklist.h"

namespace mirelo {
class TDatabase;
class TDatabaseData;
class TReplaceStrings;
}  // namespace mirelo

namespace mirelo::actuals {

// The dialog's state from its opening to its close.
struct TWorkSelection {
  bool WorkClicked = false;  // a work cell was clicked since the dialog opened
  int ResultCode = 2;        // 1 a choice was made, 2 cancelled
  std::string SelSPC_ID;     // "" for new unplanned work
  int SelCNT_ID = 0;

  // A click on a data cell; true when it turned WorkClicked on.
  bool Click(bool cellHasWork);
  // "選択" with the grid's current work (null: none): true when it closes.
  bool Choose(const TSpcData* current);
  // "新規作業": nothing while no work was clicked and there are two lots or
  // more (`lotRows`); else the lot of the current work (if any), closing.
  bool NewWork(const TSpcData* current, int lotRows);
  void Cancel() { ResultCode = 2; }
};

// The filter of the dialog: the screen's period and status mode, every
// resource, no work to mark.
TJoken SelectionFilter(const TJoken& screen);

// Loads the resources, the order, the order line and its jobs into `data`
// and builds `works` (cleared first) for that one order line with `filter`.
// False when a statement failed.
bool LoadOrderLineWorks(TDatabase& database, TDatabaseData& data, TWorkManager& works, const TJoken& filter,
                        const std::string& odrId, const std::string& drwId);

// After a save of a work that the job grid does not show: loads its order
// line into `data`, sets filter.SPC_ID and builds the row of the lot that
// holds it; a new row goes into works.Rows at `insertAt` (clamped).
void LoadOrderLine(TDatabase& database, TDatabaseData& data, TWorkManager& works, TJoken& filter,
                   const std::string& spcId, const std::string& odrId, const std::string& drwId, int insertAt);

// Every row not removed reads its order line's status, its works' statuses
// and actual sums again.
void RefreshDrawingStatus(TDatabase& database, TWorkManager& works);

// The caption of a resource item in the input pane's box: RES_ID, and its
// remark in brackets when it has one.
std::string ResourceCaption(const std::string& item, const TReplaceStrings& replace);
// The index of the item of `resId` among the items; -1 when absent.
int IndexOfResource(const std::vector<std::string>& items, std::string_view resId);

}  // namespace mirelo::actuals
