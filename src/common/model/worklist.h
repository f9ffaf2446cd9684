// The work list of the actual-results screen and of its work-number dialog:
// for one resource, a planned period and a status mode, one row per lot with
// the works (jobs) of the lot in process order, each with the sums of the
// actual results recorded against it (T_MNFDATA). Jobs, orders, order lines
// and resources come from the module's data model; the actual sums straight
// from the data file. Qt-free, so that the screens only show what it built.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetimeex.h"
#include "model/masterrecords.h"

namespace mirelo {

class TDatabase;
class TDatabaseData;
class TLinkNode;
class TQuery;

// The colour of a work whose planned resource is empty or unknown: the
// stored form of the system's window-text colour (clWindowText of the
// drawing helpers), which the painter maps to the palette's.
constexpr int kWindowTextColor = static_cast<int>(0x80000008u);

// The filter of the screen.
struct TJoken {
  TDateTimeEx ST_DT;  // the planned period
  TDateTimeEx ED_DT;
  int StsMode = 0;     // 0 unfinished works (STS_FG below 2), 1 finished, 2 all
  std::string RES_ID;  // the resource; empty: no resource filter
  std::string SPC_ID;  // a work to mark (just saved or asked for); empty: none
};

// The latest instant of a work's newest actual (the one with the latest
// ST_TM): its start while it is in progress (STS_FG 1), else its end, else
// its start plus its worked minutes.
TDateTimeEx LastActualTime(int stsFg, TDateTimeEx start, TDateTimeEx end, int minutes);

// One work: a job with the sums of its actuals.
struct TSpcData {
  // The job's columns.
  std::string ODR_ID;
  std::string DRW_ID;
  int CNT_ID = 0;
  int MNF_ID = 0;
  int DTL_ID = 0;
  std::string SPC_ID;
  std::string LNK_ID;
  int MNF_CT = 0;  // planned pieces
  int MNF_TM = 0;  // planned minutes per piece
  std::string RESGRP_ID;
  std::string RES_ID;
  TDateTimeEx ST_TM;  // planned start and end; zero when not allocated
  TDateTimeEx ED_TM;
  int DN_FG = 0;
  int STS_FG = 0;
  int ARV_FG = 0;
  int MAN_CT = 1;
  int ATT_FG = 0;
  std::string ATT_RMK;
  std::string REMARK;

  int ResColor = kWindowTextColor;  // DISP_CL of the planned resource
  std::string ResName;              // REMARK of the planned resource; "" when unknown
  std::string KeySPC_ID;            // the work number the record was made for

  TDateTimeEx ActStart;  // earliest actual start
  TDateTimeEx ActEnd;    // latest actual end (an actual without end counts with its start)
  TDateTimeEx ActLast;   // see LastActualTime; zero without actuals
  int ActMinutes = 0;    // sum of MNF_SM
  int ActCount = 0;      // number of actuals

  bool Changed = false;  // the status was toggled in the easy mode and not saved yet
  int NewSTS_FG = 0;     // the status to show and to save in the easy mode
  bool Marked = false;   // of interest in the current filter (drawn highlighted)

  // Copies the job's columns; KeySPC_ID := SPC_ID, NewSTS_FG := STS_FG.
  void Assign(const TLinkNode& job);

  // The easy mode's status UPDATE of T_MNFINFO (audit time `now`, function
  // "TSpcData::MakeUpdateSQL"), or "" when NewSTS_FG equals STS_FG.
  std::string MakeUpdateSQL(TDateTimeEx now) const;

  // Sets ActLast from the work's actuals (zero without one). A query that
  // cannot be opened leaves it as it was.
  void LoadLastActual(TDatabase& database);
};

// One lot row with its works.
struct TDrwData {
  std::string ODR_ID;
  std::string PR_NM;  // product name of the order
  std::string DRW_ID;
  std::string PT_NM;  // part name of the order line
  std::string FirstSPC_ID;
  // The planned start of the key work as "yyyymmddhhnn" (twelve blanks when
  // not allocated) directly followed by its SPC_ID: the row's place in the
  // list, the rows of unallocated key works first.
  std::string SortKey;
  std::vector<std::unique_ptr<TSpcData>> Works;  // in the lot's process order
  bool Removed = false;                          // emptied by a deletion and no longer shown
  int STS_FG = 0;                                // the order line's status

