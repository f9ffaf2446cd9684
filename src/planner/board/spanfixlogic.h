// The period-fix dialog "期間指定固定" without its widgets: the period it
// opens with, the checks of its three buttons, the fix itself and the look
// of a resource item of its list.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "core/clock.h"
#include "core/datetimeex.h"
#include "engine/fixtoggles.h"

namespace mirelo {

class TDatabaseData;
class TLinkNodeManager;

// The period last applied; both empty until a fix was applied. The dialog
// keeps one for as long as the plug-in is loaded.
struct TSpanFixPeriod {
  TDateTimeEx first;
  TDateTimeEx last;
};

// The texts ("yyyy/mm/dd") of the two day edits when the dialog opens: the
// period last applied, or today and today + 7 while there is none.
struct TSpanFixTexts {
  std::string first;
  std::string last;
};
TSpanFixTexts InitialSpanFixTexts(const TSpanFixPeriod& remembered, TDateTimeEx today);

// A day typed into an edit, read when it is left: "yyyy/mm/dd" (a date
// without a year is not rolled forward), "" when it is no date.
std::string ReformatSpanFixDay(std::string_view text, const TClock& clock);

// Why a button may not apply: the field (red line), the message and the
// control that takes the focus.
enum class TSpanFixField { Resources, FirstDay, LastDay };
struct TSpanFixRefusal {
  TSpanFixField field;
  std::string title;    // "リソース", or the caption of the day's label
  std::string message;  // "リソースが選択されていません。" / "入力が行われていません。"
};
// The checks in order: a resource selected, the first day given, the last
// day given (a text that reads as no date counts as not given). The order of
// the two days is not checked.
std::optional<TSpanFixRefusal> CheckSpanFix(size_t selectedResources, std::string_view firstText,
                                            std::string_view lastText, const TClock& clock);

// Applies the button's fix to the jobs of the resources that touch the
// period of the two texts (ApplySpanFix) and remembers the period. Call it
// only after CheckSpanFix found nothing. The number of jobs touched.
int RunSpanFix(TLinkNodeManager& jobs, const std::set<std::string>& resIds, std::string_view firstText,
               std::string_view lastText, TSpanFix kind, const TClock& clock, TSpanFixPeriod& remembered);

// One item of the dialog's resource list: the RES_ID in the upper half and
// the resource's remark in the lower half, in its display colour, with the
// flag of an outside resource; an unknown RES_ID shows only itself, black.
struct TResourceItemLook {
  std::string upper;
  std::string lower;
  int32_t color = 0;  // stored colour (blue-green-red)
  bool outside = false;
};
TResourceItemLook ResourceItemLook(const TDatabaseData& data, const std::string& resId);

}  // namespace mirelo
