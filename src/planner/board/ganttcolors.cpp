/*
 * Supplies the colour panel's captions and writes one board colour into its M_SYSTEM row.
 * StoreGanttColor first runs an UPDATE keyed on the item's settings key and runs the INSERT only
 * when that update touched no row. FormatAuditSql fills both statements, taking the audit
 * placeholders from `audit` and the %s slots from the quoted values in order.
 */
#include "board/ganttcolors.h"

#include "board/ganttparams.h"
#include "core/database.h"
#include "core/query.h"

namespace mirelo {

namespace {

// Entry 0 is empty so that item numbers 1 to 13 index the table directly; the table holds
// kColorCount + 1 entries.
constexpr const char* kCaptions[] = {"",           "通常",     "仕掛中",     "完了期限遅れ", "選択",
                                     "関連するジョブ", "変更可能",   "変更不可",     "稼働枠(昼)",  "稼働枠(夜)",
                                     "接続線",       "新規投入ジョブ", "要注意ジョブ",   "工程順序不正"};

constexpr const char kUpdate[] =
    "UPDATE M_SYSTEM SET REC_CT = %s, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = <UD_USR> "
    "WHERE SYS_ID = %s";
constexpr const char kInsert[] =
    "INSERT INTO M_SYSTEM (SYS_ID, REC_TP, REC_CT, REMARK, CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR) "
    "VALUES (%s, 'SYSTEM', %s, %s, <CR_DT>, <CR_USR>, <UD_DT>, <UD_MOD>, <UD_FNC>, <UD_USR>)";

}  // namespace

const char* GanttColorCaption(int row) {
  return row >= 1 && row <= TGanttParams::kColorCount ? kCaptions[row] : "";
}

TStoreColor StoreGanttColor(TDatabase& database, int row, int32_t color, const TAuditInfo& audit,
                            std::string& error) {
  error.clear();
  // Checked before any statement, so kCaptions[row] below never reads outside the table.
  if (row < 1 || row > TGanttParams::kColorCount) return TStoreColor::NoItem;
  const std::string key = QuoteSql(TGanttParams::ColorKey(row));
  const std::string value = QuoteSql(std::to_string(color));
  TQuery query(&database);
  int32_t count = 0;
  // `count` receives the rows the update touched. The value goes before the key because REC_CT
  // comes before SYS_ID in the statement.
  if (!query.ExecuteSQLEx(FormatAuditSql(kUpdate, audit, {value, key}), count, error)) return TStoreColor::Failed;
  if (count > 0) return TStoreColor::Updated;
  const std::string remark = QuoteSql(std::string("ガント色：") + kCaptions[row]);
  if (!query.ExecuteSQLEx(FormatAuditSql(kInsert, audit, {key, value, remark}), count, error))
    return TStoreColor::Failed;
  return TStoreColor::Inserted;
}

}  // namespace mirelo
