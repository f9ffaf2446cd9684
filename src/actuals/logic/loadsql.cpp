#include "logic/loadsql.h"

#include <cctype>
#include <string>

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

// A condition or column list with its column names (ST_TM, ED_TM, STS_FG,
// ODR_ID, DRW_ID) prefixed by a table's alias.
std::string Qualified(const std::string& alias, const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool matched = false;
    for (const char* name : {"ST_TM", "ED_TM", "STS_FG", "ODR_ID", "DRW_ID"}) {
      const size_t n = std::char_traits<char>::length(name);
      if (text.compare(i, n, name) == 0 && (i == 0 || (!std::isalnum(static_cast<unsigned char>(text[i - 1])) &&
                                                       text[i - 1] != '_' && text[i - 1] != '.'))) {
        out += alias + name;
        i += n;
        matched = true;
        break;
      }
    }
    if (!matched) out += text[i++];
  }
  return out;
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

// The order lines the filter takes, as (ODR_ID, DRW_ID) pairs, each once:
// the resource's jobs in the period and the status, and its actuals in the
// period on lines where it has a job of that status. Driven by the covering
// indexes of resource and span; the EXISTS reads the job table by its key
// (the "+" keeps the resource's index out of it). `key` is "ODR_ID,
// DRW_ID" or "ODR_ID", `match` the EXISTS condition on those columns.
std::string KeySet(const std::string& r, const std::string& p, const std::string& c, const char* key,
                   const char* match) {
  return Format(
      "SELECT %s FROM T_MNFINFO WHERE (RES_ID = %s)%s%s UNION SELECT %s FROM T_MNFDATA D WHERE (D.RES_ID = %s)%s "
      "AND EXISTS (SELECT 1 FROM T_MNFINFO J WHERE %s AND (+J.RES_ID = %s)%s)",
      {key, r, p, c, Qualified("D.", key), r, Qualified("D.", p), match, r, Qualified("J.", c)});
}

}  // namespace

TLoadSql MakeFastLoadSql(const TJoken& filter) {
  const std::string r = QuoteSql(filter.RES_ID);
  const std::string p = PeriodCondition(filter);
  const std::string c = StatusCondition(filter.StsMode);
  const std::string lineKeys =
      KeySet(r, p, c, "ODR_ID, DRW_ID", "J.ODR_ID = D.ODR_ID AND J.DRW_ID = D.DRW_ID");
  const std::string orderKeys = KeySet(r, p, c, "ODR_ID", "J.ODR_ID = D.ODR_ID");
  // Rowid order: the order of the whole-table scans these stand for.
  return {"SELECT O.* FROM (" + orderKeys + ") K CROSS JOIN T_ORDER O WHERE O.ODR_ID = K.ODR_ID ORDER BY O.rowid",
          "SELECT B.* FROM (" + lineKeys +
              ") K CROSS JOIN T_ODRDETAIL B WHERE B.ODR_ID = K.ODR_ID AND B.DRW_ID = K.DRW_ID ORDER BY B.rowid",
          "SELECT A.* FROM (" + lineKeys +
              ") K CROSS JOIN T_MNFINFO A WHERE A.ODR_ID = K.ODR_ID AND A.DRW_ID = K.DRW_ID ORDER BY A.ODR_ID, "
              "A.DRW_ID, A.CNT_ID, A.MNF_ID, A.DTL_ID",
          lineKeys};
}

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
  const TLoadSql sql = MakeFastLoadSql(filter);
  lines.clear();
  TQuery q(&database);
  std::vector<TT_ODRDETAIL_DATA> rows;
  if (!ReadRecords<TT_ODRDETAIL_DATA>(q, sql.Lines, error, [&](TT_ODRDETAIL_DATA&& row) { rows.push_back(std::move(row)); }))
    return false;
  if (rows.empty()) return true;
  for (const TT_ODRDETAIL_DATA& row : rows) lines.insert(OrderLineKey(row.ODR_ID, row.DRW_ID));
  // The lines are read once, for the map and for the cache alike.
  if (!data.ReadResource(database) || !data.ReadResGroup(database) ||
      !data.ReadOrder(database, sql.Orders, std::move(rows))) {
    error = data.LastError();
    return false;
  }
  return data.LinkNodeManager.Read(database, sql.Jobs, false, &error);
}

}  // namespace mirelo::actuals
