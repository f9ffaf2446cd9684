// The frame list on real data files through the real dbbridge.so: the rows a
// history row's frames become and the frames they load back as, the
// neighbouring days a first or last frame is cut at, a failing lookup under
// the caller's rollback, and the operating time the board's cache builds
// from what the list wrote.
#include <gtest/gtest.h>

#include "builtframes.h"
#include "cachebuilder.h"
#include "core/scopedtransaction.h"
#include "core/valstorecall.h"
#include "dbtest.h"
#include "model/databasedata.h"
#include "model/framelist.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using Strings = std::vector<std::string>;
using test::Exec;
using test::Rows;

const char kResource[] = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID) VALUES ('R1', 0, 1);
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES ('R1', '20060101', 1000, 'T1'), ('R1', '20060201', 1000, 'T1');
)";

// C1 works 08:00 for 480 minutes and nights from 22:00 to 06:00 of the next
// day. The 9th is a working day, the 15th a company holiday; on the 11th
// and the 20th it has per-date frames, on the 20th a night to 02:00.
const char kNeighbours[] = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID) VALUES ('C1', 0, 2);
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES ('C1', '20051201', 500, 'T1');
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('C1', '20051201', '200512010800', 0, 480),
  ('C1', '20051201', '200512012200', 1, 120),
  ('C1', '20051201', '200512020000', 1, 360);
INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('20060109', 0), ('20060115', 1);
INSERT INTO M_RESCALENDAR (HOL_DT) VALUES
  ('20060110'), ('20060111'), ('20060112'), ('20060116'), ('20060120'), ('20060121');
INSERT INTO M_RESCALDETAIL (RES_ID, HOL_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('C1', '20060110', '200601100900', 0, 60),
  ('C1', '20060111', '200601110700', 0, 300),
  ('C1', '20060120', '200601202300', 1, 60),
  ('C1', '20060120', '200601210000', 1, 120);
)";

// Frames as the editor builds them: on its own reference date, whatever
// date they are saved for.
TOpeFrame F(int dn, const char* start, const char* end, int endDay = 0, int startDay = 0) {
  const char* date = "2026/12/14";
  return TOpeFrame(dn, TDateTimeEx::Parse(date), TOpeFrame::TimeFromEdit(date, start, startDay),
                   TOpeFrame::TimeFromEdit(date, end, endDay));
}

// A clock that moves a second at every reading.
class TTickingClock : public TClock {
 public:
  TDateTimeEx Now() const override { return TDateTimeEx::FromParts(2026, 12, 14, 9, 30, seconds_++); }

 private:
  mutable int seconds_ = 0;
};

class FrameListDb : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    store.SetValue("USER_NAME", "CLERK");
  }
  void TearDown() override {
    store.DeleteValue("USER_NAME");
    DbTest::TearDown();
  }
  Strings Stored(const std::string& table, const std::string& res, const std::string& date) {
    const std::string dateColumn = table == "M_RESFRAME" ? "APP_DT" : "HOL_DT";
    return Rows(db,
                "SELECT " + dateColumn + " AS D, ST_TM, DN_FG, OPE_LN FROM " + table + " WHERE RES_ID = '" + res +
                    "' AND " + dateColumn + " = '" + date + "' ORDER BY ST_TM, DN_FG",
                {"D", "ST_TM", "DN_FG", "OPE_LN"});
  }
  static Strings Ranges(const TFrameList& list) {
    Strings out;
    for (const auto& [key, f] : list.Frames)
      out.push_back(std::to_string(f.DN_FG) + " " + f.BaseDateText() + " " + f.RangeText());
    return out;
  }
  void SaveExample(TFrameList& list) {
    list.Add(F(0, "08:00", "12:00"));
    list.Add(F(0, "13:00", "17:00"));
    list.Add(F(1, "22:00", "06:00", 1));
    std::string error;
    ASSERT_TRUE(list.SaveResFrames(db, "R1", "2006/01/01", error)) << error;
  }

  TValStoreCall store;
  TTickingClock clock;
};

