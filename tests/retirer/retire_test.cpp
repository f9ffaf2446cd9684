// The deletion of the data-retirement screen without widgets, on the
// fixture through the real dbbridge.so: what goes with the orders, where
// the calendars are cut, and that every failure that ends it leaves every
// table as it was.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/clock.h"
#include "core/scopedtransaction.h"
#include "core/valstorecall.h"
#include "logic/orderlist.h"
#include "logic/retire.h"
#include "retirerfixture.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using retirer::RetireOrders;
using retirer::TRetireOutcome;
using test::DaysIn;
using test::DumpTables;
using test::Exec;
using test::OrdersIn;
using Strings = std::vector<std::string>;

const TDateTimeEx kNow = TDateTimeEx::FromParts(2026, 12, 14, 9, 0);
const Strings kOrderStamps = {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED", "T_MNFDATA_CHANGED"};

// A clock that throws once armed, as anything may inside the deletion.
class TThrowingClock : public TClock {
 public:
  TDateTimeEx Now() const override { throw std::runtime_error("時計が壊れました"); }
};

class Retire : public test::DbTest {
 protected:
  void Open(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> sql = {test::ReadFileBytes(RETIRER_FIXTURE)};
    sql.insert(sql.end(), extra.begin(), extra.end());
    OpenOwnFile(sql);
  }
  TRetireOutcome Run(const Strings& ids, const TClock& clock) { return RetireOrders(db, clock, ids, log); }
  TRetireOutcome Run(const Strings& ids) { return Run(ids, TFixedClock(kNow)); }

  TLogControl log;
};

// What the list's cells and count show, and how it is chosen.
TEST(RetireList, CellsCountAndCondition) {
  using retirer::TCellKind;
  struct Cell {
    TCellKind kind;
    const char* value;
    const char* shown;
  };
  const Cell cells[] = {
      {TCellKind::Money, "2345678.5", "\u00a52,345,679"}, {TCellKind::Money, "-1500", "\u00a5-1,500"},
      {TCellKind::Money, "", ""},                          {TCellKind::Date, "202512142359", "2025/12/14"},
      {TCellKind::Date, "20251215", "2025/12/15"},         {TCellKind::Date, "", ""},
      {TCellKind::Text, "A1", "A1"},
  };
  for (const Cell& c : cells) EXPECT_EQ(retirer::CellText(c.kind, c.value), c.shown) << c.value;
  EXPECT_EQ(retirer::LampIndex("2", 2, 3), 2);
  EXPECT_EQ(retirer::LampIndex("7", 2, 3), 3);
  EXPECT_EQ(retirer::LampIndex("", 2, 3), -1);

  TReplaceStrings plain(nullptr);
  EXPECT_EQ(retirer::CountText(plain, 2, 3), "削除対象 2 件 / 登録数 3 件");
  // A term replaced by a text that is no format leaves the pattern.
  TValStoreCall store;
  store.SetValue("REPLACE_STRINGS", "\"削除対象,対象\",\"登録数,%s\"");
  EXPECT_EQ(retirer::CountText(TReplaceStrings(&store), 2, 3), "削除対象 2 件 / 登録数 3 件");
  store.SetValue("REPLACE_STRINGS", "\"削除対象,退役対象\"");
  EXPECT_EQ(retirer::CountText(TReplaceStrings(&store), 2, 3), "退役対象 2 件 / 登録数 3 件");
  store.DeleteValue("REPLACE_STRINGS");

  retirer::TListCriterion criterion;
  const struct {
    TDateTimeEx limit;
    const char* condition;
  } days[] = {
      {TDateTimeEx::FromParts(2025, 12, 14, 17, 30), " AND (O.PAY_DT < '20251215') "},
      {TDateTimeEx::FromParts(2025, 12, 31), " AND (O.PAY_DT < '20260101') "},
      // The last day a date can hold: its next day has no four-digit year.
      {TDateTimeEx::FromParts(9999, 12, 31), " AND (O.PAY_DT < '999912312400') "},
  };
  for (const auto& d : days) {
    criterion.LimitDate = d.limit;
    EXPECT_EQ(retirer::ListCondition(criterion), d.condition);
  }
  criterion.ByDueDate = false;
  criterion.LastId = "N'1";
  EXPECT_EQ(retirer::ListCondition(criterion), " AND (O.ODR_ID <= 'N''1')");
  criterion.FirstId = "A1";
  EXPECT_EQ(retirer::ListCondition(criterion), " AND (O.ODR_ID BETWEEN 'A1' AND 'N''1')");
  criterion.LastId.clear();
  EXPECT_EQ(retirer::ListCondition(criterion), " AND (O.ODR_ID >= 'A1')");
  EXPECT_EQ(retirer::OrderByClause("", true), " ORDER BY O.ODR_ID");
  EXPECT_EQ(retirer::OrderByClause("D.IND_FG", false), " ORDER BY D.IND_FG DESC");
}

TEST(RetireStatements, EachOrderItsRowThenItsActualsInTheOrderGiven) {
  EXPECT_EQ(retirer::DeletionStatements({"A1", "O'X"}),
            (Strings{"DELETE FROM T_ORDER WHERE ODR_ID='A1'", "DELETE FROM T_MNFDATA WHERE ODR_ID='A1'",
                     "DELETE FROM T_ORDER WHERE ODR_ID='O''X'", "DELETE FROM T_MNFDATA WHERE ODR_ID='O''X'"}));
}

TEST(RetireCutOff, AYearBackPlusADayUnlessAJobStartsOnOrBeforeThatDay) {
  struct Case {
    TDateTimeEx now, earliest;
    const char* floor;
    const char* cut;
  };
  const Case cases[] = {
      {kNow, {}, "202512150900", "202512150900"},
      {kNow, TDateTimeEx::FromParts(2025, 6, 1, 8, 0), "202512150900", "202506010800"},
      // A job on the floor's day, even later on it, wins the tie of days.
      {kNow, TDateTimeEx::FromParts(2025, 12, 15, 17, 0), "202512150900", "202512151700"},
      {kNow, TDateTimeEx::FromParts(2025, 12, 16, 8, 0), "202512150900", "202512150900"},
      // A year before a leap day ends on the month's last day.
      {TDateTimeEx::FromParts(2028, 2, 29, 12, 0), {}, "202703011200", "202703011200"},
  };
  for (const Case& c : cases) {
    const TDateTimeEx floor = retirer::PruneFloor(c.now);
    EXPECT_EQ(floor.YYYYMMDDHHNN(), c.floor);
    EXPECT_EQ(retirer::PruneCutOff(floor, c.earliest).YYYYMMDDHHNN(), c.cut) << c.cut;
  }
}

// The orders go with their lines, jobs and actuals; the calendars are cut
// before the earliest remaining job or the floor, the cut-off's own day
// included; a calendar's stamp only when rows of it went.
TEST_F(Retire, OrdersGoWithTheirRowsAndTheCalendarsAreCutAtTheEarlierOfJobAndFloor) {
  struct Case {
    const char* name;
    std::vector<std::string> before;  // statements run first
    Strings ids;
    const char* cut;
    const char* orders;  // left in T_ORDER, T_ODRDETAIL, T_MNFINFO, T_MNFDATA
    const char* days;    // left in M_CALENDAR and M_RESCALENDAR
    Strings stamps;
  };
  const Case cases[] = {
      {"an earlier job than the floor: its day goes",
       {},
       {"A1", "A3"},
       "202506010800",
       "A2 N1 N2 N3 R1|A2 N1 N2 R1|A2 N1 N2 R1|A2",
       "20250602 20251215 20251216 20261214",
       {"M_CALENDAR_CHANGED", "M_RESCALENDAR_CHANGED"}},
      {"no job left: a year back plus one day",
       {},
       {"A1", "A2", "A3", "N1", "N2", "R1"},
       "202512150900",
       "N3|||",
       "20251216 20261214",
       {"M_CALENDAR_CHANGED", "M_RESCALENDAR_CHANGED"}},
      {"the earliest job after the floor",
       {},
       {"A1", "A2", "A3", "N1", "N2"},
       "202512150900",
       "N3 R1|R1|R1|",
       "20251216 20261214",
       {"M_CALENDAR_CHANGED", "M_RESCALENDAR_CHANGED"}},
      {"no calendar row before the cut-off: no calendar stamp",
       {"DELETE FROM M_CALENDAR WHERE REC_DT < '20250302'", "DELETE FROM M_RESCALENDAR WHERE HOL_DT < '20250302'"},
       {"A2"},
       "202503010800",
       "A1 A3 N1 N2 N3 R1|A1 A3 N1 N2 R1|A1 A3 N1 N2 R1|A1 A3",
       "20250601 20250602 20251215 20251216 20261214",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.before);
    const TRetireOutcome outcome = Run(c.ids);
    ASSERT_TRUE(outcome.Ok) << outcome.Error;
    EXPECT_EQ(outcome.CutOff.YYYYMMDDHHNN(), c.cut);
    EXPECT_EQ(OrdersIn(db, "T_ORDER") + "|" + OrdersIn(db, "T_ODRDETAIL") + "|" + OrdersIn(db, "T_MNFINFO") + "|" +
                  OrdersIn(db, "T_MNFDATA"),
              c.orders);
    EXPECT_EQ(DaysIn(db, "M_CALENDAR", "REC_DT"), c.days);
    EXPECT_EQ(DaysIn(db, "M_RESCALENDAR", "HOL_DT"), c.days);
    EXPECT_EQ(DaysIn(db, "M_RESCALDETAIL", "HOL_DT"), c.days);
    Strings stamps = c.stamps;
    stamps.insert(stamps.end(), kOrderStamps.begin(), kOrderStamps.end());
    EXPECT_EQ(outcome.Stamps, stamps);
    TearDown();
    SetUp();
  }
}

// Every failure that ends the retirement leaves every table row for row as
// it was, says why and gives no stamp; the connection works afterwards.
TEST_F(Retire, AFailureLeavesEveryTableAsItWas) {
  struct Case {
    const char* name;
    std::vector<std::string> setup;
    bool throwingClock;
    const char* error;  // a part of the error text
  };
  const Case cases[] = {
      {"the second order's actuals refused",
       {"CREATE TRIGGER REFUSE_ACTUALS BEFORE DELETE ON T_MNFDATA WHEN OLD.ODR_ID = 'A2' "
        "BEGIN SELECT RAISE(ABORT, 'actuals refused'); END;"},
       false,
       "actuals refused"},
      {"the commit refused by a deferred key to a deleted order",
       {"CREATE TABLE X_HOLD (ODR_ID TEXT REFERENCES T_ORDER (ODR_ID) DEFERRABLE INITIALLY DEFERRED);",
        "INSERT INTO X_HOLD (ODR_ID) VALUES ('A3');"},
       false,
       "FOREIGN KEY"},
      {"the engine ends the transaction at the company calendar",
       {"CREATE TRIGGER END_CALENDAR BEFORE DELETE ON M_CALENDAR "
        "BEGIN SELECT RAISE(ROLLBACK, 'calendar refused'); END;"},
       false,
       "calendar refused"},
      {"an exception inside the deletion", {}, true, "時計が壊れました"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.setup);
    const Strings before = DumpTables(db);
    TRetireOutcome outcome;
    if (c.throwingClock) {
      try {
        Run({"A1", "A2", "A3"}, TThrowingClock());
        ADD_FAILURE() << "no exception";
      } catch (const std::runtime_error& e) {
        outcome.Error = e.what();
      }
    } else {
      outcome = Run({"A1", "A2", "A3"});
    }
    EXPECT_FALSE(outcome.Ok);
    EXPECT_NE(outcome.Error.find(c.error), std::string::npos) << outcome.Error;
    EXPECT_TRUE(outcome.Stamps.empty());
    EXPECT_EQ(DumpTables(db), before);
    EXPECT_EQ(Exec(db, "UPDATE T_ORDER SET REMARK = 'x' WHERE ODR_ID = 'R1'"), "");
    EXPECT_FALSE(db.InTransaction());
    TearDown();
    SetUp();
  }
}

// A calendar statement that fails while the transaction stays open only
// leaves its stamp out; the orders and the other calendar still go.
TEST_F(Retire, ACalendarFailureInAnOpenTransactionOnlyLeavesItsStampOut) {
  Open({"CREATE TRIGGER KEEP_RESCALENDAR BEFORE DELETE ON M_RESCALENDAR "
        "BEGIN SELECT RAISE(ABORT, 'kept'); END;"});
  const TRetireOutcome outcome = Run({"A1", "A3"});
  ASSERT_TRUE(outcome.Ok) << outcome.Error;
  Strings stamps = {"M_CALENDAR_CHANGED"};
  stamps.insert(stamps.end(), kOrderStamps.begin(), kOrderStamps.end());
  EXPECT_EQ(outcome.Stamps, stamps);
  EXPECT_EQ(OrdersIn(db, "T_ORDER"), "A2 N1 N2 N3 R1");
  EXPECT_EQ(DaysIn(db, "M_CALENDAR", "REC_DT"), "20250602 20251215 20251216 20261214");
  EXPECT_EQ(DaysIn(db, "M_RESCALENDAR", "HOL_DT"), "20250301 20250601 20250602 20251215 20251216 20261214");
}

}  // namespace
}  // namespace mirelo
