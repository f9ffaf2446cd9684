/*
 * Builds the shop's fixed master data from the two day numbers alone: a resource table, then one
 * single-member group per resource followed by shared groups, routings as lists of group indexes,
 * dated history entries with their basic frames, due-date peaks and per-date frames. The
 * constructor's order matters, because groups look up resources by id, routings look up groups by
 * id, and the per-date frames read the history entries, the peaks and the group members. The
 * calendar functions keep no state. Per-date frames are keyed by resource and day, so the first
 * rule to claim a day keeps it, and they end sorted by day, resource, start and kind.
 */
#include "shopgen/shopmasters.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/civildate.h"

namespace mirelo::shopgen {

namespace {

int YearOf(int32_t day) {
  int y = 0, m = 0, d = 0;
  CivilOf(day, y, m, d);
  return y;
}

// The n-th Monday (n from 1) of a month.
int32_t NthMonday(int year, int month, int n) {
  // WeekdayOf counts Monday as 1; if the 1st is a Wednesday, the loop stops on the 6th, and n = 2
  // then gives the 13th.
  int32_t day = DayNumberOf(year, month, 1);
  while (WeekdayOf(day) != 1) ++day;
  return day + 7 * (n - 1);
}

// Minutes of the day: 8:00, 13:00, 17:30 and 20:00.
constexpr int kDayStart = 8 * 60;
constexpr int kAfternoon = 13 * 60;
constexpr int kOvertime = 17 * 60 + 30;
constexpr int kNight = 20 * 60;

// DISP_CL is stored blue-green-red; the palette reads as the usual RGB.
constexpr int Bgr(int rgb) { return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF); }

}  // namespace

// Each step reads what the steps before it built, so this order cannot be changed freely.
TShopMasters::TShopMasters(int32_t today, int32_t firstDay) : today_(today), firstDay_(firstDay) {
  MakeResources();
  MakeGroups();
  MakeRoutings();
  MakeEntries();
  MakePeaks();
  MakeDateFrames();
}

// The display colour is the text colour of the resource's name on white
// lists and on the board's tinted row headers, so each kind has a dark hue
// that stays readable on both (contrast 4.5:1 at least).
void TShopMasters::MakeResources() {
  struct Row {
    const char* id;
    const char* name;
    const char* ttl;
    int out;
    int color;
    int charge;
    int night;
    bool overtime;
    bool recent;
  };
  // Row order fixes the resource indexes. It also fixes the indexes of the per-resource groups,
  // which MakeGroups pushes first in the same order. Bgr(0x8A4500), for example, stores 0x00458A.
  static const Row kRows[] = {
      {"LT01", "NC旋盤 1号機", "旋削", 0, Bgr(0x8A4500), 4500, 0, true, false},
      {"LT02", "NC旋盤 2号機", "旋削", 0, Bgr(0x8A4500), 4500, 0, true, false},
      {"LT03", "NC旋盤 3号機", "旋削", 0, Bgr(0x8A4500), 4200, 0, false, false},
      {"LT04", "汎用旋盤 1号機", "旋削", 0, Bgr(0x7A3E10), 3500, 0, false, false},
      {"LT05", "汎用旋盤 2号機", "旋削", 0, Bgr(0x7A3E10), 3500, 0, false, false},
      {"MC01", "マシニングセンタ 1号機", "MC", 0, Bgr(0x1F4E9A), 7000, 1, false, false},
      {"MC02", "マシニングセンタ 2号機", "MC", 0, Bgr(0x1F4E9A), 7000, 1, false, false},
      {"MC03", "マシニングセンタ 3号機", "MC", 0, Bgr(0x1F4E9A), 7200, 1, false, false},
      {"MC04", "横形マシニングセンタ", "MC", 0, Bgr(0x173F7F), 8500, 2, false, false},
      {"MC05", "5軸マシニングセンタ", "MC", 0, Bgr(0x3A3FB0), 9500, 0, false, true},
      {"ML01", "フライス盤 1号機", "フライス", 0, Bgr(0x1D6B2A), 4000, 0, false, false},
      {"ML02", "フライス盤 2号機", "フライス", 0, Bgr(0x1D6B2A), 4000, 0, false, false},
      {"ML03", "NCフライス盤 1号機", "フライス", 0, Bgr(0x2F5F12), 5000, 0, false, false},
      {"ML04", "NCフライス盤 2号機", "フライス", 0, Bgr(0x2F5F12), 5000, 0, false, false},
      {"GR01", "平面研削盤", "研削", 0, Bgr(0xA0245A), 5000, 0, false, false},
      {"GR02", "円筒研削盤 1号機", "研削", 0, Bgr(0xA0245A), 5200, 0, false, false},
      {"GR03", "円筒研削盤 2号機", "研削", 0, Bgr(0xA0245A), 5200, 0, false, false},
      {"DR01", "ボール盤 1号機", "穴あけ", 0, Bgr(0x6E5A00), 2500, 0, false, false},
      {"DR02", "ボール盤 2号機", "穴あけ", 0, Bgr(0x6E5A00), 2500, 0, false, false},
      {"DR03", "タッピング盤", "穴あけ", 0, Bgr(0x5F5000), 2800, 0, false, false},
      {"WD01", "溶接ロボット", "溶接", 0, Bgr(0x8E2A8E), 4500, 0, false, false},
      {"WD02", "手溶接ブース", "溶接", 0, Bgr(0x6E1F78), 3800, 0, false, false},
      {"AS01", "組立ライン 1", "組立", 0, Bgr(0x4A4A4A), 3000, 0, false, false},
      {"AS02", "組立ライン 2", "組立", 0, Bgr(0x4A4A4A), 3000, 0, false, false},
      {"QC01", "三次元測定機", "検査", 0, Bgr(0x00626E), 4000, 0, false, false},
      {"QC02", "検査台 1", "検査", 0, Bgr(0x005560), 3200, 0, false, false},
      {"QC03", "検査台 2", "検査", 0, Bgr(0x005560), 3200, 0, false, false},
      {"OS01", "外注 メッキ（東栄鍍金）", "外注", 1, Bgr(0x5E5E5E), 0, 0, false, false},
      {"OS02", "外注 熱処理（中部熱錬）", "外注", 1, Bgr(0x5E5E5E), 0, 0, false, false},
      {"OS03", "外注 塗装（丸山塗装）", "外注", 1, Bgr(0x5E5E5E), 0, 0, false, false},
  };
  // Fields are copied positionally, so they must stay in the declaration order of TResourceDef.
  for (const Row& r : kRows)
    resources_.push_back({r.id, r.name, r.ttl, r.out, r.color, r.charge, r.night, r.overtime, r.recent});
}

