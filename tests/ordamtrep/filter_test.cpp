// The filter of the amount table by order over a data file of its own
// through the real dbbridge.so: the reload's checks, the LIKE operand, the
// WHERE texts run as written (the order numbers they find), the load
// window and the load with a span of neither day.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/database.h"
#include "datafile.h"
#include "logic/orderfilter.h"
#include "model/databasedata.h"
#include "model/orderamount.h"
#include "reportframe/likepattern.h"

namespace mirelo {
namespace {

using ordamtrep::TFilterCheck;
using ordamtrep::TOrderFilter;

// A098 "50%品" and A099 "500品" of two customers; A100 with the remark
// "50%引" and an actual on 15 January 2006; A101 whose only actual starts
// at 0:00 on 1 February; A099's actual on 2 February.
const char kShop[] = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES ('M1', 0, 1, 0, '旋盤');
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES ('M1', '20050101', 6000, 'T1');
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES ('M1', '20050101', '200501010800', 0, 480);
INSERT INTO T_ORDER (ODR_ID, PR_NM, CST_NM, REMARK, PAY_DT, BUD_CT, QTY_CT, STS_FG) VALUES
  ('A098', '50%品', 'Ａ商事', NULL, '20060131', 0, 1, 0), ('A099', '500品', 'Ｂ工業', NULL, '20060228', 0, 1, 1),
  ('A100', '製品', NULL, '50%引', '20060131', 0, 1, 2), ('A101', '製品', 'Ａ商事', NULL, '20060131', 0, 1, 2);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, STS_FG) VALUES
  ('A098', 'D1', '部品', '20060131', 1, 0), ('A099', 'D1', '部品', '20060228', 1, 1),
  ('A100', 'D1', '部品', '20060131', 1, 2), ('A101', 'D1', '部品', '20060131', 1, 2);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('A099', 'D1', 1, 10, 0, 'J99', 'J99', 1, 60, NULL, 'M1', '200602020800', '200602020900', 0, 1, 0),
  ('A100', 'D1', 1, 10, 0, 'J100', 'J100', 1, 60, NULL, 'M1', '200601150800', '200601150900', 0, 2, 0),
  ('A101', 'D1', 1, 10, 0, 'J101', 'J101', 1, 60, NULL, 'M1', '200601310800', '200601310900', 0, 2, 0);
INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, STS_FG) VALUES
  ('J99', '200602020800', 'A099', 'D1', 'M1', '200602020900', 60, 1, 60, 1),
  ('J100', '200601150800', 'A100', 'D1', 'M1', '200601150900', 60, 1, 60, 2),
  ('J101', '200602010000', 'A101', 'D1', 'M1', '200602010100', 60, 1, 60, 2);
)";

// At parses a day string into the "today" handed to GetDataWindow and LoadReportData as the point
// the load window is counted from.
TDateTimeEx At(const char* text) { return TDateTimeEx::Parse(text); }

// Each case starts from a filter whose days run 2006/01/01 to 2006/01/31 and applies its own
// change, and CheckFilter must return the listed result; the later cases show that swapped days
// count only while FltJSpan is on, that equal days pass, and that swapped numbers are reported
// before an empty status choice.
TEST(OrderFilter, TheReloadsChecksInTheirOrder) {
  struct Case {
    const char* why;
    std::function<void(TOrderFilter&)> set;
    TFilterCheck check;
  };
  // The why text of each case is streamed into the failure message, so a failing case names
  // itself.
  const Case cases[] = {
      {"the start values", [](TOrderFilter&) {}, TFilterCheck::Ok},
      {"A100 to A099", [](TOrderFilter& f) { f.FltST_ODR_ID = "A100", f.FltED_ODR_ID = "A099"; },
       TFilterCheck::OrdersSwapped},
      {"A099 to A100", [](TOrderFilter& f) { f.FltST_ODR_ID = "A099", f.FltED_ODR_ID = "A100"; }, TFilterCheck::Ok},
      {"days swapped", [](TOrderFilter& f) { f.FltST_DT = "2006/02/01", f.FltED_DT = "2006/01/31"; },
       TFilterCheck::DatesSwapped},
      {"days swapped, span off",
       [](TOrderFilter& f) { f.FltJSpan = false, f.FltST_DT = "2006/02/01", f.FltED_DT = "2006/01/31"; },
       TFilterCheck::Ok},
      {"one day", [](TOrderFilter& f) { f.FltST_DT = "2006/02/01", f.FltED_DT = "2006/02/01"; }, TFilterCheck::Ok},
      {"no status", [](TOrderFilter& f) { f.FltStsFg = {false, false, false}; }, TFilterCheck::NoStatus},
      {"orders before statuses",
       [](TOrderFilter& f) { f.FltST_ODR_ID = "B", f.FltED_ODR_ID = "A", f.FltStsFg = {false, false, false}; },
       TFilterCheck::OrdersSwapped},
  };
  // A fresh TOrderFilter per case keeps one case's changes out of the next.
  for (const Case& c : cases) {
    TOrderFilter f;
    f.FltST_DT = "2006/01/01";
    f.FltED_DT = "2006/01/31";
    c.set(f);
    EXPECT_EQ(ordamtrep::CheckFilter(f), c.check) << c.why;
  }
  // The three failing checks each have their own message text, compared here exactly as the screen
  // shows it.
  EXPECT_EQ(ordamtrep::FilterMessage(TFilterCheck::OrdersSwapped).text,
            "開始受注番号と終了受注番号が入れ替わっています。");
  EXPECT_EQ(ordamtrep::FilterMessage(TFilterCheck::DatesSwapped).text, "開始日と終了日が入れ替わっています。");
  EXPECT_EQ(ordamtrep::FilterMessage(TFilterCheck::NoStatus).text, "状態が選択されていません。");
}

