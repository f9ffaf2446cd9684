// The order list's statement through the real dbbridge.so: words, escaped
// wildcards, the empty word and the number range on a small data file,
// and an order without lines that never shows. The loading of one order
// against a load that builds every resource's time, on a shop with history.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/query.h"
#include "core/sqlhelpers.h"
#include "dbtest.h"
#include "logic/orderload.h"
#include "model/databasedata.h"
#include "model/orderamount.h"
#include "shopgen/shopgen.h"

namespace mirelo::ordamtgraph {
namespace {

using Strings = std::vector<std::string>;

const char kOrders[] = R"(
INSERT INTO T_ORDER (ODR_ID, PR_NM, REMARK, STS_FG) VALUES
  ('A1', 'xaby', '', 0), ('A2', 'q', 'zcdz', 1), ('A3', '50%off', '', 2), ('A4', '50xoff', '', 0),
  ('A5', 'a_b', '', 0), ('A6', 'axb', '', 7), ('A8 X', 'none', '', 0), ('ab7', 'p', '', 2),
  ('N9', 'ab cd', 'ab', 0);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, IND_FG) VALUES
  ('A1', 'D1', 'p', 1), ('A1', 'D2', 'p', 0), ('A2', 'D', 'p', 1), ('A3', 'D', 'p', 1), ('A4', 'D', 'p', 1),
  ('A5', 'D', 'p', 1), ('A6', 'D', 'p', 1), ('A8 X', 'D', 'p', 1), ('ab7', 'D', 'p', 1);
)";

class OrderSearch : public test::DbTest {
 protected:
  Strings Orders(const std::string& words, const std::string& first, const std::string& last) {
    return test::Rows(db, MakeOrderSearchSql(words, first, last), {"ODR_ID"});
  }
};

TEST_F(OrderSearch, WordsAndRangeFindTheirOrders) {
  OpenOwnFile({kOrders});
  const Strings every = {"A1", "A2", "A3", "A4", "A5", "A6", "A8 X", "ab7"};
  const struct {
    const char* words;
    const char* first;
    const char* last;
    Strings found;
  } cases[] = {
      {"ab\u3000cd ab", "", "", {"A1", "A2", "ab7"}},  // number, product and remark
      {"50%", "", "", {"A3"}},
      {"a_b", "", "", {"A5"}},
      {",,", "", "", every},  // an empty word: "%%"
      {"", "", "", every},
      {"  \u3000 ", "", "", every},
      {"", "A5", "", {"A5", "A6", "A8 X", "ab7"}},
      {"", "", "A2", {"A1", "A2"}},
      {"", "A2", "A4", {"A2", "A3", "A4"}},
      {"ab", "A1", "A5", {"A1"}},
      {"'; DROP TABLE T_ORDER; --", "", "", {}},
      {"", "A8 X", "A8 X", {"A8 X"}},
  };
  for (const auto& c : cases) {
    const std::string sql = MakeOrderSearchSql(c.words, c.first, c.last);
    EXPECT_EQ(Orders(c.words, c.first, c.last), c.found) << sql;
  }
  EXPECT_EQ(Orders("", "", ""), every);  // the hostile word changed nothing
}

