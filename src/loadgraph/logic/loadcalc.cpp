/*
 * Works out each in-house resource's capacity and load, in minutes, for a period of whole days.
 * LoadPeriod runs first: it reads the resources, groups and orders, builds the time frames, reads
 * the jobs of a slightly wider window and lists the in-house resources. CalcLoads then resets and
 * refills Capacity, Load, Totals and Jobs from those data, so it can be rerun on one read.
 * CapacityOf and LoadOf give -1 for a resource without an entry.
 */
#include "loadcalc.h"

#include "core/commatext.h"
#include "core/sqlhelpers.h"
#include "model/databasedata.h"
#include "model/linknodemanager.h"
#include "model/resourceprice.h"
#include "model/timemanager.h"

namespace mirelo::loadgraph {

TLoadTotals& InitLoadTotals(TLoadTotals& totals) {
  totals = TLoadTotals{};
  return totals;
}

void TJobManager::Clear() { jobs_.clear(); }

// Joins order and drawing as comma text, so the lines of one order and drawing on a resource add
// up under one key.
std::string TJobManager::MakeKey(const std::string& ODR_ID, const std::string& DRW_ID) {
  scratch_.clear();
  scratch_.push_back(ODR_ID);
  scratch_.push_back(DRW_ID);
  return ToCommaText(scratch_);
}

void TJobManager::Add(const std::string& RES_ID, const std::string& ODR_ID, int minutes, const std::string& DRW_ID) {
  jobs_[RES_ID][MakeKey(ODR_ID, DRW_ID)] += minutes;
}

// Appends the key, a comma and the minutes for each entry, without clearing list; an unknown
// resource adds nothing.
void TJobManager::GetJobs(const std::string& RES_ID, std::vector<std::string>& list) const {
  const auto r = jobs_.find(RES_ID);
  if (r == jobs_.end()) return;
  for (const auto& [key, minutes] : r->second) list.push_back(key + "," + std::to_string(minutes));
}

std::string PeriodJobSql(TDateTimeEx from, TDateTimeEx to) {
  const std::string f = QuoteSql(from.YYYYMMDDHHNN());
  const std::string u = QuoteSql(to.YYYYMMDDHHNN());
  // Picks each job that starts in the window, ends in it or spans it whole, ordered by its key
  // columns.
  return "SELECT ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID, ST_TM, "
         "ED_TM, DN_FG, SC_FG, STS_FG, REMARK, ARV_FG, MAN_CT, ATT_FG, ATT_RMK FROM T_MNFINFO WHERE (ST_TM BETWEEN " +
         f + " AND " + u + ") OR (ED_TM BETWEEN " + f + " AND " + u + ") OR ((ST_TM <= " + f + ") AND (ED_TM >=" + u +
         ")) ORDER BY ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID";
}

bool ReadPeriod(TLinkNodeManager& jobs, TDatabase& database, TDateTimeEx from, TDateTimeEx to) {
  return jobs.Read(database, PeriodJobSql(from, to), false);
}

namespace {

// A frame's day is the day it belongs to: the part of a night frame past
// midnight counts on the day the night began, so a night is counted whole.
bool OnPeriodDay(const TTimeNode* frame, int32_t first, int32_t last) {
  const int32_t day = frame->Day.DayNumber();
  return first <= day && day <= last;
}

}  // namespace

int DayRangeMinutes(const TTimeNode* head, TDateTimeEx firstDay, TDateTimeEx lastDay) {
  int sum = 0;
  for (const TTimeNode* f = head; f != nullptr; f = f->Next())
    if (f->Start().DayNumber() != 0 && OnPeriodDay(f, firstDay.DayNumber(), lastDay.DayNumber())) sum += f->Length();
  return sum;
}

// Frames never cross midnight (TTimeManager::Add refuses them), so the
// minute-of-day differences of the partial rows are exact; a frame ending at
// 24:00 has its end on the next day, which the minute keys take care of.
int PeriodOverlapMinutes(const TTimeNode* head, TDateTimeEx firstDay, TDateTimeEx lastDay, TDateTimeEx jobStart,
                         TDateTimeEx jobEnd) {
  int sum = 0;
  // Example: a frame from 8:00 to 12:00 and a job from 10:00 to 15:00 fall in the
  // frame-starts-first case and add 120 minutes.
  const int64_t a = jobStart.MinuteKey();
  const int64_t b = jobEnd.MinuteKey();
  for (const TTimeNode* f = head; f != nullptr;) {
    const int64_t s = f->Start().MinuteKey();
    const int64_t e = s + f->Length();
    if (e <= a) {
    } else if (b <= s) {
      // The walk stops at the first frame that starts at or after the job's end, taking later
      // frames to start later still.
      break;
    } else if (a <= s && e <= b) {
      sum += f->Length();
    } else if (s <= a && e <= b) {
      sum += static_cast<int>(e - a);
    } else if (a <= s && b <= e) {
      sum += static_cast<int>(b - s);
    } else {
      // The frame covers the whole job, so the job's own length counts.
      sum += static_cast<int>(b - a);
    }
    f = f->Next();
    // The walk also stops once the next frame's day lies outside the period.
    if (f != nullptr && !OnPeriodDay(f, firstDay.DayNumber(), lastDay.DayNumber())) break;
  }
  return sum;
}

int DayRangeMinutes(const TTimeManager& time, const std::string& RES_ID, int DN_FG, TDateTimeEx firstDay,
                    TDateTimeEx lastDay) {
  return DayRangeMinutes(time.GetChain(RES_ID, DN_FG), firstDay, lastDay);
}

int PeriodOverlapMinutes(const TTimeManager& time, const std::string& RES_ID, int DN_FG, TDateTimeEx firstDay,
                         TDateTimeEx lastDay, TDateTimeEx jobStart, TDateTimeEx jobEnd) {
  return PeriodOverlapMinutes(time.GetChain(RES_ID, DN_FG), firstDay, lastDay, jobStart, jobEnd);
}

void TLoadModel::LoadPeriod(TDatabaseData& data, TDatabase& database, TDateTimeEx firstDay, TDateTimeEx lastDay) {
  const TDateTimeEx first = firstDay.DayStart();
  // Frames run up to the start of the day after the last day, which takes in night frames begun on
  // the last day; the job window reaches one day further.
  const TDateTimeEx frameEnd = TDateTimeEx::FromDayNumber(lastDay.DayNumber() + 1);
  const TDateTimeEx windowEnd = TDateTimeEx::FromDayNumber(lastDay.DayNumber() + 2);
  data.ReadResource(database);
  data.ReadResGroup(database);
  data.ReadOrder(database);
  data.BuildTime(database, first, frameEnd);
  ReadPeriod(data.LinkNodeManager, database, first, windowEnd);
  GetInHouseResourceList(data, Resources);
}

void TLoadModel::CalcLoads(const TDatabaseData& data, TDateTimeEx firstDay, TDateTimeEx lastDay) {
  Load.clear();
  Capacity.clear();
  InitLoadTotals(Totals);
  Jobs.Clear();
  const TDateTimeEx last = lastDay.DayStart();
  for (const std::string& resource : Resources) {
    // Listed resources missing from the resource data get no entries, so their lookups return -1.
    if (!data.Resources().Exists(resource)) continue;
    const int capacity = DayRangeMinutes(data.TimeManager, resource, 0, firstDay, last) +
                         DayRangeMinutes(data.TimeManager, resource, 1, firstDay, last);
    Capacity.emplace(resource, capacity);
    Load.emplace(resource, 0);
    Totals.Capacity += capacity;
    if (capacity > Totals.MaxCapacity) Totals.MaxCapacity = capacity;
  }
  for (const auto& [key, job] : data.LinkNodeManager.Jobs()) {
    const auto load = Load.find(job->RES_ID);
    // Jobs on resources without an entry, and jobs with STS_FG of 2 or more, add no load.
    if (load == Load.end() || job->STS_FG >= 2) continue;
    const int minutes =
        PeriodOverlapMinutes(data.TimeManager, job->RES_ID, job->DN_FG, firstDay, last, job->ST_TM, job->ED_TM);
    load->second += minutes;
    Totals.Load += minutes;
    // Each counted job is recorded, even one that adds 0 minutes.
    Jobs.Add(job->RES_ID, job->ODR_ID, minutes, job->DRW_ID);
  }
}

int TLoadModel::CapacityOf(const std::string& RES_ID) const {
  const auto c = Capacity.find(RES_ID);
  return c == Capacity.end() ? -1 : c->second;
}

int TLoadModel::LoadOf(const std::string& RES_ID) const {
  const auto l = Load.find(RES_ID);
  return l == Load.end() ? -1 : l->second;
}

}  // namespace mirelo::loadgraph
