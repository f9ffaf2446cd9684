/*
 * Turns the builder's calls into rows of the cache tables. Each helper fills one record and hands
 * it to an Add function of tables_. History, Date and Weekly return a TFrames that keeps the
 * resource, its days and its table, so the Day, Night and Frame calls after them add frame rows
 * for every one of those days. Dates pass through DayText and times through MinuteOf, and both
 * throw on bad input. SplitFrame breaks frames that cross midnight into one row per calendar day.
 * Fill hands the tables to a TDatabaseData, and Build then lets it build the operating time.
 */
#include "cachebuilder.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "core/civildate.h"
#include "core/numbertext.h"
#include "model/databasedata.h"

namespace mirelo::test {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

std::string DayText(TDateTimeEx day) {
  // An empty date throws here instead of becoming a date text, so a fixture with a missing date
  // fails at once.
  if (day.IsEmpty()) throw std::invalid_argument("TCacheBuilder: a day without a date");
  return day.YYYYMMDD();
}

// Minute of the day of an "hh:nn" text.
int MinuteOf(std::string_view hhnn) {
  auto digit = [&](size_t i) { return hhnn[i] >= '0' && hhnn[i] <= '9'; };
  // Only exactly five characters pass, with the colon third and digits elsewhere. So "8:00" and
  // "08.00" both throw.
  if (hhnn.size() != 5 || hhnn[2] != ':' || !digit(0) || !digit(1) || !digit(3) || !digit(4))
    throw std::invalid_argument("TCacheBuilder: time \"" + std::string(hhnn) + "\" is not hh:nn");
  const int hour = (hhnn[0] - '0') * 10 + (hhnn[1] - '0');
  const int minute = (hhnn[3] - '0') * 10 + (hhnn[4] - '0');
  // Two digits would allow 99:99, so out-of-range parts are rejected. This keeps the result in
  // 0..1439; for example, "22:30" gives 22*60+30 = 1350.
  if (hour > 23 || minute > 59)
    throw std::invalid_argument("TCacheBuilder: time \"" + std::string(hhnn) + "\" is not hh:nn");
  return hour * 60 + minute;
}

// Calls row(start "yyyymmddhhnn", minutes) for each stored row of a frame
// from `minute` of `day` (plus one day with nextDay): one row per calendar
// day it touches.
template <class Row>
void SplitFrame(const std::string& day, int minute, int minutes, bool nextDay, Row row) {
  // Working in day numbers lets the next day cross month and year ends.
  int32_t dayNumber = TDateTimeEx::Parse(day).DayNumber() + (nextDay ? 1 : 0);
  for (;;) {
    const TDateTimeEx start = TDateTimeEx::FromDayNumber(dayNumber).AddMinutes(minute);
    // Each row takes the rest of the length or the rest of the day, whichever is smaller. Example:
    // 22:00 for 420 minutes gives 1440-1320 = 120 minutes on the day, then 300 minutes from 00:00
    // of the next day.
    const int part = minutes > kMinutesPerDay - minute ? kMinutesPerDay - minute : minutes;
    row(start.YYYYMMDDHHNN(), part);
    // A frame of length 0 still gives one row, of length 0, and stops here.
    if (part == minutes) return;
    minutes -= part;
    minute = 0;
    ++dayNumber;
  }
}

// A frame row of either table; the caller sets its day (APP_DT or HOL_DT).
template <class R>
R FrameRow(const std::string& res, int kind, const std::string& start, int minutes) {
  R rec;
  rec.RES_ID = res;
  rec.ST_TM = start;
  rec.DN_FG = kind;
  rec.OPE_LN = minutes;
  return rec;
}

// The days of from..to whose weekday is in `weekdays`.
std::vector<std::string> DaysOf(TDateTimeEx from, TDateTimeEx to, unsigned weekdays) {
  // These two calls are made only for their check: either bound without a date throws.
  DayText(from);
  DayText(to);
  std::vector<std::string> days;
  // The bit tested is 1 << WeekdayOf(d), matching kSun..kSat. A `from` later than `to` gives no
  // days.
  for (int32_t d = from.DayNumber(); d <= to.DayNumber(); ++d)
    if (weekdays & (1u << WeekdayOf(d))) days.push_back(TDateTimeEx::FromDayNumber(d).YYYYMMDD());
  return days;
}

}  // namespace

TCacheBuilder::TFrames& TCacheBuilder::TFrames::Frame(int kind, std::string_view hhnn, int minutes, bool nextDay) {
  const int minute = MinuteOf(hhnn);
  for (const std::string& day : days_)
    SplitFrame(day, minute, minutes, nextDay, [&](const std::string& start, int part) { Row(day, kind, start, part); });
  return *this;
}

void TCacheBuilder::TFrames::Row(const std::string& day, int kind, const std::string& start, int minutes) {
  // Per-date frames go to the calendar-detail table with HOL_DT. Basic frames go to the frame
  // table under the history entry's day, as APP_DT.
  if (dated_) {
    auto rec = FrameRow<TM_RESCALDETAIL_DATA>(res_, kind, start, minutes);
    rec.HOL_DT = day;
    builder_.tables_.AddResCalDetail(std::move(rec));
  } else {
    auto rec = FrameRow<TM_RESFRAME_DATA>(res_, kind, start, minutes);
    rec.APP_DT = day;
    builder_.tables_.AddResFrame(res_, day, std::move(rec));
  }
}

