// Search words through the real dbbridge.so: the clauses of the order list
// and of the routing list built from words as those screens build them,
// with the shared LIKE escaping, on a data file whose names hold the
// wildcards and a backslash.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/liketext.h"
#include "core/sqlhelpers.h"
#include "dbtest.h"

namespace mirelo {
namespace {

using Strings = std::vector<std::string>;

const char kNames[] = R"(
INSERT INTO T_ORDER (ODR_ID, PR_NM) VALUES
  ('C1', 'A10%B'), ('C2', 'A100B'), ('C3', 'xa\b%y'), ('C4', 'xab%y'), ('C5', 'a\b'), ('C6', 'ケーキ[1]');
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM) VALUES
  ('C1', 'D', 'p'), ('C2', 'D', 'p'), ('C3', 'D', 'p'), ('C4', 'D', 'p'), ('C5', 'D', 'p'), ('C6', 'D', 'p');
)";

std::string Fill(std::string format, const std::string& operand) {
  for (size_t at = format.find("%s"); at != std::string::npos; at = format.find("%s", at + operand.size()))
    format.replace(at, 2, operand);
  return format;
}

// The order list's condition: every word escaped when it holds a wildcard,
// one clause per word over four columns, the clauses as alternatives.
std::string OrderCondition(const std::set<std::string>& words) {
  std::string clauses;
  for (std::string word : words) {
    if (HasLikeWildcard(word)) word = EscapeLikePattern(word);
    clauses += (clauses.empty() ? "" : "OR") +
               Fill(" (O.ODR_ID LIKE %s) OR (O.PR_NM LIKE %s) OR (O.CST_NM LIKE %s) OR (O.REMARK LIKE %s) ",
                    QuoteSql("%" + word + "%"));
  }
  return "AND (" + clauses + ")";
}

// The routing list's condition: a word with a wildcard escaped and in the
// clause form with ESCAPE '\'; `escape` stands in for the escaping.
std::string RoutingCondition(const std::set<std::string>& words,
                             std::string (*escape)(std::string_view) = EscapeLikePattern) {
  std::string clauses;
  for (std::string word : words) {
    const char* format = " (O.ODR_ID LIKE %s) OR (O.PR_NM LIKE %s) OR (D.DRW_ID LIKE %s) OR (D.PT_NM LIKE %s) ";
    if (HasLikeWildcard(word)) {
      word = escape(word);
      format =
          " (O.ODR_ID LIKE %s ESCAPE '\\') OR (O.PR_NM LIKE %s ESCAPE '\\') OR (D.DRW_ID LIKE %s ESCAPE '\\') OR "
          "(D.PT_NM LIKE %s ESCAPE '\\') ";
    }
    clauses += (clauses.empty() ? "" : "OR") + Fill(format, QuoteSql("%" + word + "%"));
  }
  return "AND (" + clauses + ")";
}

// The escaping before the backslash was bracketed too.
std::string BracketsOnly(std::string_view word) {
  std::string out;
  for (char c : word) {
    if (std::string_view("[%_*?#").find(c) != std::string_view::npos) {
      out += std::string{'[', c, ']'};
    } else {
      out += c;
    }
  }
  return out;
}

class LikeSearch : public test::DbTest {
 protected:
  Strings Orders(const std::string& condition) {
    return test::Rows(db,
                      "SELECT O.ODR_ID AS ODR_ID, O.PR_NM AS PR_NM FROM T_ORDER O, (SELECT ODR_ID, MIN(IND_FG) AS "
                      "IND_FG FROM T_ODRDETAIL GROUP BY ODR_ID) D WHERE (O.ODR_ID = D.ODR_ID) " +
                          condition + " ORDER BY O.ODR_ID",
                      {"ODR_ID"});
  }
  Strings Lines(const std::string& condition) {
    return test::Rows(db,
                      "SELECT O.ODR_ID, O.PR_NM, D.DRW_ID, D.PT_NM, D.QTY_CT, D.STS_FG, D.IND_FG FROM T_ORDER O, "
                      "T_ODRDETAIL D WHERE (O.ODR_ID = D.ODR_ID) AND (D.RLT_FG = 0) " +
                          condition + " ORDER BY O.ODR_ID, D.DRW_ID",
                      {"ODR_ID"});
  }
};

TEST_F(LikeSearch, OrderListWordsMatchLiterally) {
  OpenOwnFile({kNames});
  const struct {
    std::set<std::string> words;
    Strings found;
  } cases[] = {
      {{"10%"}, {"C1"}},
      {{"A10"}, {"C1", "C2"}},
      {{"a\\b%"}, {"C3"}},
      {{"a\\b"}, {"C3", "C5"}},
      {{"[1]"}, {"C6"}},
      {{"ケーキ"}, {"C6"}},
      {{"10%", "xab"}, {"C1", "C4"}},
      {{""}, {"C1", "C2", "C3", "C4", "C5", "C6"}},  // two commas in a row: an empty word
  };
  for (const auto& c : cases) {
    const std::string condition = OrderCondition(c.words);
    EXPECT_EQ(Orders(condition), c.found) << condition;
  }
}

TEST_F(LikeSearch, RoutingListWordsMatchLiterallyWithTheirEscape) {
  OpenOwnFile({kNames});
  const struct {
    std::set<std::string> words;
    Strings found;
  } cases[] = {
      {{"10%"}, {"C1"}},
      {{"a\\b%"}, {"C3"}},
      {{"a\\b"}, {"C3", "C5"}},  // no wildcard: the short form, no ESCAPE
      {{"b%y"}, {"C3", "C4"}},
      {{"[1]"}, {"C6"}},
  };
  for (const auto& c : cases) {
    const std::string condition = RoutingCondition(c.words);
    EXPECT_EQ(Lines(condition), c.found) << condition;
  }
  // The fault the backslash's brackets mend: read as an escape, it made the
  // word a\b% find xab%y and miss xa\b%y.
  EXPECT_EQ(Lines(RoutingCondition({"a\\b%"}, BracketsOnly)), Strings{"C4"});
}

}  // namespace
}  // namespace mirelo
