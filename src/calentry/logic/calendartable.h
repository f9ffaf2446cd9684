// The company calendar without widgets: the 49 records behind the month
// grid, the month's load and counts, one day's row, and the save of the
// selected days (every day decided before anything runs, then all
// statements in one transaction).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/sqlhelpers.h"

namespace mirelo {
class TDatabase;
}

namespace mirelo::calentry {

// One day as loaded from M_CALENDAR.
struct TMCalendarRecord {
  std::string RecDt;  // "yyyymmdd"
  int HolFg = 0;
  std::string Remark;
  void Clear() { *this = TMCalendarRecord(); }
};

// One record per cell of the grid without its title row: column c of row r
// (from 1) is index c + (r - 1) * 7; the 42 days use 0 to 41.
class TMCalendarTable {
 public:
  static constexpr int kSize = 49;
  void Clear();
  // An empty record outside 0..48.
  const TMCalendarRecord& Get(int index) const;
  const TMCalendarRecord& Get(int col, int row) const { return Get(col + (row - 1) * 7); }
  // Ignored outside 0..48.
  void Set(int index, const TMCalendarRecord& record);
  void Set(int col, int row, const TMCalendarRecord& record) { Set(col + (row - 1) * 7, record); }

 private:
  std::array<TMCalendarRecord, kSize> records_;
};

// The day number of a REC_DT "yyyymmdd"; 0 when it gives no valid date.
int32_t RecDtDay(std::string_view recDt);

struct TMonthCounts {
  int days = 0;
  int holidays = 0;
  int BusinessDays() const { return days - holidays; }
};

// The 42 days from the day number `first` into the table (REC_DT, HOL_FG 0,
// no remark), then their rows with one range query; holidays are counted
// only between monthFirst and monthLast. False with the query's error text
// when the query fails (the table then holds the bare days).
bool LoadMonth(TDatabase& database, int32_t first, int32_t monthFirst, int32_t monthLast, TMCalendarTable& table,
               TMonthCounts& counts, std::string& error);

enum class TDayRead { Failed, NoRow, Row };
// The row of one day. With a row the record takes its values and holFgText
// gets HOL_FG as stored; Failed leaves the error text.
TDayRead ReadDay(TDatabase& database, const std::string& recDt, TMCalendarRecord& record, std::string& holFgText,
                 std::string& error);

// What a save does to a day: its statement, "" for none. `hasRow` and
// `rowHolFg` (HOL_FG as stored) describe the day's row; remarkOnly keeps
// HOL_FG; an empty remark is written as NULL.
std::string DayStatement(const std::string& recDt, bool hasRow, const std::string& rowHolFg, bool remarkOnly,
                         int holFg, const std::string& remark, const TAuditInfo& audit);

// Reads every day's row and decides its statement, in order; false with the
// query's error text at the first read that fails (no statement then).
bool PlanSave(TDatabase& database, const std::vector<std::string>& recDts, bool remarkOnly, int holFg,
              const std::string& remark, const TAuditInfo& audit, std::vector<std::string>& statements,
              std::string& error);

// Runs the statements in one transaction (also none at all). False with the
// error text of the statement, begin or commit that failed; nothing of the
// save remains then.
bool RunSave(TDatabase& database, const std::vector<std::string>& statements, std::string& error);

}  // namespace mirelo::calentry