// MakeLikePattern quotes the operand, puts '%' on the sides its two flags ask for, wraps '%' and
// '_' in brackets so they match literally, and doubles a quote; an empty text gives '%' alone.
TEST(OrderFilter, LikeOperands) {
  EXPECT_EQ(report::MakeLikePattern("", true, true), "'%'");
  EXPECT_EQ(report::MakeLikePattern("50%", true, true), "'%50[%]%'");
  EXPECT_EQ(report::MakeLikePattern("abc", true, true), "'%abc%'");
  EXPECT_EQ(report::MakeLikePattern("a_b", false, true), "'a[_]b%'");
  EXPECT_EQ(report::MakeLikePattern("abc", true, false), "'%abc'");
  EXPECT_EQ(report::MakeLikePattern("O'N", true, true), "'%O''N%'");
}

// The data file is built once for the suite from kShop, while each test opens its own connection
// and closes it again.
class OrderFilterSql : public ::testing::Test {
 protected:
  // If building fails, file_ stays empty and every SetUp stops at its first assertion instead of
  // opening a missing file.
  static void SetUpTestSuite() {
    std::string error;
    file_ = test::MakeDataFile("ordamtrep_filter", {kShop}, &error);
    ASSERT_FALSE(file_.empty()) << error;
  }
  void SetUp() override {
    ASSERT_FALSE(file_.empty());
    ASSERT_EQ(db.OpenDatabase(file_), "");
  }
  // Force-closing after each test lets the next SetUp open the same file anew.
  void TearDown() override { db.ForceCloseDatabase(); }

  static std::string file_;
  TDatabase db;
};
std::string OrderFilterSql::file_;

