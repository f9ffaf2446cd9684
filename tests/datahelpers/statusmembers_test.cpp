// The status members of the order and routing saves on a real data file,
// each inside a transaction that is never committed: the order's held lines
// released after an order or line save (UpdateOdrDetailRTL), the routing
// save's roll-up of one line and its order (the two-key UpdateOdrDetail),
// and statements forced to fail, which leave nothing behind the rollback.
#include <gtest/gtest.h>

#include <functional>

#include "core/clock.h"
#include "core/scopedtransaction.h"
#include "core/valstorecall.h"
#include "dbtest.h"
#include "model/statusrollup.h"
#include "testsupport.h"

namespace mirelo {
namespace {

using Strings = std::vector<std::string>;
using test::Exec;
using test::Rows;

// P0 (flag 0) with held, deficient and released lines; P1 and P3 flagged
// unplanned, each with a held line. R1: lines at 0 whose jobs are all
// finished or not started; R2: a finished line without jobs, its order
// still 0; R3: a line whose jobs are finished, its order at 2 already.
const char kOrders[] = R"(
INSERT INTO T_ORDER (ODR_ID, STS_FG, RLT_FG, UD_FNC) VALUES
  ('P0', 0, 0, 'OLD'), ('P1', 0, 1, 'OLD'), ('P3', 0, 3, 'OLD'),
  ('R1', 0, 0, 'OLD'), ('R2', 0, 0, 'OLD'), ('R3', 2, 0, 'OLD');
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, STS_FG, RLT_FG, UD_FNC) VALUES
  ('P0', 'L1', 0, 4, 'OLD'), ('P0', 'L2', 0, 4, 'OLD'), ('P0', 'L3', 0, 2, 'OLD'), ('P0', 'L4', 0, 0, 'OLD'),
  ('P0', 'L5', 0, 1, 'OLD'), ('P1', 'L1', 0, 4, 'OLD'), ('P3', 'L1', 0, 4, 'OLD'),
  ('R1', 'A', 0, 0, 'OLD'), ('R1', 'B', 0, 0, 'OLD'), ('R2', 'C', 2, 0, 'OLD'), ('R3', 'E', 2, 0, 'OLD');
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, SPC_ID, STS_FG) VALUES
  ('R1', 'A', 0, 10, 'S-A1', 2), ('R1', 'A', 0, 20, 'S-A2', 2), ('R1', 'B', 0, 10, 'S-B1', 0),
  ('R3', 'E', 0, 10, 'S-E1', 2);
)";

class StatusMembers : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    store.SetValue("USER_NAME", "CLERK");
    OpenOwnFile({kOrders});
    before = Bytes();
    ASSERT_FALSE(before.empty());
  }
  void TearDown() override {
    store.DeleteValue("USER_NAME");
    DbTest::TearDown();
  }

  std::string Bytes() const { return test::ReadFileBytes(test::TestBinDir() + file); }
  Strings Lines(const std::string& odr) {
    return Rows(db,
                "SELECT DRW_ID, STS_FG, RLT_FG, UD_FNC FROM T_ODRDETAIL WHERE ODR_ID = '" + odr + "' ORDER BY DRW_ID",
                {"DRW_ID", "STS_FG", "RLT_FG", "UD_FNC"});
  }
  std::string Order(const std::string& odr) {
    return test::Value(db, "SELECT STS_FG & '|' & UD_FNC AS V FROM T_ORDER WHERE ODR_ID = '" + odr + "'");
  }

  TValStoreCall store;
  TFixedClock clock{TDateTimeEx::FromParts(2026, 12, 14, 9, 30)};
  std::string before;
};