void TShopMasters::MakeGroups() {
  // Every resource has a group of its own (the registration makes one).
  for (size_t i = 0; i < resources_.size(); ++i)
    groups_.push_back({resources_[i].id, resources_[i].name, {{static_cast<int>(i), 1, 10000}}, 100});

  struct Row {
    const char* id;
    const char* remark;
    int scale;
    std::vector<std::pair<const char*, int>> members;  // resource, RES_AV x 10000; priority by position
  };
  static const Row kRows[] = {
      {"G-LATHE", "旋盤", 100, {{"LT01", 10000}, {"LT02", 10000}, {"LT03", 10000}, {"LT04", 12500}, {"LT05", 15000}}},
      {"G-LATHE-S", "小物旋削", 70, {{"LT04", 10000}, {"LT05", 10000}, {"LT03", 7500}}},
      {"G-MC", "マシニング", 110, {{"MC01", 10000}, {"MC02", 10000}, {"MC03", 10000}, {"MC04", 7500}, {"MC05", 7500}}},
      {"G-MC-L", "大型マシニング", 80, {{"MC04", 10000}, {"MC05", 10000}, {"MC03", 12500}}},
      {"G-MILL", "フライス", 80, {{"ML01", 10000}, {"ML02", 10000}, {"ML03", 7500}, {"ML04", 7500}}},
      {"G-CUT", "切削汎用", 80, {{"ML03", 10000}, {"ML04", 10000}, {"MC01", 7500}, {"MC02", 7500}, {"LT01", 15000}}},
      {"G-GRIND", "研削", 55, {{"GR01", 10000}, {"GR02", 10000}, {"GR03", 12500}}},
      {"G-DRILL", "穴あけ", 45, {{"DR01", 10000}, {"DR02", 10000}, {"DR03", 12500}, {"ML01", 7500}}},
      {"G-WELD", "溶接", 70, {{"WD01", 5000}, {"WD02", 10000}}},
      {"G-ASSY", "組立", 90, {{"AS01", 10000}, {"AS02", 10000}, {"WD02", 15000}}},
      {"G-INSP", "検査", 20, {{"QC01", 7500}, {"QC02", 12500}, {"QC03", 15000}}},
      {"G-FINISH", "仕上げ", 40, {{"GR01", 10000}, {"GR03", 10000}, {"AS02", 12500}}},
      {"G-PLATE", "表面処理（外注）", 100, {{"OS01", 10000}, {"OS03", 10000}}},
  };
  // Shared groups come after the 30 per-resource groups, so G-LATHE gets index 30. Priorities run
  // 1, 2, 3 in member order, which keeps them distinct within a group.
  for (const Row& r : kRows) {
    TGroupDef g{r.id, r.remark, {}, r.scale};
    int pr = 1;
    for (const auto& [res, av] : r.members) g.members.push_back({FindResource(res), pr++, av});
    groups_.push_back(std::move(g));
  }
}

