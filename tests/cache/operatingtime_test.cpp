// The operating time built from a data file of its own, read through the
// real dbbridge.so: every frame of every resource and base day against a
// table written by hand, and the loaders' failures; and the same frames from
// the same rows written by code, without a data file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "builtframes.h"
#include "cachebuilder.h"
#include "core/database.h"
#include "model/databasedata.h"
#include "datafile.h"
#include "core/query.h"

namespace mirelo {
namespace {

using test::BuiltFrames;

// 2024-04-01 (Mon) .. 2024-04-05 (Fri). The 3rd is a company holiday, the
// 4th is missing from the calendar (a working day), the 5th is the last day.
const char kFixture[] = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, REMARK) VALUES
  ('M1', 0, 1, 'two entries'), ('M2', 0, 2, 'per-date frames'), ('S1', 1, 3, 'outside'),
  ('M3', 0, 4, 'starts in the range'), ('M4', 0, 5, 'starts after the range'), ('M5', 0, 6, 'damaged frames');

INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES
  ('M1', '20240101', 1000, 'T1'), ('M1', '20240404', 1200, 'T2'), ('M2', '20240301', 800, 'T1'),
  ('S1', '20240201', 500, 'OUT'), ('M3', '20240402', 900, 'T3'), ('M4', '20240410', 700, 'T1'),
  ('M5', '20240101', 100, 'T5');

INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('M1', '20240101', '202401010800', 0, 240),
  ('M1', '20240101', '202401011300', 0, 240),
  ('M1', '20240101', '202401011700', 0, 60),
  ('M1', '20240101', '202401011700', 1, 90),   -- same start as a day frame
  ('M1', '20240101', '202401012200', 1, 120),
  ('M1', '20240101', '202401020000', 1, 300),  -- second row of a night across midnight
  ('M1', '20240404', '202404040900', 0, 480),
  ('M2', '20240301', '202403010800', 0, 480),
  ('M2', '20240301', '202403012000', 1, 240),  -- ends at midnight
  ('M2', '20240301', '202403020100', 1, 180),  -- starts on the next day
  ('S1', '20240201', '202402010900', 0, 300),
  ('S1', '20240201', '202402012100', 1, 120),
  ('M3', '20240402', '202404020800', 0, 60),
  ('m3', '20240402', '202404021200', 0, 30),   -- the data file matches keys in either case
  ('M4', '20240410', '202404100800', 0, 60),
  ('M5', '20240101', '202401010700', 0, -30),  -- negative length
  ('M5', '20240101', '202401011200', 0, 0),
  ('M5', '20240101', '202401012300', 1, 120),  -- across midnight in one row
  ('M5', '20240101', '20240101xx00', 0, 60);   -- no time

INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES
  ('20240331', 1), ('20240401', 0), ('20240402', 0), ('20240403', 1), ('20240405', 0), ('20240406', 1);

INSERT INTO M_RESCALENDAR (HOL_DT) VALUES ('20240401'), ('20240402'), ('20240403'), ('20240404'), ('20240405');

INSERT INTO M_RESCALDETAIL (RES_ID, HOL_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('M1', '20240405', '202404051000', 0, 120),
  ('M1', '20240405', '202404060100', 1, 180),  -- after midnight, past the last day
  ('M2', '20240401', '202404010800', 0, 0),    -- closes the day
  ('M2', '20240402', '202404020800', 0, 0),
  ('M2', '20240402', '202404021300', 0, 120),
  ('M2', '20240402', '202404022000', 1, 60),
  ('M2', '20240403', '202404030900', 0, 180),  -- on the holiday
  ('S1', '20240404', '202404040900', 1, 45),   -- same start as the next row
  ('S1', '20240404', '202404040900', 0, 60),
  ('S1', '20240404', '202404042200', 1, 60),
  ('M3', '20240401', '202404011000', 0, 60),   -- before the first entry
  ('M4', '20240402', '202404021000', 0, 60),   -- the only entry lies after the range
  ('M5', '20240403', '202404030600', 0, -15),
  ('M5', '20240403', '20240403ab00', 0, 60),
  ('M5', '20240403', '202404032200', 0, 180);  -- across midnight
)";

TDateTimeEx Apr(int day) { return TDateTimeEx::FromParts(2024, 4, day); }

class OperatingTime : public ::testing::Test {
 protected:
  void Open(const std::string& name) {
    std::string error;
    file = test::MakeDataFile(name, {kFixture}, &error);
    ASSERT_FALSE(file.empty()) << error;
    ASSERT_EQ(db.OpenDatabase(file), "");
    ASSERT_EQ(data.ReadResource(db), 1) << data.LastError();
  }
  void TearDown() override { db.ForceCloseDatabase(); }
  std::string Exec(const std::string& sql) {
    TQuery q(&db);
    return q.ExecuteSQL(sql) ? "" : q.GetLastError();
  }