TEST_F(OrderSearch, StatementAsTheListReadsIt) {
  OpenOwnFile({kOrders});
  const std::string head =
      "SELECT O.ODR_ID AS ODR_ID, O.PR_NM AS PR_NM, O.PAY_DT AS PAY_DT, O.STS_FG AS STS_FG, O.REMARK AS REMARK, "
      "O.RLT_FG AS RLT_FG, D.IND_FG AS IND_FG FROM T_ORDER O, (SELECT ODR_ID, MIN(IND_FG) AS IND_FG FROM "
      "T_ODRDETAIL GROUP BY ODR_ID) D WHERE (O.ODR_ID = D.ODR_ID) ";
  EXPECT_EQ(MakeOrderSearchSql("", "", ""), head + "  ORDER BY O.ODR_ID");
  EXPECT_EQ(MakeOrderSearchSql("cd ab,cd", "A1", ""),
            head + " AND (O.ODR_ID >= 'A1') AND ( (O.ODR_ID LIKE '%ab%') OR (O.PR_NM LIKE '%ab%') OR "
                   "(O.REMARK LIKE '%ab%') OR (O.ODR_ID LIKE '%cd%') OR (O.PR_NM LIKE '%cd%') OR "
                   "(O.REMARK LIKE '%cd%') ) ORDER BY O.ODR_ID");
  // The lowest routing flag over the order's lines, the status as stored.
  EXPECT_EQ(test::Rows(db, MakeOrderSearchSql("", "A1", "A1"), {"ODR_ID", "STS_FG", "IND_FG"}),
            Strings{"A1|0|0"});
  EXPECT_EQ(test::Rows(db, MakeOrderSearchSql("", "A6", "A6"), {"ODR_ID", "STS_FG", "IND_FG"}),
            Strings{"A6|7|1"});
}

// Every amount of the order in the model, its rows in the model's order.
Strings AmountTexts(const TAmountManager& model, const std::string& odrId) {
  auto text = [](const std::string& label, const TAmount& a) {
    char values[512];
    std::snprintf(values, sizeof values, "|%.17g|%.17g|%.17g|%.17g|%.17g|%.17g|%.17g|%.17g", a.BudgetCharge,
                  a.PlannedWorkCharge, a.UnplannedWorkCharge, a.ResultCharge, a.BudgetInput, a.ResultInput,
                  a.PlannedWorkInput, a.UnplannedWorkInput);
    return label + "|" + a.Key + values;
  };
  Strings texts;
  const TAmountOrder* order = model.FindOrder(odrId);
  if (order == nullptr) return {"none"};
  texts.push_back(text("order", order->FTotal));
  for (const auto& [key, res] : order->FResources) {
    texts.push_back(text("resource " + key, res->FTotal));
    for (const auto& [group, amount] : res->FGroups) texts.push_back(text("resource group " + key, *amount));
  }
  for (const auto& [group, amount] : order->FGroups) texts.push_back(text("group", *amount));
  return texts;
}

class OrderLoad : public test::DbTest {
 protected:
  // The order's amounts as LoadOrder gives them, expected equal to those of
  // a load that builds every resource's time; with fewer resources built.
  Strings ExpectAsFullBuild(const std::string& odrId, TDateTimeEx today) {
    TDatabaseData data;
    TAmountManager amounts;
    EXPECT_TRUE(LoadOrder(db, data, amounts, odrId, today, 180, 365));
    TOrderWindow window;
    EXPECT_TRUE(OrderWindow(db, odrId, today, 180, 365, window));
    TDatabaseData full;
    EXPECT_EQ(full.ReadResource(db), 1);
    EXPECT_EQ(full.ReadResGroup(db), 1);
    const std::string q = QuoteSql(odrId);
    EXPECT_EQ(full.ReadOrder(db, "SELECT * FROM T_ORDER WHERE (ODR_ID = " + q + ")",
                             "SELECT * FROM T_ODRDETAIL WHERE (ODR_ID = " + q + ")"),
              1);
    EXPECT_EQ(full.BuildTime(db, window.first, window.last), 1);
    EXPECT_TRUE(full.LinkNodeManager.Read(
        db, "SELECT * FROM T_MNFINFO WHERE (ODR_ID = " + q + ") ORDER BY ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID",
        false));
    TAmountManager reference;
    reference.FOrderFilter = {odrId};
    reference.Calculate(db, full, window.first, window.last, true);
    const Strings texts = AmountTexts(amounts, odrId);
    EXPECT_EQ(texts, AmountTexts(reference, odrId)) << odrId;
    auto chained = [&](const TDatabaseData& d) {
      size_t n = 0;
      for (const auto& [key, resource] : full.Resources())
        n += d.TimeManager.GetChain(resource.RES_ID, 0) != nullptr || d.TimeManager.GetChain(resource.RES_ID, 1) != nullptr;
      return n;
    };
    EXPECT_LT(chained(data), chained(full)) << odrId;
    return texts;
  }
};

