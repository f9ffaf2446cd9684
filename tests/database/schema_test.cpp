// The data file as mkdata makes it: the first rows the system starts from,
// the keys, defaults and letter-case rules, and the relations that delete
// what the deleting screens leave to the data file (and nothing more).
#include <gtest/gtest.h>

#include "dbtest.h"
#include "core/sqlhelpers.h"

using mirelo::QuoteSql;
using mirelo::test::DbTest;
using mirelo::test::Exec;
using mirelo::test::Rows;
using mirelo::test::Value;

namespace {

using Strings = std::vector<std::string>;

// Two orders with lines and jobs, actuals, a resource with history, frames,
// a group and a pattern, per-date frames: one row or two of every relation.
const char kMasters[] = R"(
INSERT INTO T_ORDER (ODR_ID, PR_NM) VALUES ('A001', 'P1'), ('A002', 'P2');
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID) VALUES ('A001', 'D-1'), ('A001', 'D-2'), ('A002', 'G-1');
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, RES_ID) VALUES
  ('A001', 'D-1', 1, 0, 0, '06-AAAA', 'R1'), ('A001', 'D-2', 1, 0, 0, '06-AAAB', 'R1'),
  ('A002', 'G-1', 1, 0, 0, '06-AAAC', 'NO SUCH RESOURCE');
INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID) VALUES
  ('06-AAAA', '200601050800', 'A001', 'D-1'), ('06-AAAC', '200601050800', 'A002', 'G-1');
INSERT INTO M_RESOURCE (RES_ID, DISP_ID) VALUES ('R1', 1), ('R2', 2);
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, TTL_ID) VALUES ('R1', '20060101', 'T'), ('R1', '20060201', 'T'),
  ('R2', '20060101', 'T');
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('R1', '20060101', '200601010800', 0, 240), ('R1', '20060101', '200601010800', 1, 60),
  ('R1', '20060201', '200602010800', 0, 480), ('R2', '20060101', '200601010800', 0, 480);
INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID) VALUES ('G1', 1), ('G2', 2);
INSERT INTO M_RESGRPDETAIL (RESGRP_ID, RES_ID) VALUES ('G1', 'R1'), ('G2', 'R2'), ('G2', 'R1');
INSERT INTO M_MNFPATTERN (MNFPTN_ID) VALUES ('P');
INSERT INTO M_MNFPTNDETAIL (MNFPTN_ID, MNF_ID, RESGRP_ID) VALUES ('P', 1, 'G1'), ('P', 2, 'G2');
INSERT INTO M_RESCALENDAR (HOL_DT) VALUES ('20060105'), ('20060106');
INSERT INTO M_RESCALDETAIL (RES_ID, HOL_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('R1', '20060105', '200601050000', 0, 0), ('R2', '20060105', '200601050900', 0, 300),
  ('R2', '20060106', '200601060900', 0, 300);
)";

std::string Count(mirelo::TDatabase& db, const std::string& table) {
  return Value(db, "SELECT COUNT(*) AS V FROM " + table);
}

}  // namespace

