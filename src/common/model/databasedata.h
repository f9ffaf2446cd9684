// TDatabaseData: the in-memory copy of what a plug-in plans, reports or draws
// from: resources and resource groups, orders and order lines, the company
// and per-resource calendars with the resource history, the operating-time
// chains built from them, and the job set. Loaded as a whole, then read. The
// tables themselves are TCacheTables (cachetables.h), filled by the loaders
// of cacheloaders.h or by code (SetTables); the operating time is the plain
// function BuildOperatingTime (operatingtime.h).
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetimeex.h"
#include "model/cachetables.h"
#include "model/detailmasters.h"
#include "model/linknodemanager.h"
#include "model/masterrecords.h"
#include "model/masters.h"
#include "model/timemanager.h"

namespace mirelo {

class TDatabase;

// Every loader opens its statements through a query of its own on the given
// database, replaces its tables completely and returns 1, or 0 with its
// tables empty and LastError() telling why. No loader throws. The tables are
// changed by the loaders and SetTables only; the engine and the screens read
// them through the const accessors and change only the chains and the jobs.
class TDatabaseData {
 public:
  TDatabaseData();
  ~TDatabaseData();
  TDatabaseData(const TDatabaseData&) = delete;
  TDatabaseData& operator=(const TDatabaseData&) = delete;

  // Free operating time of every resource (built by BuildTime).
  TTimeManager TimeManager;
  // The jobs of the plan. Its lanes are laid out for the resources in
  // display order, which ReadResource and SetTables hand over, on the days
  // of each job; the next Rebuild or BuildLanes uses them. BuildTime leaves
  // the lanes alone.
  TLinkNodeManager LinkNodeManager;

  // Resources by RES_ID, in display order ("SELECT ... ORDER BY DISP_ID,
  // RES_ID"), and the in-house ones (OUT_FG 0) only.
  int ReadResource(TDatabase& database);
  // Resource groups, and their members both by RES_ID and by priority. An
  // empty or non-numeric RES_AV makes it fail with a text naming the group
  // and the resource.
  int ReadResGroup(TDatabase& database);
  // Orders and order lines from two SELECT statements that give the columns
  // of TT_ORDER_DATA and TT_ODRDETAIL_DATA; without them, the unfinished ones
  // (STS_FG below 2).
  int ReadOrder(TDatabase& database, const std::string& orderSql, const std::string& lineSql);
  int ReadOrder(TDatabase& database);
  // The orders of `orderSql` with order lines the caller read already.
  int ReadOrder(TDatabase& database, const std::string& orderSql, std::vector<TT_ODRDETAIL_DATA>&& lines);

  // Empties the list and adds the RES_ID of every resource in display
  // order, outside resources included.
  void GetResourceList(std::vector<std::string>& list) const;

  // Replaces the calendars, the per-date frames, the resource history and
  // the operating time with those of the days from..to (only their days are
  // used; both included). 1 on success; 0 when a statement cannot be opened
  // or a bound has no date, with those tables and the chains empty. The
  // chains are built for the resources ReadResource loaded; a resource that
  // is not among them gets none.
  int BuildTime(TDatabase& database, TDateTimeEx from, TDateTimeEx to);
  // The same for the resources in `only` (by RES_ID as ReadResource reads
  // it): the others get no history by day and no chains, and cost nothing.
  int BuildTime(TDatabase& database, TDateTimeEx from, TDateTimeEx to, const std::set<std::string, std::less<>>& only);
  // The same without a data file: the operating time of from..to from the
  // calendars, per-date frames and history the tables hold now (rows
  // outside the range are ignored; DayResDetails is made afresh). 1 on
  // success; 0 when a bound has no date, with DayResDetails and the chains
  // empty and the other tables as they were.
  int BuildTime(TDateTimeEx from, TDateTimeEx to);

  // Replaces every table with `tables` (filled by code: a test's or a
  // benchmark's cache without a data file) and hands the resources' display
  // order to the lanes, as ReadResource does. The chains stay as they were
  // until the next BuildTime.
  void SetTables(TCacheTables tables);
  const TCacheTables& Tables() const { return tables_; }
  // True when the "yyyymmdd" day is not a company holiday of the built range
  // (a day missing from the calendar is a working day).
  bool IsWorkingDay(std::string_view day) const { return tables_.IsWorkingDay(day); }
  // Day numbers of the range BuildTime was last asked for; empty (first
  // above last) before that.
  int32_t FirstDay() const { return firstDay_; }
  int32_t LastDay() const { return lastDay_; }

  // Why the last loader returned 0; "" after a success, except when
  // BuildTime could not read the basic frames: it then builds on without
  // them, as the history entries read, and keeps that text here.
  const std::string& LastError() const { return lastError_; }

  // The tables, in key order.
  using TResources = TCacheTables::TResources;
  const TResources& Resources() const { return tables_.Resources(); }  // by RES_ID
  // By load position "%.4d" (0000, 0001, ...): every resource, and the
  // in-house ones under their own position (with gaps at outside ones).
  const TResources& DispResources() const { return tables_.DispResources(); }
  const TResources& InHouseResources() const { return tables_.InHouseResources(); }
  const TMasters<std::string, TM_RESGROUP_DATA>& ResGroups() const { return tables_.ResGroups(); }
  // Group members by (RESGRP_ID, RES_ID), and by (RESGRP_ID, "%.4d" of
  // RES_PR) with the row read last for a priority shared by two rows.
  const TDetailMasters<TM_RESGRPDETAIL_DATA>& ResGrpDetails() const { return tables_.ResGrpDetails(); }
  const TDetailMasters<TM_RESGRPDETAIL_DATA>& ResGrpPriorities() const { return tables_.ResGrpPriorities(); }
  const TMasters<std::string, TT_ORDER_DATA>& Orders() const { return tables_.Orders(); }           // by ODR_ID
  const TDetailMasters<TT_ODRDETAIL_DATA>& OdrDetails() const { return tables_.OdrDetails(); }      // ODR_ID; DRW_ID
  const TMasters<std::string, TM_CALENDAR_DATA>& Calendars() const { return tables_.Calendars(); }  // by REC_DT
  const TMasters<std::string, TM_CALENDAR_DATA>& Holidays() const { return tables_.Holidays(); }    // HOL_FG not 0
  // By HOL_DT.
  const TMasters<std::string, TM_RESCALENDAR_DATA>& ResCalendars() const { return tables_.ResCalendars(); }
  // History entries with APP_DT up to the last day, with their basic frames,
  // by (RES_ID, APP_DT); and the entry in force by (RES_ID, "yyyymmdd") for
  // every day of the range on or after the resource's first APP_DT.
  const TDetailMasters<TM_RESDETAIL_DATA>& ResDetails() const { return tables_.ResDetails(); }
  const TDetailMasters<TM_RESDETAIL_DATA>& DayResDetails() const { return tables_.DayResDetails(); }
  // Per-date frames by (RES_ID immediately followed by HOL_DT, ST_TM).
  const TDetailMasters<TM_RESCALDETAIL_DATA>& ResCalDetails() const { return tables_.ResCalDetails(); }

 private:
  // Both BuildTime: with a database, the range's calendars and history are
  // read from it first.
  int Build(TDatabase* database, TDateTimeEx from, TDateTimeEx to,
            const std::set<std::string, std::less<>>* only = nullptr);
  void UpdateLaneResources();

  TCacheTables tables_;
  int32_t firstDay_ = 1;
  int32_t lastDay_ = 0;
  std::string lastError_;
};

}  // namespace mirelo
