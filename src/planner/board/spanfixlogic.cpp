/*
 * Backs the period-fix dialog. It fills the two day edits and normalises typed days through
 * TDateTimeComp with the given clock. It refuses an apply that lacks a resource or a readable day,
 * runs ApplySpanFix over the parsed days, and stores those days for the next opening. It also
 * builds one resource list item from the resource table.
 */
#include "board/spanfixlogic.h"

#include "model/databasedata.h"
#include "model/datetimecomp.h"

namespace mirelo {

namespace {

constexpr const char* kDay = "yyyy'/'mm'/'dd";

TDateTimeEx DayOf(std::string_view text, const TClock& clock) {
  return TDateTimeComp(clock).TextToDate(text, false);
}

}  // namespace

TSpanFixTexts InitialSpanFixTexts(const TSpanFixPeriod& remembered, TDateTimeEx today) {
  // A period is reused only when both of its days are set. Otherwise the edits show today's day
  // start and seven days later, so the 3rd gives the 3rd to the 10th.
  if (!remembered.first.IsEmpty() && !remembered.last.IsEmpty())
    return {remembered.first.FormatString(kDay), remembered.last.FormatString(kDay)};
  const TDateTimeEx day = today.DayStart();
  return {day.FormatString(kDay), day.AddDays(7).FormatString(kDay)};
}

std::string ReformatSpanFixDay(std::string_view text, const TClock& clock) {
  return TDateTimeComp(clock).Reformat(text, false, kDay);
}

std::optional<TSpanFixRefusal> CheckSpanFix(size_t selectedResources, std::string_view firstText,
                                            std::string_view lastText, const TClock& clock) {
  if (selectedResources == 0)
    return TSpanFixRefusal{TSpanFixField::Resources, "リソース", "リソースが選択されていません。"};
  if (DayOf(firstText, clock).IsEmpty())
    return TSpanFixRefusal{TSpanFixField::FirstDay, "期間開始日", "入力が行われていません。"};
  if (DayOf(lastText, clock).IsEmpty())
    return TSpanFixRefusal{TSpanFixField::LastDay, "期間終了日", "入力が行われていません。"};
  return std::nullopt;
}

int RunSpanFix(TLinkNodeManager& jobs, const std::set<std::string>& resIds, std::string_view firstText,
               std::string_view lastText, TSpanFix kind, const TClock& clock, TSpanFixPeriod& remembered) {
  // The texts are parsed again here, so an unchecked empty text would reach ApplySpanFix as an
  // empty day.
  const TDateTimeEx first = DayOf(firstText, clock);
  const TDateTimeEx last = DayOf(lastText, clock);
  const int touched = ApplySpanFix(jobs, resIds, first, last, kind);
  // The period is remembered after every run, even one that touched no job.
  remembered = {first, last};
  return touched;
}

TResourceItemLook ResourceItemLook(const TDatabaseData& data, const std::string& resId) {
  TResourceItemLook look;
  look.upper = resId;
  const TM_RESOURCE_DATA* res = data.Resources().Find(resId);
  // An unknown RES_ID keeps an empty lower text, colour 0 and outside false.
  if (res == nullptr) return look;
  look.lower = res->REMARK;
  look.color = res->DISP_CL;
  look.outside = res->OUT_FG != 0;
  return look;
}

}  // namespace mirelo
