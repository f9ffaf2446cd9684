// Change stamps between the modules of one process: the test program and the
// test plug-in each keep their own watch and value-store client, and meet in
// the one real value store.
#include <gtest/gtest.h>

#include "testplug.h"
#include "model/updatecontrol.h"

using mirelo::TDateTimeEx;
using mirelo::TUpdateControl;
using mirelo::TValStoreCall;
using mirelo::test::TestPlug;

namespace {

TDateTimeEx At(int h, int mi, int s) { return TDateTimeEx::FromParts(2026, 12, 14, h, mi, s); }

class Stamps : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plug.Loaded());
    store.ClearValue();
    ASSERT_EQ(plug.Call("stamps.watch"), 1);  // a fresh watch of the model's eight keys
  }
  // The plug-in's IsLatest: 1 nothing moved, 0 something did.
  int PlugIsLatest() { return plug.Call("stamps.islatest"); }
  std::string PlugPublish(const std::string& key, TDateTimeEx now) {
    plug.Call("stamps.clock", std::to_string(now.Ms()));
    std::string stamp;
    plug.Call("stamps.publish", key, "", &stamp);
    return stamp;
  }

  TValStoreCall store;
  TestPlug plug;
};

}  // namespace

TEST_F(Stamps, SeenAcrossModulesAndOwnSaveIsNoChange) {
  TUpdateControl mine;
  EXPECT_FALSE(mine.IsLatest(store));  // the first look always reloads
  EXPECT_TRUE(mine.IsLatest(store));
  EXPECT_EQ(PlugIsLatest(), 0);
  EXPECT_EQ(PlugIsLatest(), 1);

  // Another screen saves orders: the plug-in reloads once.
  EXPECT_EQ(mine.Publish(store, "T_ORDER_CHANGED", At(8, 30, 15)), "20261214083015");
  EXPECT_EQ(PlugIsLatest(), 0);
  EXPECT_EQ(PlugIsLatest(), 1);
  EXPECT_TRUE(mine.IsLatest(store));  // its own stamp

  // The board saves its plan: the others see it, the board does not reload.
  EXPECT_EQ(PlugPublish("T_MNFINFO_CHANGED", At(9, 0, 1)), "20261214090001");
  EXPECT_EQ(store.FindValue("T_MNFINFO_CHANGED"), "20261214090001");
  EXPECT_EQ(PlugIsLatest(), 1);
  EXPECT_FALSE(mine.IsLatest(store));

  // Two stamps move, one of them back to an older time: one reload.
  store.SetValue("M_CALENDAR_CHANGED", "20261214100000");
  store.SetValue("T_ORDER_CHANGED", "20261201000000");
  EXPECT_EQ(PlugIsLatest(), 0);
  EXPECT_EQ(PlugIsLatest(), 1);
}

TEST_F(Stamps, OwnSaveDoesNotHideAForeignChange) {
  EXPECT_EQ(PlugIsLatest(), 0);
  TUpdateControl other;
  other.Publish(store, "T_MNFINFO_CHANGED", At(10, 0, 0));
  PlugPublish("T_MNFINFO_CHANGED", At(10, 5, 0));  // saved without looking first
  EXPECT_EQ(PlugIsLatest(), 0);
  EXPECT_EQ(PlugIsLatest(), 1);
}

// The clock stopped: the board saves, another screen saves the same table
// in the same second, the board must still see it; and its next save is
// seen in turn.
TEST_F(Stamps, WritesInOneSecondStillMoveTheStamp) {
  TUpdateControl mine;
  EXPECT_FALSE(mine.IsLatest(store));
  EXPECT_EQ(PlugIsLatest(), 0);
  EXPECT_EQ(PlugPublish("T_MNFINFO_CHANGED", At(9, 0, 0)), "20261214090000");
  EXPECT_FALSE(mine.IsLatest(store));
  EXPECT_EQ(mine.Publish(store, "T_MNFINFO_CHANGED", At(9, 0, 0)), "20261214090001");
  EXPECT_EQ(PlugIsLatest(), 0) << "the second activation of the board reloads";
  EXPECT_EQ(PlugIsLatest(), 1);
  EXPECT_EQ(PlugPublish("T_MNFINFO_CHANGED", At(9, 0, 0)), "20261214090002");
  EXPECT_FALSE(mine.IsLatest(store));

  struct Row {
    const char* current;
    TDateTimeEx now;
    const char* stamp;
  };
  const Row rows[] = {{"", At(9, 0, 0), "20261214090000"},
                      {"20261214085959", At(9, 0, 0), "20261214090000"},
                      {"20261214090000", At(9, 0, 0), "20261214090001"},
                      {"20261214235959", At(9, 0, 0), "20261215000000"},  // a clock set back
                      {"not a stamp", At(9, 0, 0), "20261214090000"}};
  for (const Row& row : rows) EXPECT_EQ(TUpdateControl::NextStamp(row.current, row.now), row.stamp) << row.current;
}

TEST_F(Stamps, UnwatchedKeysAndOwnLists) {
  TUpdateControl resources({"M_RESOURCE_CHANGED"});
  EXPECT_FALSE(resources.IsLatest(store));
  store.SetValue("T_ORDER_CHANGED", "20261214083015");
  store.SetValue("M_MNFPATTERN_CHANGED", "20261214083015");
  EXPECT_TRUE(resources.IsLatest(store));
  EXPECT_EQ(PlugIsLatest(), 0);  // the model watch sees the order stamp, not the pattern one
  store.SetValue("M_MNFPATTERN_CHANGED", "20261214090000");
  EXPECT_EQ(PlugIsLatest(), 1);
  // A watch that does not hold the key writes it without remembering it.
  EXPECT_EQ(resources.Publish(store, "M_RESGROUP_CHANGED", At(11, 0, 0)), "20261214110000");
  EXPECT_EQ(PlugIsLatest(), 0);
  EXPECT_EQ(resources.Publish(store, "M_RESOURCE_CHANGED", At(11, 0, 0)), "20261214110000");
  EXPECT_TRUE(resources.IsLatest(store));
}

TEST_F(Stamps, MovedKeysNameTheMovedStampsInWatchOrder) {
  using Keys = std::vector<std::string>;
  TUpdateControl watch;
  EXPECT_EQ(watch.MovedKeys(store), TUpdateControl::ModelKeys());  // the first look: every key
  store.SetValue("T_MNFDATA_CHANGED", "20261214100000");
  store.SetValue("M_RESGROUP_CHANGED", "20261214100000");
  EXPECT_EQ(watch.MovedKeys(store), (Keys{"M_RESGROUP_CHANGED", "T_MNFDATA_CHANGED"}));
  EXPECT_EQ(watch.MovedKeys(store), Keys{});
}

TEST(StampsWithoutValueStore, EveryKeyReadsEmpty) {
  TValStoreCall none;
  none.CloseDll();
  TUpdateControl watch;
  EXPECT_FALSE(watch.IsLatest(none));  // "" differs from the initial stamp once
  EXPECT_TRUE(watch.IsLatest(none));
  watch.Publish(none, "T_MNFINFO_CHANGED", At(8, 0, 0));  // goes nowhere
  EXPECT_TRUE(watch.IsLatest(none));
}
