// The original dialect, translated inside dbbridge.so: the system's own SQL
// texts that use its constructs (with the values their screens fill in) run
// against one small fixture, and each row of the table pins the result.
#include <gtest/gtest.h>

#include <algorithm>

#include "dbtest.h"
#include "core/sqlhelpers.h"

using mirelo::TQuery;
using mirelo::test::DbTest;
using mirelo::test::Exec;
using mirelo::test::Rows;
using mirelo::test::Value;

namespace {

using Strings = std::vector<std::string>;

// Orders A001 (two lines), A002 (two lines, one without jobs), A003 (no
// line), B100 (one line, no customer); jobs with and without times, one on a resource that no longer
// exists; actuals with and without an end, one keyed in lower case.
const char kFixture[] = R"(
INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, BUD_CT, CST_NM, STS_FG, RLT_FG, REMARK, CR_DT) VALUES
  ('A001', '軸受50%品', '200603310000', 1000, 'A社東京', 1, 0, 'R&D', '2006/03/14 09:00:00'),
  ('A002', 'ギア_B', '200604150000', 2000, 'B社', 0, 0, NULL, '2006/03/15 08:30:00'),
  ('A003', '軸受500個', '200604200000', 500, 'A社', 0, 0, NULL, '2006/03/13 10:00:00'),
  ('B100', 'Shaft', '200605010000', 3000, NULL, 2, 1, '[試作]', '2006/03/15 17:45:10');
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, STS_FG, IND_FG, RLT_FG) VALUES
  ('A001', 'D-1', '外輪', '200603300000', 10, 1, 1, 0),
  ('A001', 'D-2', '内輪', '200603310000', 5, 0, 0, 0),
  ('A002', 'G-1', 'ギア', '200604100000', 3, 0, 0, 0),
  ('A002', 'G-2', 'ギア2', '200604100000', 1, 0, 0, 0),
  ('B100', 'S-1', 'シャフト', '200603250000', 1, 2, 1, 1);
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES
  ('旋盤1', 0, 1, 255, NULL), ('外注', 1, 2, 0, '協力会社');
INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES
  ('旋盤1', '20060101', 3000, '加工'), ('旋盤1', '20060301', 3500, '加工'), ('旋盤1', '20060401', 4000, '加工'),
  ('外注', '20060101', 0, '外注');
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, RESGRP_ID, RES_ID, ST_TM, ED_TM, STS_FG, RLT_FG)
VALUES
  ('A001', 'D-1', 1, 0, 0, '06-AAAA', '旋盤1', '旋盤1', '200603200800', '200603201200', 2, 0),
  ('A001', 'D-1', 1, 1, 0, '06-AAAB', '外注', '外注', '200603210800', '200603211700', 1, 0),
  ('A001', 'D-1', 1, 2, 0, '06-AAAG', '旋盤1', '旋盤1', NULL, NULL, 0, 0),
  ('A001', 'D-2', 1, 0, 0, '06-AAAC', '旋盤1', NULL, NULL, NULL, 0, 0),
  ('A002', 'G-1', 1, 0, 0, '06-AAAD', '旋盤1', '旋盤1', '200604010800', '200604020000', 0, 0),
  ('B100', 'S-1', 1, 0, 0, '06-AAAE', '消えたG', '消えたR', '200603220800', '200603221700', 2, 1),
  ('B100', 'S-1', 1, 1, 0, '06-AAAF', '旋盤1', '旋盤1', '200603230800', NULL, 2, 1);
INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, STS_FG) VALUES
  ('06-AAAA', '200603200800', 'A001', 'D-1', '旋盤1', '200603201000', 120, 2),
  ('06-AAAA', '200603201300', 'A001', 'D-1', '旋盤1', NULL, 0, 1),
  ('06-AAAB', '200603210800', 'A001', 'D-1', '外注', '200603211700', 540, 2),
  ('06-AAAD', '200604011300', 'a002', 'g-1', '外注', NULL, 0, 1);
INSERT INTO M_SYSTEM (SYS_ID, REC_TP, REC_CT, REMARK) VALUES
  ('MRLNM01', 'NAME', '図番', '図面番号'), ('mrlnm02', 'NAME', '品名', '製品名'), ('XNAME', 'NAME', 'x', 'y');
)";

// The order list of the order-list report, with its filter and order text.
const char kOrderList[] =
    "SELECT M.ODR_ID AS M_ODR_ID, M.PR_NM  AS M_PR_NM,  M.PAY_DT AS M_PAY_DT, M.BUD_CT AS M_BUD_CT, M.CST_NM AS "
    "M_CST_NM, M.INC_DT AS M_INC_DT, M.QTY_CT AS M_QTY_CT, M.AMT_CT AS M_AMT_CT, M.STS_FG AS M_STS_FG, M.REMARK AS "
    "M_REMARK, M.CR_DT  AS M_CR_DT, M.RLT_FG AS M_RLT_FG, D.ODR_ID AS D_ODR_ID, D.DRW_ID AS D_DRW_ID, D.PT_NM  AS "
    "D_PT_NM, D.PAY_DT AS D_PAY_DT, D.QTY_CT AS D_QTY_CT, D.COM_DT AS D_COM_DT, D.IND_FG AS D_IND_FG, D.STS_FG AS "
    "D_STS_FG, D.REMARK AS D_REMARK, D.RLT_FG AS D_RLT_FG, K.LAST_ED_TM AS K_LAST_ED_TM, K.NOT_PLAN AS K_NOT_PLAN "
    "FROM (T_ORDER M INNER JOIN T_ODRDETAIL D ON M.ODR_ID = D.ODR_ID) LEFT JOIN (SELECT ODR_ID, DRW_ID, "
    "MAX(IIF(ISNULL(ED_TM), '000000000000',ED_TM)) AS LAST_ED_TM, MIN(IIF(ISNULL(ED_TM), '000000000000', ED_TM)) AS "
    "NOT_PLAN FROM T_MNFINFO GROUP BY ODR_ID, DRW_ID) K ON (D.DRW_ID = K.DRW_ID) AND (D.ODR_ID = K.ODR_ID)";

