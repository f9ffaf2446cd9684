// The company calendar without widgets: the statement each day gets, REC_DT
// texts, the month's load and counts, and a save that fails on a data file
// read through the real dbbridge.so.
#include <gtest/gtest.h>

#include "dbtest.h"
#include "logic/calendartable.h"

namespace mirelo::calentry {
namespace {

using test::Exec;
using Rows = std::vector<std::string>;

// The audit texts land in the statements as given: "C" in CR_DT, "U" in UD_DT, "ADMIN" in CR_USR
// and UD_USR, and the module and function in UD_MOD and UD_FNC. This lets each expected statement
// be matched text for text.
TAuditInfo Audit() { return TAuditInfo{"ADMIN", "52calentry.qmx::MainUnit", "TFrmMain::UpdateRecord", "C", "U"}; }

// The cases cover how DayStatement decides. With no row, it inserts unless the day is a working
// day without a remark. With remarkOnly, it keeps the row's HOL_FG: a working-day row left without
// a remark is deleted, and a holiday row only has its REMARK set, with quotes doubled as in
// 'a''b'. Otherwise a working day without a remark deletes the row, and any other change updates
// HOL_FG and REMARK.
TEST(DayStatement, EveryRowOfTheTable) {
  struct Case {
    bool hasRow;
    const char* rowHolFg;
    bool remarkOnly;
    int holFg;
    const char* remark;
    // Most cases give only the start of the statement, because the audit columns that follow are
    // the same in every case.
    const char* expected;  // the statement's start, "" for none
  };
  const Case cases[] = {
      {false, "", false, 1, "", "INSERT INTO M_CALENDAR (REC_DT,HOL_FG,REMARK,CR_DT,CR_USR,UD_DT,UD_MOD,UD_FNC,UD_USR) "
                               "VALUES ('20261207',1,NULL,'C','ADMIN','U','52calentry.qmx::MainUnit',"
                               "'TFrmMain::UpdateRecord','ADMIN')"},
      {false, "", true, 1, "x", "INSERT INTO M_CALENDAR (REC_DT,HOL_FG,REMARK,CR_DT,CR_USR,UD_DT,UD_MOD,UD_FNC,UD_USR) "
                                "VALUES ('20261207',1,'x',"},
      {false, "", false, 0, "朝礼", "INSERT INTO M_CALENDAR (REC_DT,HOL_FG,REMARK,CR_DT,CR_USR,UD_DT,UD_MOD,UD_FNC,UD_USR) "
                                    "VALUES ('20261207',0,'朝礼',"},
      {false, "", false, 0, "", ""},
      {false, "", true, 0, "", ""},
      {true, "0", true, 0, "", "DELETE FROM M_CALENDAR WHERE REC_DT='20261207'"},
      {true, "1", true, 0, "", "UPDATE M_CALENDAR SET REMARK=NULL,UD_DT='U',UD_MOD='52calentry.qmx::MainUnit',"
                               "UD_FNC='TFrmMain::UpdateRecord',UD_USR='ADMIN' WHERE REC_DT='20261207'"},
      {true, "0", true, 1, "a'b", "UPDATE M_CALENDAR SET REMARK='a''b',"},
      {true, "1", false, 0, "", "DELETE FROM M_CALENDAR WHERE REC_DT='20261207'"},
      {true, "1", false, 0, "午後休", "UPDATE M_CALENDAR SET HOL_FG=0,REMARK='午後休',UD_DT='U',"},
      {true, "0", false, 1, "", "UPDATE M_CALENDAR SET HOL_FG=1,REMARK=NULL,"},
  };
  for (const Case& c : cases) {
    const std::string sql = DayStatement("20261207", c.hasRow, c.rowHolFg, c.remarkOnly, c.holFg, c.remark, Audit());
    SCOPED_TRACE(sql);
    // An empty expectation means no statement at all.
    if (*c.expected == '\0')
      EXPECT_EQ(sql, "");
    else
      EXPECT_EQ(sql.substr(0, std::string(c.expected).size()), c.expected);
  }
}

// Only an eight-digit date that exists gives a day number. 20261307 has month 13, and 20260229
// falls in a year without a leap day, so both give 0, as does any other length or text.
TEST(RecDtDay, OnlyAValidEightDigitDate) {
  EXPECT_EQ(RecDtDay("20261207"), TDateTimeEx::FromParts(2026, 12, 7).DayNumber());
  for (const char* text : {"2026120", "202612070", "20261307", "20260229", "2026-1-7", "abcdefgh", ""})
    EXPECT_EQ(RecDtDay(text), 0) << text;
  // Get(6, 7) reaches slot 48, so the two-argument form counts rows from one above the first row
  // of days: (7 - 1) * 7 + 6 = 48.
  TMCalendarTable table;
  table.Set(48, TMCalendarRecord{"x", 1, "y"});
  table.Set(49, TMCalendarRecord{"z", 1, "z"});
  EXPECT_EQ(table.Get(6, 7).RecDt, "x");
  // Slot 49 lies past the table, so the record set there cannot be read back. Slot 49 and slot -1
  // both read as an empty record.
  EXPECT_EQ(table.Get(49).RecDt, "");
  EXPECT_EQ(table.Get(-1).HolFg, 0);
}

class CalendarData : public test::DbTest {};

TEST_F(CalendarData, TheMonthIsReadWithItsCounts) {
  // The rows are placed around the grid that starts Sunday 2026-11-29. There are days before and
  // after December, one day past the grid's 42 days, and one REC_DT of seven digits that matches
  // no day.
  OpenOwnFile({"INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261129', 1, '前月');",
               "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261201', 1, NULL);",
               "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261215', 0, '朝礼');",
               "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261231', 1, NULL);",
               "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20270109', 1, '翌月');",
               "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20270110', 1, 'past the grid');",
               "INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('2026121', 1, 'no date');"});
  const int32_t first = TDateTimeEx::FromParts(2026, 11, 29).DayNumber();
  TMCalendarTable table;
  TMonthCounts counts;
  std::string error;
  // The bounds of the month are first + 2 = December 1 and first + 32 = December 31. Only holidays
  // inside the month are counted: December 1 and 31 are, while November 29 and January 9 are not.
  // That gives 2 holidays, 31 days and 31 - 2 = 29 business days.
  ASSERT_TRUE(LoadMonth(db, first, first + 2, first + 32, table, counts, error)) << error;
  EXPECT_EQ(counts.days, 31);
  EXPECT_EQ(counts.holidays, 2);
  EXPECT_EQ(counts.BusinessDays(), 29);
  // Slots count from the grid's first day: 0 is November 29, 16 is December 15, 41 is January 9
  // and 42 is past the grid.
  EXPECT_EQ(table.Get(0).Remark, "前月");
  EXPECT_EQ(table.Get(0).HolFg, 1);
  EXPECT_EQ(table.Get(16).Remark, "朝礼");
  EXPECT_EQ(table.Get(41).Remark, "翌月");
  EXPECT_EQ(table.Get(3).RecDt, "20261202") << "a day without a row";
  EXPECT_EQ(table.Get(42).RecDt, "") << "the grid's 42 days only";

  // A missing table: the query's text, the bare days.
  ASSERT_EQ(Exec(db, "ALTER TABLE M_CALENDAR RENAME TO M_CALENDAR_OLD"), "");
  // After a failed load, the table still holds every REC_DT of the grid but no holiday flags, and
  // the error names the table.
  EXPECT_FALSE(LoadMonth(db, first, first + 2, first + 32, table, counts, error));
  EXPECT_NE(error.find("M_CALENDAR"), std::string::npos) << error;
  EXPECT_EQ(table.Get(0).RecDt, "20261129");
  EXPECT_EQ(table.Get(0).HolFg, 0);
  // The list starts non-empty so the test can show that a failed PlanSave empties it rather than
  // leaving old statements.
  std::vector<std::string> statements{"x"};
  EXPECT_FALSE(PlanSave(db, {"20261201"}, false, 1, "", Audit(), statements, error));
  EXPECT_TRUE(statements.empty()) << "a failed read decides nothing";
}

TEST_F(CalendarData, ASaveRunsWholeOrNotAtAll) {
  OpenOwnFile({"INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) VALUES ('20261202', 1, NULL);"});
  std::vector<std::string> statements;
  std::string error;
  // A working day without a remark needs no row. December 1 and 3 have none, so they give no
  // statement, and December 2 only has its holiday row deleted.
  ASSERT_TRUE(PlanSave(db, {"20261201", "20261202", "20261203"}, false, 0, "", Audit(), statements, error));
  EXPECT_EQ(statements, (Rows{"DELETE FROM M_CALENDAR WHERE REC_DT='20261202'"}));
  // The new plan replaces the earlier one rather than adding to it: one statement per day, INSERT,
  // UPDATE, INSERT.
  ASSERT_TRUE(PlanSave(db, {"20261201", "20261202", "20261203"}, false, 1, "棚卸", Audit(), statements, error));
  ASSERT_EQ(statements.size(), 3u);
  // An insert placed right after the one for December 1 breaks the key. The error must carry the
  // database's duplicate message, and no row may change.
  statements.insert(statements.begin() + 2, "INSERT INTO M_CALENDAR (REC_DT, HOL_FG) VALUES ('20261201', 1)");
  EXPECT_FALSE(RunSave(db, statements, error));
  EXPECT_NE(error.find("値が重複している"), std::string::npos) << error;
  EXPECT_EQ(test::Rows(db, "SELECT * FROM M_CALENDAR", {"REC_DT", "HOL_FG", "REMARK"}), (Rows{"20261202|1|"}));
  statements.erase(statements.begin() + 2);
  ASSERT_TRUE(RunSave(db, statements, error)) << error;
  EXPECT_EQ(test::Rows(db, "SELECT * FROM M_CALENDAR ORDER BY REC_DT", {"REC_DT", "HOL_FG", "REMARK"}),
            (Rows{"20261201|1|棚卸", "20261202|1|棚卸", "20261203|1|棚卸"}));
  EXPECT_TRUE(RunSave(db, {}, error)) << "an empty save";

  // A commit the engine refuses (a deferred key check) is no success.
  ASSERT_EQ(Exec(db, "CREATE TABLE T_REF (ID TEXT PRIMARY KEY)"), "");
  ASSERT_EQ(Exec(db, "CREATE TABLE T_KID (ID TEXT REFERENCES T_REF(ID) DEFERRABLE INITIALLY DEFERRED)"), "");
  // The deferred key check runs only when the connection enforces foreign keys. The check then
  // fails at commit, so the DELETE must be rolled back, leaving the three rows.
  if (test::Value(db, "PRAGMA foreign_keys", "foreign_keys") == "1") {
    EXPECT_FALSE(RunSave(db, {"DELETE FROM M_CALENDAR", "INSERT INTO T_KID VALUES ('none')"}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM M_CALENDAR"), "3");
  }
}

}  // namespace
}  // namespace mirelo::calentry
