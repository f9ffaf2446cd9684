// TCacheBuilder: the master and order cache written by code, for tests,
// engine fixtures (golden plans, soaks) and benchmarks that run without a
// data file. It fills a TCacheTables through the same Add functions as the
// loaders, with the rows the screens would have stored, and hands them to a
// TDatabaseData, whose BuildTime(from, to) then builds the operating time
// from them.
//
//   auto apr = [](int d) { return TDateTimeEx::FromParts(2024, 4, d); };
//   test::TCacheBuilder b;
//   b.Resource("M1").OutsideResource("S1");
//   b.History("M1", apr(1), 1000, "T1").Day("08:00", 240).Day("13:00", 240).Night("22:00", 420);
//   b.Holiday(apr(3));
//   b.Date("M1", apr(5)).Day("10:00", 120);
//   b.Group("G1").Member("M1", 1).Member("S1", 2, "0.5");
//   b.Order("O1", apr(30)).Line("D1", apr(25), apr(10), 10);
//   TDatabaseData data;
//   ASSERT_EQ(b.Build(data, apr(1), apr(5)), 1);
//
// Days are TDateTimeEx values of which only the date counts; times of day
// are "hh:nn" texts (00:00 to 23:59); lengths are minutes. A malformed time,
// factor or date is a mistake in the fixture: it throws
// std::invalid_argument naming it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/datetimeex.h"
#include "model/cachetables.h"

namespace mirelo {
class TDatabaseData;
}

namespace mirelo::test {

class TCacheBuilder {
 public:
  // Frame kinds (DN_FG).
  static constexpr int kDayFrame = 0;
  static constexpr int kNightFrame = 1;
  // Weekday sets for the weekly helpers: bit n is weekday n of WeekdayOf
  // (0 Sunday ... 6 Saturday).
  static constexpr unsigned kSun = 1, kMon = 2, kTue = 4, kWed = 8, kThu = 16, kFri = 32, kSat = 64;
  static constexpr unsigned kMonToFri = kMon | kTue | kWed | kThu | kFri;
  static constexpr unsigned kWeekend = kSat | kSun;

  // The frames of one history entry (basic frames), or of one resource on
  // one or more dates (per-date frames), in the order given. A frame that
  // runs past midnight is stored as two rows, the second starting at 00:00
  // of the next day, as the screens store it. Of two basic frames with one
  // start the first given stays; of two per-date frames with one start the
  // last. Valid while its builder lives.
  class TFrames {
   public:
    TFrames& Day(std::string_view hhnn, int minutes) { return Frame(kDayFrame, hhnn, minutes); }
    TFrames& Night(std::string_view hhnn, int minutes) { return Frame(kNightFrame, hhnn, minutes); }
    // A frame of either kind; with nextDay it starts on the day after its
    // day (the second row of a night across midnight, written alone).
    TFrames& Frame(int kind, std::string_view hhnn, int minutes, bool nextDay = false);

   private:
    friend class TCacheBuilder;
    TFrames(TCacheBuilder& builder, std::string res, std::vector<std::string> days, bool dated)
        : builder_(builder), res_(std::move(res)), days_(std::move(days)), dated_(dated) {}
    void Row(const std::string& day, int kind, const std::string& start, int minutes);

    TCacheBuilder& builder_;
    std::string res_;
    std::vector<std::string> days_;  // APP_DT or HOL_DT, "yyyymmdd"
    bool dated_;                     // per-date frames (M_RESCALDETAIL); else basic frames (M_RESFRAME)
  };

  class TGroup {
   public:
    // A member with its priority (RES_PR) and factor (RES_AV, a decimal
    // text, "1" for 1.0).
    TGroup& Member(const std::string& res, int priority, std::string_view factor = "1");

   private:
    friend class TCacheBuilder;
    TGroup(TCacheBuilder& builder, std::string group) : builder_(builder), group_(std::move(group)) {}
    TCacheBuilder& builder_;
    std::string group_;
  };

  class TOrder {
   public:
    // An order line: due date (PAY_DT), earliest start (COM_DT; an empty
    // TDateTimeEx for none) and quantity, unfinished (STS_FG 0).
    TOrder& Line(const std::string& drw, TDateTimeEx due, TDateTimeEx earliestStart, int quantity);

   private:
    friend class TCacheBuilder;
    TOrder(TCacheBuilder& builder, std::string order) : builder_(builder), order_(std::move(order)) {}
    TCacheBuilder& builder_;
    std::string order_;
  };

  // ---- Resources, in display order: each takes the next position, with
  // DISP_ID that position plus 1.
  TCacheBuilder& Resource(const std::string& res);         // in-house (OUT_FG 0)
  TCacheBuilder& OutsideResource(const std::string& res);  // OUT_FG 1

  // ---- History: an entry of the resource from `from` on, with its charge
  // (RES_CG) and aggregation group (TTL_ID); the frames returned are its
  // basic frames, laid on every working day (an outside resource: every day,
  // day frames only) from `from` until the resource's next entry.
  TFrames History(const std::string& res, TDateTimeEx from, int charge, const std::string& group = "");

  // ---- Per-date frames of a resource: in place of the basic frames on that
  // date, holidays included. Closed(res, day) stores the stop frame (00:00,
  // length 0): the resource does not work that day.
  TFrames Date(const std::string& res, TDateTimeEx day);
  TCacheBuilder& Closed(const std::string& res, TDateTimeEx day);
  // The same frames on every date from..to whose weekday is in `weekdays`:
  // the data file has no weekly frames, so a weekly pattern is per-date
  // frames.
  TFrames Weekly(const std::string& res, TDateTimeEx from, TDateTimeEx to, unsigned weekdays);

  // ---- Company calendar: a holiday, a working day (a row with HOL_FG 0; a
  // day without a row is a working day too), and every date from..to whose
  // weekday is in `weekdays` a holiday.
  TCacheBuilder& Holiday(TDateTimeEx day);
  TCacheBuilder& WorkingDay(TDateTimeEx day);
  TCacheBuilder& Holidays(TDateTimeEx from, TDateTimeEx to, unsigned weekdays);

  // ---- Resource groups and orders.
  TGroup Group(const std::string& group);
  // An unfinished order (STS_FG 0) with its due date (PAY_DT) and quantity.
  TOrder Order(const std::string& order, TDateTimeEx due, int quantity = 0);

  // The tables as filled so far; rows the helpers do not cover (remarks,
  // colours, damaged values) are added here directly.
  TCacheTables& Tables() { return tables_; }
  const TCacheTables& Tables() const { return tables_; }

  // Hands a copy of the tables to `data` (TDatabaseData::SetTables), so one
  // builder can fill several caches.
  void Fill(TDatabaseData& data) const;
  // Fill, then data.BuildTime(from, to); its result.
  int Build(TDatabaseData& data, TDateTimeEx from, TDateTimeEx to) const;

 private:
  TCacheBuilder& AddResource(const std::string& res, int outside);

  TCacheTables tables_;
};

}  // namespace mirelo::test