// The load filter of the actual-results screen for resource 旋盤1 in March 2006.
std::string WorkLineCondition() {
  // Resource and period are fixed here as the screen would fill them. r is the quoted resource,
  // and p keeps jobs or actuals whose end or start lies in March; NULL times fall out of BETWEEN.
  // c keeps jobs that are not finished, meaning STS_FG is below 2.
  const std::string r = "'旋盤1'";
  const std::string p = " AND ((ED_TM BETWEEN '200603010000' AND '200604010000') OR (ST_TM BETWEEN '200603010000' AND "
                        "'200604010000'))";
  const std::string c = " AND (STS_FG < 2)";
  // The dialect's & joins order and drawing with five spaces, so each line is compared as one text
  // in the IN lists.
  const std::string key = "ODR_ID & '     ' & DRW_ID";
  // A line qualifies through an unfinished job of the resource in the period. It also qualifies
  // through an actual of the resource in the period, if the line has an unfinished job of that
  // resource at any time. In kFixture no job passes the first branch: 06-AAAA and 06-AAAF have
  // STS_FG 2, 06-AAAG has no times, and 06-AAAD starts after 200604010000. The actuals of 06-AAAA
  // start in March, and A001/D-1 holds the unfinished 06-AAAG, so only A001|D-1 is expected.
  return " WHERE ((" + key + ") IN (SELECT DISTINCT " + key + " FROM T_MNFINFO WHERE (RES_ID = " + r + ")" + p + c +
         "))    OR ((" + key + ") IN (SELECT DISTINCT " + key + " FROM T_MNFDATA WHERE (RES_ID = " + r + ")" + p +
         " AND ((" + key + ") IN (SELECT DISTINCT " + key + " FROM T_MNFINFO WHERE (RES_ID = " + r + ")" + c + "))))";
}

// One row of the statement table. Rows reads the named columns of each result row and joins them
// with |, with NULL reading as empty, and the result must equal rows. what names the case in
// failure traces.
struct Case {
  const char* what;
  std::string sql;
  Strings columns;
  Strings rows;
  bool ordered = true;  // false: the statement has no ORDER BY
};

