// The statements the actual-results screen loads with against the texts
// they stand for: on a shopgen shop with its years of history, for busy,
// outside and idle resources, every period case and status mode, both give
// the same rows (every column), in the same order where the text orders
// them or the engine's table scan does. And the load of the data model
// reads what the texts select. The board's plan query likewise.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/query.h"
#include "core/textformat.h"
#include "dbtest.h"
#include "logic/loadsql.h"
#include "model/databasedata.h"
#include "model/linknodemanager.h"
#include "shopgen/shopgen.h"

namespace mirelo::actuals {
namespace {

const std::vector<std::string> kOrderColumns = {"ODR_ID", "PR_NM", "PAY_DT", "BUD_CT", "CST_NM", "INC_DT",
                                                "QTY_CT", "AMT_CT", "STS_FG", "RLT_FG", "REMARK", "CR_DT",
                                                "CR_USR", "UD_DT", "UD_MOD", "UD_FNC", "UD_USR"};
const std::vector<std::string> kLineColumns = {"ODR_ID", "DRW_ID", "PT_NM", "PAY_DT", "QTY_CT", "COM_DT",
                                               "IND_FG", "STS_FG", "RLT_FG", "REMARK", "CR_DT", "CR_USR",
                                               "UD_DT", "UD_MOD", "UD_FNC", "UD_USR"};
const std::vector<std::string> kJobColumns = {
    "ODR_ID", "DRW_ID", "CNT_ID", "MNF_ID", "DTL_ID", "SPC_ID", "LNK_ID", "MNF_CT", "MNF_TM", "RESGRP_ID",
    "RES_ID", "ST_TM",  "ED_TM",  "DN_FG",  "SC_FG",  "STS_FG", "RLT_FG", "REMARK", "ARV_FG", "MAN_CT",
    "ATT_FG", "ATT_RMK", "CR_DT", "CR_USR", "UD_DT",  "UD_MOD", "UD_FNC", "UD_USR"};

std::vector<std::string> Sorted(std::vector<std::string> rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

TDateTimeEx Day(int y, int m, int d) { return TDateTimeEx::FromParts(y, m, d); }

class ActualsFastLoad : public test::DbTest {
 protected:
  static void SetUpTestSuite() {
    shopgen::TShopParams params;
    params.jobs = 2000;
    sql_ = new std::string(shopgen::GenerateShop(params));
  }
  static void TearDownTestSuite() {
    delete sql_;
    sql_ = nullptr;
  }
  void SetUp() override {
    DbTest::SetUp();
    OpenOwnFile({*sql_});
  }
  // The busiest in-house resource, the busiest outside one, and one
  // without any job.
  std::vector<std::string> Resources() {
    const char* busiest =
        "SELECT I.RES_ID AS V FROM T_MNFINFO I, M_RESOURCE R WHERE I.RES_ID = R.RES_ID AND R.OUT_FG = %d "
        "GROUP BY I.RES_ID ORDER BY COUNT(*) DESC, I.RES_ID";
    std::vector<std::string> ids;
    for (int outside : {0, 1}) ids.push_back(test::Value(db, Format(busiest, {outside})));
    ids.push_back("ZZ");
    return ids;
  }

  static std::string* sql_;
};
std::string* ActualsFastLoad::sql_ = nullptr;

TEST_F(ActualsFastLoad, TheSameRowsInTheSameOrderAsTheTextsTheyStandFor) {
  const std::vector<std::string> resources = Resources();
  ASSERT_FALSE(resources[0].empty());
  ASSERT_FALSE(resources[1].empty());
  struct Period {
    TDateTimeEx start, end;
  };
  const Period periods[] = {{Day(2025, 12, 14), Day(2026, 12, 14)},
                            {Day(2026, 12, 14), Day(2027, 1, 31)},
                            {Day(2026, 11, 1), {}},
                            {{}, Day(2024, 6, 30)},
                            {{}, {}}};
  size_t compared = 0, rows = 0;
  for (const std::string& res : resources)
    for (const Period& period : periods)
      for (int mode = 0; mode <= 2; ++mode) {
        const TJoken filter{period.start, period.end, mode, res, ""};
        const TLoadSql part = MakeLoadSql(filter), fast = MakeFastLoadSql(filter);
        SCOPED_TRACE(res + " " + period.start.YYYYMMDDOrEmpty() + "-" + period.end.YYYYMMDDOrEmpty() + " mode " +
                     std::to_string(mode));
        const std::vector<std::string> lines = test::Rows(db, part.Lines, kLineColumns);
        EXPECT_EQ(test::Rows(db, fast.Lines, kLineColumns), lines);
        // The orders' text gives no order of its own (the engine's plan of
        // its two IN lists decides it): the same rows, as a set.
        EXPECT_EQ(Sorted(test::Rows(db, fast.Orders, kOrderColumns)), Sorted(test::Rows(db, part.Orders, kOrderColumns)));
        const std::vector<std::string> jobs = test::Rows(db, part.Jobs, kJobColumns);
        EXPECT_EQ(test::Rows(db, fast.Jobs, kJobColumns), jobs);
        ++compared;
        rows += lines.size() + jobs.size();
      }
  EXPECT_EQ(compared, 45u);
  EXPECT_GT(rows, 1000u) << "the shop's busy resources select many rows";
}

TEST_F(ActualsFastLoad, TheDataModelHoldsWhatTheTextsSelect) {
  const std::string res = Resources()[0];
  const TJoken filter{Day(2025, 12, 14), Day(2026, 12, 14), 2, res, ""};
  TDatabaseData data;
  TOrderLineSet lines;
  std::string error;
  ASSERT_TRUE(LoadDataModel(db, data, filter, lines, error)) << error;
  const TLoadSql part = MakeLoadSql(filter);
  TDatabaseData expected;
  ASSERT_EQ(expected.ReadOrder(db, part.Orders, part.Lines), 1);
  ASSERT_TRUE(expected.LinkNodeManager.Read(db, part.Jobs, false, &error)) << error;
  EXPECT_EQ(lines.size(), test::Rows(db, part.Lines, {"ODR_ID"}).size());
  EXPECT_EQ(data.OdrDetails().Count(), expected.OdrDetails().Count());
  EXPECT_EQ(data.Orders().Count(), expected.Orders().Count());
  std::vector<std::string> keys, expectedKeys;
  for (const auto& [key, job] : data.LinkNodeManager.Jobs()) keys.push_back(key);
  for (const auto& [key, job] : expected.LinkNodeManager.Jobs()) expectedKeys.push_back(key);
  EXPECT_EQ(keys, expectedKeys);
  EXPECT_GT(keys.size(), 0u);
}

// The board's plan query, driven from the open order lines.
TEST_F(ActualsFastLoad, ThePlanQueryGivesTheSameRowsInTheSameOrder) {
  ASSERT_EQ(test::Exec(db, "UPDATE T_ODRDETAIL SET STS_FG = 2 WHERE ODR_ID IN (SELECT ODR_ID FROM T_ORDER "
                           "WHERE ODR_ID LIKE '%1')"),
            "")
      << "some open lines finished, so that the text must leave their jobs out";
  const std::vector<std::string> part = test::Rows(db, TLinkNodeManager::kPlanQuery, kJobColumns);
  EXPECT_EQ(test::Rows(db, TLinkNodeManager::kFastPlanQuery, kJobColumns), part);
  EXPECT_GT(part.size(), 1000u);
  EXPECT_LT(part.size(), std::stoul(test::Value(db, "SELECT COUNT(*) AS V FROM T_MNFINFO"))) << "history left out";
}

}  // namespace
}  // namespace mirelo::actuals