// The load builds operating time for the order's own resources only; the
// amounts are those of a load that builds it for every resource.
TEST_F(OrderLoad, TheOrdersAmountsAreThoseOfAFullBuild) {
  shopgen::TShopParams params;
  params.jobs = 2000;
  OpenOwnFile({shopgen::GenerateShop(params)});
  const TDateTimeEx today = TDateTimeEx::FromParts(2026, 12, 14).AddMinutes(9 * 60);
  const std::string some =
      "SELECT ODR_ID FROM T_ODRDETAIL GROUP BY ODR_ID HAVING ODR_ID IN (SELECT MIN(ODR_ID) FROM T_ODRDETAIL) OR ";
  Strings orders = test::Rows(db,
                              some +
                                  "ODR_ID IN (SELECT ODR_ID FROM T_MNFINFO WHERE IFNULL(RES_ID, '') = '') OR "
                                  "ODR_ID IN (SELECT D.ODR_ID FROM T_MNFDATA D, T_MNFINFO I WHERE D.SPC_ID = I.SPC_ID "
                                  "AND D.RES_ID <> I.RES_ID) OR ODR_ID NOT IN (SELECT ODR_ID FROM T_MNFDATA) "
                                  "ORDER BY ODR_ID",
                              {"ODR_ID"});
  ASSERT_GE(orders.size(), 4u);
  // A handful of each kind: the first, lots on groups, results on another
  // resource, none at all; and the order with the most jobs.
  Strings picked;
  for (size_t i = 0; i < orders.size(); i += std::max<size_t>(1, orders.size() / 12)) picked.push_back(orders[i]);
  picked.push_back(test::Rows(db, "SELECT ODR_ID FROM T_MNFINFO GROUP BY ODR_ID ORDER BY COUNT(*) DESC, ODR_ID",
                              {"ODR_ID"})
                       .front());
  size_t rows = 0;
  for (const std::string& odrId : picked) rows += ExpectAsFullBuild(odrId, today).size();
  EXPECT_GT(rows, 3 * picked.size());
}

// A result on a resource that is neither the job's nor in its group: that
// resource's history prices it, so it gets its time too.
TEST_F(OrderLoad, AResultOnAResourceOutsideThePlanIsPriced) {
  OpenOwnFile({R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES
  ('M1', 0, 1, 0, 'A'), ('M2', 0, 2, 0, 'B'), ('M3', 0, 3, 0, 'C');
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES
  ('M1', '20260101', 6000, 'T1'), ('M2', '20260101', 3000, 'T2'), ('M3', '20260101', 3000, 'T2');
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('M1', '20260101', '202601010800', 0, 480), ('M2', '20260101', '202601010800', 0, 480),
  ('M3', '20260101', '202601010800', 0, 480);
INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, BUD_CT, QTY_CT, STS_FG) VALUES ('P1', 'x', '20261231', 1000, 1, 1);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, STS_FG) VALUES ('P1', 'D1', 'p', '20261231', 1, 1);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RES_ID, ST_TM,
                       ED_TM, DN_FG, STS_FG, RLT_FG) VALUES
  ('P1', 'D1', 1, 10, 0, 'J1', 'J1', 1, 60, 'M1', '202612140800', '202612140900', 0, 1, 0);
INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, STS_FG) VALUES
  ('J1', '202612140800', 'P1', 'D1', 'M1', '202612140830', 30, 1, 60, 1),
  ('J1', '202612140900', 'P1', 'D1', 'M2', '202612141000', 60, 1, 60, 1);
)"});
  const Strings texts = ExpectAsFullBuild("P1", TDateTimeEx::FromParts(2026, 12, 14).AddMinutes(9 * 60));
  ASSERT_EQ(texts.size(), 7u);
  // M2's hour at 3000 is unplanned work, half the budget's rate.
  EXPECT_EQ(texts[3], "resource 0002M2|M2|0|0|3000|3000|0|500|0|500");
}

}  // namespace
}  // namespace mirelo::ordamtgraph
