// The order list's query against the one it stands for, on a shopgen shop
// with its history read through the real dbbridge.so: GetListSql gives the
// rows of GetSelectSql() + MakeFilterSql(filter), every value and the
// order, without a filter and with each filter alone or all together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/database.h"
#include "core/query.h"
#include "datafile.h"
#include "orderlines.h"
#include "shopgen/shopgen.h"

namespace mirelo {
namespace {

using namespace orderlistrep;

const char* const kColumns[] = {"M_ODR_ID", "M_PR_NM",   "M_PAY_DT",  "M_BUD_CT",    "M_CST_NM",  "M_INC_DT",
                                "M_QTY_CT", "M_AMT_CT",  "M_STS_FG",  "M_REMARK",    "M_CR_DT",   "M_RLT_FG",
                                "D_ODR_ID", "D_DRW_ID",  "D_PT_NM",   "D_PAY_DT",    "D_QTY_CT",  "D_COM_DT",
                                "D_IND_FG", "D_STS_FG",  "D_REMARK",  "D_RLT_FG",    "K_LAST_ED_TM", "K_NOT_PLAN"};

using TRows = std::vector<std::vector<std::string>>;

class OrderListSameRows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shopgen::TShopParams params;
    params.jobs = 2000;
    std::string error;
    // Some due dates as the order screens store them, jobs without end, lines
    // without jobs and jobs whose order number differs from their line's in
    // letter case.
    file_ = test::MakeDataFile("orderlistrep_query",
                               {shopgen::GenerateShop(params),
                                "UPDATE T_ORDER SET PAY_DT = PAY_DT || '0000' WHERE rowid % 3 = 0;"
                                "UPDATE T_MNFINFO SET ED_TM = NULL WHERE rowid % 17 = 0;"
                                "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, STS_FG, IND_FG) "
                                "SELECT ODR_ID, 'ZZ', '部品', PAY_DT, 1, 0, 0 FROM T_ORDER WHERE rowid % 4 = 0;"
                                "UPDATE T_MNFINFO SET ODR_ID = LOWER(ODR_ID) WHERE rowid % 5 = 0;"},
                               &error);
    ASSERT_FALSE(file_.empty()) << error;
  }
  void SetUp() override {
    ASSERT_FALSE(file_.empty());
    ASSERT_EQ(db.OpenDatabase(file_), "");
  }
  void TearDown() override { db.ForceCloseDatabase(); }

  TRows Rows(const std::string& sql) {
    TRows rows;
    TQuery q(&db);
    EXPECT_TRUE(q.OpenRecordSet(sql)) << q.GetLastError();
    for (; !q.IsEOF(); q.MoveNext()) {
      rows.emplace_back();
      for (const char* column : kColumns) rows.back().push_back(q.Fetch(column));
    }
    return rows;
  }
  std::string Value(const std::string& sql, const char* column) {
    TQuery q(&db);
    EXPECT_TRUE(q.OpenRecordSet(sql)) << q.GetLastError();
    return q.IsEOF() ? std::string() : q.Fetch(column);
  }
  // The same rows in the same order; how many.
  size_t Same(const TOrderListFilter& filter) {
    const TRows written = Rows(GetSelectSql() + MakeFilterSql(filter));
    const TRows ours = Rows(GetListSql(filter));
    EXPECT_EQ(ours.size(), written.size());
    for (size_t i = 0; i < std::min(ours.size(), written.size()); ++i)
      if (ours[i] != written[i]) {
        ADD_FAILURE() << "row " << i << " differs: " << ours[i][0] << "/" << ours[i][13] << " against "
                      << written[i][0] << "/" << written[i][13];
        break;
      }
    return written.size();
  }

  TDatabase db;
  static inline std::string file_;
};

