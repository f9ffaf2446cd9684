// The numbers behind the load graph, without widgets: for a period of whole
// days, the operating minutes (capacity) of every in-house resource, the
// minutes of it that planned, unfinished jobs take (load), their totals and,
// per resource, the load minutes of each order line.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/cp932less.h"
#include "core/datetimeex.h"

namespace mirelo {
class TDatabase;
class TDatabaseData;
class TLinkNodeManager;
class TTimeManager;
class TTimeNode;
}  // namespace mirelo

namespace mirelo::loadgraph {

// Minutes.
struct TLoadTotals {
  int Capacity = 0;
  int Load = 0;
  int MaxCapacity = 0;  // the largest capacity of one resource
};
TLoadTotals& InitLoadTotals(TLoadTotals& totals);

// Per resource, the load minutes per order line; both levels ordered by
// code page 932 bytes. An order line's key is the comma text of ODR_ID and
// DRW_ID.
class TJobManager {
 public:
  void Clear();
  std::string MakeKey(const std::string& ODR_ID, const std::string& DRW_ID);
  void Add(const std::string& RES_ID, const std::string& ODR_ID, int minutes, const std::string& DRW_ID);
  // Appends one line per order line of the resource in key order: the key,
  // "," and the minutes, so that the line splits as comma text into ODR_ID,
  // DRW_ID and minutes.
  void GetJobs(const std::string& RES_ID, std::vector<std::string>& list) const;

 private:
  using TLines = std::map<std::string, int, TCp932Less>;
  std::map<std::string, TLines, TCp932Less> jobs_;
  std::vector<std::string> scratch_;
};

// The jobs that touch [from, to] (start or end in it, or spanning it),
// whatever their status.
std::string PeriodJobSql(TDateTimeEx from, TDateTimeEx to);
// TLinkNodeManager::Read of that statement without the status clamp.
bool ReadPeriod(TLinkNodeManager& jobs, TDatabase& database, TDateTimeEx from, TDateTimeEx to);

// The walks over one chain from its head (null: 0). A frame's day is the day
// it belongs to (TTimeNode::Day), so a night frame past midnight belongs to
// the day it began on. Capacity: the lengths of the frames of the days
// firstDay..lastDay. Load: the minutes of the job jobStart..jobEnd on the
// chain's frames, from the head on while the frames belong to a day of the
// period; the first frame at or after the job's end ends the walk.
int DayRangeMinutes(const TTimeNode* head, TDateTimeEx firstDay, TDateTimeEx lastDay);
int PeriodOverlapMinutes(const TTimeNode* head, TDateTimeEx firstDay, TDateTimeEx lastDay, TDateTimeEx jobStart,
                         TDateTimeEx jobEnd);
// The same on the chain of (RES_ID, DN_FG).
int DayRangeMinutes(const TTimeManager& time, const std::string& RES_ID, int DN_FG, TDateTimeEx firstDay,
                    TDateTimeEx lastDay);
int PeriodOverlapMinutes(const TTimeManager& time, const std::string& RES_ID, int DN_FG, TDateTimeEx firstDay,
                         TDateTimeEx lastDay, TDateTimeEx jobStart, TDateTimeEx jobEnd);

// Everything a reload builds.
struct TLoadModel {
  std::vector<std::string> Resources;  // in-house RES_ID in display order
  std::map<std::string, int, TCp932Less> Capacity;
  std::map<std::string, int, TCp932Less> Load;
  TLoadTotals Totals;
  TJobManager Jobs;

  // Masters, open orders, the operating time from the first day to the day
  // after the last (where the last night ends) and the jobs from the first day to two days after the
  // last, then the in-house resource list.
  void LoadPeriod(TDatabaseData& data, TDatabase& database, TDateTimeEx firstDay, TDateTimeEx lastDay);
  // The sums of the data as loaded.
  void CalcLoads(const TDatabaseData& data, TDateTimeEx firstDay, TDateTimeEx lastDay);
  int CapacityOf(const std::string& RES_ID) const;  // -1: no entry
  int LoadOf(const std::string& RES_ID) const;      // -1: no entry
};

}  // namespace mirelo::loadgraph