TEST_F(FrameListDb, TheExampleGivesFourRowsAndLoadsBackAsThreeFrames) {
  OpenOwnFile({kResource});
  TFrameList list(clock);
  SaveExample(list);
  EXPECT_EQ(Stored("M_RESFRAME", "R1", "20060101"),
            (Strings{"20060101|200601010800|0|240", "20060101|200601011300|0|240", "20060101|200601012200|1|120",
                     "20060101|200601020000|1|360"}));

  // Each row with its own time; the module and the unit, the function, the user.
  const Strings audit = Rows(db, "SELECT CR_DT, UD_DT, CR_USR, UD_USR, UD_FNC FROM M_RESFRAME ORDER BY ST_TM",
                             {"CR_DT", "UD_DT", "CR_USR", "UD_USR", "UD_FNC"});
  EXPECT_EQ(audit, (Strings{"2026/12/14 09:30:00|2026/12/14 09:30:00|CLERK|CLERK|TFrameList::SaveToDb",
                            "2026/12/14 09:30:01|2026/12/14 09:30:01|CLERK|CLERK|TFrameList::SaveToDb",
                            "2026/12/14 09:30:02|2026/12/14 09:30:02|CLERK|CLERK|TFrameList::SaveToDb",
                            "2026/12/14 09:30:03|2026/12/14 09:30:03|CLERK|CLERK|TFrameList::SaveToDb"}));
  const std::string module = test::Value(db, "SELECT DISTINCT UD_MOD AS V FROM M_RESFRAME");
  EXPECT_EQ(module, "frames_test::aclasses");

  TFrameList back(clock);
  std::string error;
  ASSERT_TRUE(back.LoadFromDb(db, "R1", "20060101", error)) << error;
  EXPECT_EQ(Ranges(back), (Strings{"0 20060101 　 08:00 ～ 　 12:00", "0 20060101 　 13:00 ～ 　 17:00",
                                   "1 20060101 　 22:00 ～ 翌 06:00"}));
  EXPECT_EQ(back.GetFrame(2).Length(), 480);
}

