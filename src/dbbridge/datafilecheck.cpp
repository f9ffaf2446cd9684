/*
 * Decides whether a keyed database is this system's data file and whether a fresh copy can be
 * relied on. HasSystemTables reads the table names from sqlite_master, upper-cases them and
 * requires every name in kSystemTables. CheckDataFileCopy opens the copy through OpenKeyedFile,
 * which already runs HasSystemTables, and then requires the quick check to answer exactly "ok".
 * Both read through Column.
 */
#include "datafilecheck.h"

#include <sqlite3.h>

#include <set>
#include <vector>

#include "databasecipher.h"
#include "engineerror.h"

namespace mirelo::bridge {

namespace {

// The tables of data/schema.sql.
const char* const kSystemTables[] = {
    "M_USER",      "M_USRDETAIL",    "M_SYSTEM",     "T_ORDER",       "T_ODRDETAIL",    "T_MNFINFO",
    "T_MNFDATA",   "M_RESOURCE",     "M_RESDETAIL",  "M_RESFRAME",    "M_RESGROUP",     "M_RESGRPDETAIL",
    "M_CALENDAR",  "M_RESCALENDAR",  "M_RESCALDETAIL", "M_MNFPATTERN", "M_MNFPTNDETAIL",
};

// ASCII-only upper-casing, so a table created as "m_user" still matches "M_USER"; other bytes pass
// unchanged.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The first text column of every row of `sql`; false on an engine error.
bool Column(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
  int rc;
  // rc keeps the last step's code, so an engine error ends the loop and makes the result false
  // even though earlier rows stay in `rows`.
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

}  // namespace

bool HasSystemTables(sqlite3* db, const std::string& file, std::string& error) {
  std::vector<std::string> rows;
  if (!Column(db, "SELECT name FROM sqlite_master WHERE type = 'table'", rows)) {
    error = EngineMessage(db);
    return false;
  }
  // A zero-length file keyed as a new database lists no tables at all, which is reported as empty
  // rather than as lacking a table.
  if (rows.empty()) {
    error = "データファイル " + file + " は空です。";
    return false;
  }
  std::set<std::string> names;
  for (const std::string& name : rows) names.insert(Upper(name));
  for (const char* table : kSystemTables) {
    if (names.count(table) == 0) {
      error = "データファイル " + file + " はこのシステムのデータファイルではありません (表 " + table + " がありません)。";
      return false;
    }
  }
  return true;
}

bool CheckDataFileCopy(const std::string& file, const std::string& shownName, const std::string& password,
                       std::string& error) {
  sqlite3* db = nullptr;
  std::string reason;
  if (!OpenKeyedFile(file, password, db, reason)) {
    error = "作成したバックアップ " + shownName + " を開けません: " + reason;
    return false;
  }
  std::vector<std::string> rows;
  bool ok = Column(db, "PRAGMA quick_check", rows);
  // A sound file gives the single row "ok"; otherwise the first row is the first problem found and
  // becomes the reason.
  if (!ok)
    reason = EngineMessage(db);
  else if (rows.size() != 1 || rows[0] != "ok")
    reason = rows.empty() ? std::string("結果がありません") : rows[0];
  sqlite3_close(db);
  if (!ok || !reason.empty()) {
    error = "作成したバックアップ " + shownName + " に異常があります: " + reason;
    return false;
  }
  return true;
}

}  // namespace mirelo::bridge
