#include "model/operatingtime.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp932less.h"
#include "model/cachetables.h"
#include "model/timemanager.h"

namespace mirelo {

namespace {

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
void AddFrame(TTimeManager& time, const TFrameOwner& owner, int DN_FG, TDateTimeEx start, int length, int32_t lastDay) {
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

void FillDayResDetails(TCacheTables& tables, const std::vector<std::string>& days,
                       const std::set<std::string, std::less<>>* only) {
  // Every day gets the entry with the latest APP_DT on or before it; days
  // before the first APP_DT get none. Days and APP_DT compare as texts.
  for (const auto& [res, entries] : tables.ResDetails()) {
    if (only != nullptr && only->count(res) == 0) continue;
    auto current = entries.end();
    auto next = entries.begin();
    for (const std::string& day : days) {
      while (next != entries.end() && Cp932KeyCompare(next->first, day) <= 0) current = next++;
      if (current != entries.end()) tables.AddDayResDetail(res, day, current->second);
    }
  }
}

void BuildFrames(const TCacheTables& tables, const std::vector<std::string>& days, int32_t firstDay, int32_t lastDay,
                 TTimeManager& time) {
  std::vector<bool> working(days.size());
  for (size_t i = 0; i < days.size(); ++i) working[i] = tables.IsWorkingDay(days[i]);
  // The per-date frames of each resource by day of the range: what a lookup
  // under RES_ID followed by the day finds, without a lookup per day.
  std::map<std::string, std::vector<const TDetailMasters<TM_RESCALDETAIL_DATA>::TDetails*>, std::less<>> dated;
  for (const auto& [key, frames] : tables.ResCalDetails()) {
    if (frames.IsEmpty()) continue;
    const TM_RESCALDETAIL_DATA& first = frames.begin()->second;
    const int32_t index = TDateTimeEx::Parse(first.HOL_DT).DayNumber() - firstDay;
    if (index < 0 || index >= static_cast<int32_t>(days.size()) || days[static_cast<size_t>(index)] != first.HOL_DT)
      continue;
    auto& perDay = dated[first.RES_ID];
    perDay.resize(days.size());
    perDay[static_cast<size_t>(index)] = &frames;
  }
  constexpr int32_t kNoLimit = std::numeric_limits<int32_t>::max();
  std::vector<TBasicFrame> basic;
  const TM_RESDETAIL_DATA::TFrames* planned = nullptr;
  for (const auto& [res, entries] : tables.DayResDetails()) {
    const TM_RESOURCE_DATA* resource = tables.Resources().Find(res);
    if (!resource) continue;
    const bool outside = resource->OUT_FG == 1;
    auto datedOfRes = dated.find(res);
    planned = nullptr;
    // The entries of a resource are days of the range in ascending order.
    auto next = entries.begin();
    for (size_t i = 0; i < days.size() && next != entries.end(); ++i) {
      if (next->first != days[i]) continue;  // not even per-date frames before the first entry
      const TM_RESDETAIL_DATA& entry = (next++)->second;
      const int32_t dayNumber = firstDay + static_cast<int32_t>(i);
      const TDateTimeEx day = TDateTimeEx::FromDayNumber(dayNumber);
      if (datedOfRes != dated.end() && datedOfRes->second[i]) {
        // Per-date frames replace the basic ones, on holidays too; length 0
        // closes the day.
        for (const auto& [start, frame] : *datedOfRes->second[i]) {
          if (frame.OPE_LN == 0 || !IsStartText(frame.ST_TM)) continue;
          const TDateTimeEx at = TDateTimeEx::Parse(frame.ST_TM);
          const int32_t base = at.DayNumber() - (frame.ST_TM.compare(0, 8, frame.HOL_DT) != 0 ? 1 : 0);
          AddFrame(time, {res, TDateTimeEx::FromDayNumber(base), entry}, frame.DN_FG, at, frame.OPE_LN, kNoLimit);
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
        AddFrame(time, {res, day, entry}, frame.DN_FG, at, frame.OPE_LN, lastDay);
      }
    }
  }
}

}  // namespace

void BuildOperatingTime(TCacheTables& tables, int32_t firstDay, int32_t lastDay, TTimeManager& time,
                        const std::set<std::string, std::less<>>* only) {
  tables.ClearDayResDetails();
  std::vector<std::string> days;
  for (int32_t d = firstDay; d <= lastDay; ++d) days.push_back(TDateTimeEx::FromDayNumber(d).YYYYMMDD());
  // The frames follow DayResDetails: a resource left out there gets none.
  FillDayResDetails(tables, days, only);
  BuildFrames(tables, days, firstDay, lastDay, time);
}

}  // namespace mirelo
