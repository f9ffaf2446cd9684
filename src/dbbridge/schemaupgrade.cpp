#include "schemaupgrade.h"

#include <sqlite3.h>

namespace mirelo::bridge {

namespace {

// The covering indexes of a resource's jobs and actual results over time:
// the actual-results screen finds its order lines through them without
// reading a table row. Each takes the place of an index on RES_ID alone.
// Likewise the actuals' order-line index with the columns the work list
// sums, in place of the one on ODR_ID and DRW_ID alone.
constexpr const char* kUpgrade =
    "CREATE INDEX IF NOT EXISTS T_MNFINFO_RES_SPAN ON T_MNFINFO (RES_ID, ST_TM, ED_TM, STS_FG, ODR_ID, DRW_ID);"
    "DROP INDEX IF EXISTS T_MNFINFO_RES_ID;"
    "CREATE INDEX IF NOT EXISTS T_MNFDATA_RES_SPAN ON T_MNFDATA (RES_ID, ST_TM, ED_TM, ODR_ID, DRW_ID);"
    "DROP INDEX IF EXISTS T_MNFDATA_RES_ID;"
    "CREATE INDEX IF NOT EXISTS T_MNFDATA_ODR_SUMS ON T_MNFDATA (ODR_ID, DRW_ID, SPC_ID, ST_TM, ED_TM, MNF_SM, "
    "STS_FG);"
    "DROP INDEX IF EXISTS T_MNFDATA_ODR_DRW;";

bool UpToDate(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  bool done = false;
  if (sqlite3_prepare_v2(db,
                         "SELECT SUM(name LIKE '%_SPAN' OR name LIKE '%_SUMS') AS NEW, SUM(name LIKE '%_RES_ID' OR "
                         "name LIKE '%_ODR_DRW') AS OLD FROM sqlite_master WHERE type = 'index' AND name IN "
                         "('T_MNFINFO_RES_SPAN', 'T_MNFDATA_RES_SPAN', 'T_MNFDATA_ODR_SUMS', 'T_MNFINFO_RES_ID', "
                         "'T_MNFDATA_RES_ID', 'T_MNFDATA_ODR_DRW')",
                         -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    done = sqlite3_column_int(stmt, 0) == 3 && sqlite3_column_int(stmt, 1) == 0;
  sqlite3_finalize(stmt);
  return done;
}

}  // namespace

void UpgradeIndexes(sqlite3* db) {
  if (UpToDate(db)) return;
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  if (sqlite3_exec(db, kUpgrade, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace mirelo::bridge