void TShopMasters::MakeRoutings() {
  struct Row {
    const char* code;
    const char* part;
    std::vector<const char*> groups;
  };
  static const Row kRows[] = {
      {"SH", "シャフト", {"G-LATHE", "G-LATHE", "G-INSP", "G-GRIND", "G-INSP"}},
      {"FL", "フランジ", {"G-LATHE", "G-DRILL", "G-PLATE", "G-INSP"}},
      {"BR", "ブラケット", {"G-CUT", "G-MILL", "G-DRILL", "G-WELD", "OS03", "G-INSP"}},
      {"BL", "ブロック", {"G-MC", "G-MC", "G-INSP", "OS02", "G-GRIND", "G-INSP"}},
      {"PL", "プレート", {"G-MILL", "G-DRILL", "G-FINISH", "G-INSP"}},
      {"HS", "ハウジング", {"G-MC-L", "G-MC", "G-DRILL", "G-PLATE", "G-ASSY", "G-INSP"}},
      {"FR", "フレーム", {"G-CUT", "G-WELD", "G-MILL", "OS03", "G-ASSY", "G-INSP"}},
      {"PN", "ピン", {"G-LATHE-S", "OS02", "G-GRIND", "G-INSP"}},
      {"CV", "カバー", {"G-MILL", "G-DRILL", "OS01", "G-INSP"}},
      {"GE", "ギア", {"G-LATHE", "G-MC", "G-INSP", "OS02", "G-GRIND", "G-GRIND", "G-INSP"}},
      {"UN", "ユニット", {"G-ASSY", "G-INSP"}},
      {"JG", "治具", {"G-MC", "G-INSP", "G-MILL", "G-DRILL", "G-GRIND", "G-FINISH", "G-ASSY", "G-INSP"}},
  };
  for (const Row& r : kRows) {
    TRoutingDef def{r.code, r.part, {}};
    // A routing step may name a resource id such as OS03; FindGroup resolves it to that resource's
    // own group, whose id is the resource id.
    for (const char* g : r.groups) def.groups.push_back(FindGroup(g));
    routings_.push_back(std::move(def));
  }
}

// A first entry from before the calendar (or, for a machine installed lately,
// from its installation), then a charge revision every April; the night shift
// of a resource with night 2 begins with the revision about a year ago.
void TShopMasters::MakeEntries() {
  const int year = YearOf(today_);
  const int32_t nightFrom = DayNumberOf(year - 1, 4, 1);
  entriesOf_.resize(resources_.size());
  for (size_t i = 0; i < resources_.size(); ++i) {
    const TResourceDef& r = resources_[i];
    std::vector<int32_t> days;
    // The first entry is placed before the calendar starts, or 90 days before today for a recent
    // machine.
    days.push_back(r.recent ? today_ - 90 : DayNumberOf(YearOf(firstDay_) - 1, 4, 1));
    // April revisions are added from two years before today's year to one year after, but only
    // when they fall later than the first entry. With today in year Y and a first entry in April
    // Y-4, the entries are April Y-4, Y-2, Y-1, Y and Y+1.
    for (int y = year - 2; y <= year + 1; ++y)
      if (DayNumberOf(y, 4, 1) > days.front()) days.push_back(DayNumberOf(y, 4, 1));
    for (size_t k = 0; k < days.size(); ++k) {
      THistoryEntry e;
      e.res = static_cast<int>(i);
      e.appDay = days[k];
      // The charge rises by 3 per cent of the base per revision, without compounding, and the
      // division truncates. For a base of 4500, k = 1 gives 4635 and k = 2 gives 4770.
      e.charge = r.charge + r.charge * 3 * static_cast<int>(k) / 100;
      e.remark = k == 0 ? (r.recent ? "新規導入" : "登録") : "単価改定";
      if (r.out) {
        // An outside resource gets one day frame from 8:30 for 540 minutes and never any overtime
        // or night.
        e.frames.push_back({0, 8 * 60 + 30, 0, 540});
      } else {
        e.frames.push_back({0, kDayStart, 0, 240});
        e.frames.push_back({0, kAfternoon, 0, 240});
        if (r.overtime) e.frames.push_back({0, kOvertime, 0, 120});
        // Night runs from 20:00 for 240 minutes up to midnight and then continues from 0:00 on the
        // next day for 300 minutes, both as kind 1.
        if (r.night == 1 || (r.night == 2 && days[k] >= nightFrom)) {
          e.frames.push_back({0, kNight, 1, 240});
          e.frames.push_back({1, 0, 1, 300});
        }
      }
      // The index is taken before the push, so it is the new entry's own index; the days ascend,
      // which keeps each resource's list in day order.
      entriesOf_[i].push_back(entries_.size());
      entries_.push_back(std::move(e));
    }
  }
}

