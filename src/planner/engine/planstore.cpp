/*
 * Answers the plan store's questions from the module's data file. Job numbers come from the job-ID
 * generator, which draws them through the shared database. Each lot question runs one statement
 * through a TQuery, with the quoted order and order-line IDs placed into the SQL text. A read
 * failure comes back as false with the query's error text, and the caller decides what to do with
 * it.
 */
#include "engine/planstore.h"

#include "core/numbertext.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"

namespace mirelo {

const char TDataFilePlanStore::kMaxLotQuery[] =
    "SELECT MAX(CNT_ID) AS CNT_ID FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s)";

const char TDataFilePlanStore::kHeldLotsQuery[] =
    "SELECT DISTINCT CNT_ID FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (RLT_FG <> 0) ORDER BY CNT_ID";

TDataFilePlanStore::TDataFilePlanStore(TDatabase& database, const TClock& clock)
    : database_(database), generator_(clock) {}

TJobIDsResult TDataFilePlanStore::NewJobIDs(int count) { return generator_.GetIDs(database_, count); }

bool TDataFilePlanStore::MaxStoredLot(std::string_view odrId, std::string_view drwId, int& lot, std::string& error) {
  TQuery q(&database_);
  // Format fills the two %s in order: the quoted order ID first, then the order line.
  if (!q.OpenRecordSet(Format(kMaxLotQuery, {QuoteSql(odrId), QuoteSql(drwId)}))) {
    error = q.GetLastError();
    return false;
  }
  // MAX over no rows is NULL, which reads as "".
  lot = q.IsEOF() ? 0 : TextToIntDef(q.Fetch("CNT_ID"), 0);
  return true;
}

}  // namespace mirelo

namespace mirelo {

bool TDataFilePlanStore::HeldLots(std::string_view odrId, std::string_view drwId, std::vector<int>& lots,
                                  std::string& error) {
  // Cleared first, so lots from an earlier call never mix with this call's lots.
  lots.clear();
  TQuery q(&database_);
  // DISTINCT and ORDER BY give each held lot once, in ascending order.
  return ReadRows(q, Format(kHeldLotsQuery, {QuoteSql(odrId), QuoteSql(drwId)}), error,
                  [&](const TQuery& row) { lots.push_back(ColumnInt(row, "CNT_ID")); });
}

}  // namespace mirelo
