// Easy mode without widgets: the toggle's table of statuses, and the save on
// the actuals fixture: one UPDATE per toggled work, each order rolled up
// once, the stamps (T_MNFINFO_CHANGED among them), and a failing UPDATE or
// roll-up leaving the data file as it was to the byte.
#include <gtest/gtest.h>

#include "actualsfixture.h"
#include "core/noteboxcall.h"
#include "logic/easymode.h"
#include "model/databasedata.h"

namespace mirelo::actuals {
namespace {

using test::Exec;
using test::Rows;

TEST(EasyToggle, TheStatusTable) {
  const struct {
    int stored, before, actuals, after;
  } cases[] = {
      {0, 0, 0, 2}, {1, 1, 1, 2}, {0, 1, 0, 2},  // not finished: finished
      {0, 2, 0, 0}, {1, 2, 3, 1},                // chosen finished: back to stored
      {2, 2, 2, 1}, {2, 2, 0, 0},                // stored finished: in progress with actuals, else not started
      {2, 1, 2, 2}, {2, 0, 0, 2},                // and back to finished
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " " + std::to_string(c.before) + " " + std::to_string(c.actuals));
    TSpcData work;
    work.STS_FG = c.stored;
    work.NewSTS_FG = c.before;
    work.ActCount = c.actuals;
    ToggleStatus(work);
    EXPECT_EQ(work.NewSTS_FG, c.after);
    EXPECT_EQ(work.Changed, c.after != c.stored);
  }
}

TEST(EasyToggle, SaveAndCancelEndEveryToggle) {
  TSpcData a, b;
  a.STS_FG = a.NewSTS_FG = 1;
  b.STS_FG = b.NewSTS_FG = 2;
  b.ActCount = 1;
  ToggleStatus(a);
  ToggleStatus(b);
  DiscardToggles({&a, &b});
  EXPECT_EQ(std::make_tuple(a.NewSTS_FG, a.Changed, b.NewSTS_FG, b.Changed), std::make_tuple(1, false, 2, false));
  ToggleStatus(a);
  ToggleStatus(b);
  AcceptToggles({&a, &b});
  EXPECT_EQ(std::make_tuple(a.STS_FG, a.NewSTS_FG, a.Changed), std::make_tuple(2, 2, false));
  EXPECT_EQ(std::make_tuple(b.STS_FG, b.NewSTS_FG, b.Changed), std::make_tuple(1, 1, false));
}

class EasySave : public test::ActualsDb {
 protected:
  // The works of R1's grid on the fixture, in grid order.
  void BuildGrid() {
    ASSERT_EQ(data.ReadResource(db), 1);
    ASSERT_EQ(data.ReadOrder(db, "SELECT * FROM T_ORDER", "SELECT * FROM T_ODRDETAIL"), 1);
    ASSERT_TRUE(data.LinkNodeManager.Read(db, "SELECT * FROM T_MNFINFO", false));
    list.Build({{}, {}, 2, "R1", ""}, {OrderLineKey("O1", "D1"), OrderLineKey("O1", "D2"), OrderLineKey("O2", "D1")});
    for (TDrwData* row : list.Rows)
      for (const auto& work : row->Works) works.push_back(work.get());
  }
  TSpcData& Work(const std::string& spcId) {
    for (TSpcData* work : works)
      if (work->SPC_ID == spcId) return *work;
    throw std::runtime_error(spcId);
  }
  std::vector<const TSpcData*> Grid() const { return {works.begin(), works.end()}; }
  std::vector<std::string> Statuses() {
    return Rows(db, "SELECT SPC_ID, STS_FG, UD_FNC FROM T_MNFINFO WHERE ODR_ID = 'O1' ORDER BY SPC_ID",
                {"SPC_ID", "STS_FG", "UD_FNC"});
  }