TEST_F(DbTest, FirstRowsAreTheOnesTheSystemStartsFrom) {
  OpenOwnFile();
  // The login query of the fixed user with the stored form of the empty password.
  EXPECT_EQ(Rows(db,
                 "SELECT A.PASS_WD AS PASS_WD, A.USR_ID AS USR_ID, A.USR_TP AS USR_TP, B.ALW_OP AS ALW_OP FROM"
                 " M_USER A, M_USRDETAIL B WHERE (A.USR_ID = " + QuoteSql("!QUORNSYS!") + ") AND (A.PASS_WD = " +
                     QuoteSql("0000") + ") AND (A.USR_ID = B.USR_ID) ORDER BY A.USR_ID, B.ALW_OP",
                 {"PASS_WD", "USR_ID", "USR_TP"}),
            (Strings{"0000|!QUORNSYS!|0"}));
  EXPECT_EQ(Rows(db, "SELECT * FROM M_SYSTEM WHERE (SYS_ID LIKE 'MRL%') AND (REC_TP = 'SYSTEM') ORDER BY SYS_ID",
                 {"SYS_ID", "REC_CT"}),
            (Strings{"MRL_BACKDAYS|180",
                     "MRL_FOREDAYS|365",
                     "MRL_GANTT_COLOR_DFRAME|16777215",
                     "MRL_GANTT_COLOR_INTRANS|8421376",
                     "MRL_GANTT_COLOR_LINE|16711935",
                     "MRL_GANTT_COLOR_LINKED|16711935",
                     "MRL_GANTT_COLOR_MARK|32896",
                     "MRL_GANTT_COLOR_NEWORDER|128",
                     "MRL_GANTT_COLOR_NFRAME|12632256",
                     "MRL_GANTT_COLOR_NORMAL|8388608",
                     "MRL_GANTT_COLOR_NOTARGET|8421504",
                     "MRL_GANTT_COLOR_OUTLIMIT|255",
                     "MRL_GANTT_COLOR_SELECT|65535",
                     "MRL_GANTT_COLOR_SEQERR|8421376",
                     "MRL_GANTT_COLOR_TARGET|16776960",
                     "MRL_NUMBER_SEED|00",
                     "MRL_STARTOFWEEK|0"}));
  // The job-number seed: below every year, and ZZZ is followed by AAAA.
  EXPECT_EQ(Rows(db, "SELECT REC_CT, REMARK FROM M_SYSTEM WHERE (SYS_ID = 'MRL_NUMBER_SEED')", {"REC_CT", "REMARK"}),
            (Strings{"00|ZZZ"}));
  EXPECT_EQ(Count(db, "M_SYSTEM WHERE REC_TP = 'NAME'"), "0");
  for (const char* table : {"T_ORDER", "T_ODRDETAIL", "T_MNFINFO", "T_MNFDATA", "M_RESOURCE", "M_RESDETAIL",
                            "M_RESFRAME", "M_RESGROUP", "M_RESGRPDETAIL", "M_CALENDAR", "M_RESCALENDAR",
                            "M_RESCALDETAIL", "M_MNFPATTERN", "M_MNFPTNDETAIL"})
    EXPECT_EQ(Count(db, table), "0") << table;
}

TEST_F(DbTest, DefaultsKeysAndLetterCase) {
  OpenOwnFile({kMasters});
  // The planning board inserts jobs without RLT_FG and reads back RLT_FG = 0;
  // routing creation leaves out MAN_CT and the flags.
  ASSERT_EQ(Exec(db, "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID) VALUES"
                     " ('A001', 'D-1', 1, 1, 0, '06-AAAD')"),
            "");
  EXPECT_EQ(Rows(db, "SELECT * FROM T_MNFINFO WHERE SPC_ID = '06-AAAD'",
                 {"RLT_FG", "MAN_CT", "ARV_FG", "ATT_FG", "DN_FG", "SC_FG", "STS_FG", "RES_ID"}),
            (Strings{"0|1|0|0|0|0|0|"}));
  ASSERT_EQ(Exec(db, "INSERT INTO T_ORDER (ODR_ID) VALUES ('A003')"), "");
  ASSERT_EQ(Exec(db, "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID) VALUES ('A003', 'X')"), "");
  EXPECT_EQ(Rows(db, "SELECT O.STS_FG AS A, O.RLT_FG AS B, D.STS_FG AS C, D.IND_FG AS D, D.RLT_FG AS E"
                     " FROM T_ORDER O, T_ODRDETAIL D WHERE O.ODR_ID = 'A003' AND D.ODR_ID = O.ODR_ID",
                 {"A", "B", "C", "D", "E"}),
            (Strings{"0|0|0|0|0"}));
  ASSERT_EQ(Exec(db, "INSERT INTO M_RESGRPDETAIL (RESGRP_ID, RES_ID) VALUES ('G1', 'R2')"), "");
  EXPECT_EQ(Rows(db, "SELECT RES_AV, RES_PR FROM M_RESGRPDETAIL WHERE RESGRP_ID = 'G1' AND RES_ID = 'R2'",
                 {"RES_AV", "RES_PR"}),
            (Strings{"1|1"}));

  // Text keys and comparisons ignore letter case, as the system expects.
  EXPECT_EQ(Value(db, "SELECT ODR_ID AS V FROM T_MNFINFO WHERE (SPC_ID = '06-aaaa')"), "A001");
  EXPECT_NE(Exec(db, "INSERT INTO M_RESOURCE (RES_ID) VALUES ('r1')").find("値が重複している"), std::string::npos);
  EXPECT_NE(Exec(db, "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID) VALUES"
                     " ('A001', 'D-2', 9, 9, 0, '06-aaab')")
                .find("値が重複している"),
            std::string::npos);
  EXPECT_NE(Exec(db, "INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG) VALUES"
                     " ('R1', '20060101', '200601010800', 0)")
                .find("値が重複している"),
            std::string::npos);

  // Parents must exist; a job may name any resource.
  EXPECT_EQ(Exec(db, "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID) VALUES ('NONE', 'D')"),
            "関連するデータがないか、関連するデータが残っているため、変更できませんでした。(FOREIGN KEY constraint "
            "failed)\r\n\r\nINSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID) VALUES ('NONE', 'D')");
  EXPECT_NE(Exec(db, "INSERT INTO M_RESCALDETAIL (RES_ID, HOL_DT, ST_TM) VALUES ('R1', '20991231', '1')"), "");
  EXPECT_EQ(Exec(db, "UPDATE T_MNFINFO SET RES_ID = 'GONE', RESGRP_ID = 'GONE TOO' WHERE SPC_ID = '06-AAAA'"), "");
}

