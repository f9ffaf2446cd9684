// The work list on a real data file: which lots become rows for a resource
// and status mode, in which order, which works are marked, the actual sums
// and the newest actual of every work; rows that share a sort key; building
// one row again; refreshing; the work and the actuals of the detail pane.
#include "model/worklist.h"

#include <gtest/gtest.h>

#include "actualsfixture.h"
#include "core/textformat.h"
#include "model/databasedata.h"

namespace mirelo {
namespace {

using test::Exec;
using test::Show;

// The works joined by spaces, "(none)" for a work without a number, and "*" after each marked one.
std::string WorkNames(const TDrwData& row) {
  std::string out;
  for (const auto& work : row.Works)
    out += (out.empty() ? "" : " ") + (work->SPC_ID.empty() ? "(none)" : work->SPC_ID) + (work->Marked ? "*" : "");
  return out;
}

// "sort key | order/line | works, the marked ones with *".
std::string RowText(const TDrwData& row) {
  // The sort key is 12 characters of time (blank when there is none) followed by the key work's
  // number.
  return row.SortKey + " | " + row.ODR_ID + "/" + row.DRW_ID + " | " + WorkNames(row);
}

// Follows list.Rows, the order in which the rows are shown.
std::vector<std::string> RowTexts(const TWorkManager& list) {
  std::vector<std::string> out;
  for (const TDrwData* row : list.Rows) out.push_back(RowText(*row));
  return out;
}

// "first start..last end minutes xcount last newest".
std::string Sums(const TSpcData& work) {
  // The fixture's Show prints "-" for a work with no actuals, as the expected sums show.
  return Show(work.ActStart) + ".." + Show(work.ActEnd) + " " + std::to_string(work.ActMinutes) + "m x" +
         std::to_string(work.ActCount) + " last " + Show(work.ActLast);
}

// Keyed by work number, so the comparison does not depend on row order.
std::map<std::string, std::string> AllSums(const TWorkManager& list) {
  std::map<std::string, std::string> out;
  for (const TDrwData* row : list.Rows)
    for (const auto& work : row->Works) out[work->SPC_ID] = Sums(*work);
  return out;
}

// OrderLineKey joins order and line into one key, quoting a part that holds a space.
const TOrderLineSet kLines = {OrderLineKey("O1", "D1"), OrderLineKey("O1", "D2"), OrderLineKey("O2", "D1")};

class WorkList : public test::ActualsDb {
 protected:
  // The resource, order and job caches are filled before any Build; the list reads them together
  // with the database.
  void SetUp() override {
    ActualsDb::SetUp();
    OpenFixture();
    ASSERT_EQ(data.ReadResource(db), 1) << data.LastError();
    ASSERT_EQ(data.ReadOrder(db, "SELECT * FROM T_ORDER", "SELECT * FROM T_ODRDETAIL"), 1) << data.LastError();
    ASSERT_TRUE(data.LinkNodeManager.Read(db, "SELECT * FROM T_MNFINFO", false));
  }

