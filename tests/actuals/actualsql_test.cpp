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

// T_MNFDATA as the actual results use it: a row per work and start (a save
// of the same pair is refused, so that it replaces the row), an open end as
// NULL, the constant columns defaulted.
TEST_F(ActualSql, TheActualResultsTable) {
  OpenOwnFile();
  EXPECT_EQ(test::Rows(db, "PRAGMA table_info(T_MNFDATA)", {"name", "type", "notnull", "dflt_value", "pk"}),
            (std::vector<std::string>{
                "SPC_ID|TEXT|1||1", "ST_TM|TEXT|1||2", "ODR_ID|TEXT|0||0", "DRW_ID|TEXT|0||0", "RES_ID|TEXT|0||0",
                "ED_TM|TEXT|0||0", "MNF_SM|INTEGER|0|0|0", "MNF_CT|INTEGER|0|1|0", "MNF_TM|INTEGER|0|0|0",
                "RESGRP_ID|TEXT|0||0", "REMARK|TEXT|0||0", "MAN_CT|INTEGER|0|1|0", "RFL_FG|INTEGER|0|0|0",
                "OUT_FG|INTEGER|0|0|0", "STS_FG|INTEGER|0|0|0", "CR_DT|TEXT|0||0", "CR_USR|TEXT|0||0",
                "UD_DT|TEXT|0||0", "UD_MOD|TEXT|0||0", "UD_FNC|TEXT|0||0", "UD_USR|TEXT|0||0"}));
  ASSERT_EQ(test::Exec(db, "INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, STS_FG) VALUES "
                           "('26-AAAA', '202612140800', 'O1', 'D1', 'R1', NULL, 1)"),
            "");
  EXPECT_NE(test::Exec(db, "INSERT INTO T_MNFDATA (SPC_ID, ST_TM) VALUES ('26-aaaa', '202612140800')")
                .find("値が重複している"),
            std::string::npos);
  EXPECT_EQ(test::Rows(db, "SELECT IIF(ISNULL(ED_TM), 'open', ED_TM) AS E, MNF_SM, MNF_CT, MAN_CT, RFL_FG, OUT_FG "
                           "FROM T_MNFDATA",
                       {"E", "MNF_SM", "MNF_CT", "MAN_CT", "RFL_FG", "OUT_FG"}),
            std::vector<std::string>{"open|0|1|1|0|0"});
}

}  // namespace
}  // namespace mirelo
