// The resource screen without widgets: the charge texts, the checks the
// plug-in test does not reach, and the saves on a data file read through the
// real dbbridge.so, where a failure must leave nothing half-written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "dbtest.h"
#include "core/cp932.h"
#include "core/sqlhelpers.h"
#include "logic/resourcedata.h"
#include "logic/resourcedelete.h"
#include "model/statusrollup.h"
#include "shopgen/shopgen.h"
#include "testsupport.h"

namespace mirelo::resentry {
namespace {

using test::Exec;
using Rows = std::vector<std::string>;

// A fixed clock, so the audit stamp written by SetMnfInfoRTL can be compared as exact text and the
// frames' dates are known.
const TFixedClock kClock{TDateTimeEx::FromParts(2026, 12, 14, 9, 0)};

// Hours are added to midnight of the given day as minutes, so an hour past 24 lands on the next
// day: Frame(1, 14, 22, 32) runs from 22:00 to 08:00 of the 15th.
TOpeFrame Frame(int dnFg, int day, int startHour, int endHour) {
  const TDateTimeEx base = TDateTimeEx::FromParts(2026, 12, day);
  return TOpeFrame(dnFg, base, base.AddMinutes(startHour * 60), base.AddMinutes(endHour * 60));
}

// Commas are dropped before the number is read, so "1,2,3" is 123, while any other stray
// character, as in "12a", makes the value 0. An empty entry stays empty as text but counts as 0.
TEST(Charge, TextsAndValues) {
  const struct {
    const char* typed;
    int64_t value;
    const char* shown;
  } cases[] = {
      {"", 0, ""},          {"0", 0, "0"},         {"1500", 1500, "1,500"}, {"1,500", 1500, "1,500"},
      {"999", 999, "999"},  {"1234567", 1234567, "1,234,567"},            {"-2500", -2500, "-2,500"},
      {"12a", 0, "0"},      {"1,2,3", 123, "123"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChargeValue(c.typed), c.value) << c.typed;
    EXPECT_EQ(ChargeText(c.typed), c.shown) << c.typed;
  }
}

// Each case breaks one rule and expects its check number and the field to focus. The last case
// shows that a charge of 0 passes, while -1 gives check 10.
TEST(CheckInput, TheChecksBeforeAndAfterTheFrames) {
  TFrameList basic(kClock), none(kClock), nextDay(kClock);
  basic.Add(Frame(0, 14, 8, 12));
  nextDay.Add(Frame(0, 14, 25, 27));
  const struct {
    const char* what;
    const char* date;
    int rows;
    const TFrameList& frames;
    int64_t charge;
    int check;
    TCheckFocus focus;
  } cases[] = {
      {"no date", "", 1, basic, 100, 1, TCheckFocus::AppDate},
      {"no frame row", "2026/12/14", 0, none, 100, 2, TCheckFocus::StartTime},
      {"first frame on the next day", "2026/12/14", 1, nextDay, 100, 6, TCheckFocus::StartTime},
      {"negative charge", "2026/12/14", 1, basic, -1, 10, TCheckFocus::Charge},
      {"all well", "2026/12/14", 1, basic, 0, 0, TCheckFocus::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The trailing "G" and the false flag stay fixed here, so only the date, the row count, the
    // frames and the charge decide the result.
    const TCheckResult r = CheckInput(true, c.date, c.rows, c.frames, false, c.charge, "G");
    EXPECT_EQ(r.Check, c.check);
    EXPECT_EQ(r.Focus, c.focus);
  }
  // The mode decides the second line of a missing input.
  EXPECT_EQ(CheckInput(true, "", 1, basic, false, 0, "G").Lines,
            (Rows{"\"適用日\"", "新規作成の場合は入力を行ってください。"}));
  // Passing false instead of true changes only the second line, from the new-entry wording to the
  // plain "not entered" one.
  EXPECT_EQ(CheckInput(false, "", 1, basic, false, 0, "G").Lines, (Rows{"\"適用日\"", "入力が行われていません。"}));
}

// Frames copied from a history row of an earlier date belong to that date,
// a frame typed beside them to the new row's: the span from the first start
// to the last end is measured as one day's.
TEST(CheckInput, TheSpanOfFramesOfTwoDates) {
  const struct {
    const char* what;
    std::vector<TOpeFrame> frames;
    int check;
  } cases[] = {
      {"08:00 to 21:00", {Frame(0, 13, 8, 16), Frame(0, 14, 18, 21)}, 0},
      {"08:00 to 翌08:00", {Frame(0, 13, 8, 16), Frame(1, 14, 22, 32)}, 0},
      {"08:00 to 翌09:00", {Frame(0, 13, 8, 12), Frame(1, 14, 22, 33)}, 9},
      {"an earlier frame last, 07:00 to 翌09:00", {Frame(0, 14, 7, 8), Frame(1, 1, 22, 33)}, 9},
  };
  // The span counts only times of day. 08:00 to 08:00 of the next day is exactly 24 hours and
  // passes (0). One more hour, or a start at 07:00 with an end at 翌09:00, is over a day and gives
  // check 9.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFrameList frames(kClock);
    for (const TOpeFrame& f : c.frames) frames.Add(f);
    // Sort runs before the check, so the fourth case shows the span is taken from the sorted
    // frames and not from the order of the Add calls.
    frames.Sort();
    EXPECT_EQ(CheckInput(false, "2026/12/14", 1, frames, false, 0, "G").Check, c.check);
  }
}

class ResourceData : public test::DbTest {
 protected:
  // Reads the named columns of each row joined with '|', as the expected rows such as
  // "R1|1|5649426" show.
  Rows Q(const std::string& sql, const std::vector<std::string>& columns) { return test::Rows(db, sql, columns); }
};

TEST_F(ResourceData, ANewResourceAndItsGroupInOneStep) {
  OpenOwnFile({"INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID) VALUES ('既存', 7)"});
  TFrameList frames(kClock);
  frames.Add(Frame(0, 13, 8, 17));
  // The new group is expected to be placed after the existing one, so it takes display id 8 after
  // 7.
  TSaveResult r = SaveNewResource(db, {"R1", "備考", false, 0x563412}, {"20251214", "G", "", 1500}, frames, kClock);
  EXPECT_TRUE(r.Ok) << r.Error;
  EXPECT_TRUE(r.Stored && r.GroupStored);
  // 0x563412 is 5,649,426 in decimal, so the colour is stored as a plain integer. The first
  // resource takes display id 1.
  EXPECT_EQ(Q("SELECT RES_ID, DISP_ID, DISP_CL FROM M_RESOURCE", {"RES_ID", "DISP_ID", "DISP_CL"}),
            (Rows{"R1|1|5649426"}));
  EXPECT_EQ(Q("SELECT RESGRP_ID, DISP_ID FROM M_RESGROUP ORDER BY DISP_ID", {"RESGRP_ID", "DISP_ID"}),
            (Rows{"既存|7", "R1|8"}));

  // A resource named like a group: its group cannot be made, so nothing of
  // it is stored, and the error is kept.
  const std::string bytes = test::ReadFileBytes(test::TestBinDir() + file);
  // The group insert fails because a group with the name 既存 already exists, and the resource must
  // not be left without it.
  r = SaveNewResource(db, {"既存", "", true, 0}, {"20251214", "G", "", 0}, frames, kClock);
  EXPECT_FALSE(r.Ok);
  EXPECT_FALSE(r.Stored);
  EXPECT_FALSE(r.GroupStored);
  EXPECT_EQ(r.Subject, "指定されたリソース");
  EXPECT_NE(r.Error.find("M_RESGROUP"), std::string::npos) << r.Error;
  // The file is compared byte for byte with the copy read before the failed save, so the failure
  // wrote nothing that reached the file.
  EXPECT_EQ(test::ReadFileBytes(test::TestBinDir() + file), bytes) << "the data file as it was";
}

TEST_F(ResourceData, AFailedStepLeavesNothingOfItsTransaction) {
  OpenOwnFile({"INSERT INTO M_RESOURCE (RES_ID, OUT_FG, ASY_FG, DISP_ID, DISP_CL) VALUES ('A', 0, 0, 1, 0)",
               "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, ASY_FG, DISP_ID, DISP_CL) VALUES ('B', 0, 0, 2, 0)",
               "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, ASY_FG, DISP_ID, DISP_CL) VALUES ('C', 0, 0, 3, 0)",
               "INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES ('A', '20260401', 2, 'G')",
               "INSERT INTO M_RESDETAIL (RES_ID, APP_DT, RES_CG, TTL_ID) VALUES ('A', '20250101', 1, 'G')",
               "CREATE TRIGGER t_frame BEFORE INSERT ON M_RESFRAME WHEN NEW.RES_ID='X' BEGIN "
               "SELECT RAISE(ABORT, 'no frames'); END;",
               "CREATE TRIGGER t_order BEFORE UPDATE OF DISP_ID ON M_RESOURCE WHEN NEW.DISP_ID=3 BEGIN "
               "SELECT RAISE(ABORT, 'no third'); END;"});
  std::vector<TDetailRow> details;
  std::string error;
  // The rows were inserted newest first, so the expected order shows LoadDetails sorts them by
  // date.
  ASSERT_TRUE(LoadDetails(db, "A", details, error)) << error;
  ASSERT_EQ(details.size(), 2u);
  EXPECT_EQ(details[0].AppDt, "20250101") << "in date order";

  TFrameList frames(kClock);
  frames.Add(Frame(0, 14, 8, 17));
  // The trigger aborts only the frame insert for X. The resource and history rows written earlier
  // in the same save must vanish with it, which the two counts below check.
  TSaveResult r = SaveNewResource(db, {"X", "", false, 0}, {"20251214", "G", "", 1}, frames, kClock);
  EXPECT_FALSE(r.Ok);
  EXPECT_FALSE(r.Stored);
  EXPECT_NE(r.Error.find("no frames"), std::string::npos) << r.Error;
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM M_RESOURCE WHERE RES_ID='X'"), "0");
  EXPECT_EQ(test::Value(db, "SELECT COUNT(*) AS V FROM M_RESDETAIL WHERE RES_ID='X'"), "0");

  // Renumbering stops at the third name: the first two go back as well.
  r = RenumberResources(db, {"C", "A", "B"}, kClock);
  // Renumbering in the order C, A, B gives C 1, A 2 and then B 3, which the trigger refuses. The
  // numbers already changed for C and A must come back with it.
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Error.find("no third"), std::string::npos) << r.Error;
  EXPECT_EQ(Q("SELECT RES_ID, DISP_ID FROM M_RESOURCE ORDER BY RES_ID", {"RES_ID", "DISP_ID"}),
            (Rows{"A|1", "B|2", "C|3"}));
}

TEST(FormatOrderLine, ColumnsStayAlignedWhateverTheCharacters) {
  const struct {
    const char* order;
    const char* product;
    const char* due;
    const char* expected;
  } cases[] = {
      {"O1", "ab", "2026/12/20", "O1                    ab                              2026/12/20"},
      // Byte 22 would split 番: left out, a blank instead.
      {"X受注番号受注番号受注番号", "", "", "X受注番号受注番号受注 " "                                          "},
      {"", "Xあいうえおかきくけこさしすせそたちつてと", "2026/1/2",
       "                      Xあいうえおかきくけこさしすせそ 2026/1/2  "},
      {"ｱｲｳ", "半角ｶﾅ", "", "ｱｲｳ                   半角ｶﾅ                                    "},
  };
  for (const auto& c : cases) {
    // Each line is 64 CP932 bytes: 22 for the order, 32 for the product and 10 for the due date. A
    // double-byte character that would cross a column's edge is replaced by a blank, so half-width
    // kana count one byte each.
    const std::string line = FormatOrderLine(c.order, c.product, c.due);
    EXPECT_EQ(line, c.expected) << c.order;
    EXPECT_EQ(Cp932Length(line), 64u) << c.order;
  }
}

// The later steps of a lot whose job lost its group: held unless flagged.
TEST_F(ResourceData, SetMnfInfoRTLRunsInTheCallersTransaction) {
  OpenOwnFile({"INSERT INTO M_RESGROUP (RESGRP_ID, DISP_ID) VALUES ('G', 1)",
               "INSERT INTO T_ORDER (ODR_ID) VALUES ('O')",
               "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID) VALUES ('O', 'D')",
               "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, RESGRP_ID, RLT_FG) VALUES "
               "('O', 'D', 0, 0, 0, 'a', 'G', 0), ('O', 'D', 0, 1, 0, 'b', 'gone', 4), "
               "('O', 'D', 0, 1, 1, 'c', 'G', 0), ('O', 'D', 0, 2, 0, 'd', 'G', 2), "
               "('O', 'D', 0, 3, 0, 'e', 'G', 8), ('O', 'D', 1, 3, 0, 'f', 'G', 0)"});
  // Each row shows as id:group:flag, with '-' for a cleared group, so one comparison covers both
  // what is changed and what is left alone.
  const std::string flags = "SELECT SPC_ID || ':' || IFNULL(RESGRP_ID, '-') || ':' || RLT_FG AS V FROM T_MNFINFO";
  const Rows before = Q(flags + " ORDER BY SPC_ID", {"V"});
  TRltFlgControl control(db, kClock);
  // The transaction is opened here, outside the control, so the ROLLBACK below can show the
  // control neither commits nor opens its own.
  ASSERT_EQ(Exec(db, "BEGIN"), "");
  ASSERT_TRUE(control.SetMnfInfoRTL()) << control.ErrorText;
  EXPECT_TRUE(control.MnfInfoChanged);
  // In the expected rows, b, whose group is gone, loses its group and goes from 4 to 2. The later
  // steps of the same lot gain 4: c goes from 0 to 4 and e from 8 to 12. d, already flagged 2, and
  // f, of another CNT_ID, are left as they were.
  EXPECT_EQ(Q(flags + " ORDER BY SPC_ID", {"V"}), (Rows{"a:G:0", "b:-:2", "c:G:4", "d:G:2", "e:G:12", "f:G:0"}));
  EXPECT_EQ(test::Value(db, "SELECT UD_FNC || '|' || UD_DT AS V FROM T_MNFINFO WHERE SPC_ID = 'c'"),
            "TRltFlgControl::SetMnfInfoRTL|2026/12/14 09:00:00");
  ASSERT_EQ(Exec(db, "ROLLBACK"), "") << "still the caller's transaction";
  EXPECT_EQ(Q(flags + " ORDER BY SPC_ID", {"V"}), before);

  // Nothing without a group: nothing sent.
  ASSERT_EQ(Exec(db, "UPDATE T_MNFINFO SET RESGRP_ID = 'G'"), "");
  // Once every row has a group, the call still succeeds but reports that nothing changed.
  ASSERT_TRUE(control.SetMnfInfoRTL());
  EXPECT_FALSE(control.MnfInfoChanged);

  // A failing update: false at once with the reason.
  ASSERT_EQ(Exec(db, "UPDATE T_MNFINFO SET RESGRP_ID = 'gone' WHERE SPC_ID = 'a'"), "");
  ASSERT_EQ(Exec(db, "CREATE TRIGGER t_stop BEFORE UPDATE ON T_MNFINFO BEGIN SELECT RAISE(ABORT, 'locked'); END"),
            "");
  // One row again lacks its group, so an update is attempted. The trigger aborts it, and the call
  // returns false with the engine's message in ErrorText.
  EXPECT_FALSE(control.SetMnfInfoRTL());
  EXPECT_NE(control.ErrorText.find("locked"), std::string::npos) << control.ErrorText;
}

// The deletion takes a larger page cache for its transaction: the
// connection's own comes back whether it commits or rolls back.
TEST_F(ResourceData, TheDeletionPutsTheConnectionsCacheBack) {
  OpenOwnFile({"INSERT INTO M_RESOURCE (RES_ID, DISP_ID) VALUES ('A', 1), ('B', 2)",
               "CREATE TRIGGER t_keep BEFORE DELETE ON M_RESOURCE WHEN OLD.RES_ID = 'B' BEGIN "
               "SELECT RAISE(ABORT, 'kept'); END;"});
  // A negative cache_size is a size in KiB. The value is set before each deletion so it can be
  // seen to come back after both the committed one and the failed one.
  ASSERT_EQ(Exec(db, "PRAGMA cache_size=-3000"), "");
  const std::string cache = "PRAGMA cache_size";
  EXPECT_EQ(DeleteResourceRows(db, "A", kClock).Kind, TDeleteResult::Done);
  EXPECT_EQ(test::Value(db, cache, "cache_size"), "-3000");
  // The trigger refuses B's delete, so the transaction rolls back. A's delete, committed earlier,
  // stays, which leaves only B.
  const TDeleteResult failed = DeleteResourceRows(db, "B", kClock);
  EXPECT_EQ(failed.Kind, TDeleteResult::QueryFailed);
  EXPECT_NE(failed.Error.find("kept"), std::string::npos) << failed.Error;
  EXPECT_EQ(test::Value(db, cache, "cache_size"), "-3000");
  EXPECT_EQ(Q("SELECT RES_ID FROM M_RESOURCE", {"RES_ID"}), (Rows{"B"}));
}

// The actuals of orders that are gone, found through their order index, are
// the rows that NOT IN over the whole table deletes: on a shopgen shop with
// its history, the orders of its busiest resource deleted, with actuals of an
// order gone before, of an order id in other letter case and without an id.
class OrphanActuals : public ResourceData {
 protected:
  // A shopgen shop of 1,500 jobs with its history, an actual of an order gone
  // before, one without an order id, the further actual rows and statement.
  void OpenShopWithOrphans(const std::vector<std::string>& moreActuals, const std::string& moreSql = "") {
    shopgen::TShopParams params;
    params.jobs = 1500;
    // x1 refers to an order that never exists and x2 has no order id. Under SQL's NOT IN, the NULL
    // id is kept while any order remains.
    std::string actuals = "INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID) VALUES "
                          "('x1', '202601010000', 'GONE', 'D'), ('x2', '202601010000', NULL, 'D')";
    for (const std::string& row : moreActuals) actuals += ", " + row;
    std::vector<std::string> sql{shopgen::GenerateShop(params), actuals};
    if (!moreSql.empty()) sql.push_back(moreSql);
    OpenOwnFile(sql);
  }