TEST_F(OrderListSameRows, TheSameRowsInTheSameOrderUnderEveryFilter) {
  const size_t all = Same({});
  ASSERT_GT(all, 1000u);
  // The shop holds what the marks tell apart: lines without jobs, with a
  // job without end, with every job ended; both forms of due date.
  EXPECT_NE(Value("SELECT COUNT(*) AS N FROM T_ODRDETAIL D WHERE NOT EXISTS (SELECT 1 FROM T_MNFINFO J WHERE "
                  "J.ODR_ID = D.ODR_ID AND J.DRW_ID = D.DRW_ID)", "N"), "0");
  EXPECT_NE(Value("SELECT COUNT(*) AS N FROM T_MNFINFO WHERE ED_TM IS NULL", "N"), "0");
  EXPECT_NE(Value("SELECT COUNT(*) AS N FROM T_ORDER WHERE LENGTH(PAY_DT) = 12", "N"), "0");

  // Filter values taken from the shop: an order a third and two thirds in,
  // a product, a customer, the due day and the entry day of the middle
  // order.
  const std::string count = Value("SELECT COUNT(*) AS N FROM T_ORDER", "N");
  auto orderAt = [&](int part) {
    return Value("SELECT ODR_ID FROM T_ORDER ORDER BY ODR_ID LIMIT 1 OFFSET " +
                     std::to_string(std::stoi(count) * part / 3), "ODR_ID");
  };
  const std::string first = orderAt(1), last = orderAt(2);
  const std::string middle = "SELECT * FROM T_ORDER WHERE CST_NM <> '' AND ODR_ID >= '" + first + "' ORDER BY ODR_ID";
  const std::string product = Value(middle, "PR_NM"), customer = Value(middle, "CST_NM");
  const std::string due = Value(middle, "PAY_DT").substr(0, 8);
  const std::string dueDay = due.substr(0, 4) + "/" + due.substr(4, 2) + "/" + due.substr(6, 2);
  const std::string entryDay = Value(middle, "CR_DT").substr(0, 10);
  ASSERT_FALSE(product.empty());
  ASSERT_FALSE(customer.empty());
  ASSERT_EQ(dueDay.size(), 10u);
  ASSERT_EQ(entryDay.size(), 10u);

  struct Case {
    const char* what;
    TOrderListFilter filter;
  };
  auto with = [](auto set) {
    TOrderListFilter f;
    set(f);
    return f;
  };
  const Case cases[] = {
      {"by customer", with([](TOrderListFilter& f) { f.FltBreakCST_NM = true; })},
      {"orders from", with([&](TOrderListFilter& f) { f.FltST_ODR_ID = first; })},
      {"orders to", with([&](TOrderListFilter& f) { f.FltED_ODR_ID = last; })},
      {"orders between", with([&](TOrderListFilter& f) { f.FltST_ODR_ID = first, f.FltED_ODR_ID = last; })},
      {"product", with([&](TOrderListFilter& f) { f.FltPR_NM = product.substr(0, 3); })},
      {"customer", with([&](TOrderListFilter& f) { f.FltCST_NM = customer; })},
      {"due from", with([&](TOrderListFilter& f) { f.FltPAY_ST_DT = dueDay; })},
      {"due to", with([&](TOrderListFilter& f) { f.FltPAY_ED_DT = dueDay; })},
      {"due on", with([&](TOrderListFilter& f) { f.FltPAY_ST_DT = f.FltPAY_ED_DT = dueDay; })},
      {"entered from", with([&](TOrderListFilter& f) { f.FltCR_ST_DT = entryDay; })},
      {"entered to", with([&](TOrderListFilter& f) { f.FltCR_ED_DT = entryDay; })},
      {"entered on", with([&](TOrderListFilter& f) { f.FltCR_ST_DT = f.FltCR_ED_DT = entryDay; })},
      {"all by customer", with([&](TOrderListFilter& f) {
         f.FltBreakCST_NM = true;
         f.FltST_ODR_ID = first;
         f.FltED_ODR_ID = last;
         f.FltPR_NM = product.substr(0, 3);
         f.FltCST_NM = customer;
         f.FltPAY_ST_DT = "2000/01/01";
         f.FltPAY_ED_DT = dueDay;
       })},
  };
  // A filter that keeps every order: each line's own totals for all lines.
  EXPECT_EQ(Same(with([](TOrderListFilter& f) { f.FltPAY_ST_DT = "2000/01/01"; })), all);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t n = Same(c.filter);
    EXPECT_GT(n, 0u);
    if (!c.filter.FltBreakCST_NM || !c.filter.FltST_ODR_ID.empty()) {
      EXPECT_LT(n, all);
    }
  }
  // A text with quotes and LIKE's own characters stays a text in both.
  EXPECT_EQ(Same(with([](TOrderListFilter& f) { f.FltPR_NM = "x' OR '1'='1"; })), 0u);
  EXPECT_EQ(Same(with([](TOrderListFilter& f) { f.FltCST_NM = "%_[a]"; })), 0u);
}

}  // namespace
}  // namespace mirelo