TEST_F(StatusMembers, HeldLinesAreReleasedUnlessTheOrderIsUnplanned) {
  const struct {
    const char* what;
    const char* odr;
    int flag;
    bool changed;
  } cases[] = {
      {"order saved: flag 0 given", "P0", 0, true},
      {"line saved: flag 0 read", "P0", -1, true},
      {"flag 1 given", "P0", 1, false},
      {"flag 3 given", "P0", 3, false},
      {"flag 1 read", "P1", -1, false},
      {"flag 3 read", "P3", -1, false},
      {"a missing order", "NONE", -1, false},
      {"an unplanned order saved anew: flag 0 given", "P1", 0, true},
  };
  const std::string fn = "TRltFlgControl::UpdateOdrDetailRTL";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TScopedTransaction transaction(db);
    ASSERT_TRUE(transaction.Begun());
    const Strings p0 = Lines("P0"), p1 = Lines("P1");
    TRltFlgControl flags(db, clock);
    flags.ErrorText = "left over";
    ASSERT_TRUE(flags.UpdateOdrDetailRTL(c.odr, c.flag)) << flags.ErrorText;
    EXPECT_EQ(flags.ErrorText, "");
    EXPECT_EQ(flags.OdrDetailChanged, c.changed);
    EXPECT_FALSE(flags.MnfInfoChanged);
    if (c.changed && std::string(c.odr) == "P0") {
      EXPECT_EQ(Lines("P0"), (Strings{"L1|0|0|" + fn, "L2|0|0|" + fn, "L3|0|2|OLD", "L4|0|0|OLD", "L5|0|1|OLD"}));
      EXPECT_EQ(test::Value(db,
                            "SELECT UD_MOD & '|' & UD_USR & '|' & UD_DT AS V FROM T_ODRDETAIL WHERE "
                            "ODR_ID = 'P0' AND DRW_ID = 'L1'"),
                "datahelpers_test::stsclasses|CLERK|2026/12/14 09:30:00");
      // Nothing left to release: nothing is written.
      ASSERT_TRUE(flags.UpdateOdrDetailRTL(c.odr, c.flag));
      EXPECT_FALSE(flags.OdrDetailChanged);
    } else if (c.changed) {
      EXPECT_EQ(Lines("P1"), Strings{"L1|0|0|" + fn});
    } else {
      EXPECT_EQ(Lines("P0"), p0);
      EXPECT_EQ(Lines("P1"), p1);
    }
  }
  EXPECT_TRUE(Bytes() == before) << "the data file changed";
}

TEST_F(StatusMembers, TheRoutingSaveRollsUpOneLineAndMergesItsOrder) {
  const std::string fn = "TStatusUpdate::UpdateOdrDetail";
  {
    TScopedTransaction transaction(db);
    TStatusUpdate status(db, clock);
    // R1/A: its jobs are finished, so the line becomes 2; with B at 0 the
    // order is in progress.
    ASSERT_TRUE(status.UpdateOdrDetail("R1", "A")) << status.ErrorText;
    EXPECT_TRUE(status.OdrDetailChanged);
    EXPECT_TRUE(status.OrderChanged);
    EXPECT_EQ(Lines("R1"), (Strings{"A|2|0|" + fn, "B|0|0|OLD"}));
    EXPECT_EQ(Order("R1"), "1|" + fn);
    // Again: nothing to write.
    ASSERT_TRUE(status.UpdateOdrDetail("R1", "A")) << status.ErrorText;
    EXPECT_FALSE(status.OdrDetailChanged);
    EXPECT_FALSE(status.OrderChanged);
    // R1/B at 0 stays; the order stays 1.
    ASSERT_TRUE(status.UpdateOdrDetail("R1", "B")) << status.ErrorText;
    EXPECT_FALSE(status.OdrDetailChanged);
    EXPECT_FALSE(status.OrderChanged);

    // R2/C has no jobs: it keeps its 2, and the order is merged from it.
    ASSERT_TRUE(status.UpdateOdrDetail("R2", "C")) << status.ErrorText;
    EXPECT_FALSE(status.OdrDetailChanged);
    EXPECT_TRUE(status.OrderChanged);
    EXPECT_EQ(Lines("R2"), Strings{"C|2|0|OLD"});
    EXPECT_EQ(Order("R2"), "2|" + fn);
    // R3: line and order agree with the jobs already.
    ASSERT_TRUE(status.UpdateOdrDetail("R3", "E")) << status.ErrorText;
    EXPECT_FALSE(status.OdrDetailChanged);
    EXPECT_FALSE(status.OrderChanged);
    // A line that does not exist, of an order that does not exist.
    ASSERT_TRUE(status.UpdateOdrDetail("NONE", "X")) << status.ErrorText;
    EXPECT_FALSE(status.OdrDetailChanged);
    EXPECT_FALSE(status.OrderChanged);
  }
  EXPECT_TRUE(Bytes() == before) << "the data file changed";
  EXPECT_EQ(Order("R1"), "0|OLD");
}

