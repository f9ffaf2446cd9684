// The resource screen's data without widgets: the list of resources, the
// history rows of one resource with their frame minutes, the amount-total
// groups, the whole-input check and the saves. Every statement runs on the
// caller's connection; the saves take their own transactions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/sqlhelpers.h"
#include "model/framelist.h"

namespace mirelo {
class TDatabase;
}

namespace mirelo::resentry {

// A row of M_RESOURCE as the list shows it (texts as fetched).
struct TResourceRow {
  std::string ResId, OutFg, DispCl, Remark;
};

// A history row with the minutes of its basic and night frames.
struct TDetailRow {
  std::string AppDt, ResCg, TtlId, Remark;
  int BasicMinutes = 0, NightMinutes = 0;
};

// The resource inputs. DispCl is the stored blue-green-red integer.
struct TResourceInput {
  std::string ResId, Remark;
  bool OutSide = false;
  int32_t DispCl = 0;
};

// The history-row inputs; AppDt is "yyyymmdd".
struct TDetailInput {
  std::string AppDt, TtlId, Remark;
  int64_t Charge = 0;
};

bool LoadResources(TDatabase& database, std::vector<TResourceRow>& rows, std::string& error);
// Without a row: true and `found` false.
bool LoadResource(TDatabase& database, const std::string& resId, TResourceRow& row, bool& found, std::string& error);
// In date order.
bool LoadDetails(TDatabase& database, const std::string& resId, std::vector<TDetailRow>& rows, std::string& error);
// The newest history row; `found` false without one.
bool LoadLatestDetail(TDatabase& database, const std::string& resId, TDetailRow& row, bool& found,
                      std::string& error);
bool LoadTotals(TDatabase& database, std::vector<std::string>& totals, std::string& error);

// The charge as typed: separators dropped, 0 when not a number.
int64_t ChargeValue(const std::string& text);
// "1,500" for "1500"; "" for ""; "0" for what is not a number.
std::string ChargeText(const std::string& text);

// The field a failed check sends the focus to.
enum class TCheckFocus { None, AppDate, StartTime, Charge, Total };

struct TCheckResult {
  int Check = 0;  // 0 when every check passed
  std::vector<std::string> Lines;  // the field name in quotes, then the explanation
  TCheckFocus Focus = TCheckFocus::None;
};

// The whole-input check of a new resource and of every history row.
// `frameRows` is the number of rows the frame grid shows.
TCheckResult CheckInput(bool newResource, const std::string& appDateText, int frameRows, const TFrameList& frames,
                        bool outSide, int64_t charge, const std::string& total);

// Where a save stopped; the subject and text of its error box.
struct TSaveResult {
  bool Ok = true;
  std::string Error;    // the database's text
  std::string Subject;  // "指定されたリソース", "指定された適用日", ...
  // What reached the data file: the list is reloaded and the stamps written.
  bool Stored = false;
  bool GroupStored = false;
};

// A new resource: the resource row, its first history row and frames, its
// own group and the membership, all in one transaction; a failure of any
// leaves nothing.
TSaveResult SaveNewResource(TDatabase& database, const TResourceInput& resource, const TDetailInput& detail,
                            TFrameList& frames, const TClock& clock);
// The resource row of an existing resource, one statement.
TSaveResult UpdateResource(TDatabase& database, const TResourceInput& resource, const TClock& clock);
// A history row and its frames in one transaction.
TSaveResult SaveDetail(TDatabase& database, const std::string& resId, const TDetailInput& detail, bool newRow,
                       TFrameList& frames, const TClock& clock);
// A history row; its frames go with it.
TSaveResult DeleteDetail(TDatabase& database, const std::string& resId, const std::string& appDt);
// DISP_ID 1 to n in the given order, in one transaction.
TSaveResult RenumberResources(TDatabase& database, const std::vector<std::string>& names, const TClock& clock);

}  // namespace mirelo::resentry