TCacheBuilder::TGroup& TCacheBuilder::TGroup::Member(const std::string& res, int priority, std::string_view factor) {
  TM_RESGRPDETAIL_DATA rec;
  rec.RESGRP_ID = group_;
  rec.RES_ID = res;
  rec.RES_PR = priority;
  // The factor text goes through TextToFixed with 4 as its argument, and a false result throws.
  if (!TextToFixed(factor, 4, rec.RES_AV))
    throw std::invalid_argument("TCacheBuilder: factor \"" + std::string(factor) + "\" is not a number");
  builder_.tables_.AddResGrpMember(std::move(rec));
  return *this;
}

TCacheBuilder::TOrder& TCacheBuilder::TOrder::Line(const std::string& drw, TDateTimeEx due, TDateTimeEx earliestStart,
                                                   int quantity) {
  TT_ODRDETAIL_DATA rec;
  rec.ODR_ID = order_;
  rec.DRW_ID = drw;
  rec.PAY_DT = due.DayStart();
  rec.COM_DT = earliestStart.DayStart();
  rec.QTY_CT = quantity;
  builder_.tables_.AddOrderLine(std::move(rec));
  return *this;
}

TCacheBuilder& TCacheBuilder::AddResource(const std::string& res, int outside) {
  TM_RESOURCE_DATA rec;
  rec.RES_ID = res;
  rec.OUT_FG = outside;
  // DISP_ID is the count of display resources before this add, plus one. So the first resource
  // gets 1 and the second gets 2.
  rec.DISP_ID = static_cast<int>(tables_.DispResources().Count()) + 1;
  tables_.AddResource(std::move(rec));
  return *this;
}

TCacheBuilder& TCacheBuilder::Resource(const std::string& res) { return AddResource(res, 0); }

TCacheBuilder& TCacheBuilder::OutsideResource(const std::string& res) { return AddResource(res, 1); }

TCacheBuilder::TFrames TCacheBuilder::History(const std::string& res, TDateTimeEx from, int charge,
                                              const std::string& group) {
  TM_RESDETAIL_DATA rec;
  rec.RES_ID = res;
  rec.APP_DT = DayText(from);
  rec.RES_CG = charge;
  rec.TTL_ID = group;
  tables_.AddResDetail(rec);
  // The frames returned are laid only on APP_DT, the entry's own day.
  return TFrames(*this, res, {rec.APP_DT}, false);
}

TCacheBuilder::TFrames TCacheBuilder::Date(const std::string& res, TDateTimeEx day) {
  return TFrames(*this, res, {DayText(day)}, true);
}

TCacheBuilder& TCacheBuilder::Closed(const std::string& res, TDateTimeEx day) {
  TM_RESCALDETAIL_DATA rec;
  rec.RES_ID = res;
  rec.HOL_DT = DayText(day);
  // The stop row starts at 00:00 of its day. No kind or length is set here.
  rec.ST_TM = rec.HOL_DT + "0000";
  tables_.AddResCalDetail(std::move(rec));
  return *this;
}

TCacheBuilder::TFrames TCacheBuilder::Weekly(const std::string& res, TDateTimeEx from, TDateTimeEx to,
                                             unsigned weekdays) {
  return TFrames(*this, res, DaysOf(from, to, weekdays), true);
}

TCacheBuilder& TCacheBuilder::Holiday(TDateTimeEx day) {
  TM_CALENDAR_DATA rec;
  rec.REC_DT = DayText(day);
  rec.HOL_FG = 1;
  tables_.AddCalendarDay(std::move(rec));
  return *this;
}

TCacheBuilder& TCacheBuilder::WorkingDay(TDateTimeEx day) {
  TM_CALENDAR_DATA rec;
  rec.REC_DT = DayText(day);
  // This is the same row as Holiday, but without HOL_FG being set.
  tables_.AddCalendarDay(std::move(rec));
  return *this;
}

TCacheBuilder& TCacheBuilder::Holidays(TDateTimeEx from, TDateTimeEx to, unsigned weekdays) {
  // Each day text is parsed back into a date so that every holiday goes through Holiday and its
  // check.
  for (const std::string& day : DaysOf(from, to, weekdays)) Holiday(TDateTimeEx::Parse(day));
  return *this;
}

TCacheBuilder::TGroup TCacheBuilder::Group(const std::string& group) {
  TM_RESGROUP_DATA rec;
  rec.RESGRP_ID = group;
  tables_.AddResGroup(std::move(rec));
  return TGroup(*this, group);
}

TCacheBuilder::TOrder TCacheBuilder::Order(const std::string& order, TDateTimeEx due, int quantity) {
  TT_ORDER_DATA rec;
  rec.ODR_ID = order;
  rec.PAY_DT = due.DayStart();
  rec.QTY_CT = quantity;
  tables_.AddOrder(std::move(rec));
  return TOrder(*this, order);
}

void TCacheBuilder::Fill(TDatabaseData& data) const { data.SetTables(tables_); }

int TCacheBuilder::Build(TDatabaseData& data, TDateTimeEx from, TDateTimeEx to) const {
  Fill(data);
  // Fill runs first so the data holds these tables. The result is whatever BuildTime returns.
  return data.BuildTime(from, to);
}

}  // namespace mirelo::test