// Statements of the system's screens run against kFixture. The lost-resource count is 2: only
// 06-AAAE names a resource absent from M_RESOURCE, and its line B100/S-1 has two jobs. The NULL
// RES_ID of 06-AAAC makes NOT IN give NULL, so its line is not counted. The history in force on
// 20060315 for 旋盤1 is 20060301, the latest APP_DT not after that day.
std::vector<Case> Cases() {
  // Prefix of the routing list, ending in a space so that cases can append AND (...). D.RLT_FG = 0
  // leaves out B100/S-1. The bracketed '%[_]%' matches only a real underscore, found in the
  // product name of A002, so both of A002's lines come back. '%d-%' finds D-1 and D-2 in any case.
  const std::string routing =
      "SELECT O.ODR_ID, O.PR_NM, D.DRW_ID, D.PT_NM, D.QTY_CT, D.STS_FG, D.IND_FG FROM T_ORDER O, T_ODRDETAIL D WHERE "
      "(O.ODR_ID = D.ODR_ID) AND (D.RLT_FG = 0) ";
  // Prefix of the order entry and amount graph lists. D gives each order the lowest IND_FG of its
  // lines, and the join drops orders without a line, such as A003. With '%a00%', A001 comes back
  // with IND_FG 0, the minimum of its lines' 1 and 0.
  const std::string orders =
      "SELECT O.ODR_ID AS ODR_ID, O.PR_NM AS PR_NM, O.PAY_DT AS PAY_DT, O.BUD_CT AS BUD_CT, O.CST_NM AS CST_NM, "
      "O.INC_DT AS INC_DT, O.QTY_CT AS QTY_CT, O.AMT_CT AS AMT_CT, O.STS_FG AS STS_FG, O.REMARK AS REMARK, O.RLT_FG "
      "AS RLT_FG, D.IND_FG AS IND_FG FROM T_ORDER O, (SELECT ODR_ID, MIN(IND_FG) AS IND_FG FROM T_ODRDETAIL GROUP BY "
      "ODR_ID) D WHERE (O.ODR_ID = D.ODR_ID) ";
  // In the work lists an actual without an end takes its start as its end, so 06-AAAA reads
  // 200603200800 to 200603201300, with 120 minutes over 2 rows. 06-AAAG has no actual, so its LEFT
  // JOIN row reads empty times and sum, with a COUNT(D.ST_TM) of 0. In the order list, K_NOT_PLAN
  // shows 000000000000 when any job of the line has no end. A line without jobs (A002/G-2) reads
  // empty through the LEFT JOIN. An unescaped '%50%' also finds the 500 of A003, and LIKE 'a社'
  // without wildcards needs the whole text, so A社東京 falls out.
  return {
      // LIKE with "%", letter case ignored (login terminology).
      {"login: terminology rows", "SELECT * FROM M_SYSTEM WHERE (SYS_ID LIKE 'MRL%') AND (REC_TP = 'NAME')",
       {"SYS_ID", "REMARK", "REC_CT"}, {"MRLNM01|図面番号|図番", "mrlnm02|製品名|品名"}, false},

      // "&" joins texts.
      {"resource deletion: lines with a job on a lost resource",
       "SELECT COUNT(*) AS DATA_CNT FROM T_MNFINFO WHERE (ODR_ID & ',' & DRW_ID) IN (SELECT (ODR_ID & ',' & DRW_ID) "
       "FROM T_MNFINFO  WHERE RES_ID NOT IN (SELECT RES_ID FROM M_RESOURCE))",
       {"DATA_CNT"}, {"2"}},
      {"resource list of a day: history in force",
       "SELECT M.RES_ID AS RES_ID, OUT_FG, M.REMARK AS REMARK, DISP_CL, APP_DT FROM M_RESOURCE M, M_RESDETAIL D "
       "WHERE (M.RES_ID = D.RES_ID) AND ((D.RES_ID & D.APP_DT) IN (SELECT RES_ID & MAX(APP_DT) FROM M_RESDETAIL "
       "WHERE APP_DT <= '20060315' GROUP BY RES_ID)) ORDER BY DISP_ID",
       {"RES_ID", "OUT_FG", "REMARK", "DISP_CL", "APP_DT"}, {"旋盤1|0||255|20060301", "外注|1|協力会社|0|20060101"}},
      {"load table: lines with jobs",
       "SELECT ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, IND_FG, STS_FG, REMARK FROM T_ODRDETAIL WHERE (ODR_ID "
       "& '     ' & DRW_ID) IN (SELECT DISTINCT ODR_ID & '     ' & DRW_ID FROM T_MNFINFO) AND (PAY_DT >= "
       "'200604010000' OR STS_FG <= 1)",
       {"ODR_ID", "DRW_ID", "PT_NM"}, {"A001|D-1|外輪", "A001|D-2|内輪", "A002|G-1|ギア"}, false},
      {"load table: orders", 
       "SELECT ODR_ID, PR_NM, PAY_DT, BUD_CT, CST_NM, INC_DT, QTY_CT, AMT_CT, STS_FG, REMARK FROM T_ORDER WHERE "
       "ODR_ID IN (SELECT DISTINCT ODR_ID FROM T_MNFINFO) AND ODR_ID IN (SELECT DISTINCT ODR_ID FROM T_ODRDETAIL "
       "WHERE PAY_DT >= '200604010000' OR STS_FG <= 1)",
       {"ODR_ID", "BUD_CT"}, {"A001|1000", "A002|2000"}, false},
      {"actual results: lines of a resource in a period", "SELECT * FROM T_ODRDETAIL" + WorkLineCondition(),
       {"ODR_ID", "DRW_ID"}, {"A001|D-1"}, false},
      {"joined keys compare without letter case, as their columns do",
       "SELECT ODR_ID, DRW_ID FROM T_ODRDETAIL WHERE (ODR_ID & ',' & DRW_ID) IN (SELECT ODR_ID & ',' & DRW_ID FROM "
       "T_MNFDATA) ORDER BY ODR_ID, DRW_ID",
       {"ODR_ID", "DRW_ID"}, {"A001|D-1", "A002|G-1"}},

      // ISNULL inside IIF; aggregates over NULL read as "".
      {"work list: actual sums",
       "SELECT SPC_ID, MIN(ST_TM) AS ST_TM, MAX(ED_TM) AS ED_TM, SUM(MNF_SM) AS MNF_SM, COUNT(*) AS DATA_CNT FROM "
       "(SELECT SPC_ID, ST_TM, IIF(ISNULL(ED_TM), ST_TM, ED_TM) AS ED_TM, MNF_SM FROM T_MNFDATA WHERE (ODR_ID = "
       "'A001') AND (DRW_ID = 'D-1')) GROUP BY SPC_ID",
       {"SPC_ID", "ST_TM", "ED_TM", "MNF_SM", "DATA_CNT"},
       {"06-AAAA|200603200800|200603201300|120|2", "06-AAAB|200603210800|200603211700|540|1"}, false},
      {"work list: job statuses",
       "SELECT I.SPC_ID AS SPC_ID, MAX(I.STS_FG) AS STS_FG, MIN(D.ST_TM) AS ST_TM, MAX(D.ED_TM) AS ED_TM, "
       "SUM(D.MNF_SM) AS MNF_SM, COUNT(D.ST_TM) AS DATA_CNT FROM T_MNFINFO I LEFT JOIN (SELECT SPC_ID, ST_TM, "
       "IIF(ISNULL(ED_TM), ST_TM, ED_TM) AS ED_TM, STS_FG, MNF_SM FROM T_MNFDATA  WHERE (ODR_ID = 'A001') AND "
       "(DRW_ID = 'D-1')) D ON (I.SPC_ID = D.SPC_ID) WHERE (I.ODR_ID = 'A001') AND (I.DRW_ID = 'D-1') GROUP BY "
       "I.SPC_ID",
       {"SPC_ID", "STS_FG", "ST_TM", "ED_TM", "MNF_SM", "DATA_CNT"},
       {"06-AAAA|2|200603200800|200603201300|120|2", "06-AAAB|1|200603210800|200603211700|540|1",
        "06-AAAG|0||||0"},
       false},
      {"work list: one work",
       "SELECT MIN(ST_TM) AS ST_TM, MAX(ED_TM) AS ED_TM, SUM(MNF_SM) AS MNF_SM, COUNT(*) AS DATA_CNT FROM (SELECT "
       "ST_TM, IIF(ISNULL(ED_TM), ST_TM, ED_TM) AS ED_TM, MNF_SM FROM T_MNFDATA WHERE (SPC_ID = '06-AAAA'))",
       {"ST_TM", "ED_TM", "MNF_SM", "DATA_CNT"}, {"200603200800|200603201300|120|2"}},

      // The order list: parenthesised joins, IIF(ISNULL()), CDATE over the
      // audit text, LIKE, NULL customers first.
      {"order list: input date from", std::string(kOrderList) +
                                          " WHERE M.CR_DT >= CDate('2006/03/15 00:00:00') ORDER BY M.ODR_ID, D.DRW_ID",
       {"M_ODR_ID", "D_DRW_ID", "K_LAST_ED_TM", "K_NOT_PLAN"},
       {"A002|G-1|200604020000|200604020000", "A002|G-2||", "B100|S-1|200603221700|000000000000"}},
      {"order list: input date span",
       std::string(kOrderList) + " WHERE M.CR_DT BETWEEN CDate('2006/03/14 00:00:00') AND CDate('2006/03/14 23:59:59')"
                                 " ORDER BY M.ODR_ID, D.DRW_ID",
       {"M_ODR_ID", "D_DRW_ID", "K_LAST_ED_TM", "K_NOT_PLAN"},
       {"A001|D-1|200603211700|000000000000", "A001|D-2|000000000000|000000000000"}},
      {"order list: input date to",
       std::string(kOrderList) + " WHERE M.CR_DT <= CDate('2006/03/14 23:59:59') ORDER BY M.ODR_ID, D.DRW_ID",
       {"M_ODR_ID", "D_DRW_ID"}, {"A001|D-1", "A001|D-2"}},
      {"order list: customer contained", std::string(kOrderList) + " WHERE M.CST_NM LIKE " +
                                             mirelo::QuoteSql("%A社%") + " ORDER BY M.ODR_ID, D.DRW_ID",
       {"M_ODR_ID", "D_DRW_ID", "M_CST_NM"}, {"A001|D-1|A社東京", "A001|D-2|A社東京"}},
      {"order list: by customer", std::string(kOrderList) + " ORDER BY M.CST_NM, M.ODR_ID, D.DRW_ID",
       {"M_CST_NM", "M_ODR_ID", "D_DRW_ID", "M_CR_DT"},
       {"|B100|S-1|2006/03/15 17:45:10", "A社東京|A001|D-1|2006/03/14 09:00:00", "A社東京|A001|D-2|2006/03/14 09:00:00",
        "B社|A002|G-1|2006/03/15 08:30:00", "B社|A002|G-2|2006/03/15 08:30:00"}},
      {"order list: latest input day", "SELECT FORMAT(MAX(CR_DT), 'YYYY/MM/DD') AS CR_DT FROM T_ORDER", {"CR_DT"},
       {"2006/03/15"}},
      {"order list: latest input day without orders",
       "SELECT FORMAT(MAX(CR_DT), 'YYYY/MM/DD') AS CR_DT FROM T_ORDER WHERE ODR_ID = 'none'", {"CR_DT"}, {""}},

      // Search words: "[" classes escape the wildcards, with and without ESCAPE.
      {"amount table: product with %",
       "SELECT ODR_ID FROM T_ORDER WHERE (ODR_ID IN (SELECT ODR_ID FROM T_ORDER WHERE (PR_NM LIKE '%50[%]%'))) ORDER "
       "BY ODR_ID",
       {"ODR_ID"}, {"A001"}},
      {"amount table: the same word unescaped",
       "SELECT ODR_ID FROM T_ORDER WHERE (ODR_ID IN (SELECT ODR_ID FROM T_ORDER WHERE (PR_NM LIKE '%50%'))) ORDER BY "
       "ODR_ID",
       {"ODR_ID"}, {"A001", "A003"}},
      {"routing list: escaped word", routing +
                                         "AND ( (O.ODR_ID LIKE '%[_]%' ESCAPE '\\') OR (O.PR_NM LIKE '%[_]%' ESCAPE "
                                         "'\\') OR (D.DRW_ID LIKE '%[_]%' ESCAPE '\\') OR (D.PT_NM LIKE '%[_]%' "
                                         "ESCAPE '\\') ) ORDER BY O.ODR_ID ,D.DRW_ID",
       {"ODR_ID", "DRW_ID", "PR_NM"}, {"A002|G-1|ギア_B", "A002|G-2|ギア_B"}},
      {"routing list: plain word in any case", routing +
                                                   "AND ( (O.ODR_ID LIKE '%d-%') OR (O.PR_NM LIKE '%d-%') OR "
                                                   "(D.DRW_ID LIKE '%d-%') OR (D.PT_NM LIKE '%d-%') ) ORDER BY "
                                                   "O.ODR_ID ,D.DRW_ID",
       {"ODR_ID", "DRW_ID"}, {"A001|D-1", "A001|D-2"}},
      {"order entry: word with a bracket", orders +
                                               "AND ( (O.ODR_ID LIKE '%[[]試作]%') OR (O.PR_NM LIKE '%[[]試作]%') "
                                               "OR (O.CST_NM LIKE '%[[]試作]%') OR (O.REMARK LIKE '%[[]試作]%') ) "
                                               " ORDER BY O.ODR_ID",
       {"ODR_ID", "IND_FG", "REMARK"}, {"B100|1|[試作]"}},
      {"amount graph: word and range", orders +
                                           "AND ( (O.ODR_ID LIKE '%a00%') OR (O.PR_NM LIKE '%a00%') OR (O.REMARK "
                                           "LIKE '%a00%') ) AND (O.ODR_ID BETWEEN 'A001' AND 'A002') ORDER BY O.ODR_ID",
       {"ODR_ID", "IND_FG"}, {"A001|0", "A002|0"}},
      {"LIKE: one character and classes", "SELECT ODR_ID FROM T_ORDER WHERE ODR_ID LIKE 'a_0[0-1]'", {"ODR_ID"},
       {"A001"}},
      {"LIKE: a negated class", "SELECT ODR_ID FROM T_ORDER WHERE ODR_ID LIKE 'A00[!0-1]' ORDER BY ODR_ID", {"ODR_ID"},
       {"A002", "A003"}},
      {"LIKE: one character is one letter, not one byte", "SELECT RES_ID FROM M_RESOURCE WHERE RES_ID LIKE '旋_1'",
       {"RES_ID"}, {"旋盤1"}},
      {"LIKE: an escape character", "SELECT ODR_ID FROM T_ORDER WHERE PR_NM LIKE '%50\\%%' ESCAPE '\\'", {"ODR_ID"},
       {"A001"}},
      {"LIKE: without wildcards the whole text", "SELECT ODR_ID FROM T_ORDER WHERE CST_NM LIKE 'a社'", {"ODR_ID"},
       {"A003"}},

      // Text comparison ignores letter case.
      {"actual results: work number typed in lower case",
       "SELECT ODR_ID, DRW_ID FROM T_MNFINFO WHERE (SPC_ID = '06-aaaa')", {"ODR_ID", "DRW_ID"}, {"A001|D-1"}},

      // Dates of the original's forms as the audit text; FORMAT patterns.
      {"CDATE and FORMAT forms",
       "SELECT CDATE('2006/3/5') AS D, CDATE('2006-03-05 8:05') AS E, FORMAT('2006/03/05 08:05:09', 'yyyy年m月d日 "
       "hh:nn:ss') AS F, FORMAT(CR_DT, 'YY/MM/DD HH:MM') AS G FROM T_ORDER WHERE ODR_ID = 'A001'",
       {"D", "E", "F", "G"}, {"2006/03/05 00:00:00|2006/03/05 08:05:00|2006年3月5日 08:05:09|06/03/14 09:00"}},

      // The traps: the operator and the names inside a literal, a bracketed
      // name or a comment stay as they are.
      {"trap: & inside a literal", "SELECT ODR_ID FROM T_ORDER WHERE REMARK = 'R&D'", {"ODR_ID"}, {"A001"}},
      {"trap: & inside a bracketed name",
       "SELECT ODR_ID AS [番号 & 名], PR_NM & '/' & ODR_ID AS [PR & ID] FROM T_ORDER WHERE ODR_ID = 'A002'",
       {"番号 & 名", "PR & ID"}, {"A002|ギア_B/A002"}},
      {"trap: function names inside a literal and a comment",
       "SELECT 'ISNULL(ED_TM) & FORMAT(' AS T /* IIF(a & b) */ FROM T_ORDER WHERE ODR_ID = 'A001'", {"T"},
       {"ISNULL(ED_TM) & FORMAT("}},
      {"trap: a column named like a function", "SELECT FORMAT, CDATE FROM (SELECT 'x' AS FORMAT, 'y' AS CDATE)",
       {"FORMAT", "CDATE"}, {"x|y"}},
  };
}

