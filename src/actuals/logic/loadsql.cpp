#include "logic/loadsql.h"

#include "core/database.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "model/databasedata.h"

namespace mirelo::actuals {

namespace {

// Filled with R, P, C, R, P, R, C: the resource, the period and the status.
constexpr char kOrderCondition[] =
    " WHERE ((ODR_ID) IN (SELECT DISTINCT ODR_ID FROM T_MNFINFO WHERE (RES_ID = %s)%s%s))    OR ((ODR_ID) IN "
    "(SELECT DISTINCT ODR_ID FROM T_MNFDATA WHERE (RES_ID = %s)%s AND ((ODR_ID) IN (SELECT DISTINCT ODR_ID FROM "
    "T_MNFINFO WHERE (RES_ID = %s)%s))))";
constexpr char kLineCondition[] =
    " WHERE ((ODR_ID & '     ' & DRW_ID) IN (SELECT DISTINCT ODR_ID & '     ' & DRW_ID FROM T_MNFINFO WHERE "
    "(RES_ID = %s)%s%s))    OR ((ODR_ID & '     ' & DRW_ID) IN (SELECT DISTINCT ODR_ID & '     ' & DRW_ID FROM "
    "T_MNFDATA WHERE (RES_ID = %s)%s AND ((ODR_ID & '     ' & DRW_ID) IN (SELECT DISTINCT ODR_ID & '     ' & "
    "DRW_ID FROM T_MNFINFO WHERE (RES_ID = %s)%s))))";

std::string Instant(TDateTimeEx t) { return QuoteSql(t.YYYYMMDDHHNN()); }

std::string PeriodCondition(const TJoken& f) {
  const bool hasStart = !f.ST_DT.IsEmpty(), hasEnd = !f.ED_DT.IsEmpty();
  const std::string s = Instant(f.ST_DT.DayStart());
  const std::string e = Instant(f.ED_DT.DayStart().AddDays(1));
  // Overlap, so that a job running through the whole period is taken. An
  // actual still in progress has no end: it reaches at least its start.
  const std::string endsAfterStart = "((ED_TM >= " + s + ") OR (ST_TM >= " + s + "))";
  const std::string startsBeforeEnd = "(ST_TM <= " + e + ")";
  if (hasStart && hasEnd) return " AND (" + startsBeforeEnd + " AND " + endsAfterStart + ")";
  if (hasStart) return " AND " + endsAfterStart;
  if (hasEnd) return " AND " + startsBeforeEnd;
  return " ";
}

std::string StatusCondition(int stsMode) {
  switch (stsMode) {
    case 0:
      return " AND (STS_FG < 2)";
    case 1:
      return " AND (STS_FG = 2)";
    default:
      return " ";
  }
}

}  // namespace

TLoadSql MakeLoadSql(const TJoken& filter) {
  const std::string r = QuoteSql(filter.RES_ID);
  const std::string p = PeriodCondition(filter);
  const std::string c = StatusCondition(filter.StsMode);
  const std::string orders = Format(kOrderCondition, {r, p, c, r, p, r, c});
  const std::string lines = Format(kLineCondition, {r, p, c, r, p, r, c});
  return {"SELECT * FROM T_ORDER" + orders, "SELECT * FROM T_ODRDETAIL" + lines,
          "SELECT * FROM T_MNFINFO" + lines + " ORDER BY ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID", lines};
}

bool IsFilterValid(const TJoken& filter) {
  const bool period = filter.ED_DT.IsEmpty() || filter.ED_DT.DayNumber() >= filter.ST_DT.DayNumber();
  return period && filter.StsMode >= 0 && filter.StsMode <= 2 && !filter.RES_ID.empty();
}

bool IsPeriodSwapped(std::string_view startText, std::string_view endText) {
  if (startText.empty() || endText.empty()) return false;
  return TDateTimeEx::Parse(startText).YYYYMMDDHHNNOrEmpty() > TDateTimeEx::Parse(endText).YYYYMMDDHHNNOrEmpty();
}

int StsModeOf(bool endChecked, bool allChecked) { return endChecked ? 1 : allChecked ? 2 : 0; }

bool LoadDataModel(TDatabase& database, TDatabaseData& data, const TJoken& filter, TOrderLineSet& lines,
                   std::string& error) {
  const TLoadSql sql = MakeLoadSql(filter);
  lines.clear();
  TQuery q(&database);
  TOrderLineSet read;
  if (!ReadRows(q, sql.Lines, error,
                [&](const TQuery& row) { read.insert(OrderLineKey(row.Fetch("ODR_ID"), row.Fetch("DRW_ID"))); }))
    return false;
  if (read.empty()) return true;
  lines = std::move(read);
  if (!data.ReadResource(database) || !data.ReadResGroup(database) ||
      !data.ReadOrder(database, sql.Orders, sql.Lines)) {
    error = data.LastError();
    return false;
  }
  return data.LinkNodeManager.Read(database, sql.Jobs, false, &error);
}

}  // namespace mirelo::actuals
