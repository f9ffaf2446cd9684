// Deleting orders and lines through the real library: the rows the data
// file's relations take along, the actuals deleted by statement, the
// order's status rolled up after a line went, the stamps, and a failure
// that leaves every row.
#include <gtest/gtest.h>

#include "core/noteboxcall.h"
#include "orderfixture.h"

namespace mirelo::orderentry::test {
namespace {

using OrderDelete = OrderDb;

// Rows per order in the four tables: "order|orders|lines|jobs|actuals".
std::vector<std::string> Counts(TDatabase& db) {
  return Rows(db,
              "SELECT O.ODR_ID AS ID, (SELECT COUNT(*) FROM T_ORDER WHERE ODR_ID = O.ODR_ID) AS A, "
              "(SELECT COUNT(*) FROM T_ODRDETAIL WHERE ODR_ID = O.ODR_ID) AS B, "
              "(SELECT COUNT(*) FROM T_MNFINFO WHERE ODR_ID = O.ODR_ID) AS C, "
              "(SELECT COUNT(*) FROM T_MNFDATA WHERE ODR_ID = O.ODR_ID) AS D "
              "FROM (SELECT 'P1' AS ODR_ID UNION SELECT 'P2' UNION SELECT 'P3' UNION SELECT 'P4') O ORDER BY 1",
              {"ID", "A", "B", "C", "D"});
}

TEST_F(OrderDelete, AnOrderGoesWithItsLinesJobsAndActualsAlone) {
  OpenFixture();
  ASSERT_EQ(Counts(db), (std::vector<std::string>{"P1|1|8|27|0", "P2|1|2|2|1", "P3|1|2|2|3", "P4|1|1|1|0"}));
  const TSaveResult result = DeleteOrder(db, clock, "P3");
  ASSERT_EQ(result.Outcome, TSaveOutcome::Committed) << result.Error;
  EXPECT_EQ(Counts(db), (std::vector<std::string>{"P1|1|8|27|0", "P2|1|2|2|1", "P3|0|0|0|0", "P4|1|1|1|0"}));
  EXPECT_EQ(Published(result), (std::vector<std::string>{"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED",
                                                         "T_MNFDATA_CHANGED", "T_MNFINFO_CHANGED"}))
      << "no selection key";
}

// Lines at 0 and 2 roll the order up to 1; without the 0-line it is 2.
TEST_F(OrderDelete, DeletingALineRollsTheOrderUp) {
  OpenFixture();
  const TSaveResult result = DeleteDetail(db, clock, "P2", "L0");
  ASSERT_EQ(result.Outcome, TSaveOutcome::Committed) << result.Error;
  EXPECT_EQ(Counts(db)[1], "P2|1|1|1|1");
  EXPECT_EQ(Value(db, "SELECT STS_FG AS V FROM T_ORDER WHERE ODR_ID = 'P2'"), "2");
  EXPECT_EQ(Published(result),
            (std::vector<std::string>{"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFDATA_CHANGED",
                                      "T_MNFINFO_CHANGED", "MRL_SELECTED_ODR_ID=P2", "MRL_SELECTED_DRW_ID="}));

  // The line with the actual: its actual goes too.
  const TSaveResult second = DeleteDetail(db, clock, "P2", "L2");
  ASSERT_TRUE(second.Committed()) << second.Error;
  EXPECT_EQ(Counts(db)[1], "P2|1|0|0|0");
}

// A line without jobs, of an order whose status stays: no job or order
// stamp.
TEST_F(OrderDelete, ALineWithoutJobsStampsNoJobs) {
  OpenFixture();
  const TSaveResult result = DeleteDetail(db, clock, "P1", "D6");
  ASSERT_TRUE(result.Committed()) << result.Error;
  EXPECT_EQ(Published(result), (std::vector<std::string>{"T_ODRDETAIL_CHANGED", "T_MNFDATA_CHANGED",
                                                         "MRL_SELECTED_ODR_ID=P1", "MRL_SELECTED_DRW_ID="}));
}

// The actuals' DELETE fails after the order's: the order is back, with
// every line, job and actual, the box shows the database's reason, and
// nothing is stamped. The same for a line, and for its roll-up.
TEST_F(OrderDelete, AFailingDeleteLeavesEveryRow) {
  OpenFixture();
  const std::string before = FileBytes();
  const struct {
    const char* trigger;
    const char* reason;
    bool line;
    TSaveOutcome outcome;
  } cases[] = {
      {"CREATE TEMP TRIGGER Stop BEFORE DELETE ON T_MNFDATA BEGIN SELECT RAISE(ABORT, 'actuals kept'); END",
       "actuals kept", false, TSaveOutcome::StatementFailed},
      {"CREATE TEMP TRIGGER Stop BEFORE DELETE ON T_MNFDATA BEGIN SELECT RAISE(ABORT, 'actuals kept'); END",
       "actuals kept", true, TSaveOutcome::StatementFailed},
      {"CREATE TEMP TRIGGER Stop BEFORE UPDATE ON T_ORDER BEGIN SELECT RAISE(ABORT, 'order locked'); END",
       "order locked", true, TSaveOutcome::RollUpFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    ASSERT_EQ(Exec(db, c.trigger), "");
    const TSaveResult result = c.line ? DeleteDetail(db, clock, "P2", "L2") : DeleteOrder(db, clock, "P2");
    ASSERT_EQ(result.Outcome, c.outcome);
    EXPECT_NE(result.Error.find(c.reason), std::string::npos) << result.Error;
    EXPECT_EQ(SaveMessage(replace, result)[0], (TMessageLine{result.Error, TNoteboxCall::clRed}));
    EXPECT_TRUE(Published(result).empty());
    ASSERT_EQ(Exec(db, "DROP TRIGGER temp.Stop"), "");
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(Counts(db)[1], "P2|1|2|2|1");
  }
}

}  // namespace
}  // namespace mirelo::orderentry::test