// Month ends and mid-months over the next seven months, where the due dates
// of the open order lines crowd together.
void TShopMasters::MakePeaks() {
  // Each offset is moved back to a working day, so a peak never falls on a weekend or holiday.
  for (int offset : {12, 33, 47, 75, 103, 138, 166, 201}) peaks_.push_back(WorkingDayOnOrBefore(today_ + offset));
}

void TShopMasters::AddDateDay(int res, int32_t day, const std::string& remark, int extraMinutes, bool closed,
                              bool morningOnly) {
  const THistoryEntry* e = EntryOn(res, day);
  // Before a resource's first entry it has no frames to copy, so the day gets nothing.
  if (!e) return;
  // Only the first call for a resource and day has any effect. The call order in MakeDateFrames
  // therefore gives precedence: Saturday work, then overtime, then maintenance, then stocktaking.
  if (!dateFrameKeys_.emplace(res, day).second) return;
  // The map keeps the first remark given to a day, whichever resource it came from.
  dateFrameDays_.emplace(day, remark);
  if (closed) {
    // A closed day is a single frame of length 0 at 8:00.
    dateFrames_.push_back({res, day, day * kDayMinutes + kDayStart, 0, 0});
    return;
  }
  bool hasOvertime = false;
  for (const TBasicFrame& b : e->frames) {
    // Morning-only keeps the kind-0 frame that starts at 8:00 and skips the other kind-0 frames;
    // frames of other kinds are kept.
    if (morningOnly && b.dn == 0 && b.minute != kDayStart) continue;
    if (b.dn == 0 && b.minute == kOvertime) hasOvertime = true;
    // The start is an instant; the after-midnight night part of day d starts at (d + 1) * 1440.
    dateFrames_.push_back({res, day, (day + b.nextDay) * kDayMinutes + b.minute, b.dn, b.length});
  }
  // The extra overtime is used only when the entry has no overtime frame of its own; otherwise
  // that frame already covers 17:30.
  if (extraMinutes > 0 && !hasOvertime) dateFrames_.push_back({res, day, day * kDayMinutes + kOvertime, 0, extraMinutes});
}

