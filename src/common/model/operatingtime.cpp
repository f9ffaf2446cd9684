// TDatabaseData: the operating time of every resource for a range of days,
// built from the company calendar, the per-date frames and the basic frames
// of the resource history in force, into the operating-time chains.
#include <algorithm>
#include <exception>
#include <limits>
#include <map>
#include <new>
#include <vector>

#include "core/cp932less.h"
#include "core/database.h"
#include "model/databasedata.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"

namespace mirelo {

namespace {

// One query for the basic frames of every history entry up to the last day:
// the frames of an entry are those whose RES_ID and APP_DT match it as the
// data file compares them, so the join gives the entry's own keys beside the
// frame's.
const char kResFrameSql[] =
    "SELECT D.RES_ID AS D_RES_ID, D.APP_DT AS D_APP_DT, F.RES_ID AS RES_ID, F.APP_DT AS APP_DT, F.ST_TM AS ST_TM, "
    "F.DN_FG AS DN_FG, F.OPE_LN AS OPE_LN FROM M_RESDETAIL D INNER JOIN M_RESFRAME F ON (F.RES_ID = D.RES_ID) AND "
    "(F.APP_DT = D.APP_DT) WHERE (D.APP_DT <= %s) ORDER BY D.RES_ID, D.APP_DT, F.ST_TM, F.DN_FG";

// What a frame carries from the history entry in force on its day.
struct TFrameOwner {
  const std::string& RES_ID;
  TDateTimeEx day;  // the base day
  const TM_RESDETAIL_DATA& entry;
};

// Hands a frame to the chains. A frame that runs past midnight goes as one
// frame per calendar day it touches, each with the same base day, charge and
// group; parts that start after `lastDay` are left out. A frame without a
// date or with a negative length adds nothing.
void AddFrame(TTimeManager& time, const TFrameOwner& owner, int DN_FG, TDateTimeEx start, int length,
              int32_t lastDay) {
  if (start.IsEmpty() || length < 0) return;
  constexpr int kDay = 24 * 60;
  while (start.DayNumber() <= lastDay) {
    const int part = std::min(length, kDay - start.MinuteOfDay());
    TTimeNode* node = time.Add(owner.RES_ID, DN_FG, start, part);
    if (!node) return;
    node->Day = owner.day;
    node->RES_CG = owner.entry.RES_CG;
    node->TTL_ID = owner.entry.TTL_ID;
    length -= part;
    if (length == 0) return;
    start = TDateTimeEx::FromDayNumber(start.DayNumber() + 1);
  }
}

// A frame start as stored, "yyyymmddhhnn" in digits. TDateTimeEx::Parse
// reads a non-digit part as 0, which would turn a damaged start into a
// frame at midnight.
bool IsStartText(std::string_view text) {
  if (text.size() != 12) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A basic frame as the build lays it on each day.
struct TBasicFrame {
  bool nextDay;  // starts on the day after: the date part of ST_TM is not APP_DT
  int minute;    // of the day, from the hour and minute of ST_TM
  int DN_FG;
  int OPE_LN;
};

// The basic frames of an entry in ST_TM order that start at a real time;
// for an outside resource without night frames, which it never works.
void PlanBasicFrames(const TM_RESDETAIL_DATA& entry, bool outside, std::vector<TBasicFrame>& plan) {
  plan.clear();
  for (const auto& [start, frame] : entry.Frames()) {
    if ((outside && frame.DN_FG == 1) || !IsStartText(frame.ST_TM)) continue;
    const int hour = (frame.ST_TM[8] - '0') * 10 + (frame.ST_TM[9] - '0');
    const int minute = (frame.ST_TM[10] - '0') * 10 + (frame.ST_TM[11] - '0');
    if (hour > 23 || minute > 59) continue;
    plan.push_back({frame.ST_TM.compare(0, 8, entry.APP_DT) != 0, hour * 60 + minute, frame.DN_FG, frame.OPE_LN});
  }
}

}  // namespace

bool TDatabaseData::IsWorkingDay(std::string_view day) const { return !holidays_.Exists(day); }

void TDatabaseData::ClearTime() {
  calendars_.Clear();
  holidays_.Clear();
  resCalendars_.Clear();
  resCalDetails_.Clear();
  resDetails_.Clear();
  dayResDetails_.Clear();
  TimeManager.Clear();
}

int TDatabaseData::BuildTime(TDatabase& database, TDateTimeEx from, TDateTimeEx to) {
  lastError_.clear();
  try {
    ClearTime();
    if (from.IsEmpty() || to.IsEmpty()) {
      lastError_ = "稼働時間を作る期間の日付がありません。";
      return 0;
    }
    firstDay_ = from.DayNumber();
    lastDay_ = to.DayNumber();
    UpdateLaneScope();
    if (BuildTimeRows(database, from, to)) return 1;
  } catch (const std::bad_alloc&) {
    lastError_ = "メモリが不足しています。";
  } catch (const std::exception& e) {
    lastError_ = e.what();
  }
  ClearTime();
  return 0;
}

int TDatabaseData::BuildTimeRows(TDatabase& database, TDateTimeEx from, TDateTimeEx to) {
  const std::string first = from.YYYYMMDD();
  const std::string last = to.YYYYMMDD();
  if (!ReadCalendar(database, first, last) || !ReadResCalendar(database, first, last) ||
      !ReadResDetail(database, last))
    return 0;
  std::vector<std::string> days;
  for (int32_t d = firstDay_; d <= lastDay_; ++d) days.push_back(TDateTimeEx::FromDayNumber(d).YYYYMMDD());
  FillDayResDetails(days);
  BuildFrames(days);
  return 1;
}

int TDatabaseData::ReadCalendar(TDatabase& database, const std::string& from, const std::string& to) {
  TQuery q(&database);
  if (!q.OpenRecordSet(Format("SELECT REC_DT, HOL_FG, REMARK FROM M_CALENDAR WHERE (%s <= REC_DT) AND (REC_DT <= %s)",
                              {QuoteSql(from), QuoteSql(to)}))) {
    lastError_ = q.GetLastError();
    return 0;
  }
  for (; !q.IsEOF(); q.MoveNext()) {
    TM_CALENDAR_DATA rec;
    rec.Fetch(q);
    if (rec.HOL_FG != 0) holidays_.Add(rec.REC_DT, rec);
    const std::string key = rec.REC_DT;
    calendars_.Add(key, std::move(rec));
  }
  return 1;
}

int TDatabaseData::ReadResCalendar(TDatabase& database, const std::string& from, const std::string& to) {
  TQuery q(&database);
  if (!q.OpenRecordSet(Format("SELECT HOL_DT, REMARK FROM M_RESCALENDAR WHERE (%s <= HOL_DT) AND (HOL_DT <= %s)",
                              {QuoteSql(from), QuoteSql(to)}))) {
    lastError_ = q.GetLastError();
    return 0;
  }
  for (; !q.IsEOF(); q.MoveNext()) {
    TM_RESCALENDAR_DATA rec;
    rec.Fetch(q);
    const std::string key = rec.HOL_DT;
    resCalendars_.Add(key, std::move(rec));
  }
  // Of two rows with one start, the later replaces the earlier; the order
  // makes that the day frame, as with the basic frames, whatever order the
  // rows were stored in.
  if (!q.OpenRecordSet(Format("SELECT HOL_DT, RES_ID, ST_TM, DN_FG, OPE_LN FROM M_RESCALDETAIL WHERE (%s <= HOL_DT) "
                              "AND (HOL_DT <= %s) ORDER BY RES_ID, HOL_DT, ST_TM, DN_FG DESC",
                              {QuoteSql(from), QuoteSql(to)}))) {
    lastError_ = q.GetLastError();
    return 0;
  }
  for (; !q.IsEOF(); q.MoveNext()) {
    TM_RESCALDETAIL_DATA rec;
    rec.Fetch(q);
    const std::string start = rec.ST_TM;
    resCalDetails_.Add(rec.RES_ID + rec.HOL_DT, start, std::move(rec));
  }
  return 1;
}

int TDatabaseData::ReadResDetail(TDatabase& database, const std::string& to) {
  TQuery q(&database);
  if (!q.OpenRecordSet(Format("SELECT RES_ID, APP_DT, RES_CG, TTL_ID, REMARK FROM M_RESDETAIL WHERE (APP_DT <= %s)",
                              {QuoteSql(to)}))) {
    lastError_ = q.GetLastError();
    return 0;
  }
  for (; !q.IsEOF(); q.MoveNext()) {
    TM_RESDETAIL_DATA rec;
    rec.Fetch(q);
    const std::string res = rec.RES_ID, app = rec.APP_DT;
    resDetails_.Add(res, app, std::move(rec));
  }
  // The entries are filled in place before anything shares their frames. A
  // frame query that fails leaves the entries without frames, as a failed
  // query per entry would; the build goes on.
  if (!q.OpenRecordSet(Format(kResFrameSql, {QuoteSql(to)}))) {
    lastError_ = q.GetLastError();
    return 1;
  }
  for (; !q.IsEOF(); q.MoveNext()) {
    TM_RESDETAIL_DATA* entry = resDetails_.Edit(q.Fetch("D_RES_ID"), q.Fetch("D_APP_DT"));
    if (!entry) continue;
    TM_RESFRAME_DATA frame;
    frame.Fetch(q);
    // Of two frames with one start the first read, the lower DN_FG, stays.
    TM_RESDETAIL_DATA::TFrames& frames = entry->EditFrames();
    if (!frames.Exists(frame.ST_TM)) {
      const std::string start = frame.ST_TM;
      frames.Add(start, std::move(frame));
    }
  }
  return 1;
}

void TDatabaseData::FillDayResDetails(const std::vector<std::string>& days) {
  // Every day gets the entry with the latest APP_DT on or before it; days
  // before the first APP_DT get none. Days and APP_DT compare as texts.
  for (const auto& [res, entries] : resDetails_) {
    auto current = entries.end();
    auto next = entries.begin();
    for (const std::string& day : days) {
      while (next != entries.end() && Cp932KeyCompare(next->first, day) <= 0) current = next++;
      if (current != entries.end()) dayResDetails_.Add(res, day, current->second);
    }
  }
}

void TDatabaseData::BuildFrames(const std::vector<std::string>& days) {
  std::vector<bool> working(days.size());
  for (size_t i = 0; i < days.size(); ++i) working[i] = IsWorkingDay(days[i]);
  // The per-date frames of each resource by day of the range: what a lookup
  // under RES_ID followed by the day finds, without a lookup per day.
  std::map<std::string, std::vector<const TDetailMasters<TM_RESCALDETAIL_DATA>::TDetails*>, std::less<>> dated;
  for (const auto& [key, frames] : resCalDetails_) {
    if (frames.IsEmpty()) continue;
    const TM_RESCALDETAIL_DATA& first = frames.begin()->second;
    const int32_t index = TDateTimeEx::Parse(first.HOL_DT).DayNumber() - firstDay_;
    if (index < 0 || index >= static_cast<int32_t>(days.size()) || days[static_cast<size_t>(index)] != first.HOL_DT)
      continue;
    auto& perDay = dated[first.RES_ID];
    perDay.resize(days.size());
    perDay[static_cast<size_t>(index)] = &frames;
  }
  constexpr int32_t kNoLimit = std::numeric_limits<int32_t>::max();
  std::vector<TBasicFrame> basic;
  const TM_RESDETAIL_DATA::TFrames* planned = nullptr;
  for (const auto& [res, entries] : dayResDetails_) {
    const TM_RESOURCE_DATA* resource = resources_.Find(res);
    if (!resource) continue;
    const bool outside = resource->OUT_FG == 1;
    auto datedOfRes = dated.find(res);
    planned = nullptr;
    // The entries of a resource are days of the range in ascending order.
    auto next = entries.begin();
    for (size_t i = 0; i < days.size() && next != entries.end(); ++i) {
      if (next->first != days[i]) continue;  // not even per-date frames before the first entry
      const TM_RESDETAIL_DATA& entry = (next++)->second;
      const int32_t dayNumber = firstDay_ + static_cast<int32_t>(i);
      const TDateTimeEx day = TDateTimeEx::FromDayNumber(dayNumber);
      if (datedOfRes != dated.end() && datedOfRes->second[i]) {
        // Per-date frames replace the basic ones, on holidays too; length 0
        // closes the day.
        for (const auto& [start, frame] : *datedOfRes->second[i]) {
          if (frame.OPE_LN == 0 || !IsStartText(frame.ST_TM)) continue;
          const TDateTimeEx at = TDateTimeEx::Parse(frame.ST_TM);
          const int32_t base = at.DayNumber() - (frame.ST_TM.compare(0, 8, frame.HOL_DT) != 0 ? 1 : 0);
          AddFrame(TimeManager, {res, TDateTimeEx::FromDayNumber(base), entry}, frame.DN_FG, at, frame.OPE_LN,
                   kNoLimit);
        }
        continue;
      }
      if (!outside && !working[i]) continue;
      // Copies of one entry share its frames: they are worked out once.
      if (&entry.Frames() != planned) {
        planned = &entry.Frames();
        PlanBasicFrames(entry, outside, basic);
      }
      for (const TBasicFrame& frame : basic) {
        const TDateTimeEx at = TDateTimeEx::FromDayNumber(dayNumber + (frame.nextDay ? 1 : 0)).AddMinutes(frame.minute);
        AddFrame(TimeManager, {res, day, entry}, frame.DN_FG, at, frame.OPE_LN, lastDay_);
      }
    }
  }
}

}  // namespace mirelo
