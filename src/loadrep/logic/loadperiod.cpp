/*
 * Turns the month combos' texts into a period of whole months, supplies the combo items and the
 * default end, checks a reload request and loads the data of a rebuild. LoadReportData ties the
 * parts together: LoadWindow fixes the days of operating time to build, FastLoadStatements gives
 * the three SQL texts with the period's first day quoted in, and the model's readers then run in a
 * fixed order, masters before orders, operating time before jobs.
 */
#include "logic/loadperiod.h"

#include "core/query.h"
#include "core/sqlhelpers.h"
#include "model/databasedata.h"
#include "model/entrytexts.h"

namespace mirelo::loadrep {

namespace {

TDateTimeEx MonthStart(const std::string& month) {
  // Accepts only "yyyy/mm" with the slash at position 4; anything else, an empty combo text
  // included, gives the empty date.
  if (month.size() != 7 || month[4] != '/') return {};
  return TDateTimeEx::Parse(month + "/01");
}

void ReplacePeriod(std::string& sql, const std::string& day) {
  // Replaces every "%s"; the next search starts after the inserted day, so the day's own text is
  // never scanned again.
  for (size_t at = sql.find("%s"); at != std::string::npos; at = sql.find("%s", at + day.size()))
    sql.replace(at, 2, day);
}

}  // namespace

TLoadPeriod MakePeriod(const std::string& startMonth, const std::string& endMonth) {
  TLoadPeriod period;
  const TDateTimeEx start = MonthStart(startMonth);
  const TDateTimeEx end = MonthStart(endMonth);
  if (start.IsEmpty() || end.IsEmpty()) return period;
  period.PeriodStart = start;
  period.MonthCount = 1;
  // Steps are counted from the start each time, not from the previous step: start month M and end
  // month M+3 give 4. An end before the start leaves 1, and PeriodEnd then lies before
  // PeriodStart.
  for (TDateTimeEx d = IncMonth(start, 1); d <= end; d = IncMonth(start, period.MonthCount)) ++period.MonthCount;
  // PeriodEnd is the day before the first day of the month after the end month.
  period.PeriodEnd = IncMonth(end, 1).AddDays(-1);
  return period;
}

std::vector<std::string> MonthComboItems(TDateTimeEx today) {
  std::vector<std::string> items;
  const TDateTimeEx bound = IncMonth(today, 60);
  for (TDateTimeEx d = today; d < bound; d = IncMonth(d, 1)) items.push_back(d.FormatString("yyyy'/'mm"));
  return items;
}

int EndIndexFor(int startIndex, int itemCount) {
  if (startIndex < 0) return -1;
  // With 60 items: start 10 gives 13, start 57 gives 59 (the last item), since only starts below
  // 57 have three items after them.
  return startIndex < itemCount - 3 ? startIndex + 3 : itemCount - 1;
}

TLoadCheck CheckReload(int startIndex, int endIndex, int selectedResources) {
  // The first failing check wins, so a missing start hides every other problem.
  if (startIndex < 0) return TLoadCheck::NoStart;
  if (endIndex < 0) return TLoadCheck::NoEnd;
  if (endIndex < startIndex) return TLoadCheck::Swapped;
  if (selectedResources <= 0) return TLoadCheck::NoResource;
  return TLoadCheck::Ok;
}

TCheckText CheckText(TLoadCheck check) {
  switch (check) {
    case TLoadCheck::NoStart:
      return {"山積表期間の開始年月", "の選択が行われていません。"};
    case TLoadCheck::NoEnd:
      return {"山積表期間の終了年月", "の選択が行われていません。"};
    case TLoadCheck::Swapped:
      return {"山積表期間", "開始年月と終了年月の年月が入れ替わっています。"};
    case TLoadCheck::NoResource:
      return {"リソースの絞込み", "リソースが一つも選択されていません。"};
    // Ok has no texts and falls through to the empty pair.
    case TLoadCheck::Ok:
      break;
  }
  return {};
}

TLoadStatements LoadStatements(TDateTimeEx periodStart) {
  // The first day is quoted once and put in at every "%s" of the three statements.
  const std::string day = QuoteSql(periodStart.YYYYMMDD());
  // An order qualifies when it has jobs and a line due on or after the first day or with STS_FG at
  // most 1; lines and jobs are matched on ODR_ID and DRW_ID joined with five spaces.
  TLoadStatements s{
      "SELECT ODR_ID, PR_NM, PAY_DT, BUD_CT, CST_NM, INC_DT, QTY_CT, AMT_CT, STS_FG, REMARK FROM T_ORDER WHERE "
      "ODR_ID IN (SELECT DISTINCT ODR_ID FROM T_MNFINFO) AND ODR_ID IN (SELECT DISTINCT ODR_ID FROM T_ODRDETAIL "
      "WHERE PAY_DT >= %s OR STS_FG <= 1)",
      "SELECT ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, IND_FG, STS_FG, REMARK FROM T_ODRDETAIL WHERE "
      "(ODR_ID & '     ' & DRW_ID) IN (SELECT DISTINCT ODR_ID & '     ' & DRW_ID FROM T_MNFINFO) AND "
      "(PAY_DT >= %s OR STS_FG <= 1)",
      "SELECT ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID, ST_TM, "
      "ED_TM, DN_FG, SC_FG, STS_FG, REMARK, ARV_FG, MAN_CT, ATT_FG, ATT_RMK FROM T_MNFINFO WHERE "
      "(ODR_ID & '     ' & DRW_ID) IN (SELECT ODR_ID & '     ' & DRW_ID FROM T_ODRDETAIL WHERE PAY_DT >= %s "
      "OR STS_FG <= 1) ORDER BY ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID"};
  ReplacePeriod(s.orders, day);
  ReplacePeriod(s.lines, day);
  ReplacePeriod(s.jobs, day);
  return s;
}

// The concatenated keys still decide; the order number narrows them first,
// so that the engine reads only the jobs of the orders concerned by their
// key instead of every job ever made.
TLoadStatements FastLoadStatements(TDateTimeEx periodStart) {
  const std::string day = QuoteSql(periodStart.YYYYMMDD());
  TLoadStatements s{
      "SELECT ODR_ID, PR_NM, PAY_DT, BUD_CT, CST_NM, INC_DT, QTY_CT, AMT_CT, STS_FG, REMARK FROM T_ORDER WHERE "
      "ODR_ID IN (SELECT DISTINCT ODR_ID FROM T_ODRDETAIL WHERE PAY_DT >= %s OR STS_FG <= 1) AND EXISTS (SELECT "
      "1 FROM T_MNFINFO A WHERE A.ODR_ID = T_ORDER.ODR_ID)",
      "SELECT ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, IND_FG, STS_FG, REMARK FROM T_ODRDETAIL WHERE "
      "(ODR_ID & '     ' & DRW_ID) IN (SELECT DISTINCT ODR_ID & '     ' & DRW_ID FROM T_MNFINFO WHERE ODR_ID IN "
      "(SELECT ODR_ID FROM T_ODRDETAIL WHERE PAY_DT >= %s OR STS_FG <= 1)) AND (PAY_DT >= %s OR STS_FG <= 1) "
      "ORDER BY rowid",
      "SELECT ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID, ST_TM, "
      "ED_TM, DN_FG, SC_FG, STS_FG, REMARK, ARV_FG, MAN_CT, ATT_FG, ATT_RMK FROM T_MNFINFO WHERE ODR_ID IN "
      "(SELECT ODR_ID FROM T_ODRDETAIL WHERE PAY_DT >= %s OR STS_FG <= 1) AND (ODR_ID & '     ' & DRW_ID) IN "
      "(SELECT ODR_ID & '     ' & DRW_ID FROM T_ODRDETAIL WHERE PAY_DT >= %s OR STS_FG <= 1) ORDER BY ODR_ID, "
      "DRW_ID, CNT_ID, MNF_ID, DTL_ID"};
  ReplacePeriod(s.orders, day);
  ReplacePeriod(s.lines, day);
  ReplacePeriod(s.jobs, day);
  return s;
}

TLoadWindow LoadWindow(TDatabase& database, TDateTimeEx today, const TLoadPeriod& period) {
  // Default window: six months before today to one month after the period's end, both at day
  // start. A later latest due date, compared by day, moves the end; a failed query or no due date
  // keeps the default.
  TLoadWindow window{IncMonth(today, -6).DayStart(), IncMonth(period.PeriodEnd, 1).DayStart()};
  TQuery q(&database);
  if (q.OpenRecordSet("SELECT MAX(PAY_DT) AS PAY_DT FROM T_ODRDETAIL") && !q.IsEOF()) {
    const TDateTimeEx due = TDateTimeEx::Parse(q.Fetch("PAY_DT"));
    if (!due.IsEmpty() && due.DayNumber() > window.to.DayNumber()) window.to = due.DayStart();
  }
  return window;
}

void LoadReportData(TDatabase& database, TDatabaseData& data, TDateTimeEx today, const TLoadPeriod& period) {
  const TLoadWindow window = LoadWindow(database, today, period);
  // The fast statements are used; reads go resources, groups, orders with lines, operating time of
  // the window, then jobs last.
  const TLoadStatements s = FastLoadStatements(period.PeriodStart);
  data.ReadResource(database);
  data.ReadResGroup(database);
  data.ReadOrder(database, s.orders, s.lines);
  data.BuildTime(database, window.from, window.to);
  data.LinkNodeManager.Read(database, s.jobs, false);
}

}  // namespace mirelo::loadrep