  // Every row of every table, sorted.
  Rows All() {
    // Each row is prefixed with its table and the rows are sorted, so two files can be compared
    // whatever order their rows were stored in.
    Rows all;
    for (const std::string& table :
         Q("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", {"name"})) {
      const Rows columns = Q("PRAGMA table_info(" + table + ")", {"name"});
      Rows rows = Q("SELECT * FROM " + table, columns);
      std::sort(rows.begin(), rows.end());
      for (const std::string& r : rows) all.push_back(table + ":" + r);
    }
    return all;
  }
  // On a copy of the shop: `prepare`, then the count and the statements;
  // the count and every row afterwards.
  std::pair<std::string, Rows> Run(const std::string& copy, const std::string& prepare, const std::string& count,
                                   const std::vector<std::string>& statements) {
    // The copy sits beside the shop's file under another name and is overwritten on every call, so
    // each run starts from the unchanged shop.
    const std::string copied = (std::filesystem::path(file).parent_path() / copy).string();
    std::filesystem::copy_file(test::TestBinDir() + file, test::TestBinDir() + copied,
                               std::filesystem::copy_options::overwrite_existing);
    // The connection is reopened on the copy and closed before returning. The next call therefore
    // opens its own copy and never sees the changes made by this one.
    EXPECT_EQ(db.OpenDatabase(copied), "");
    EXPECT_EQ(Exec(db, "BEGIN"), "");
    EXPECT_EQ(Exec(db, prepare), "");
    std::string error;
    const std::optional<int> n = CheckUpdateData(db, count, error);
    EXPECT_TRUE(n) << error;
    for (const std::string& sql : statements) EXPECT_EQ(Exec(db, sql), "") << sql;
    EXPECT_EQ(Exec(db, "COMMIT"), "");
    // The count is recorded as text, or as "failed" when CheckUpdateData gave no value, so a
    // failed count still compares unequal to a good one.
    std::pair<std::string, Rows> result{n ? std::to_string(*n) : "failed", All()};
    db.ForceCloseDatabase();
    return result;
  }
};

TEST_F(OrphanActuals, TheOrderIndexFindsTheRowsThatNotInFinds) {
  OpenShopWithOrphans({"('x3', '202601010000', NULL, NULL)"});
  // The resource with the most jobs is chosen so that the deleted orders leave more than 100
  // actuals behind, a lower bound checked below.
  const std::string busiest = test::Value(
      db, "SELECT RES_ID AS V FROM T_MNFINFO WHERE RES_ID IS NOT NULL GROUP BY RES_ID ORDER BY COUNT(*) DESC");
  ASSERT_FALSE(busiest.empty());
  const std::string used = "SELECT ODR_ID FROM T_MNFINFO WHERE RES_ID = " + QuoteSql(busiest);
  // Ids in other letters than their orders': the first stays with its order,
  // the second goes with it.
  for (const std::string& sql : Rows{"INSERT INTO T_ORDER (ODR_ID, STS_FG) VALUES ('ORD-KEEP', 0), ('ORD-GONE', 1)",
        "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID) VALUES ('ORD-GONE', 'D')",
        "INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, SPC_ID, RES_ID) VALUES ('ORD-GONE', 'D', 0, 0, "
        "'job-gone', " + QuoteSql(busiest) + ")",
        "INSERT INTO T_MNFDATA (SPC_ID, ST_TM, ODR_ID, DRW_ID) VALUES ('x4', '202601010000', 'ord-keep', 'D'), "
        "('x5', '202601010000', 'ord-gone', 'D')"})
    ASSERT_EQ(Exec(db, sql), "") << sql;
  db.ForceCloseDatabase();

  // These statements are the NOT IN form the order-index statements must match, in both the count
  // and the rows they leave.
  const std::string partCount = "SELECT COUNT(*) AS DATA_CNT FROM T_MNFDATA WHERE ((ODR_ID) NOT IN (SELECT ODR_ID "
                                "FROM T_ORDER))";
  const std::string partDelete = "DELETE FROM T_MNFDATA WHERE ((ODR_ID) NOT IN (SELECT ODR_ID FROM T_ORDER))";
  const std::vector<std::string> ours{kDeleteOrphanActuals[0], kDeleteOrphanActuals[1]};
  struct Case {
    const char* what;
    std::string prepare;
  };
  const Case cases[] = {
      {"the busiest resource's started orders",
       "DELETE FROM T_ORDER WHERE (STS_FG > 0) AND ((ODR_ID) IN (" + used + "))"},
      {"no order left: the rows without an id go too", "DELETE FROM T_ORDER"},
  };
  // With orders left, x1 and x5 go with their missing orders, while x4 stays with ORD-KEEP and the
  // NULL ids x2 and x3 stay. With T_ORDER empty, NOT IN over an empty set is true even for NULL,
  // so every x row goes.
  const Rows left[] = {{"x2", "x3", "x4"}, {}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    // The same shop and the same prepare are run once per method, each on its own copy, so the two
    // results can be compared.
    const auto part = Run("part.dat", cases[i].prepare, partCount, {partDelete});
    const auto index = Run("index.dat", cases[i].prepare, kCountOrphanActuals, ours);
    EXPECT_EQ(index.first, part.first);
    EXPECT_GT(std::stoi(part.first), 100);
    ASSERT_EQ(index.second.size(), part.second.size());
    EXPECT_TRUE(index.second == part.second);
    Rows added;
    // "T_MNFDATA:" is 10 characters, so the substring is each extra actual's SPC_ID, up to the
    // first '|'.
    for (const std::string& r : index.second)
      if (r.rfind("T_MNFDATA:x", 0) == 0) added.push_back(r.substr(10, r.find('|') - 10));
    EXPECT_EQ(added, left[i]);
  }
}


// The deletion as its steps were written when each change was counted by a
// query of its own before it ran, and the actuals' order ids were read by a
// probe per row.
TDeleteResult DeleteCountingFirst(TDatabase& database, const std::string& resId, const TClock& clock) {
  const std::string name = QuoteSql(resId);
  TDeleteResult result;
  std::string error;
  // Each stamp is kept once, in the order in which it first fired, and the result is compared as
  // an ordered list.
  auto add = [&](const char* stamp) {
    if (std::find(result.Stamps.begin(), result.Stamps.end(), stamp) == result.Stamps.end())
      result.Stamps.push_back(stamp);
  };
  // The statements run even when the count is 0, but the stamps are added only for a positive
  // count.
  auto counted = [&](const std::string& count, const std::vector<std::string>& statements,
                     const std::vector<const char*>& stamps) {
    const std::optional<int> n = CheckUpdateData(database, count, error);
    EXPECT_TRUE(n) << error;
    for (const std::string& sql : statements) EXPECT_EQ(Exec(database, sql), "") << sql;
    if (n && *n > 0)
      for (const char* s : stamps) add(s);
  };
  EXPECT_EQ(Exec(database, "BEGIN"), "");
  // The resource goes first, so the orphan checks that follow see its jobs as no longer having a
  // resource.
  EXPECT_EQ(Exec(database, "DELETE FROM M_RESOURCE WHERE RES_ID = " + name), "");
  counted("SELECT COUNT(*) AS DATA_CNT FROM M_RESGROUP WHERE RESGRP_ID NOT IN (SELECT DISTINCT RESGRP_ID FROM "
          "M_RESGRPDETAIL)",
          {"DELETE FROM M_RESGROUP WHERE RESGRP_ID NOT IN (SELECT DISTINCT RESGRP_ID FROM M_RESGRPDETAIL)"},
          {"M_RESGROUP_CHANGED"});
  counted("SELECT COUNT(*) AS DATA_CNT FROM M_MNFPATTERN WHERE MNFPTN_ID NOT IN (SELECT DISTINCT MNFPTN_ID FROM "
          "M_MNFPTNDETAIL)",
          {"DELETE FROM M_MNFPATTERN WHERE MNFPTN_ID NOT IN (SELECT DISTINCT MNFPTN_ID FROM M_MNFPTNDETAIL)"},
          {"M_MNFPATTERN_CHANGED"});
  counted("SELECT COUNT(*) AS DATA_CNT FROM T_ORDER WHERE (STS_FG > 0) AND ((ODR_ID) IN (SELECT ODR_ID FROM "
          "T_MNFINFO WHERE (RES_ID = " + name + ")))",
          {"DELETE FROM T_ORDER WHERE (STS_FG > 0) AND ((ODR_ID) IN (SELECT ODR_ID FROM T_MNFINFO WHERE (RES_ID = " +
           name + ")))"},
          {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED"});
  // The first part deletes every actual whose order id has no order. The second deletes actuals
  // with no order id, but only when T_ORDER is empty.
  counted("SELECT (SELECT COUNT(*) FROM T_MNFDATA WHERE ODR_ID IN (SELECT DISTINCT ODR_ID FROM T_MNFDATA WHERE "
          "ODR_ID NOT IN (SELECT ODR_ID FROM T_ORDER))) + (SELECT COUNT(*) FROM T_MNFDATA WHERE (ODR_ID IS NULL) AND "
          "NOT EXISTS (SELECT ODR_ID FROM T_ORDER)) AS DATA_CNT",
          {"DELETE FROM T_MNFDATA WHERE ODR_ID IN (SELECT DISTINCT ODR_ID FROM T_MNFDATA WHERE ODR_ID NOT IN (SELECT "
           "ODR_ID FROM T_ORDER))",
           "DELETE FROM T_MNFDATA WHERE (ODR_ID IS NULL) AND NOT EXISTS (SELECT ODR_ID FROM T_ORDER)"},
          {"T_MNFDATA_CHANGED"});
  std::vector<std::pair<std::string, std::string>> lines;
  std::set<std::string> orders;
  // The lines are read before the UPDATE below clears RES_ID. Once it is NULL, `RES_ID NOT IN
  // (...)` is no longer true, so these rows would not be found.
  for (const std::string& r : test::Rows(database,
                                         "SELECT DISTINCT ODR_ID, DRW_ID FROM T_MNFINFO WHERE (RES_ID NOT IN (SELECT "
                                         "RES_ID FROM M_RESOURCE)) OR (RESGRP_ID NOT IN (SELECT RESGRP_ID FROM "
                                         "M_RESGROUP))",
                                         {"ODR_ID", "DRW_ID"})) {
    // Each row comes back as "ODR_ID|DRW_ID" and is split at the bar. Only the order ids are
    // collected for the status update.
    const size_t bar = r.find('|');
    lines.emplace_back(r.substr(0, bar), r.substr(bar + 1));
    orders.insert(r.substr(0, bar));
  }
  const std::string used =
      "(ODR_ID, DRW_ID) IN (SELECT ODR_ID, DRW_ID FROM T_MNFINFO  WHERE RES_ID NOT IN (SELECT RES_ID FROM "
      "M_RESOURCE))";
  // The audit placeholders in the UPDATE are filled from the clock's current time.
  const TAuditInfo audit = TAuditInfo::Make("TFrmMain::BtnDeleteClick", "MainUnit", clock.Now());
  counted("SELECT COUNT(*) AS DATA_CNT FROM T_MNFINFO WHERE " + used,
          {ReplaceAuditPlaceholders("UPDATE T_MNFINFO SET RES_ID = NULL, ST_TM = NULL, ED_TM = NULL, DN_FG = 0, "
                                    "SC_FG = 0, STS_FG = 0, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, "
                                    "UD_USR = <UD_USR> WHERE " + used,
                                    audit)},
          {"T_MNFINFO_CHANGED"});
  TRltFlgControl flags(database, clock);
  EXPECT_TRUE(flags.SetMnfInfoRTL()) << flags.ErrorText;
  if (flags.MnfInfoChanged) add("T_MNFINFO_CHANGED");
  // Each line is updated on its own, and a change to any of them adds the line stamp once.
  for (const auto& [odr, drw] : lines) {
    EXPECT_TRUE(flags.UpdateOrderIND(odr, drw)) << flags.ErrorText;
    if (flags.OdrDetailChanged) add("T_ODRDETAIL_CHANGED");
  }
  // The status update runs only when some line was found, and it adds a stamp only for a table it
  // reports as changed.
  if (!orders.empty()) {
    TStatusUpdate status(database, clock);
    EXPECT_TRUE(status.UpdateOrders({orders.begin(), orders.end()})) << status.ErrorText;
    if (status.OrderChanged) add("T_ORDER_CHANGED");
    if (status.OdrDetailChanged) add("T_ODRDETAIL_CHANGED");
  }
  // Every step shares the single transaction opened above, so the counts see the rows as the
  // earlier deletes left them.
  EXPECT_EQ(Exec(database, "COMMIT"), "");
  return result;
}

// The deletion that takes its stamps from the rows its statements changed
// and seeks the actuals' order ids leaves every row of every table and the
// same stamps as the one that counted first: on a shopgen shop with its history, for its busiest
// resource (orders, lines, jobs and actuals by the hundred), its third
// busiest, and one without jobs.
TEST_F(OrphanActuals, CountingTheChangedRowsLeavesWhatCountingFirstLeft) {
  OpenShopWithOrphans({}, "INSERT INTO M_RESOURCE (RES_ID, DISP_ID) VALUES ('IDLE', 900)");
  // RES_ID breaks ties in the job count, so the busiest and third-busiest resources are the same
  // on every run.
  const Rows busiest = Q("SELECT RES_ID AS V FROM T_MNFINFO WHERE RES_ID IS NOT NULL GROUP BY RES_ID ORDER BY "
                         "COUNT(*) DESC, RES_ID",
                         {"V"});
  ASSERT_GE(busiest.size(), 3u);
  db.ForceCloseDatabase();
  const std::string shop = test::TestBinDir() + file;
  // The cases are the busiest resource, the third busiest and IDLE, which is inserted with no jobs
  // at all.
  for (const std::string& resource : {busiest[0], busiest[2], std::string("IDLE")}) {
    SCOPED_TRACE(resource);
    // Each method runs on its own fresh copy of the shop. The result holds its stamps and every
    // row it left.
    auto run = [&](const std::string& copy, bool before) {
      const std::string copied = (std::filesystem::path(file).parent_path() / copy).string();
      std::filesystem::copy_file(shop, test::TestBinDir() + copied, std::filesystem::copy_options::overwrite_existing);
      EXPECT_EQ(db.OpenDatabase(copied), "");
      TDeleteResult r;
      if (before) {
        r = DeleteCountingFirst(db, resource, kClock);
      } else {
        r = DeleteResourceRows(db, resource, kClock);
        EXPECT_EQ(r.Kind, TDeleteResult::Done) << r.Error;
      }
      std::pair<Rows, Rows> out{r.Stamps, All()};
      db.ForceCloseDatabase();
      return out;
    };
    const auto before = run("before.dat", true);
    const auto now = run("now.dat", false);
    // The stamps are compared as ordered lists, so the two methods must also fire them in the same
    // order.
    EXPECT_EQ(now.first, before.first);
    ASSERT_EQ(now.second.size(), before.second.size());
    EXPECT_TRUE(now.second == before.second);
    // Only the busiest resource is sure to touch orders, lines, jobs and actuals, so only its case
    // requires at least four stamps.
    if (resource == busiest[0]) {
      EXPECT_GE(before.first.size(), 4u) << "orders, lines, jobs and actuals went";
    }
  }
}

}  // namespace
}  // namespace mirelo::resentry