  TDatabaseData data;
  // Declared after data, so data is constructed first and can be handed to the list.
  TWorkManager list{db, data};
};

struct ListCase {
  const char* what;
  TJoken filter;
  std::vector<std::string> rows;
};

// TJoken's third value picks the mode (0 unfinished, 1 finished, 2 all), the fourth the resource
// and the fifth a work to mark; blank keys sort before times, so the unallocated S01 comes first.
TEST_F(WorkList, RowsOfAResourceByModeInSortKeyOrder) {
  const ListCase cases[] = {
      {"R1, unfinished: the unallocated key work first, finished lots left out",
       {{}, {}, 0, "R1", ""},
       {"            S01 | O1/D1 | S01*", "202612150700S32 | O1/D2 | S31 S32* S33",
        "202612150800S13 | O1/D1 | S11 S12 S13*"}},
      {"R1, unfinished, with a marked work of a finished lot",
       {{}, {}, 0, "R1", "S42"},
       {"            S01 | O1/D1 | S01*", "202612100900S42 | O2/D1 | S41 S42*",
        "202612150700S32 | O1/D2 | S31 S32* S33", "202612150800S13 | O1/D1 | S11 S12 S13*"}},
      {"R1, finished",
       {{}, {}, 1, "R1", ""},
       {"202612100800S41 | O2/D1 | S41* S42", "202612140800S11 | O1/D1 | S11* S12 S13"}},
      {"R1, all",
       {{}, {}, 2, "R1", ""},
       {"            S01 | O1/D1 | S01*", "202612100800S41 | O2/D1 | S41* S42",
        "202612140800S11 | O1/D1 | S11* S12 S13*", "202612150700S32 | O1/D2 | S31 S32* S33"}},
      {"R2, unfinished",
       {{}, {}, 0, "R2", ""},
       {"202612141000S12 | O1/D1 | S11 S12* S13", "202612150900S33 | O1/D2 | S31 S32 S33*"}},
      {"no resource: every lot, keyed by its first work, whatever the mode",
       {{}, {}, 1, "", ""},
       {"            S01 | O1/D1 | S01", "202612100800S41 | O2/D1 | S41 S42", "202612140800S11 | O1/D1 | S11 S12 S13",
        "202612141300S31 | O1/D2 | S31 S32 S33"}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before each Build, so every case starts from an empty list.
    list.Clear();
    list.Build(c.filter, kLines);
    EXPECT_EQ(RowTexts(list), c.rows);
    // RowsByKey and RowKeys hold one entry per row shown.
    EXPECT_EQ(list.RowsByKey.size(), c.rows.size());
    EXPECT_EQ(list.RowKeys.size(), c.rows.size());
  }

  // Only the lots of the order lines asked for, and of orders in the cache.
  list.Clear();
  // O1/D2 is not asked for, so its lot is left out.
  list.Build({{}, {}, 2, "R1", ""}, {OrderLineKey("O1", "D1"), OrderLineKey("O2", "D1")});
  EXPECT_EQ(RowTexts(list),
            (std::vector<std::string>{"            S01 | O1/D1 | S01*", "202612100800S41 | O2/D1 | S41* S42",
                                      "202612140800S11 | O1/D1 | S11* S12 S13*"}));
  // Once O2 is read out of the order cache, its lot is dropped even though its line is asked for.
  ASSERT_EQ(data.ReadOrder(db, "SELECT * FROM T_ORDER WHERE ODR_ID <> 'O2'", "SELECT * FROM T_ODRDETAIL"), 1);
  list.Clear();
  list.Build({{}, {}, 2, "R1", ""}, kLines);
  EXPECT_EQ(list.Rows.size(), 3u);
  EXPECT_EQ(list.Rows[1]->ODR_ID, "O1");
}

TEST_F(WorkList, SumsAndTheNewestActualOfEveryWork) {
  list.Build({{}, {}, 2, "R1", ""}, kLines);
  const std::map<std::string, std::string> expected = {
      // in progress without an end: ends at its start, newest at its start
      {"S01", "2026-12-14 13:00..2026-12-14 13:00 0m x1 last 2026-12-14 13:00"},
      // the newest finished: at its end
      {"S11", "2026-12-14 08:00..2026-12-14 10:15 115m x2 last 2026-12-14 10:15"},
      // the newest by start is in progress: at its start
      {"S12", "2026-12-14 10:00..2026-12-14 11:30 60m x2 last 2026-12-14 11:30"},
      // no end and not in progress: its start plus its minutes
      {"S13", "2026-12-15 08:00..2026-12-15 08:00 30m x1 last 2026-12-15 08:30"},
      {"S31", "-..- 0m x0 last -"},
      {"S32", "-..- 0m x0 last -"},
      {"S33", "-..- 0m x0 last -"},
      {"S41", "2026-12-10 08:00..2026-12-10 09:00 60m x1 last 2026-12-10 09:00"},
      {"S42", "-..- 0m x0 last -"},
  };
  EXPECT_EQ(AllSums(list), expected);

  // Rows[2] in mode "all" is the O1/D1 lot keyed by S11.
  const TDrwData& lot1 = *list.Rows[2];
  EXPECT_EQ(lot1.PR_NM, "製品A");
  EXPECT_EQ(lot1.PT_NM, "部品1");
  EXPECT_EQ(lot1.FirstSPC_ID, "S11");
  EXPECT_EQ(lot1.STS_FG, 0);
  const TSpcData& s12 = *lot1.Works[1];
  // The work's resource colour, name and group come from the resource cache, here resource R2.
  EXPECT_EQ(s12.ResColor, 65280);
  EXPECT_EQ(s12.ResName, "フライス");
  EXPECT_EQ(s12.RESGRP_ID, "G2");
  EXPECT_EQ(Show(s12.ST_TM) + " " + Show(s12.ED_TM), "2026-12-14 10:00 2026-12-14 12:00");
  // The planned 10:00 to 12:00 is 120 minutes, equal to count times minutes each.
  EXPECT_EQ(s12.MNF_CT * s12.MNF_TM, 120);
  EXPECT_EQ(s12.NewSTS_FG, 1);
  EXPECT_EQ(s12.KeySPC_ID, "S12");
  EXPECT_FALSE(s12.Changed);
  EXPECT_EQ(list.ColumnCount(1), 4);
  // Removed rows do not count: removing the two rows with three works lowers the count from 4 to
  // 3.
  for (TDrwData* row : list.Rows) row->Removed = row->Works.size() == 3;
  EXPECT_EQ(list.ColumnCount(1), 3);
}

TEST_F(WorkList, RowsWithOneSortKeyAreAllKept) {
  // Two lots of O3/D1 whose only jobs have neither number nor time.
  list.Build({}, {OrderLineKey("O3", "D1")});
  ASSERT_EQ(list.Rows.size(), 2u);
  EXPECT_EQ(RowTexts(list),
            (std::vector<std::string>{"             | O3/D1 | (none)", "             | O3/D1 | (none)"}));
  EXPECT_EQ(list.Rows[0]->Works[0]->CNT_ID, 1);
  EXPECT_EQ(list.Rows[1]->Works[0]->CNT_ID, 2);
  // Without a resource the work gets the window text colour and no name.
  EXPECT_EQ(list.Rows[0]->Works[0]->ResColor, kWindowTextColor);
  EXPECT_EQ(list.Rows[0]->Works[0]->ResName, "");
}

TEST_F(WorkList, RebuildRowMakesOrRenewsTheRowOfASavedWork) {
  TJoken filter{{}, {}, 0, "R1", ""};
  list.Build(filter, kLines);
  ASSERT_EQ(list.Rows.size(), 3u);
  TDrwData* lot1 = list.Rows[2];
  const std::string lot1Sums = Sums(*lot1->Works[0]);

  // A work outside the list: a new row, registered but not shown yet.
  filter.SPC_ID = "S42";
  bool created = false;
  // S42's lot is not in the unfinished list: a row is made and registered under its lot key
  // (RowsByKey grows to 4), but Rows still shows 3.
  TDrwData* row = list.RebuildRow(filter, "S42", "O2", "D1", created);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(created);
  EXPECT_EQ(RowText(*row), "202612100900S42 | O2/D1 | S41 S42*");
  EXPECT_EQ(Sums(*row->Works[0]), "2026-12-10 08:00..2026-12-10 09:00 60m x1 last 2026-12-10 09:00");
  EXPECT_EQ(list.Rows.size(), 3u);
  EXPECT_EQ(list.RowsByKey.size(), 4u);
  EXPECT_EQ(list.RowKeys.at(MakeRowKey("O2", "D1", "S41")), row);

  // A work of a listed lot whose key work moved: the same row, its works and
  // sums read again (the one-line query gives what the whole list's gave),
  // and it is kept under its new sort key.
  ASSERT_EQ(Exec(db,
                 "INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, ED_TM, MNF_SM, STS_FG) VALUES "
                 "('S12', '202612141200', 'O1', 'D1', '202612141230', 30, 2)"),
            "");
  // S13's planned start moves to 12-17 08:00 in the cache, so the lot's sort key moves as well.
  data.LinkNodeManager.FindBySpcId("S13")->ST_TM = test::Dec(17, 8);
  filter.SPC_ID = "S12";
  row = list.RebuildRow(filter, "S12", "O1", "D1", created);
  EXPECT_FALSE(created);
  EXPECT_EQ(row, lot1);
  EXPECT_EQ(RowText(*row), "202612170800S13 | O1/D1 | S11 S12* S13*");
  EXPECT_EQ(Sums(*row->Works[0]), lot1Sums);
  // The new 30-minute actual gives S12 90 minutes over 3 actuals, the newest ending at 12:30.
  EXPECT_EQ(Sums(*row->Works[1]), "2026-12-14 10:00..2026-12-14 12:30 90m x3 last 2026-12-14 12:30");
  // The row is re-keyed: the old key is gone and the new one is there, and the count stays at 4.
  EXPECT_EQ(list.RowsByKey.count("202612150800S13"), 0u);
  EXPECT_EQ(list.RowsByKey.count("202612170800S13"), 1u);
  EXPECT_EQ(list.RowsByKey.size(), 4u);

  // An unknown work, or a work paired with an order line that is not its own, gives no row.
  EXPECT_EQ(list.RebuildRow(filter, "S99", "O1", "D1", created), nullptr);
  EXPECT_EQ(list.RebuildRow(filter, "S42", "O1", "D1", created), nullptr);
}

TEST_F(WorkList, RefreshReadsStatusesAndSumsAgain) {
  list.Build({{}, {}, 2, "R1", ""}, kLines);
  TDrwData& lot1 = *list.Rows[2];
  TSpcData& s13 = *lot1.Works[2];
  ASSERT_EQ(s13.SPC_ID, "S13");
  // A pending status change on S13, which Refresh(true) keeps and Refresh(false) discards.
  s13.NewSTS_FG = 1;
  s13.Changed = true;
  ASSERT_EQ(Exec(db, "UPDATE T_MNFINFO SET STS_FG = 2 WHERE SPC_ID = 'S13'"), "");
  ASSERT_EQ(Exec(db, "UPDATE T_ODRDETAIL SET STS_FG = 1 WHERE ODR_ID = 'O1' AND DRW_ID = 'D1'"), "");
  ASSERT_EQ(Exec(db,
                 "INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID, ED_TM, MNF_SM, STS_FG) VALUES "
                 "('S13', '202612150900', 'O1', 'D1', '202612150940', 40, 2)"),
            "");

  // With true the lot's status is read again (1 from the order line), while S13 keeps its old
  // status and its pending change.
  lot1.Refresh(db, true);
  EXPECT_EQ(lot1.STS_FG, 1);
  EXPECT_EQ(s13.STS_FG, 0);
  EXPECT_TRUE(s13.Changed);

  // With false S13 is read again: status 2, the pending change dropped, and 30 + 40 minutes over 2
  // actuals.
  lot1.Refresh(db, false);
  EXPECT_EQ(s13.STS_FG, 2);
  EXPECT_EQ(s13.NewSTS_FG, 2);
  EXPECT_FALSE(s13.Changed);
  EXPECT_EQ(Sums(s13), "2026-12-15 08:00..2026-12-15 09:40 70m x2 last 2026-12-15 09:40");
  EXPECT_EQ(Sums(*lot1.Works[0]), "2026-12-14 08:00..2026-12-14 10:15 115m x2 last 2026-12-14 10:15");
}

TEST_F(WorkList, TheWorkAndTheActualsOfTheDetailPane) {
  // The detail pane's work, with its resource and sums read from the database.
  list.LoadWork("S12");
  ASSERT_NE(list.Work, nullptr);
  EXPECT_EQ(list.Work->SPC_ID, "S12");
  EXPECT_EQ(list.Work->KeySPC_ID, "S12");
  EXPECT_EQ(list.Work->RES_ID, "R2");
  EXPECT_EQ(list.Work->ResName, "フライス");
  EXPECT_EQ(list.Work->STS_FG, 1);
  EXPECT_EQ(Sums(*list.Work), "2026-12-14 10:00..2026-12-14 11:30 60m x2 last 2026-12-14 11:30");

  // An unknown number still gives a work: an empty one keyed by S99, with the default colour.
  list.LoadWork("S99");
  ASSERT_NE(list.Work, nullptr);
  EXPECT_EQ(list.Work->KeySPC_ID, "S99");
  EXPECT_EQ(list.Work->SPC_ID, "");
  EXPECT_EQ(list.Work->ResColor, kWindowTextColor);

  list.LoadResults("S12");
  // S12's two actuals in order of start; the second has no end and is in progress.
  ASSERT_EQ(list.Results.size(), 2u);
  const TResultData& first = list.Results[0];
  const TResultData& second = list.Results[1];
  EXPECT_EQ(first.RES_ID + " " + Show(first.ST_TM) + ".." + Show(first.ED_TM), "R2 2026-12-14 10:00..2026-12-14 11:00");
  EXPECT_EQ(first.MNF_SM, 60);
  EXPECT_EQ(first.MNF_CT, 2);
  EXPECT_EQ(first.STS_FG, 2);
  EXPECT_EQ(Show(second.ED_TM), "-");
  EXPECT_EQ(second.STS_FG, 1);

  // Clear drops the work but leaves the actuals; loading an unknown work empties them.
  list.Clear();
  EXPECT_EQ(list.Work, nullptr);
  EXPECT_EQ(list.Results.size(), 2u);
  list.LoadResults("S99");
  EXPECT_TRUE(list.Results.empty());
}

TEST_F(WorkList, EasyModeStatusStatement) {
  list.Build({{}, {}, 0, "R1", ""}, kLines);
  TSpcData& s13 = *list.Rows[2]->Works[2];
  // No statement while the new status equals the current one.
  EXPECT_EQ(s13.MakeUpdateSQL(clock.Now()), "");
  s13.NewSTS_FG = 1;
  // The statement stamps the clock time and sets only STS_FG, keyed by the work number.
  EXPECT_EQ(s13.MakeUpdateSQL(clock.Now()),
            "UPDATE T_MNFINFO SET STS_FG = 1, UD_DT = '2026/12/16 09:15:00', UD_MOD = 'actuals_test::aclasses', "
            "UD_FNC = 'TSpcData::MakeUpdateSQL', UD_USR = 'CLERK' WHERE (SPC_ID = 'S13')");
}

TEST(WorkListKeys, RowKeysPadOrderAndLineTo25Bytes) {
  // Order and line are each padded with spaces to 25 bytes; a multi-byte name is padded by its
  // byte length.
  EXPECT_EQ(MakeRowKey("O1", "D1", "S11"), "O1                       D1                       S11");
  EXPECT_EQ(MakeRowKey("受注", "D1", ""), "受注                     D1                       ");
  const std::string longId(26, 'X');
  // A value longer than 25 bytes is neither cut nor padded.
  EXPECT_EQ(MakeRowKey(longId, "D", "S"), longId + "D                        S");
  EXPECT_EQ(OrderLineKey("O 1", "D1"), "\"O 1\",D1");
}

}  // namespace
}  // namespace mirelo
