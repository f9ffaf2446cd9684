// The boxes of the outcomes as the message library shows them (recorded by
// the test hook of the real notebox.so): a roll-up that fails after a
// stored order's save is a warning, not silence; a refusal is information.
#include <gtest/gtest.h>

#include "core/noteboxcall.h"
#include "core/sqlhelpers.h"
#include "noteboxhook.h"
#include "orderfixture.h"

namespace mirelo::orderentry::test {
namespace {

using OrderBox = OrderDb;

// The release of the lines fails after the order's UPDATE: the save is
// rolled back and says so in the warning box.
TEST_F(OrderBox, ARollUpFailureAfterSavingAStoredOrderIsShown) {
  OpenFixture({"UPDATE T_ODRDETAIL SET RLT_FG = 4 WHERE ODR_ID = 'P2';"});
  ASSERT_EQ(Exec(db, "CREATE TEMP TRIGGER Stop BEFORE UPDATE ON T_ODRDETAIL BEGIN SELECT RAISE(ABORT, 'line locked'); "
                     "END"),
            "");
  const std::string before = FileBytes();
  const TSaveResult result = SaveStoredOrder(db, clock, {"P2", "製品X", "2006/01/20", "1000", "", "", "", "", ""});
  ASSERT_EQ(result.Outcome, TSaveOutcome::RollUpFailed);
  EXPECT_NE(result.Error.find("line locked"), std::string::npos) << result.Error;

  mirelo::test::NoteboxHook hook;
  ASSERT_TRUE(hook.Installed());
  ShowSaveResult(NoteboxCall(), nullptr, replace, result);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].kind, kNoteboxWarn);
  // The box shows a line break inside a line as a blank.
  const std::string error = ReplaceString(ReplaceString(result.Error, "\r\n", " "), "\n", " ");
  EXPECT_EQ(hook.Messages()[0].lines,
            (std::vector<mirelo::test::NoteLine>{{error, TNoteboxCall::clRed},
                                                 {"", TNoteboxCall::clBlack},
                                                 {"エラーが発生しました。", TNoteboxCall::clBlack}}));
  EXPECT_TRUE(Published(result).empty());
  ASSERT_EQ(Exec(db, "DROP TRIGGER temp.Stop"), "");
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(Value(db, "SELECT PR_NM AS V FROM T_ORDER WHERE ODR_ID = 'P2'"), "製品2");
}

// A cut that only started lots could give: the information box with its
// two lines; nothing for a committed save.
TEST_F(OrderBox, ARefusalIsInformation) {
  OpenFixture();
  const TSaveResult result =
      SaveDetail(db, clock, generator, {"P1", "D3", "部品", "2006/01/10", "3", "", ""}, TDetailMode::Change);
  ASSERT_EQ(result.Outcome, TSaveOutcome::Refused);
  mirelo::test::NoteboxHook hook;
  ASSERT_TRUE(hook.Installed());
  ShowSaveResult(NoteboxCall(), nullptr, replace, result);
  ShowSaveResult(NoteboxCall(), nullptr, replace, TSaveResult{});
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].kind, kNoteboxInfo);
  EXPECT_EQ(hook.Messages()[0].lines,
            (std::vector<mirelo::test::NoteLine>{{"\"受注数量変更\"", TNoteboxCall::clRed},
                                                 {"着手済みの工程があるため数量を減らせません。", TNoteboxCall::clBlack}}));
}

}  // namespace
}  // namespace mirelo::orderentry::test