  TDatabase db;
  std::string file;
  TDatabaseData data;
  const std::vector<std::string> resources = {"M1", "M2", "S1", "M3", "M4", "M5", "X9"};
};

TEST_F(OperatingTime, FramesPerResourceAndDay) {
  Open("cache-frames");
  // A resource registered after the resources were read gets no frames.
  ASSERT_EQ(Exec("INSERT INTO M_RESOURCE (RES_ID, DISP_ID) VALUES ('X9', 9)"), "");
  ASSERT_EQ(Exec("INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG) VALUES ('X9', '20240101', 1)"), "");
  ASSERT_EQ(Exec("INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, OPE_LN) VALUES ('X9', '20240101', "
                 "'202401010800', 60)"),
            "");
  ASSERT_EQ(data.BuildTime(db, Apr(1), Apr(5)), 1) << data.LastError();
  EXPECT_EQ(data.LastError(), "");

  // Keys missing here have no frames: M1 on the holiday; M2 on the 1st,
  // closed by a per-date frame of length 0; M3 before its first entry (its
  // per-date frame is unused) and on the holiday; M4, whose only entry lies
  // after the range, and X9 at all.
  const std::map<std::string, std::string> expected = {
      // Basic frames; of the two frames at 17:00 the day frame; the second row
      // of the night frame starts on the next day, where the holiday is no matter.
      {"M1 04-01", "D 08:00+240 1000/T1, D 13:00+240 1000/T1, D 17:00+60 1000/T1, N 22:00+120 1000/T1, "
                   "N 04-02 00:00+300 1000/T1"},
      {"M1 04-02", "D 08:00+240 1000/T1, D 13:00+240 1000/T1, D 17:00+60 1000/T1, N 22:00+120 1000/T1, "
                   "N 04-03 00:00+300 1000/T1"},
      // The second entry from its day on, on a day missing from the calendar.
      {"M1 04-04", "D 09:00+480 1200/T2"},
      // Per-date frames in place of the basic ones, charged as the entry in
      // force; one starting after the last day is kept.
      {"M1 04-05", "D 10:00+120 1200/T2, N 04-06 01:00+180 1200/T2"},
      // Per-date frames of length 0 add nothing.
      {"M2 04-02", "D 13:00+120 800/T1, N 20:00+60 800/T1"},
      {"M2 04-03", "D 09:00+180 800/T1"},
      {"M2 04-04", "D 08:00+480 800/T1, N 20:00+240 800/T1, N 04-05 01:00+180 800/T1"},
      // On the last day the frame of the next day is dropped.
      {"M2 04-05", "D 08:00+480 800/T1, N 20:00+240 800/T1"},
      // Outside: basic day frames every day, the holiday too, no basic night
      // frames; per-date night frames are used, and of two per-date frames
      // with one start the day frame.
      {"S1 04-01", "D 09:00+300 500/OUT"},
      {"S1 04-02", "D 09:00+300 500/OUT"},
      {"S1 04-03", "D 09:00+300 500/OUT"},
      {"S1 04-04", "D 09:00+60 500/OUT, N 22:00+60 500/OUT"},
      {"S1 04-05", "D 09:00+300 500/OUT"},
      {"M3 04-02", "D 08:00+60 900/T3, D 12:00+30 900/T3"},
      {"M3 04-04", "D 08:00+60 900/T3, D 12:00+30 900/T3"},
      {"M3 04-05", "D 08:00+60 900/T3, D 12:00+30 900/T3"},
      // Damaged frames: a negative length or a start without a time adds
      // nothing, length 0 is a frame, a frame across midnight comes as two.
      {"M5 04-01", "D 12:00+0 100/T5, N 23:00+60 100/T5, N 04-02 00:00+60 100/T5"},
      {"M5 04-02", "D 12:00+0 100/T5, N 23:00+60 100/T5, N 04-03 00:00+60 100/T5"},
      {"M5 04-03", "D 22:00+120 100/T5, D 04-04 00:00+60 100/T5"},
      {"M5 04-04", "D 12:00+0 100/T5, N 23:00+60 100/T5, N 04-05 00:00+60 100/T5"},
      {"M5 04-05", "D 12:00+0 100/T5, N 23:00+60 100/T5"},
  };
  const std::map<std::string, std::string> built = BuiltFrames(data, resources);
  for (const auto& [key, frames] : expected) {
    auto it = built.find(key);
    EXPECT_EQ(it == built.end() ? "none" : it->second, frames) << key;
  }
  for (const auto& [key, frames] : built) EXPECT_TRUE(expected.count(key)) << key << " has " << frames;
}

TEST_F(OperatingTime, TablesOfTheRange) {
  Open("cache-time-tables");
  ASSERT_EQ(data.BuildTime(db, Apr(1), Apr(5)), 1) << data.LastError();

  std::vector<std::string> keys;
  for (const auto& [day, rec] : data.Calendars()) keys.push_back(day);
  EXPECT_EQ(keys, (std::vector<std::string>{"20240401", "20240402", "20240403", "20240405"}));
  EXPECT_FALSE(data.IsWorkingDay("20240403"));
  EXPECT_TRUE(data.IsWorkingDay("20240404"));  // missing from the calendar
  EXPECT_EQ(data.ResCalendars().Count(), 5u);

  // Entries up to the last day, with their basic frames; the entry in force per day.
  EXPECT_FALSE(data.ResDetails().Exists("M4", "20240410"));
  keys.clear();
  ASSERT_TRUE(data.ResDetails().GetDetailKeys("M1", keys));
  EXPECT_EQ(keys, (std::vector<std::string>{"20240101", "20240404"}));
  keys.clear();
  for (const auto& [start, frame] : data.ResDetails().Find("M1", "20240101")->Frames())
    keys.push_back(start + "/" + std::to_string(frame.DN_FG));
  EXPECT_EQ(keys, (std::vector<std::string>{"202401010800/0", "202401011300/0", "202401011700/0",
                                            "202401012200/1", "202401020000/1"}));
  TM_RESDETAIL_DATA entry;
  ASSERT_TRUE(data.DayResDetails().Get("M1", "20240403", entry));
  EXPECT_EQ(entry.APP_DT, "20240101");
  EXPECT_EQ(entry.Frames().Count(), 5u);
  ASSERT_TRUE(data.DayResDetails().Get("M1", "20240404", entry));
  EXPECT_EQ(entry.APP_DT + "/" + std::to_string(entry.RES_CG) + "/" + entry.TTL_ID, "20240404/1200/T2");
  keys.clear();
  ASSERT_TRUE(data.DayResDetails().GetDetailKeys("M3", keys));
  EXPECT_EQ(keys, (std::vector<std::string>{"20240402", "20240403", "20240404", "20240405"}));
  EXPECT_EQ(data.DayResDetails().Find("M4"), nullptr);

  // Per-date frames under RES_ID and HOL_DT run together.
  TM_RESCALDETAIL_DATA frame;
  ASSERT_TRUE(data.ResCalDetails().Get("S120240404", "202404040900", frame));
  EXPECT_EQ(frame.DN_FG, 0);
  EXPECT_EQ(frame.OPE_LN, 60);
}

// A failed reader leaves the calendars, the history and the chains empty,
// also after an earlier build; the basic frames alone are not needed.
TEST_F(OperatingTime, FailedReaders) {
  const struct {
    const char* table;
    int result;
  } cases[] = {{"M_CALENDAR", 0}, {"M_RESCALDETAIL", 0}, {"M_RESCALENDAR", 0}, {"M_RESDETAIL", 0}, {"M_RESFRAME", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    Open(std::string("cache-fail-") + c.table);
    ASSERT_EQ(data.BuildTime(db, Apr(1), Apr(5)), 1);
    ASSERT_EQ(Exec(std::string("DROP TABLE ") + c.table), "");
    EXPECT_EQ(data.BuildTime(db, Apr(1), Apr(5)), c.result);
    EXPECT_NE(data.LastError().find(c.table), std::string::npos) << data.LastError();
    std::map<std::string, std::string> built = BuiltFrames(data, resources);
    if (c.result == 0) {
      EXPECT_TRUE(built.empty());
      EXPECT_TRUE(data.Calendars().IsEmpty());
      EXPECT_TRUE(data.Holidays().IsEmpty());
      EXPECT_TRUE(data.ResCalendars().IsEmpty());
      EXPECT_TRUE(data.ResCalDetails().IsEmpty());
      EXPECT_TRUE(data.ResDetails().IsEmpty());
      EXPECT_TRUE(data.DayResDetails().IsEmpty());
    } else {
      // Only the per-date frames are left.
      EXPECT_EQ(built.count("M1 04-01"), 0u);
      EXPECT_EQ(built["M1 04-05"], "D 10:00+120 1200/T2, N 04-06 01:00+180 1200/T2");
    }
    TearDown();
  }
  Open("cache-fail-range");
  EXPECT_EQ(data.BuildTime(db, TDateTimeEx(), Apr(5)), 0);
  EXPECT_FALSE(data.LastError().empty());
}

// The rows of kFixture written by code; the damaged ones, which the helpers
// refuse, go into the tables directly.
test::TCacheBuilder FixtureByCode() {
  auto jan = [](int day) { return TDateTimeEx::FromParts(2024, 1, day); };
  using B = test::TCacheBuilder;
  B b;
  b.Resource("M1").Resource("M2").OutsideResource("S1").Resource("M3").Resource("M4").Resource("M5");

  b.History("M1", jan(1), 1000, "T1").Day("08:00", 240).Day("13:00", 240).Day("17:00", 60).Night("17:00", 90)
      .Night("22:00", 420);  // stored as 22:00+120 and 00:00+300 of the next day
  b.History("M1", Apr(4), 1200, "T2").Day("09:00", 480);
  b.History("M2", TDateTimeEx::FromParts(2024, 3, 1), 800, "T1").Day("08:00", 480).Night("20:00", 240)
      .Frame(B::kNightFrame, "01:00", 180, true);
  b.History("S1", TDateTimeEx::FromParts(2024, 2, 1), 500, "OUT").Day("09:00", 300).Night("21:00", 120);
  b.History("M3", Apr(2), 900, "T3").Day("08:00", 60).Day("12:00", 30);
  b.History("M4", TDateTimeEx::FromParts(2024, 4, 10), 700, "T1").Day("08:00", 60);
  b.History("M5", jan(1), 100, "T5").Day("07:00", -30).Day("12:00", 0);
  auto frame = [](const char* start, int dn, int length) {
    TM_RESFRAME_DATA f;
    f.RES_ID = "M5";
    f.APP_DT = "20240101";
    f.ST_TM = start;
    f.DN_FG = dn;
    f.OPE_LN = length;
    return f;
  };
  b.Tables().AddResFrame("M5", "20240101", frame("202401012300", 1, 120));  // across midnight in one row
  b.Tables().AddResFrame("M5", "20240101", frame("20240101xx00", 0, 60));   // no time

  b.Holiday(TDateTimeEx::FromParts(2024, 3, 31)).WorkingDay(Apr(1)).WorkingDay(Apr(2)).Holiday(Apr(3));
  b.WorkingDay(Apr(5)).Holiday(Apr(6));
  for (int day = 1; day <= 5; ++day) {
    TM_RESCALENDAR_DATA rec;
    rec.HOL_DT = Apr(day).YYYYMMDD();
    b.Tables().AddResCalendar(rec);
  }

  b.Date("M1", Apr(5)).Day("10:00", 120).Frame(B::kNightFrame, "01:00", 180, true);
  b.Date("M2", Apr(1)).Day("08:00", 0);
  b.Date("M2", Apr(2)).Day("08:00", 0).Day("13:00", 120).Night("20:00", 60);
  b.Date("M2", Apr(3)).Day("09:00", 180);
  b.Date("S1", Apr(4)).Night("09:00", 45).Day("09:00", 60).Night("22:00", 60);  // the day frame stays
  b.Date("M3", Apr(1)).Day("10:00", 60);
  b.Date("M4", Apr(2)).Day("10:00", 60);
  b.Date("M5", Apr(3)).Day("06:00", -15).Day("22:00", 180);
  TM_RESCALDETAIL_DATA damaged;
  damaged.RES_ID = "M5";
  damaged.HOL_DT = "20240403";
  damaged.ST_TM = "20240403ab00";
  damaged.OPE_LN = 60;
  b.Tables().AddResCalDetail(damaged);
  return b;
}

template <class Table>
std::string Keys(const Table& table) {
  std::string out;
  for (const auto& item : table) out += (out.empty() ? "" : " ") + item.first;
  return out;
}

// The entry in force per resource and day, as "M1 20240401=20240101".
std::string EntriesInForce(const TDatabaseData& data) {
  std::string out;
  for (const auto& [res, days] : data.DayResDetails())
    for (const auto& [day, entry] : days) out += res + " " + day + "=" + entry.APP_DT + " ";
  return out;
}

TEST_F(OperatingTime, FromCodeAsFromTheDataFile) {
  Open("cache-from-code");
  ASSERT_EQ(data.BuildTime(db, Apr(1), Apr(5)), 1) << data.LastError();

  TDatabaseData byCode;
  ASSERT_EQ(FixtureByCode().Build(byCode, Apr(1), Apr(5)), 1) << byCode.LastError();
  EXPECT_EQ(byCode.LastError(), "");
  EXPECT_EQ(byCode.FirstDay(), Apr(1).DayNumber());
  EXPECT_EQ(byCode.LastDay(), Apr(5).DayNumber());

  const std::map<std::string, std::string> fromFile = BuiltFrames(data, resources);
  EXPECT_EQ(fromFile.size(), 21u);
  EXPECT_EQ(BuiltFrames(byCode, resources), fromFile);
  EXPECT_EQ(EntriesInForce(byCode), EntriesInForce(data));
  EXPECT_EQ(Keys(byCode.DispResources()), Keys(data.DispResources()));
  EXPECT_EQ(Keys(byCode.InHouseResources()), Keys(data.InHouseResources()));
  for (int day = 1; day <= 5; ++day)
    EXPECT_EQ(byCode.IsWorkingDay(Apr(day).YYYYMMDD()), data.IsWorkingDay(Apr(day).YYYYMMDD())) << day;
  std::vector<std::string> list;
  byCode.GetResourceList(list);
  EXPECT_EQ(list, (std::vector<std::string>{"M1", "M2", "S1", "M3", "M4", "M5"}));

  // Built again from the same tables: the same frames, nothing twice.
  ASSERT_EQ(byCode.BuildTime(Apr(1), Apr(5)), 1);
  EXPECT_EQ(BuiltFrames(byCode, resources), fromFile);
  // A bound without a date empties the chains and the days in force only.
  EXPECT_EQ(byCode.BuildTime(TDateTimeEx(), Apr(5)), 0);
  EXPECT_FALSE(byCode.LastError().empty());
  EXPECT_TRUE(BuiltFrames(byCode, resources).empty());
  EXPECT_TRUE(byCode.DayResDetails().IsEmpty());
  EXPECT_EQ(byCode.ResDetails().Count(), 6u);
  EXPECT_EQ(byCode.Holidays().Count(), 3u);
}

}  // namespace
}  // namespace mirelo
