// The masters of the generated shop: 30 resources (three outside), their
// dated charge history with basic day and night frames, resource groups of
// one to five members sharing members, the routings of the part kinds, the
// company calendar with its holidays and the per-date frames of the board's
// span. They depend on the dates only, never on the seed, and the frames
// built from them are exactly those the operating-time build makes, so that
// placements made here are the ones the engine would make.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace mirelo::shopgen {

// Instants as minutes since 1899-12-30 00:00: day number * 1440 + minute.
using TMinute = int64_t;
inline constexpr TMinute kDayMinutes = 1440;

struct TResourceDef {
  std::string id;
  std::string name;  // REMARK
  std::string ttl;   // aggregation group of its history
  int out = 0;       // OUT_FG
  int color = 0;     // DISP_CL, blue-green-red
  int charge = 0;    // RES_CG of the first history entry
  int night = 0;     // night frames: 0 never, 1 always, 2 from the revision a year ago
  bool overtime = false;
  bool recent = false;  // installed 90 days before today
};

struct TMember {
  int res = 0;  // index into Resources()
  int pr = 1;   // RES_PR, distinct within a group
  int av = 10000;  // RES_AV x 10000; only values that binary floating point holds exactly
};

struct TGroupDef {
  std::string id;
  std::string remark;
  std::vector<TMember> members;  // in priority order
  int scale = 100;                // per cent of the minutes of a step on this group
};

struct TRoutingDef {
  std::string code;      // drawing-number prefix
  std::string partName;  // PT_NM
  std::vector<int> groups;
};

// One basic frame of a history entry: start as a day offset (0 on its own
// day, 1 after midnight) and minute of the day, kind and length.
struct TBasicFrame {
  int nextDay = 0;
  int minute = 0;
  int dn = 0;
  int length = 0;
};

struct THistoryEntry {
  int res = 0;
  int32_t appDay = 0;
  int charge = 0;
  std::string remark;
  std::vector<TBasicFrame> frames;
};

// A per-date frame: its day, its start as an instant, kind and length (0
// closes the day for the resource).
struct TDateFrame {
  int res = 0;
  int32_t day = 0;
  TMinute start = 0;
  int dn = 0;
  int length = 0;
};

class TShopMasters {
 public:
  // `today` and `firstDay` are day numbers; the calendar runs from firstDay
  // to today + 365, the per-date frames cover today - 180 .. today + 365.
  TShopMasters(int32_t today, int32_t firstDay);

  const std::vector<TResourceDef>& Resources() const { return resources_; }
  const std::vector<TGroupDef>& Groups() const { return groups_; }
  const std::vector<TRoutingDef>& Routings() const { return routings_; }
  const std::vector<THistoryEntry>& Entries() const { return entries_; }  // by resource, then APP_DT
  const std::vector<TDateFrame>& DateFrames() const { return dateFrames_; }
  const std::map<int32_t, std::string>& DateFrameDays() const { return dateFrameDays_; }  // HOL_DT -> REMARK

  int32_t Today() const { return today_; }
  int32_t FirstDay() const { return firstDay_; }
  int32_t LastDay() const { return today_ + 365; }
  // The due-date peaks of the open orders (day numbers, working days).
  const std::vector<int32_t>& Peaks() const { return peaks_; }

  // Company holiday and its name ("" for a plain weekend day or a working day).
  bool IsHoliday(int32_t day) const;
  std::string HolidayName(int32_t day) const;
  // The history entry of the resource in force on the day; null before its first.
  const THistoryEntry* EntryOn(int res, int32_t day) const;
  // The working day on or before / after the day.
  int32_t WorkingDayOnOrBefore(int32_t day) const;
  int32_t WorkingDayOnOrAfter(int32_t day) const;

  int FindResource(const std::string& id) const;
  int FindGroup(const std::string& id) const;
  bool HasNight(int res) const { return resources_[static_cast<size_t>(res)].night != 0; }

 private:
  void MakeResources();
  void MakeGroups();
  void MakeRoutings();
  void MakeEntries();
  void MakePeaks();
  void MakeDateFrames();
  void AddDateDay(int res, int32_t day, const std::string& remark, int extraMinutes, bool closed, bool morningOnly);

  int32_t today_;
  int32_t firstDay_;
  std::vector<TResourceDef> resources_;
  std::vector<TGroupDef> groups_;
  std::vector<TRoutingDef> routings_;
  std::vector<THistoryEntry> entries_;
  std::vector<std::vector<size_t>> entriesOf_;  // per resource, indexes into entries_
  std::vector<int32_t> peaks_;
  std::vector<TDateFrame> dateFrames_;
  std::map<int32_t, std::string> dateFrameDays_;
  std::set<std::pair<int, int32_t>> dateFrameKeys_;  // (resource, day) with per-date frames
};

}  // namespace mirelo::shopgen