// Every filter runs through the window's four queries as written; the
// order numbers it finds are the list the model is built for.
TEST_F(OrderFilterSql, WhereTextsRunAsWritten) {
  // part is a piece that must appear in the generated WHERE text; orders is the list GetDataWindow
  // must return for the filter.
  struct Case {
    const char* why;
    std::function<void(TOrderFilter&)> set;
    std::string part;  // a part of the WHERE text ("" for none to look for)
    std::vector<std::string> orders;
  };
  // These are every order of kShop in ODR_ID order, the list a filter that restricts nothing
  // finds.
  const std::vector<std::string> all = {"A098", "A099", "A100", "A101"};
  // For the end day 2006/01/31 the bound becomes '200602010000', so A101's actual at 0:00 on 1
  // February is found and A099's on 2 February is not. Likewise an end day of 2006/01/14 becomes
  // '200601150000', which A100's actual at 08:00 on the 15th misses.
  const Case cases[] = {
      {"no condition, span off", [](TOrderFilter&) {}, "", all},
      {"only an end number", [](TOrderFilter& f) { f.FltED_ODR_ID = "A100"; }, "(ODR_ID <= 'A100')",
       {"A098", "A099", "A100"}},
      {"only a start number", [](TOrderFilter& f) { f.FltST_ODR_ID = "A100"; }, "(ODR_ID >= 'A100')",
       {"A100", "A101"}},
      {"both numbers", [](TOrderFilter& f) { f.FltST_ODR_ID = "A099", f.FltED_ODR_ID = "A100"; },
       "(ODR_ID BETWEEN 'A099' AND 'A100')", {"A099", "A100"}},
      {"product 50%", [](TOrderFilter& f) { f.FltPR_NM = "50%"; }, "(PR_NM LIKE '%50[%]%')", {"A098"}},
      {"product 50", [](TOrderFilter& f) { f.FltPR_NM = "50"; }, "(PR_NM LIKE '%50%')", {"A098", "A099"}},
      {"a quote in the product", [](TOrderFilter& f) { f.FltPR_NM = "O'N"; }, "(PR_NM LIKE '%O''N%')", {}},
      {"customer", [](TOrderFilter& f) { f.FltCST_NM = "Ａ商事"; }, "(CST_NM = 'Ａ商事')", {"A098", "A101"}},
      {"remark 50%", [](TOrderFilter& f) { f.FltREMARK = "50%"; }, "(REMARK LIKE '%50[%]%')", {"A100"}},
      {"仕掛中 and 完了", [](TOrderFilter& f) { f.FltStsFg = {false, true, true}; }, "(STS_FG IN (1, 2))",
       {"A099", "A100", "A101"}},
      {"完了 only", [](TOrderFilter& f) { f.FltStsFg = {false, false, true}; }, "(STS_FG IN (2))",
       {"A100", "A101"}},
      {"January 2006, the end day whole",
       [](TOrderFilter& f) { f.FltJSpan = true, f.FltST_DT = "2006/01/01", f.FltED_DT = "2006/01/31"; },
       "(ST_TM BETWEEN '200601010000' AND '200602010000')", {"A100", "A101"}},
      {"only a start day",
       [](TOrderFilter& f) { f.FltJSpan = true, f.FltST_DT = "2006/02/01"; }, "((ST_TM >= '200602010000')",
       {"A099", "A101"}},
      {"only an end day", [](TOrderFilter& f) { f.FltJSpan = true, f.FltED_DT = "2006/01/14"; },
       "((ST_TM <= '200601150000')", {}},
      {"span with neither day", [](TOrderFilter& f) { f.FltJSpan = true; }, "", all},
      {"order and span conditions",
       [](TOrderFilter& f) {
         // Only A098 and A101 belong to Ａ商事, and A098 has no actual, so only A101 (actual at 0:00
         // on 1 February, the inclusive bound) passes both subqueries.
         f.FltCST_NM = "Ａ商事", f.FltJSpan = true, f.FltST_DT = "2006/01/01", f.FltED_DT = "2006/01/31";
       },
       "WHERE (CST_NM = 'Ａ商事'))) AND (ODR_ID IN (SELECT ODR_ID FROM T_MNFDATA WHERE", {"A101"}},
  };
  // The span is off and all three statuses are on, so only the case's own change restricts the
  // orders.
  for (const Case& c : cases) {
    TOrderFilter f;
    f.FltJSpan = false;
    f.FltStsFg = {true, true, true};
    c.set(f);
    const ordamtrep::TFilterSql sql = ordamtrep::MakeFilterSql(f);
    // With no condition the WHERE text is a single space and the order query carries only the
    // sort.
    if (c.part.empty()) {
      EXPECT_EQ(sql.where, " ") << c.why;
      EXPECT_EQ(sql.orderQuery, " ORDER BY ODR_ID") << c.why;
    } else {
      EXPECT_NE(sql.where.find(c.part), std::string::npos) << c.why << ": " << sql.where;
      // A start position of 0 makes rfind test a prefix: every condition begins as a subquery
      // choosing ODR_ID.
      EXPECT_EQ(sql.where.rfind(" WHERE (ODR_ID IN (SELECT ODR_ID FROM ", 0), 0u) << c.why << ": " << sql.where;
    }
    ordamtrep::TDataWindow window;
    // The preset entry must be gone afterwards, which shows GetDataWindow replaces the list rather
    // than appending to it.
    std::vector<std::string> orders = {"left over"};
    ASSERT_TRUE(ordamtrep::GetDataWindow(db, f, At("20261214"), 180, 365, window, orders)) << c.why << sql.where;
    EXPECT_EQ(orders, c.orders) << c.why << ": " << sql.where;
  }
}

// With the span left as TOrderFilter starts and every status on, the WHERE text is the span
// subquery alone, matching a start or an end inside the days, the end day counted whole.
TEST_F(OrderFilterSql, OnlyTheSpanGivesTheWholeText) {
  TOrderFilter f;
  f.FltStsFg = {true, true, true};
  f.FltST_DT = "2006/01/01";
  f.FltED_DT = "2006/01/31";
  EXPECT_EQ(ordamtrep::MakeFilterSql(f).where,
            " WHERE (ODR_ID IN (SELECT ODR_ID FROM T_MNFDATA WHERE ((ST_TM BETWEEN '200601010000' AND "
            "'200602010000') OR (ED_TM BETWEEN '200601010000' AND '200602010000'))))");
}