// The registration screens' own rows beside kFixture: order lines whose
// names hold wildcards and a backslash, frames of 旋盤1 for two of its history
// rows, the steps of two lots, and per-date frames of two days.
const char kRegistrationFixture[] = R"(
INSERT INTO T_ORDER (ODR_ID, PR_NM, STS_FG, RLT_FG) VALUES
  ('C001', 'A10%B', 0, 0), ('C002', 'A100B', 0, 0), ('C003', 'xa\b%y', 0, 0), ('C004', 'xab%y', 0, 0);
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, QTY_CT, STS_FG, IND_FG, RLT_FG) VALUES
  ('C001', 'E-1', 'e', 3, 0, 1, 0), ('C002', 'E-1', 'e', 2, 0, 0, 0), ('C003', 'E-1', 'e', 5, 0, 0, 0),
  ('C003', 'E-2', 'f', 1, 0, 1, 0), ('C004', 'E-1', 'e', 4, 0, 0, 0);
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, MNF_CT, MNF_TM, RESGRP_ID, STS_FG) VALUES
  ('C001', 'E-1', 0, 10, 0, '06-CA00', 3, 30, 'G2', 0), ('C001', 'E-1', 0, 20, 0, '06-CA01', 3, 15, 'G1', 2),
  ('C001', 'E-1', 1, 10, 0, '06-CA10', 4, 20, 'G2', 0), ('C001', 'E-1', 1, 10, 1, '06-CA11', 4, 25, 'G1', 0),
  ('C001', 'E-1', 1, 20, 0, '06-CA12', 4, 15, 'G3', 0);
INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('旋盤1', '20060101', '0800', 0, 240), ('旋盤1', '20060101', '1300', 0, 240), ('旋盤1', '20060101', '2200', 1, 300),
  ('旋盤1', '20060301', '0830', 0, 480);
INSERT INTO M_RESCALENDAR (HOL_DT, REMARK) VALUES ('20060310', '棚卸'), ('20060311', NULL), ('20060312', NULL);
INSERT INTO M_RESCALDETAIL (RES_ID, HOL_DT, ST_TM, DN_FG, OPE_LN) VALUES
  ('旋盤1', '20060310', '0900', 0, 120), ('外注', '20060310', '0800', 0, 60), ('旋盤1', '20060311', '0800', 0, 60),
  ('外注', '20060312', '0800', 0, 60);
)";

// A clause with the quoted pattern of one search word in every place.
std::string Clause(const char* format, const std::string& quoted) {
  // Replaces each %s of the format with the quoted pattern, so one search word fills every column
  // of the clause. The search resumes after the inserted text, so a %s inside the pattern itself
  // is not replaced again.
  std::string out = format;
  for (size_t at = out.find("%s"); at != std::string::npos; at = out.find("%s", at + quoted.size()))
    out.replace(at, 2, quoted);
  return out;
}

// Statements of the registration screens, run against kFixture plus kRegistrationFixture. The
// second fixture's rows name 旋盤1, 外注 and 旋盤1's history dates from kFixture.
std::vector<Case> RegistrationCases() {
  const std::string orders =
      "SELECT O.ODR_ID AS ODR_ID, O.PR_NM AS PR_NM, O.PAY_DT AS PAY_DT, O.BUD_CT AS BUD_CT, O.CST_NM AS CST_NM, "
      "O.INC_DT AS INC_DT, O.QTY_CT AS QTY_CT, O.AMT_CT AS AMT_CT, O.STS_FG AS STS_FG, O.REMARK AS REMARK, O.RLT_FG "
      "AS RLT_FG, D.IND_FG AS IND_FG FROM T_ORDER O, (SELECT ODR_ID, MIN(IND_FG) AS IND_FG FROM T_ODRDETAIL GROUP BY "
      "ODR_ID) D WHERE (O.ODR_ID = D.ODR_ID) ";
  // The order entry word clause has no ESCAPE, so only bracket classes escape. '%10[%]%' finds
  // C001's A10%B but not C002's A100B.
  const char* orderWord = " (O.ODR_ID LIKE %s) OR (O.PR_NM LIKE %s) OR (O.CST_NM LIKE %s) OR (O.REMARK LIKE %s) ";
  const std::string routing =
      "SELECT O.ODR_ID, O.PR_NM, D.DRW_ID, D.PT_NM, D.QTY_CT, D.STS_FG, D.IND_FG FROM T_ORDER O, T_ODRDETAIL D WHERE "
      "(O.ODR_ID = D.ODR_ID) AND (D.RLT_FG = 0) ";
  // The routing word clause adds ESCAPE '\'. The C++ text '%a[\\]b[%]%' reaches SQL as %a[\]b[%]%,
  // whose bracketed backslash stays a plain backslash. It matches C003's xa\b%y but not C004's
  // xab%y, and both lines of C003 come back ordered by quantity, 1 then 5.
  const char* routingWord =
      " (O.ODR_ID LIKE %s ESCAPE '\\') OR (O.PR_NM LIKE %s ESCAPE '\\') OR (D.DRW_ID LIKE %s ESCAPE '\\') OR "
      "(D.PT_NM LIKE %s ESCAPE '\\') ";
  // The last lot is the highest CNT_ID of C001/E-1, which is lot 1. Its step 10 has details 0 and
  // 1 on G2 and G1, so MNF_TM is 20 + 25 = 45 and MIN(RESGRP_ID) is G1; step 20 gives 15 on G3.
  // Counting the sub-select, ORDER BY included, gives 2. Lot 0 has a step with STS_FG 2, so only
  // lot 1 counts as not started, with MAX(MNF_CT) 4.
  const std::string steps =
      "SELECT ODR_ID,DRW_ID,CNT_ID,MNF_ID,MIN(DTL_ID),SUM(MNF_TM) AS MNF_TM,MIN(RESGRP_ID) AS RESGRP_ID FROM "
      "T_MNFINFO WHERE (ODR_ID='C001') AND (DRW_ID='E-1') AND (CNT_ID=(SELECT MAX(CNT_ID) FROM T_MNFINFO WHERE "
      "(ODR_ID='C001') AND (DRW_ID='E-1'))) GROUP BY ODR_ID,DRW_ID,CNT_ID,MNF_ID ORDER BY ODR_ID,DRW_ID,CNT_ID,MNF_ID";
  const std::string r = "'旋盤1'";
  // The text is left open after APP_DT <=, and each case appends the day and closes the
  // sub-select. The MAX is taken over the frames, so the chosen frames belong to the latest
  // history date that has frames on or before the day. That is 20060101 on 20060228 (three frames,
  // 2200 first when descending) and 20060301 on 20060315. On 20051231 no frame date qualifies, so
  // nothing comes back.
  const std::string frames =
      "SELECT APP_DT, ST_TM, DN_FG, OPE_LN FROM M_RESFRAME WHERE (RES_ID = " + r +
      ") AND (APP_DT = (SELECT MAX(APP_DT) FROM M_RESFRAME WHERE (RES_ID = " + r + ") AND (APP_DT <= ";
  // Frame minutes per history row: 20060101 has day frames of 240 + 240 = 480 and a night frame of
  // 300. 20060301 has a day frame of 480 but no night frame, so the inner LEFT JOIN leaves NOPE_LN
  // empty. 20060401 has no frames, so the outer LEFT JOIN leaves both empty. The newest history
  // row is 20060401 with RES_CG 4000. ORDER BY O.ODR_ID DESC is read as ODR_ID and lists C004 down
  // to A001, with B100/S-1 still left out by RLT_FG.
  return {
      // Order entry: a word with "%" bracket-escaped, no ESCAPE clause.
      {"order entry: the word 10%", orders + "AND (" + Clause(orderWord, "'%10[%]%'") + ") ORDER BY O.ODR_ID",
       {"ODR_ID", "PR_NM", "IND_FG"}, {"C001|A10%B|1"}},
      // Routing list: the ESCAPE form; a bracketed backslash stays a backslash.
      {"routing list: the word a\\b%",
       routing + "AND (" + Clause(routingWord, "'%a[\\]b[%]%'") + ") ORDER BY D.QTY_CT ,O.ODR_ID ,D.DRW_ID",
       {"ODR_ID", "DRW_ID", "PR_NM", "QTY_CT"}, {"C003|E-2|xa\\b%y|1", "C003|E-1|xa\\b%y|5"}},
      {"routing list: O.ODR_ID read as ODR_ID, sorted descending",
       routing + " ORDER BY O.ODR_ID DESC ,D.DRW_ID", {"ODR_ID", "DRW_ID", "PT_NM"},
       {"C004|E-1|e", "C003|E-1|e", "C003|E-2|f", "C002|E-1|e", "C001|E-1|e", "A002|G-1|ギア", "A002|G-2|ギア2",
        "A001|D-1|外輪", "A001|D-2|内輪"}},
      // Quantity change: the steps of the last lot (an unaliased MIN), their
      // count over the sub-select with its ORDER BY, and the lots not started.
      {"quantity change: steps of the last lot", steps, {"CNT_ID", "MNF_ID", "MNF_TM", "RESGRP_ID"},
       {"1|10|45|G1", "1|20|15|G3"}},
      {"quantity change: the steps counted", "SELECT COUNT(*) AS RECCOUNT FROM (" + steps + ")", {"RECCOUNT"}, {"2"}},
      {"quantity change: lots not started",
       "SELECT ODR_ID,DRW_ID,CNT_ID,MAX(MNF_CT) AS MNF_CT,MAX(STS_FG) FROM T_MNFINFO WHERE (ODR_ID='C001') AND "
       "(DRW_ID='E-1') GROUP BY ODR_ID,DRW_ID,CNT_ID HAVING (MAX(STS_FG)=0) ORDER BY CNT_ID DESC",
       {"CNT_ID", "MNF_CT"}, {"1|4"}},
      // Resource registration: history with its day and night minutes
      // (nested LEFT JOINs, no ORDER BY), the newest history row.
      {"resources: history with frame minutes",
       "SELECT M.APP_DT AS APP_DT, M.RES_CG AS RES_CG, M.TTL_ID AS TTL_ID, D.DOPE_LEN AS DOPE_LN, D.NOPE_LEN AS "
       "NOPE_LN, M.REMARK AS REMARK FROM M_RESDETAIL M LEFT JOIN (SELECT DD.RES_ID, DD.APP_DT, DD.DOPE_LEN, "
       "DN.NOPE_LEN FROM (SELECT RES_ID, APP_DT, SUM(OPE_LN) AS DOPE_LEN FROM M_RESFRAME WHERE (DN_FG = 0) AND "
       "(RES_ID = " + r + ") GROUP BY RES_ID, APP_DT) AS DD LEFT JOIN (SELECT RES_ID, APP_DT, SUM(OPE_LN) AS "
       "NOPE_LEN FROM M_RESFRAME WHERE (DN_FG = 1) AND (RES_ID = " + r + ") GROUP BY RES_ID, APP_DT) AS DN ON "
       "(DD.RES_ID = DN.RES_ID) AND (DD.APP_DT = DN.APP_DT)) AS D ON (M.APP_DT = D.APP_DT) AND (M.RES_ID = "
       "D.RES_ID) WHERE (M.RES_ID = " + r + ")",
       {"APP_DT", "RES_CG", "TTL_ID", "DOPE_LN", "NOPE_LN"},
       {"20060101|3000|加工|480|300", "20060301|3500|加工|480|", "20060401|4000|加工||"}, false},
      {"resources: the newest history row",
       "SELECT APP_DT, RES_CG, TTL_ID, REMARK FROM M_RESDETAIL WHERE (RES_ID = " + r + ") AND (APP_DT = (SELECT "
       "MAX(APP_DT) FROM M_RESDETAIL WHERE RES_ID = " + r + "))",
       {"APP_DT", "RES_CG"}, {"20060401|4000"}},
      // Operating frames: those in force on a day (MAX ... GROUP BY in the
      // sub-select), latest start first.
      {"frames in force on 2006/02/28", frames + "'20060228') GROUP BY RES_ID)) ORDER BY ST_TM DESC",
       {"APP_DT", "ST_TM", "DN_FG", "OPE_LN"},
       {"20060101|2200|1|300", "20060101|1300|0|240", "20060101|0800|0|240"}},
      {"frames in force on 2006/03/15", frames + "'20060315') GROUP BY RES_ID)) ORDER BY ST_TM",
       {"APP_DT", "ST_TM"}, {"20060301|0830"}},
      {"frames in force before any history", frames + "'20051231') GROUP BY RES_ID)) ORDER BY ST_TM", {"APP_DT"},
       {}},
  };
}

}  // namespace

