/*
 * Sets the default period of the amount table by resource, checks the two typed dates, derives the
 * wider window of days whose operating time is built, and loads the cache and runs the price model
 * for a period. The loads run in a fixed order, and the model's calculation comes last, after the
 * cache has been filled.
 */
#include "reportdata.h"

#include "core/numbertext.h"
#include "model/databasedata.h"
#include "model/entrytexts.h"
#include "model/resourceprice.h"

namespace mirelo::resamtrep {

TPeriod StartPeriod(TDateTimeEx today) {
  // The month is counted back from midnight of today, so the period never starts partway through a
  // day.
  const TDateTimeEx first = IncMonth(today.DayStart(), -1);
  return {first, MonthPeriodEnd(first).DayStart()};
}

TPeriodCheck CheckPeriod(const std::string& startText, const std::string& endText) {
  const TDateTimeEx start = TDateTimeEx::Parse(startText);
  const TDateTimeEx end = TDateTimeEx::Parse(endText);
  // The start is checked first, so when both texts are missing or unreadable the result is
  // NoStart.
  if (startText.empty() || start.IsEmpty()) return TPeriodCheck::NoStart;
  if (endText.empty() || end.IsEmpty()) return TPeriodCheck::NoEnd;
  // The days are compared by day number, so times of day are ignored and a period of a single day
  // (end equal to start) passes.
  if (end.DayNumber() < start.DayNumber()) return TPeriodCheck::Swapped;
  return TPeriodCheck::Ok;
}

TCheckMessage CheckMessage(TPeriodCheck check) {
  switch (check) {
    case TPeriodCheck::NoStart:
      return {"集計期間の開始日", "の入力が行われていません。"};
    case TPeriodCheck::NoEnd:
      return {"集計期間の終了日", "の入力が行われていません。"};
    case TPeriodCheck::Swapped:
      return {"集計期間", "開始日と終了日の日付が入れ替わっています。"};
    case TPeriodCheck::Ok:
      break;
  }
  // Only Ok reaches this line, and it gets an empty field and problem.
  return {};
}

TWindow LoadWindow(const TPeriod& period, int backDays, int foreDays) {
  const int32_t first = period.first.DayNumber();
  // The day after the last day is the exclusive end. For example, a first day of 100, a last day
  // of 130, backDays 3 and foreDays 5 give the days 97 to 136.
  const int32_t after = period.last.DayNumber() + 1;
  return {TDateTimeEx::FromDayNumber(first - backDays), TDateTimeEx::FromDayNumber(after + foreDays)};
}

int WindowDays(const std::string& value, int defaultDays) { return TextToIntDef(value, defaultDays); }

void LoadReportData(TDatabase& database, TDatabaseData& data, TPriceControl& model, const TPeriod& period,
                    int backDays, int foreDays) {
  const TDateTimeEx from = period.first.DayStart();
  // Like the window, the model's range ends at the exclusive midnight after the period's last day.
  const TDateTimeEx to = TDateTimeEx::FromDayNumber(period.last.DayNumber() + 1);
  const TWindow window = LoadWindow(period, backDays, foreDays);
  data.ReadResource(database);
  data.ReadResGroup(database);
  // The orders read here use the period itself, not the wider window that BuildTime is given.
  ReadResultOrder(data, database, from, to);
  data.BuildTime(database, window.first, window.last);
  LoadResultOrders(data.LinkNodeManager, database, from, to);
  // The model runs over the same [from, to) range that the orders were read with.
  model.Calculate(database, data, from, to);
}

}  // namespace mirelo::resamtrep