  TReplaceStrings replace{nullptr};
  TDatabaseData data;
  TWorkManager list{db, data};
  std::vector<TSpcData*> works;
};

TEST_F(EasySave, TwoWorksOfOneOrderAreOneUpdateEachAndOneRollUp) {
  OpenFixture();
  BuildGrid();
  ToggleStatus(Work("S11"));  // finished with actuals: in progress
  ToggleStatus(Work("S12"));  // in progress: finished
  ToggleStatus(Work("S13"));
  ToggleStatus(Work("S13"));  // and back: not saved
  ASSERT_EQ(std::make_pair(Work("S11").NewSTS_FG, Work("S12").NewSTS_FG), std::make_pair(1, 2));

  const TStatusSave save = MakeStatusSave(Grid(), clock.Now());
  ASSERT_EQ(save.Statements.size(), 2u);
  EXPECT_NE(save.Statements[0].find("STS_FG = 1"), std::string::npos) << save.Statements[0];
  EXPECT_NE(save.Statements[0].find("(SPC_ID = 'S11')"), std::string::npos) << save.Statements[0];
  EXPECT_NE(save.Statements[1].find("(SPC_ID = 'S12')"), std::string::npos) << save.Statements[1];
  EXPECT_EQ(save.Orders, std::vector<std::string>{"O1"});

  const TStatusSaveResult result = SaveStatusChanges(db, clock, replace, save);
  ASSERT_TRUE(result.Ok);
  EXPECT_EQ(result.Stamps.Keys(),
            (std::vector<std::string>{"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED"}));
  EXPECT_EQ(Statuses(), (std::vector<std::string>{"S01|1|OLD", "S11|1|TSpcData::MakeUpdateSQL",
                                                  "S12|2|TSpcData::MakeUpdateSQL", "S13|0|OLD", "S31|2|OLD",
                                                  "S32|0|OLD", "S33|0|OLD"}));
  EXPECT_EQ(Rows(db, "SELECT ODR_ID, STS_FG FROM T_ORDER ORDER BY ODR_ID", {"ODR_ID", "STS_FG"}),
            (std::vector<std::string>{"O1|1", "O2|1", "O3|0"}))
      << "only O1 rolled up";
  EXPECT_EQ(Rows(db, "SELECT COUNT(*) AS V FROM T_MNFDATA", {"V"}), std::vector<std::string>{"7"});
  AcceptToggles(works);
  EXPECT_TRUE(MakeStatusSave(Grid(), clock.Now()).Statements.empty());
  EXPECT_TRUE(SaveStatusChanges(db, clock, replace, {}).Ok);
}

// The UPDATE of the second work fails, or then the roll-up of the order
// does: the message tells why, and not a byte of the file has changed.
TEST_F(EasySave, AFailureWritesNothing) {
  OpenFixture();
  BuildGrid();
  ToggleStatus(Work("S11"));
  ToggleStatus(Work("S13"));
  const TStatusSave save = MakeStatusSave(Grid(), clock.Now());
  const std::string before = FileBytes();
  const struct {
    const char* trigger;
    const char* reason;
    bool rollUp;
  } cases[] = {
      {"CREATE TEMP TRIGGER Stop BEFORE UPDATE ON T_MNFINFO WHEN NEW.SPC_ID = 'S13' BEGIN "
       "SELECT RAISE(ABORT, 'job locked'); END",
       "job locked", false},
      {"CREATE TEMP TRIGGER Stop BEFORE UPDATE ON T_ODRDETAIL BEGIN SELECT RAISE(ABORT, 'line locked'); END",
       "line locked", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    ASSERT_EQ(Exec(db, c.trigger), "");
    const TStatusSaveResult result = SaveStatusChanges(db, clock, replace, save);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Stamps, TChangeStamps{});
    ASSERT_EQ(result.Message.size(), 3u);
    EXPECT_NE(result.Message[0].Text.find(c.reason), std::string::npos) << result.Message[0].Text;
    EXPECT_EQ(result.Message[0].Text.find("UPDATE T_MNFINFO") != std::string::npos, !c.rollUp)
        << "a failing statement shows its SQL, the roll-up its own reason";
    EXPECT_EQ(result.Message[2], (TMessageLine{"エラーが発生しました。", TNoteboxCall::clBlack}));
    ASSERT_EQ(Exec(db, "DROP TRIGGER temp.Stop"), "");
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(Statuses()[1], "S11|2|OLD");
  }
}

}  // namespace
}  // namespace mirelo::actuals