TEST_F(FrameListDb, RowsOfFrames) {
  OpenOwnFile({kResource});
  const struct {
    const char* what;
    std::vector<TOpeFrame> frames;
    Strings rows;
  } cases[] = {
      {"ending at midnight: one row", {F(0, "16:00", "00:00", 1)}, {"20060101|200601011600|0|480"}},
      {"a whole day from 08:00",
       {F(0, "08:00", "08:00", 1)},
       {"20060101|200601010800|0|960", "20060101|200601020000|0|480"}},
      {"a whole day from midnight", {F(0, "00:00", "00:00", 1)}, {"20060101|200601010000|0|1440"}},
      {"the stop frame alone", {TOpeFrame()}, {"20060101|200601010000|0|0"}},
      {"length 0 among others", {F(0, "08:00", "09:00"), F(0, "10:00", "10:00")}, {"20060101|200601010800|0|60"}},
      // Written a day earlier when the first frame starts on the next day.
      {"starting on the next day", {F(0, "01:00", "03:00", 1, 1)}, {"20060101|200601010100|0|120"}},
      {"no frames", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFrameList list(clock);
    for (const TOpeFrame& f : c.frames) list.Add(f);
    std::string error;
    ASSERT_TRUE(list.SaveResFrames(db, "R1", "2006/01/01", error)) << error;
    EXPECT_EQ(Stored("M_RESFRAME", "R1", "20060101"), c.rows);
  }
  // The other history row is left alone.
  ASSERT_EQ(Exec(db,
                 "INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES "
                 "('R1', '20060201', '200602010800', 0, 60)"),
            "");
  TFrameList list(clock);
  SaveExample(list);
  EXPECT_EQ(Stored("M_RESFRAME", "R1", "20060201"), (Strings{"20060201|200602010800|0|60"}));
}

TEST_F(FrameListDb, LoadingJoinsRowsOfOneKind) {
  OpenOwnFile({kResource, kNeighbours});
  ASSERT_EQ(Exec(db,
                 "INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES "
                 "('R1', '20060201', '200602010800', 0, 240), ('R1', '20060201', '200602011200', 0, 60), "
                 "('R1', '20060201', '200602011300', 1, 60), ('R1', '20060201', '200602011500', 1, 60)"),
            "");
  TFrameList list(clock);
  std::string error;
  ASSERT_TRUE(list.LoadFromDb(db, "R1", "20060201", error)) << error;
  EXPECT_EQ(Ranges(list), (Strings{"0 20060201 　 08:00 ～ 　 13:00", "1 20060201 　 13:00 ～ 　 14:00",
                                   "1 20060201 　 15:00 ～ 　 16:00"}));

  // A date's frames get the date as base date; its night across midnight is one.
  TFrameList dated(clock);
  ASSERT_TRUE(dated.LoadDateFrames(db, "C1", "20060120", error)) << error;
  EXPECT_EQ(Ranges(dated), (Strings{"1 20060120 　 23:00 ～ 翌 02:00"}));

  // The same rows from a query the caller opened.
  TQuery query(&db);
  ASSERT_TRUE(
      query.OpenRecordSet("SELECT APP_DT, ST_TM, DN_FG, OPE_LN FROM M_RESFRAME WHERE RES_ID = 'R1' "
                          "ORDER BY DN_FG, ST_TM"));
  TFrameList fromQuery(clock);
  EXPECT_TRUE(fromQuery.LoadFromQuery(query));
  EXPECT_EQ(Ranges(fromQuery), Ranges(list));

  TFrameList none(clock);
  ASSERT_TRUE(none.LoadFromDb(db, "R1", "20060301", error));
  EXPECT_EQ(none.Count(), 0);
  ASSERT_EQ(Exec(db, "DROP TABLE M_RESFRAME"), "");
  EXPECT_FALSE(none.LoadFromDb(db, "R1", "20060201", error));
  EXPECT_NE(error.find("M_RESFRAME"), std::string::npos) << error;
}

TEST_F(FrameListDb, ClippingAtTheNeighbouringDays) {
  OpenOwnFile({kNeighbours});
  const struct {
    const char* what;
    const char* date;
    const char* dates;
    std::vector<TOpeFrame> frames;
    Strings rows;
  } cases[] = {
      // The 9th's night (basic frames in force) ends at 06:00; the 11th
      // (per-date frames) starts at 07:00.
      {"previous night, next day's first start",
       "20060110",
       "20060110",
       {F(0, "05:00", "12:00"), F(1, "20:00", "09:00", 1)},
       {"200601100600|0|360", "200601102000|1|240", "200601110000|1|420"}},
      {"the stop frame after that night", "20060110", "20060110", {TOpeFrame()}, {"200601100000|0|0"}},
      {"a frame inside that night", "20060110", "20060110", {F(0, "05:00", "06:00")}, {"200601100500|0|0"}},
      {"the previous day edited too",
       "20060110",
       "20060109,20060110",
       {F(0, "05:00", "12:00")},
       {"200601100500|0|420"}},
      {"after the company holiday", "20060116", "20060116", {F(0, "05:00", "12:00")}, {"200601160500|0|420"}},
      // The 20th's per-date night ends at 02:00 of the 21st.
      {"previous per-date night", "20060121", "20060121", {F(0, "01:00", "05:00")}, {"200601210200|0|180"}},
      // The next day's basic frames begin at 08:00.
      {"cut at the next day's basic frame",
       "20060112",
       "20060112",
       {F(1, "22:00", "10:00", 1)},
       {"200601122200|1|120", "200601130000|1|480"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFrameList list(clock);
    for (const TOpeFrame& f : c.frames) list.Add(f);
    list.SetEditDates(c.dates);
    std::string error;
    ASSERT_TRUE(list.SaveDateFrames(db, "C1", c.date, error)) << error;
    Strings rows;
    for (const std::string& row : Stored("M_RESCALDETAIL", "C1", c.date)) {
      EXPECT_EQ(row.substr(0, 9), std::string(c.date) + "|");
      rows.push_back(row.substr(9));
    }
    EXPECT_EQ(rows, c.rows);
  }
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM M_RESCALDETAIL WHERE OPE_LN < 0"), "0");
}

TEST_F(FrameListDb, AFailingLookupFailsTheSaveAndTheRollbackUndoesIt) {
  OpenOwnFile({kNeighbours});
  ASSERT_EQ(Exec(db, "DROP TABLE M_CALENDAR"), "");
  const std::string before = test::ReadFileBytes(test::TestBinDir() + file);
  {
    TScopedTransaction transaction(db);
    ASSERT_TRUE(transaction.Begun());
    TFrameList list(clock);
    list.Add(F(0, "05:00", "12:00"));
    list.SetEditDates("20060110");
    std::string error;
    EXPECT_FALSE(list.SaveDateFrames(db, "C1", "20060110", error));
    EXPECT_NE(error.find("SELECT REC_DT, HOL_FG FROM M_CALENDAR WHERE (REC_DT = '20060109') AND (HOL_FG = 1)"),
              std::string::npos)
        << error;
    // The old frames were deleted already; nothing was written unclipped.
    EXPECT_EQ(Stored("M_RESCALDETAIL", "C1", "20060110"), Strings{});
    EXPECT_TRUE(transaction.Rollback());
  }
  EXPECT_EQ(Stored("M_RESCALDETAIL", "C1", "20060110"), (Strings{"20060110|200601100900|0|60"}));
  EXPECT_TRUE(test::ReadFileBytes(test::TestBinDir() + file) == before);
}

TEST_F(FrameListDb, TheBoardReadsWhatTheListWrote) {
  OpenOwnFile({kResource});
  TFrameList list(clock);
  SaveExample(list);

  auto jan = [](int day) { return TDateTimeEx::FromParts(2006, 1, day); };
  TDatabaseData fromFile;
  ASSERT_EQ(fromFile.ReadResource(db), 1) << fromFile.LastError();
  ASSERT_EQ(fromFile.BuildTime(db, jan(1), jan(5)), 1) << fromFile.LastError();

  test::TCacheBuilder b;
  b.Resource("R1");
  b.History("R1", jan(1), 1000, "T1").Day("08:00", 240).Day("13:00", 240).Night("22:00", 480);
  b.History("R1", TDateTimeEx::FromParts(2006, 2, 1), 1000, "T1");
  TDatabaseData byCode;
  ASSERT_EQ(b.Build(byCode, jan(1), jan(5)), 1) << byCode.LastError();

  const auto built = test::BuiltFrames(fromFile, {"R1"});
  EXPECT_EQ(built.size(), 5u);
  EXPECT_EQ(built.at("R1 01-02"),
            "D 08:00+240 1000/T1, D 13:00+240 1000/T1, N 22:00+120 1000/T1, N 01-03 00:00+360 1000/T1");
  EXPECT_EQ(test::BuiltFrames(byCode, {"R1"}), built);
}

}  // namespace
}  // namespace mirelo
