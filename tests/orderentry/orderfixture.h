// The data file of the order tests (fixture.sql on a fresh file opened
// through the real library), a logged-in user, a clock that stands still,
// and the change stamps a committed save writes, read back from the value
// store.
#pragma once
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/valstorecall.h"
#include "dbtest.h"
#include "logic/ordersave.h"
#include "model/jobidgenerator.h"
#include "model/updatecontrol.h"
#include "testsupport.h"

namespace mirelo::orderentry::test {

using mirelo::test::Exec;
using mirelo::test::Rows;
using mirelo::test::Value;

class OrderDb : public mirelo::test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    store.SetValue("USER_NAME", "CLERK");
    ClearStamps();
  }
  void TearDown() override {
    for (const std::string& key : StampKeys()) store.DeleteValue(key);
    store.DeleteValue("USER_NAME");
    DbTest::TearDown();
  }

  void OpenFixture(std::vector<std::string> extra = {}) {
    extra.insert(extra.begin(), mirelo::test::ReadFileBytes(ORDER_FIXTURE));
    OpenOwnFile(extra);
  }
  std::string FileBytes() const { return mirelo::test::ReadFileBytes(mirelo::test::TestBinDir() + file); }

  static const std::vector<std::string>& StampKeys() {
    static const std::vector<std::string> keys{"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFDATA_CHANGED",
                                               "T_MNFINFO_CHANGED", "MRL_SELECTED_ODR_ID", "MRL_SELECTED_DRW_ID"};
    return keys;
  }
  // The selection keys hold a mark, so that an empty selection shows.
  void ClearStamps() {
    for (const std::string& key : StampKeys())
      key.starts_with("MRL_") ? store.SetValue(key, kUnset) : store.DeleteValue(key);
  }
  static constexpr const char* kUnset = "(unset)";

  // Publishes what a committed save calls for, as the screen does after
  // its commit, and answers which change keys the store then holds; the
  // selection keys as "KEY=value". Nothing is published for another
  // outcome.
  std::vector<std::string> Published(const TSaveResult& result) {
    ClearStamps();
    if (result.Committed())
      PublishStamps(result.Stamps, store, [&](const std::string& key) { watch.Publish(store, key, clock.Now()); });
    std::vector<std::string> held;
    for (const std::string& key : StampKeys()) {
      const std::string value = store.FindValue(key);
      if (key.starts_with("MRL_")) {
        if (value != kUnset) held.push_back(key + "=" + value);
      } else if (!value.empty()) {
        held.push_back(key);
      }
    }
    return held;
  }

  TValStoreCall store;
  TFixedClock clock{TDateTimeEx::FromParts(2026, 12, 14, 9, 0)};
  TJobIDGenerator generator{clock};
  TReplaceStrings replace{nullptr};
  TUpdateControl watch{{"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED"}};
};

}  // namespace mirelo::orderentry::test
