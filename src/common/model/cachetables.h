// TCacheTables: the keyed tables of the master and order cache, without any
// way of filling them from the data file. The loaders (cacheloaders.h) fill
// them from the data file, tests and benchmarks fill them by code, and both
// go through the Add functions here, so that the secondary keys (display
// positions, priorities, holidays, the per-date frame keys) are made in one
// place. The operating time is built over them by BuildOperatingTime.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/detailmasters.h"
#include "model/masterrecords.h"
#include "model/masters.h"

namespace mirelo {

class TCacheTables {
 public:
  using TResources = TMasters<std::string, TM_RESOURCE_DATA>;

  // ---- Reading (keys in code page 932 byte order)

  const TResources& Resources() const { return resources_; }  // by RES_ID
  // By display position "%.4d" (0000, 0001, ... in the order added): every
  // resource, and the in-house ones (OUT_FG 0) under their own position
  // (with gaps at outside ones).
  const TResources& DispResources() const { return dispResources_; }
  const TResources& InHouseResources() const { return inHouseResources_; }
  const TMasters<std::string, TM_RESGROUP_DATA>& ResGroups() const { return resGroups_; }
  // Group members by (RESGRP_ID, RES_ID), and by (RESGRP_ID, "%.4d" of
  // RES_PR) with the member added last for a priority shared by two.
  const TDetailMasters<TM_RESGRPDETAIL_DATA>& ResGrpDetails() const { return resGrpDetails_; }
  const TDetailMasters<TM_RESGRPDETAIL_DATA>& ResGrpPriorities() const { return resGrpPriorities_; }
  const TMasters<std::string, TT_ORDER_DATA>& Orders() const { return orders_; }                    // by ODR_ID
  const TDetailMasters<TT_ODRDETAIL_DATA>& OdrDetails() const { return odrDetails_; }               // ODR_ID; DRW_ID
  const TMasters<std::string, TM_CALENDAR_DATA>& Calendars() const { return calendars_; }           // by REC_DT
  const TMasters<std::string, TM_CALENDAR_DATA>& Holidays() const { return holidays_; }             // HOL_FG not 0
  const TMasters<std::string, TM_RESCALENDAR_DATA>& ResCalendars() const { return resCalendars_; }  // by HOL_DT
  // History entries with their basic frames by (RES_ID, APP_DT); the entry in
  // force by (RES_ID, "yyyymmdd"), filled by BuildOperatingTime.
  const TDetailMasters<TM_RESDETAIL_DATA>& ResDetails() const { return resDetails_; }
  const TDetailMasters<TM_RESDETAIL_DATA>& DayResDetails() const { return dayResDetails_; }
  // Per-date frames by (RES_ID immediately followed by HOL_DT, ST_TM).
  const TDetailMasters<TM_RESCALDETAIL_DATA>& ResCalDetails() const { return resCalDetails_; }

  // True when the "yyyymmdd" day is not a company holiday (a day missing
  // from the calendar is a working day).
  bool IsWorkingDay(std::string_view day) const { return !holidays_.Exists(day); }

  // ---- Filling. Each Add stores under the record's own keys; a key held
  // already is overwritten (the last Add wins) unless said otherwise.

  // Under RES_ID and the next display position.
  void AddResource(TM_RESOURCE_DATA rec);
  void AddResGroup(TM_RESGROUP_DATA rec);
  // A group member, under its RES_ID and its priority.
  void AddResGrpMember(TM_RESGRPDETAIL_DATA rec);
  void AddOrder(TT_ORDER_DATA rec);
  void AddOrderLine(TT_ODRDETAIL_DATA rec);
  // A calendar day; with HOL_FG not 0 a holiday as well.
  void AddCalendarDay(TM_CALENDAR_DATA rec);
  void AddResCalendar(TM_RESCALENDAR_DATA rec);
  // A per-date frame under RES_ID + HOL_DT and its ST_TM: of two frames with
  // one start the one added last stays.
  void AddResCalDetail(TM_RESCALDETAIL_DATA rec);
  // A history entry, with the frames it carries.
  void AddResDetail(TM_RESDETAIL_DATA rec);
  // A basic frame of the history entry (RES_ID, APP_DT) given apart from the
  // frame's own keys (the data file matches them without regard to case).
  // Of two frames with one start the one added first stays. False, adding
  // nothing, when there is no such entry.
  bool AddResFrame(std::string_view RES_ID, std::string_view APP_DT, TM_RESFRAME_DATA frame);
  // The entry in force on a day (BuildOperatingTime's own table).
  void AddDayResDetail(const std::string& RES_ID, const std::string& day, const TM_RESDETAIL_DATA& entry);

  // ---- Emptying, by what one loader replaces

  void ClearResources();  // the three resource tables
  void ClearResGroups();  // groups and both member tables
  void ClearOrders();     // orders and order lines
  // Calendars, holidays, per-date frames and the history (ResDetails and DayResDetails).
  void ClearTime();
  void ClearDayResDetails() { dayResDetails_.Clear(); }
  void Clear();  // every table

 private:
  TResources resources_;
  TResources dispResources_;
  TResources inHouseResources_;
  TMasters<std::string, TM_RESGROUP_DATA> resGroups_;
  TDetailMasters<TM_RESGRPDETAIL_DATA> resGrpDetails_;
  TDetailMasters<TM_RESGRPDETAIL_DATA> resGrpPriorities_;
  TMasters<std::string, TT_ORDER_DATA> orders_;
  TDetailMasters<TT_ODRDETAIL_DATA> odrDetails_;
  TMasters<std::string, TM_CALENDAR_DATA> calendars_;
  TMasters<std::string, TM_CALENDAR_DATA> holidays_;
  TMasters<std::string, TM_RESCALENDAR_DATA> resCalendars_;
  TDetailMasters<TM_RESDETAIL_DATA> resDetails_;
  TDetailMasters<TM_RESDETAIL_DATA> dayResDetails_;
  TDetailMasters<TM_RESCALDETAIL_DATA> resCalDetails_;
};

}  // namespace mirelo
