// The remaining load of the load accumulation table: for every resource and
// month of the period the jobs that load it with their minutes in the
// month, and the month's sum. A placed job counts with its resource's
// operating minutes between its start and end; a job not yet placed is laid
// backwards from its line's due date over the first member of its group.
// Minutes before the current month are carried into the current month.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/datetimeex.h"
#include "logic/loadperiod.h"

namespace mirelo {
class TDatabase;
class TDatabaseData;
class TLinkNode;
class TTimeNode;
}  // namespace mirelo

namespace mirelo::loadrep {

// One row: a job in one month (its 19 fields, typed).
struct TLoadRow {
  std::string ODR_ID;
  std::string PR_NM;
  std::string CST_NM;
  std::string DRW_ID;
  std::string PT_NM;
  int QTY_CT = 0;
  std::string PAY_DT;  // "yyyy/mm/dd", empty without a date
  int CNT_ID = 0;
  int MNF_ID = 0;
  int DTL_ID = 0;
  std::string REMARK;
  int MNF_CT = 0;
  int64_t TotalMinutes = 0;  // MNF_TM x MNF_CT
  int SplitMonths = 0;       // entries of the job's month split
  int STS_FG = 0;
  std::string SPC_ID;
  int DN_FG = 0;
  std::string LastActualEnd;
  int64_t Minutes = 0;  // in the row's month

  // The 19 fields as one comma text, in their order.
  std::string CommaText() const;
};

struct TLoadMonth {
  std::vector<TLoadRow> Rows;
  int64_t Minutes = 0;
};

// Months "yyyymm" with minutes, in month order; a month missing is 0.
using TMonthSplit = std::map<std::string, int64_t>;

class TLoadTable {
 public:
  TLoadTable(TDatabase& database, TDatabaseData& data);

  // Inputs: the period, and today (whose month is CurrentMonth).
  TLoadPeriod Period;
  TDateTimeEx Today;

  // Results of ComputeLoadTable.
  std::string CurrentMonth;
  std::vector<std::string> MonthKeys;
  std::vector<std::string> ResourceIds;
  // Per entry of ResourceIds, MonthCount months.
  std::vector<std::vector<TLoadMonth>> ResourceMonths;

  // The whole table afresh; false when the job walk failed (the tables
  // then hold what was added before and are not to be used).
  bool ComputeLoadTable();
  // The months of ResourceIds' entry for resId; null for an unknown one.
  const std::vector<TLoadMonth>* Find(const std::string& resId) const;

  // The pieces, open for the tests.
  void SplitPlannedJob(const TLinkNode& job, TDateTimeEx& cursor, TMonthSplit& split);
  // The resource the job counts to, empty when none.
  std::string SplitUnplannedJob(TLinkNode& job, TDateTimeEx& cursor, TMonthSplit& split, bool overdue);
  // Start mode: the start of the first frame of the first frame day on or
  // after day (the day itself when there is none, or no chain); end mode:
  // the end of the last frame of the last frame day on or before it (no
  // date when none; the day itself without a chain).
  TDateTimeEx OperatingBoundary(const std::string& resId, int kind, TDateTimeEx day, bool startMode);
  void AllocateBackward(const TTimeNode* frame, TDateTimeEx& cursor, TMonthSplit& split, int64_t minutes) const;
  int64_t MonthOperatingMinutes(const std::string& resId, const std::string& month);
  int64_t MonthKindMinutes(const std::string& resId, const std::string& month, int kind);
  // The latest actual end of the job (empty without actuals; a blank when
  // the actuals could not be read).
  std::string LastActualEnd(const TLinkNode& job);
  // Actual minutes of the job started before the instant.
  int64_t ActualMinutesBefore(const TLinkNode& job, TDateTimeEx cut);

 private:
  struct TActual {
    std::string start;  // ST_TM as stored
    int64_t minutes;
  };
  struct TActuals {
    std::string lastEnd;
    std::vector<TActual> rows;
  };
  // A chain's boundaries of the period's months, asked for by every job of
  // the resource and kind: found once.
  struct TMonthBounds {
    TDateTimeEx cut;   // end mode, the day before the period
    TDateTimeEx last;  // end mode, the period's last day
    std::vector<TDateTimeEx> first, lastOfMonth;
    std::vector<std::string> key;  // MonthKey of first
  };
  const TMonthBounds& MonthBounds(const std::string& resId, int kind);
  void ReadActuals();
  TLoadRow LineRow(const TLinkNode& job) const;
  void AddRow(const TLinkNode& job, const std::string& resId, const TMonthSplit& split, const TLoadRow& lineRow);

  TDatabase& database_;
  TDatabaseData& data_;
  // Boundaries asked for within one computation: (chain, day, mode).
  std::map<std::tuple<const void*, int32_t, bool>, TDateTimeEx> boundaries_;
  std::map<std::pair<std::string, int>, TMonthBounds> monthBounds_;
  TLoadPeriod boundsPeriod_;  // the period monthBounds_ hold
  bool actualsRead_ = false;
  bool actualsFailed_ = false;
  std::unordered_map<std::string, TActuals> actuals_;
  std::unordered_map<std::string, size_t> resourceIndex_;
};

// "yyyymm" of an instant.
std::string MonthKey(TDateTimeEx t);

// The text a row shows under a column caption.
std::string CellText(const std::string& caption, const TLoadRow& row);
// Blanks in front up to `width` characters.
std::string PadLeft(const std::string& text, int width);
// "%2f" of minutes / 60.
std::string HoursText(int64_t minutes);

}  // namespace mirelo::loadrep