TEST_F(OrderFilterSql, TheWindowReachesTheOrdersJobsActualsAndDueDays) {
  TOrderFilter f;
  f.FltJSpan = false;
  f.FltStsFg = {true, true, true};
  ordamtrep::TDataWindow window;
  std::vector<std::string> orders;
  // 30 days back; nothing of these orders earlier than that.
  f.FltST_ODR_ID = f.FltED_ODR_ID = "A098";
  // Today 2006/02/10 gives a window from 30 days back to 5 days ahead, 2006/01/11 to 2006/02/15.
  // A098 has no job or actual and is due on 31 January, inside that window, so neither bound
  // moves.
  ASSERT_TRUE(ordamtrep::GetDataWindow(db, f, At("20060210"), 30, 5, window, orders));
  EXPECT_EQ(window.from.YYYYMMDDHHNN(), "200601110000");
  EXPECT_EQ(window.to.YYYYMMDDHHNN(), "200602150000");
  // A100's job and actual start on the 15th of January, its due day is the
  // 31st; A099 is due on 28 February.
  f.FltST_ODR_ID = "A099";
  f.FltED_ODR_ID = "A100";
  // Today 2006/03/10 would start the window on 2006/02/08, but A100's job and actual start at
  // 08:00 on 15 January, so the start moves back to them. The end, 2006/03/15, already lies past
  // A099's due day of 28 February.
  ASSERT_TRUE(ordamtrep::GetDataWindow(db, f, At("20060310"), 30, 5, window, orders));
  EXPECT_EQ(window.from.YYYYMMDDHHNN(), "200601150800");
  EXPECT_EQ(window.to.YYYYMMDDHHNN(), "200603150000");
  // Today 2006/01/20 gives 2005/12/21 to 2006/01/25; the start already lies before the 15th, but
  // A099's due day of 28 February pushes the end out.
  ASSERT_TRUE(ordamtrep::GetDataWindow(db, f, At("20060120"), 30, 5, window, orders));
  EXPECT_EQ(window.from.YYYYMMDDHHNN(), "200512210000");
  EXPECT_EQ(window.to.YYYYMMDDHHNN(), "200602280000");
}

// The span on with both days empty restricts nothing: the load reads every
// order (the database would refuse a subquery ending in an empty WHERE).
TEST_F(OrderFilterSql, TheSpanWithNeitherDayLoadsEveryOrder) {
  TOrderFilter f;
  f.FltJSpan = true;
  f.FltStsFg = {true, true, true};
  TDatabaseData data;
  TAmountManager model;
  // Each order of kShop is loaded here, even those without an actual.
  ASSERT_TRUE(ordamtrep::LoadReportData(db, data, model, f, At("20060210"), 180, 365));
  EXPECT_EQ(model.FOrderFilter, (std::vector<std::string>{"A098", "A099", "A100", "A101"}));
  ASSERT_NE(model.FindOrder("A100"), nullptr);
  // A100 has one job and one actual, each of 60 minutes on M1; both totals come to 6000.
  EXPECT_DOUBLE_EQ(model.FindOrder("A100")->FTotal.BudgetCharge, 6000);
  EXPECT_DOUBLE_EQ(model.FindOrder("A100")->FTotal.ResultCharge, 6000);
}

// A filter that finds no order empties the model of the load before,
// without reading anything for it: the data loaded before stay as they were.
TEST_F(OrderFilterSql, NoOrderFoundEmptiesTheModelAndReadsNothing) {
  // A first load with no condition fills both the model and the database data, and the count of
  // jobs read is kept for comparison.
  TOrderFilter f;
  f.FltJSpan = false;
  f.FltStsFg = {true, true, true};
  TDatabaseData data;
  TAmountManager model;
  ASSERT_TRUE(ordamtrep::LoadReportData(db, data, model, f, At("20060210"), 180, 365));
  ASSERT_GT(model.OrderCount(), 0u);
  const size_t jobs = data.LinkNodeManager.Count();
  ASSERT_GT(jobs, 0u);
  // No product contains O'N, so the second load finds no order; the quote also has to survive the
  // LIKE operand.
  f.FltPR_NM = "O'N";
  ASSERT_TRUE(ordamtrep::LoadReportData(db, data, model, f, At("20060210"), 180, 365));
  EXPECT_TRUE(model.FOrderFilter.empty());
  EXPECT_EQ(model.OrderCount(), 0u);
  EXPECT_TRUE(model.MakeRows().empty());
  // The job count is unchanged, showing that the empty load read no jobs and dropped none loaded
  // before.
  EXPECT_EQ(data.LinkNodeManager.Count(), jobs) << "no jobs read for no order";
}

}  // namespace
}  // namespace mirelo
