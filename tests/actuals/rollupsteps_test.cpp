// The roll-up steps of the actual-results writers and the stamps they call
// for, on the actuals fixture: what each step changed decides its stamps, a
// failing step gives the roll-up's own reason, and the stamps are written
// so that the writer does not reload for them.
#include <gtest/gtest.h>

#include "actualsfixture.h"
#include "core/noteboxcall.h"
#include "core/scopedtransaction.h"
#include "logic/rollupsteps.h"
#include "model/updatecontrol.h"

namespace mirelo::actuals {
namespace {

using test::Exec;

class RollUpSteps : public test::ActualsDb {
 protected:
  TReplaceStrings replace{nullptr};
};

TEST_F(RollUpSteps, EachStepAsksForTheStampsOfWhatItChanged) {
  OpenFixture();
  TScopedTransaction trans(db);
  // O1/D1 lot 1: S13 is held, not flagged: it is released.
  TRollUpResult lot = RollUpLot(db, clock, replace, "O1", "D1", 1);
  ASSERT_TRUE(lot.Ok);
  EXPECT_EQ(lot.Stamps.Keys(), std::vector<std::string>{"T_MNFINFO_CHANGED"});
  lot = RollUpLot(db, clock, replace, "O1", "D1", 1);
  ASSERT_TRUE(lot.Ok);
  EXPECT_EQ(lot.Stamps, TChangeStamps{}) << "nothing left to change";

  // O2: its line and the order roll up to finished.
  TRollUpResult order = RollUpOrder(db, clock, replace, "O2");
  ASSERT_TRUE(order.Ok);
  EXPECT_EQ(order.Stamps.Keys(), (std::vector<std::string>{"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED"}));
  order = RollUpOrder(db, clock, replace, "O2");
  ASSERT_TRUE(order.Ok);
  EXPECT_EQ(order.Stamps, TChangeStamps{}) << "nothing left to change";
}

TEST_F(RollUpSteps, AFailingStepGivesItsOwnReason) {
  OpenFixture();
  TScopedTransaction trans(db);
  ASSERT_EQ(Exec(db, "CREATE TEMP TRIGGER NoOrders BEFORE UPDATE ON T_ORDER BEGIN SELECT RAISE(ABORT, 'order locked'); END"),
            "");
  const TRollUpResult order = RollUpOrder(db, clock, replace, "O2");
  ASSERT_FALSE(order.Ok);
  ASSERT_EQ(order.Message.size(), 3u);
  EXPECT_NE(order.Message[0].Text.find("order locked"), std::string::npos) << order.Message[0].Text;
  EXPECT_EQ(order.Message[0].Color, TNoteboxCall::clRed);
  EXPECT_EQ(order.Message[2], (TMessageLine{"エラーが発生しました。", TNoteboxCall::clBlack}));
}

TEST_F(RollUpSteps, StampsAreWrittenWithoutMakingTheWriterReload) {
  TUpdateControl watch;
  ASSERT_FALSE(watch.IsLatest(store));
  ASSERT_TRUE(watch.IsLatest(store));
  TChangeStamps stamps;
  stamps.MnfData = true;
  stamps |= TChangeStamps{true, false, true, false};
  EXPECT_EQ(WriteChangeStamps(store, watch, stamps, clock.Now()),
            (std::vector<std::string>{"T_ORDER_CHANGED", "T_MNFINFO_CHANGED", "T_MNFDATA_CHANGED"}));
  EXPECT_EQ(store.FindValue("T_MNFDATA_CHANGED"), "20261216091500");
  EXPECT_TRUE(watch.IsLatest(store)) << "its own stamps";
  for (const std::string& key : TUpdateControl::ModelKeys()) store.DeleteValue(key);
}

}  // namespace
}  // namespace mirelo::actuals