// Runs every case of Cases on a file holding kFixture. SCOPED_TRACE names the case, and the
// failure message prints its SQL.
TEST_F(DbTest, SystemStatementsRunInTheOriginalDialect) {
  OpenOwnFile({kFixture});
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    Strings rows = Rows(db, c.sql, c.columns);
    Strings expected = c.rows;
    // Without ORDER BY the row order is not fixed, so both lists are sorted before they are
    // compared.
    if (!c.ordered) {
      std::sort(rows.begin(), rows.end());
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(rows, expected) << c.sql;
  }
}

TEST_F(DbTest, DialectStatementsThatChangeRows) {
  OpenOwnFile({kFixture});
  mirelo::TAuditInfo audit{"user", "modules_test::MainUnit", "TFrmMain::BtnDeleteClick", "2006/03/20 10:00:00",
                           "2006/03/20 10:00:00"};
  // Clears the plan of every job on a line that has a job on a lost resource. The audit
  // placeholders are filled from audit, with no %s arguments.
  const std::string unplan = mirelo::FormatAuditSql(
      "UPDATE T_MNFINFO SET RES_ID = NULL, ST_TM = NULL, ED_TM = NULL, DN_FG = 0, SC_FG = 0, STS_FG = 0, UD_DT = "
      "<UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, UD_USR = <UD_USR> WHERE (ODR_ID & ',' & DRW_ID) IN (SELECT "
      "(ODR_ID & ',' & DRW_ID) FROM T_MNFINFO  WHERE RES_ID NOT IN (SELECT RES_ID FROM M_RESOURCE))",
      audit, std::initializer_list<mirelo::FmtArg>{});
  TQuery q(&db);
  int32_t count = 0;
  std::string error;
  // The update runs inside a transaction so that it can be rolled back and the fixture left as it
  // was.
  ASSERT_TRUE(db.BeginTrans());
  ASSERT_TRUE(q.ExecuteSQLEx(unplan, count, error)) << error;
  // Two rows: the two jobs of B100/S-1, the line of 06-AAAE, as in the lost-resource count.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Rows(db, "SELECT SPC_ID, UD_FNC, UD_DT FROM T_MNFINFO WHERE RES_ID IS NULL AND ODR_ID = 'B100' ORDER BY "
                     "SPC_ID",
                 {"SPC_ID", "UD_FNC", "UD_DT"}),
            (Strings{"06-AAAE|TFrmMain::BtnDeleteClick|2006/03/20 10:00:00",
                     "06-AAAF|TFrmMain::BtnDeleteClick|2006/03/20 10:00:00"}));
  // After the rollback 06-AAAE names its lost resource again, so the update did not outlive the
  // transaction.
  ASSERT_TRUE(db.RollbackTrans());
  EXPECT_EQ(Value(db, "SELECT RES_ID AS V FROM T_MNFINFO WHERE SPC_ID = '06-AAAE'"), "消えたR");
}