// Each member against a statement made to fail: a table hidden behind a
// view without its columns, or a trigger that refuses the UPDATE after the
// member has written other rows. The member says false with the failing
// statement's text; the caller's rollback leaves the file as it was.
TEST_F(StatusMembers, AFailingStatementIsReportedAndLeavesNothingBehindTheRollback) {
  const struct {
    const char* what;
    const char* trap;  // a temporary object of the connection
    const char* drop;
    std::function<bool(TDatabase&, const TClock&, std::string&)> run;
    const char* statement;  // the start of the failing statement
  } cases[] = {
      {"the order's flag cannot be read", "CREATE TEMP VIEW T_ORDER AS SELECT 1 AS NOTHING", "DROP VIEW temp.T_ORDER",
       [](TDatabase& db, const TClock& clock, std::string& error) {
         TRltFlgControl flags(db, clock);
         const bool ok = flags.UpdateOdrDetailRTL("P0", -1);
         error = flags.ErrorText;
         return ok;
       },
       "SELECT RLT_FG FROM T_ORDER"},
      {"the held lines cannot be counted", "CREATE TEMP VIEW T_ODRDETAIL AS SELECT 1 AS NOTHING",
       "DROP VIEW temp.T_ODRDETAIL",
       [](TDatabase& db, const TClock& clock, std::string& error) {
         TRltFlgControl flags(db, clock);
         const bool ok = flags.UpdateOdrDetailRTL("P0", 0);
         error = flags.ErrorText;
         return ok;
       },
       "SELECT COUNT(*) AS DATA_CNT FROM T_ODRDETAIL"},
      {"the held lines cannot be released",
       "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON T_ODRDETAIL BEGIN SELECT RAISE(ABORT, 'refused'); END",
       "DROP TRIGGER temp.refuse",
       [](TDatabase& db, const TClock& clock, std::string& error) {
         TRltFlgControl flags(db, clock);
         const bool ok = flags.UpdateOdrDetailRTL("P0", 0);
         error = flags.ErrorText;
         return ok;
       },
       "UPDATE T_ODRDETAIL SET RLT_FG"},
      {"the joined line cannot be read", "CREATE TEMP VIEW T_MNFINFO AS SELECT 1 AS NOTHING",
       "DROP VIEW temp.T_MNFINFO",
       [](TDatabase& db, const TClock& clock, std::string& error) {
         TStatusUpdate status(db, clock);
         const bool ok = status.UpdateOdrDetail("R1", "A");
         error = status.ErrorText;
         return ok;
       },
       "SELECT MIN(D.STS_FG)"},
      {"the order cannot be written after its line was",
       "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON T_ORDER BEGIN SELECT RAISE(ABORT, 'refused'); END",
       "DROP TRIGGER temp.refuse",
       [](TDatabase& db, const TClock& clock, std::string& error) {
         TStatusUpdate status(db, clock);
         const bool ok = status.UpdateOdrDetail("R1", "A");
         EXPECT_TRUE(status.OdrDetailChanged);
         error = status.ErrorText;
         return ok;
       },
       "UPDATE T_ORDER SET STS_FG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      TScopedTransaction transaction(db);
      ASSERT_TRUE(transaction.Begun());
      ASSERT_EQ(Exec(db, c.trap), "");
      std::string error;
      EXPECT_FALSE(c.run(db, clock, error));
      EXPECT_NE(error.find(c.statement), std::string::npos) << error;
      ASSERT_EQ(Exec(db, c.drop), "");
    }
    EXPECT_TRUE(Bytes() == before) << "the data file changed";
  }
  EXPECT_EQ(Lines("R1"), (Strings{"A|0|0|OLD", "B|0|0|OLD"}));
  EXPECT_EQ(Lines("P0")[0], "L1|0|4|OLD");
}

}  // namespace
}  // namespace mirelo