// Saturday work every other Saturday, overtime in the two weeks before each
// future peak, one closed day per resource every quarter for maintenance,
// and half days for stocktaking at month ends.
void TShopMasters::MakeDateFrames() {
  const int32_t from = today_ - 180;
  const int32_t to = today_ + 365;
  static const char* const kSaturday[] = {"LT01", "LT02", "LT03", "MC01", "MC02", "MC03", "QC01"};
  for (int32_t d = from; d <= to; ++d)
    if (WeekdayOf(d) == 6 && (d / 7) % 2 == 0 && HolidayName(d).empty())
      for (const char* id : kSaturday) AddDateDay(FindResource(id), d, "休日出勤", 0, false, false);

  // The set lists each resource once, even when it belongs to several of these groups, and in
  // ascending index order.
  std::set<int> busy;
  for (const char* g : {"G-LATHE", "G-MC", "G-INSP"})
    for (const TMember& m : groups_[static_cast<size_t>(FindGroup(g))].members) busy.insert(m.res);
  for (int32_t peak : peaks_) {
    int32_t d = peak;
    // The loop walks back from the peak over up to 10 working days and stops at today. Holidays
    // are stepped over without being counted, since the for-header decrement still runs after the
    // continue.
    for (int n = 0; n < 10 && d > today_; --d) {
      if (IsHoliday(d)) continue;
      for (int res : busy) AddDateDay(res, d, "残業", 120, false, false);
      ++n;
    }
  }

  for (size_t i = 0; i < resources_.size(); ++i) {
    if (resources_[i].out) continue;
    // Starts are staggered by 13 days per resource and repeat every 91 days, so resource 2 starts
    // at from + 36, then from + 127, and so on.
    for (int32_t d = from + 10 + 13 * static_cast<int32_t>(i); d <= to; d += 91) {
      const int32_t w = WorkingDayOnOrAfter(d);
      // Moving forward to a working day can pass the end of the span, so the day is checked again.
      if (w <= to) AddDateDay(static_cast<int>(i), w, "設備点検", 0, true, false);
    }
  }

  for (int32_t d = from; d <= to; ++d) {
    int y = 0, m = 0, dd = 0;
    // If the next day is the 1st of a month, d is the last day of its month.
    CivilOf(d + 1, y, m, dd);
    if (dd != 1) continue;  // d is a month's last day
    const int32_t w = WorkingDayOnOrBefore(d);
    // Moving back to a working day can fall before the span, and such a day is skipped.
    if (w < from) continue;
    for (const char* id : {"AS01", "AS02"}) AddDateDay(FindResource(id), w, "棚卸", 0, false, true);
  }

  // Ties on all four keys keep their insertion order.
  std::stable_sort(dateFrames_.begin(), dateFrames_.end(), [](const TDateFrame& a, const TDateFrame& b) {
    if (a.day != b.day) return a.day < b.day;
    if (a.res != b.res) return a.res < b.res;
    if (a.start != b.start) return a.start < b.start;
    return a.dn < b.dn;
  });
}

std::string TShopMasters::HolidayName(int32_t day) const {
  int y = 0, m = 0, d = 0;
  CivilOf(day, y, m, d);
  // Range holidays are checked first, then fixed dates, then Mondays counted within the month.
  if (m == 1 && d <= 3) return "年始休暇";
  if (m == 12 && d >= 29) return "年末休暇";
  if (m == 5 && d >= 3 && d <= 5) return "ゴールデンウィーク";
  if (m == 8 && d >= 13 && d <= 16) return "夏季休暇";
  struct Fixed {
    int m, d;
    const char* name;
  };
  static const Fixed kFixed[] = {{2, 11, "建国記念の日"}, {2, 23, "天皇誕生日"}, {3, 20, "春分の日"},
                                 {4, 29, "昭和の日"},     {9, 23, "秋分の日"},   {11, 3, "文化の日"},
                                 {11, 23, "勤労感謝の日"}};
  for (const Fixed& f : kFixed)
    if (f.m == m && f.d == d) return f.name;
  if (day == NthMonday(y, 1, 2)) return "成人の日";
  if (day == NthMonday(y, 7, 3)) return "海の日";
  if (day == NthMonday(y, 9, 3)) return "敬老の日";
  if (day == NthMonday(y, 10, 2)) return "スポーツの日";
  return std::string();
}

bool TShopMasters::IsHoliday(int32_t day) const {
  const int w = WeekdayOf(day);
  // Weekday 0 and weekday 6 always count as holidays here; Saturday work exists only as per-date
  // frames.
  return w == 0 || w == 6 || !HolidayName(day).empty();
}

int32_t TShopMasters::WorkingDayOnOrBefore(int32_t day) const {
  while (IsHoliday(day)) --day;
  return day;
}

int32_t TShopMasters::WorkingDayOnOrAfter(int32_t day) const {
  while (IsHoliday(day)) ++day;
  return day;
}

// Returns the last entry whose day is not after the given day; this relies on each resource's list
// being in day order.
const THistoryEntry* TShopMasters::EntryOn(int res, int32_t day) const {
  const THistoryEntry* found = nullptr;
  for (size_t i : entriesOf_[static_cast<size_t>(res)])
    if (entries_[i].appDay <= day) found = &entries_[i];
  return found;
}

// Linear search; an unknown id gives -1.
int TShopMasters::FindResource(const std::string& id) const {
  for (size_t i = 0; i < resources_.size(); ++i)
    if (resources_[i].id == id) return static_cast<int>(i);
  return -1;
}

int TShopMasters::FindGroup(const std::string& id) const {
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].id == id) return static_cast<int>(i);
  return -1;
}

}  // namespace mirelo::shopgen