  // Fills the row from the filter, the order, the lot's first job (walking
  // the lot's full sequence) and the order line; resources from `data`.
  // Marks the filter's work and the works of the filter's resource whose
  // status fits the mode; the first of those becomes the key work (without
  // a resource filter: the first work). True when the row is to be shown:
  // it has a key work, or there is no resource filter.
  bool Build(const TJoken& filter, const TT_ORDER_DATA& order, const TLinkNode& first, const TT_ODRDETAIL_DATA& line,
             const TDatabaseData& data);

  // Reads the order line's status again and, unless statusOnly, the works'
  // statuses (STS_FG and NewSTS_FG, Changed cleared) and actual sums. A
  // query that cannot be opened leaves its part as it was.
  void Refresh(TDatabase& database, bool statusOnly);

  void ClearWorks() { Works.clear(); }
};

// One actual of the work in the detail pane.
struct TResultData {
  std::string RES_ID;
  std::string RESGRP_ID;
  std::string REMARK;
  TDateTimeEx ST_TM;
  TDateTimeEx ED_TM;
  int MNF_CT = 0;
  int MNF_SM = 0;
  int STS_FG = 0;
  // From a row of the work's actuals (dates through the instant parser,
  // numbers 0 when empty).
  void Fetch(const TQuery& q);
};

// The order lines a work list is built from: OrderLineKey of each.
using TOrderLineSet = std::set<std::string>;
// The comma text of ODR_ID and DRW_ID.
std::string OrderLineKey(std::string_view odrId, std::string_view drwId);

// Row key: ODR_ID and DRW_ID each padded with blanks to 25 characters (a
// longer text unpadded), then the lot's first SPC_ID.
std::string MakeRowKey(std::string_view odrId, std::string_view drwId, std::string_view firstSpcId);

class TWorkManager {
 public:
  // Jobs, orders, order lines and resources are read from `data`, the
  // actuals from `database`; both must outlive the manager.
  TWorkManager(TDatabase& database, const TDatabaseData& data);
  ~TWorkManager();
  TWorkManager(const TWorkManager&) = delete;
  TWorkManager& operator=(const TWorkManager&) = delete;

  // Row key -> row, for finding a lot's row again.
  std::map<std::string, TDrwData*> RowKeys;
  // The rows by SortKey; they own the rows. Two rows with one sort key
  // (works without a job number) are both kept, in lot-key order.
  std::multimap<std::string, std::unique_ptr<TDrwData>> RowsByKey;
  // The rows in display order (ascending SortKey, byte by byte).
  std::vector<TDrwData*> Rows;
  // The actuals of the work in the detail pane, by ST_TM.
  std::vector<TResultData> Results;
  // The work in the detail pane, or none.
  std::unique_ptr<TSpcData> Work;

  // Fills the rows (call Clear first): one per lot of the data model's job
  // set whose order line is in `lines` and in the order cache, and whose
  // TDrwData::Build says it is shown, with the actual sums of its works.
  // Reads the actuals of every row with one query.
  void Build(const TJoken& filter, const TOrderLineSet& lines);

  // After the caller has reloaded the data model for the saved work's order
  // line and set filter.SPC_ID to its work number: builds again (or for the
  // first time) the row of the lot holding the work `spcId` of that line,
  // with its sums. `created` tells whether the row is new; a new row is
  // registered in RowKeys and RowsByKey but not put into Rows (the caller
  // inserts it where it is to show). Null when no lot of the line holds it.
  TDrwData* RebuildRow(const TJoken& filter, std::string_view spcId, std::string_view odrId, std::string_view drwId,
                       bool& created);

  // Empties RowKeys, RowsByKey and Rows (freeing the rows) and frees Work;
  // Results stay.
  void Clear();

  // fixedColumns + the largest number of works of a row of Rows that is not Removed.
  int ColumnCount(int fixedColumns) const;

  // The actual sums of the row's works (zero for works without actuals).
  void LoadActualSums(TDrwData& row);

  // Replaces Work by the work `spcId` with its sums; for an unknown work
  // number a record holding only KeySPC_ID.
  void LoadWork(std::string_view spcId);

  // Replaces Results by the work's actuals in ST_TM order (left empty when
  // the query cannot be opened).
  void LoadResults(std::string_view spcId);

 private:
  void LoadActualSums(const std::vector<TDrwData*>& rows, const std::string& sql);
  // The row out of RowsByKey, with its ownership; null when it is not there.
  std::unique_ptr<TDrwData> TakeRow(const TDrwData* held);

  TDatabase& database_;
  const TDatabaseData& data_;
};

}  // namespace mirelo