TEST_F(DbTest, DeletesTakeTheirDependentRows) {
  OpenOwnFile({kMasters});
  // An order takes its lines and their jobs, not its actual results, which
  // the deleting screens remove afterwards by statements of their own.
  ASSERT_EQ(Exec(db, "DELETE FROM T_ORDER WHERE ODR_ID = 'A001'"), "");
  EXPECT_EQ(Rows(db, "SELECT DRW_ID FROM T_ODRDETAIL", {"DRW_ID"}), (Strings{"G-1"}));
  EXPECT_EQ(Rows(db, "SELECT SPC_ID FROM T_MNFINFO", {"SPC_ID"}), (Strings{"06-AAAC"}));
  EXPECT_EQ(Count(db, "T_MNFDATA"), "2");
  // A line takes its jobs; a job never takes its actuals.
  ASSERT_EQ(Exec(db, "DELETE FROM T_ODRDETAIL WHERE ODR_ID = 'A002'"), "");
  EXPECT_EQ(Count(db, "T_MNFINFO"), "0");
  EXPECT_EQ(Count(db, "T_MNFDATA"), "2");

  // A history row takes its frames; a resource its history, memberships and
  // per-date frames, which leaves its own group for the clean-up to find.
  ASSERT_EQ(Exec(db, "DELETE FROM M_RESDETAIL WHERE (RES_ID = 'R1') AND (APP_DT = '20060201')"), "");
  EXPECT_EQ(Count(db, "M_RESFRAME WHERE RES_ID = 'R1'"), "2");
  ASSERT_EQ(Exec(db, "DELETE FROM M_RESOURCE WHERE RES_ID = 'R1'"), "");
  EXPECT_EQ(Count(db, "M_RESDETAIL WHERE RES_ID = 'R1'"), "0");
  EXPECT_EQ(Count(db, "M_RESFRAME WHERE RES_ID = 'R1'"), "0");
  EXPECT_EQ(Rows(db, "SELECT RESGRP_ID || RES_ID AS V FROM M_RESGRPDETAIL", {"V"}), (Strings{"G2R2"}));
  EXPECT_EQ(Rows(db, "SELECT RESGRP_ID FROM M_RESGROUP WHERE RESGRP_ID NOT IN (SELECT DISTINCT RESGRP_ID FROM "
                     "M_RESGRPDETAIL)",
                 {"RESGRP_ID"}),
            (Strings{"G1"}));
  EXPECT_EQ(Count(db, "M_RESCALDETAIL WHERE RES_ID = 'R1'"), "0");

  // A group takes its pattern steps, so an emptied pattern can be found.
  ASSERT_EQ(Exec(db, "DELETE FROM M_RESGROUP WHERE RESGRP_ID NOT IN (SELECT DISTINCT RESGRP_ID FROM "
                     "M_RESGRPDETAIL)"),
            "");
  EXPECT_EQ(Rows(db, "SELECT RESGRP_ID FROM M_MNFPTNDETAIL", {"RESGRP_ID"}), (Strings{"G2"}));

  // A per-date calendar row takes its frames.
  ASSERT_EQ(Exec(db, "DELETE FROM M_RESCALENDAR WHERE (HOL_DT IN ('20060105'))"), "");
  EXPECT_EQ(Rows(db, "SELECT HOL_DT FROM M_RESCALDETAIL", {"HOL_DT"}), (Strings{"20060106"}));
  // Deleting a pattern takes its steps.
  ASSERT_EQ(Exec(db, "DELETE FROM M_MNFPATTERN"), "");
  EXPECT_EQ(Count(db, "M_MNFPTNDETAIL"), "0");
}