// Bad dialect input is reported, not run. An unclosed [ class, a two-character ESCAPE and a day
// that does not exist each give an error naming the construct.
TEST_F(DbTest, DialectErrorsAreReported) {
  OpenOwnFile({kFixture});
  EXPECT_NE(Exec(db, "SELECT ODR_ID FROM T_ORDER WHERE PR_NM LIKE '[abc'").find("LIKE のパターン文字列が正しくありません。"),
            std::string::npos);
  EXPECT_NE(Exec(db, "SELECT ODR_ID FROM T_ORDER WHERE PR_NM LIKE 'a' ESCAPE 'xy'").find("ESCAPE"), std::string::npos);
  EXPECT_NE(Exec(db, "SELECT CDATE('2006/02/30') AS D").find("CDATE"), std::string::npos);
  // Unchanged NULL handling: no value is no date and no match.
  EXPECT_EQ(Value(db, "SELECT IIF(ISNULL(CDATE(NULL)), 'none', 'some') AS V"), "none");
  // LIKE '%' matches any text but not NULL, so B100's missing customer leaves 3 of the 4 orders.
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM T_ORDER WHERE CST_NM LIKE '%'"), "3");
}

// The same loop as above, run over RegistrationCases with kRegistrationFixture loaded after
// kFixture, whose resources and history it refers to.
TEST_F(DbTest, RegistrationStatementsRunInTheOriginalDialect) {
  OpenOwnFile({kFixture, kRegistrationFixture});
  for (const Case& c : RegistrationCases()) {
    SCOPED_TRACE(c.what);
    Strings rows = Rows(db, c.sql, c.columns);
    Strings expected = c.rows;
    if (!c.ordered) {
      std::sort(rows.begin(), rows.end());
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(rows, expected) << c.sql;
  }
}

// The per-date frames deleted by IN lists of dates and resources; deleting
// the dates themselves takes their frames with them (the cascade).
TEST_F(DbTest, RegistrationDeletesWithInLists) {
  OpenOwnFile({kFixture, kRegistrationFixture});
  const char kDetails[] = "SELECT HOL_DT, RES_ID FROM M_RESCALDETAIL ORDER BY HOL_DT, RES_ID";
  // Both deletes run in a transaction that is rolled back at the end, which brings the four frames
  // back.
  ASSERT_TRUE(db.BeginTrans());
  // Both IN lists must hold, so only 旋盤1's frames on 20060310 and 20060311 go. 外注's frames on
  // 20060310 and 20060312 stay.
  EXPECT_EQ(Exec(db, "DELETE FROM M_RESCALDETAIL WHERE (HOL_DT IN ('20060310', '20060311')) AND (RES_ID IN "
                     "('旋盤1'))"),
            "");
  EXPECT_EQ(Rows(db, kDetails, {"HOL_DT", "RES_ID"}), (Strings{"20060310|外注", "20060312|外注"}));
  // Deleting the dates themselves takes their remaining frames with them; 20060311 stays, now
  // without frames.
  EXPECT_EQ(Exec(db, "DELETE FROM M_RESCALENDAR WHERE (HOL_DT IN ('20060310', '20060312'))"), "");
  EXPECT_EQ(Rows(db, kDetails, {"HOL_DT", "RES_ID"}), Strings{});
  EXPECT_EQ(Rows(db, "SELECT HOL_DT FROM M_RESCALENDAR", {"HOL_DT"}), Strings{"20060311"});
  ASSERT_TRUE(db.RollbackTrans());
  EXPECT_EQ(Rows(db, kDetails, {"HOL_DT", "RES_ID"}).size(), 4u);
}
