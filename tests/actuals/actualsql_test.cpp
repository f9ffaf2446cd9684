// Every SQL text of the roll-up and the work list, run through the real
// library against a fresh data file: a text that the dialect translator or
// the engine cannot take fails here, not in a screen.
#include "model/actualsql.h"

#include <gtest/gtest.h>

#include <string_view>

#include "actualsfixture.h"
#include "core/sqlhelpers.h"

namespace mirelo {
namespace {

// The format with a quoted text for each "%s" and 1 for each "%d".
std::string Filled(std::string_view format) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd')) {
      out += format[i + 1] == 's' ? "'X'" : "1";
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

class ActualSql : public test::DbTest {};

TEST_F(ActualSql, EveryTextRunsOnAFreshDataFile) {
  OpenOwnFile();
  const TAuditInfo audit{"CLERK", "actuals_test::stsclasses", "Test::Run", "2026/12/16 09:15:00",
                         "2026/12/16 09:15:00"};
  ASSERT_TRUE(db.BeginTrans());
  for (const actualsql::TSqlText& text : actualsql::kActualSqlTexts) {
    const std::string sql = ReplaceAuditPlaceholders(Filled(text.text), audit);
    TQuery q(&db);
    const bool select = sql.rfind("SELECT", 0) == 0;
    EXPECT_TRUE(select ? q.OpenRecordSet(sql) : q.ExecuteSQL(sql)) << text.name << "\n" << q.GetLastError();
  }
  EXPECT_TRUE(db.RollbackTrans());
}

}  // namespace
}  // namespace mirelo
