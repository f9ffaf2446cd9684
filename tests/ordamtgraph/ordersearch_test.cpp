// The order list's statement through the real dbbridge.so: words, escaped
// wildcards, the empty word and the number range on a small data file,
// and an order without lines that never shows.
#include <gtest/gtest.h>

#include "dbtest.h"
#include "logic/orderload.h"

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

}  // namespace
}  // namespace mirelo::ordamtgraph
