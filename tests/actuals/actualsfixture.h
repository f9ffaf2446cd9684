// The data file of the actuals tests (fixture.sql, or rows of a test's own,
// on a fresh file opened through the real library), a logged-in user and a
// clock that stands still.
#pragma once
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/valstorecall.h"
#include "dbtest.h"
#include "jobprint.h"
#include "testsupport.h"

namespace mirelo::test {

class ActualsDb : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    store.SetValue("USER_NAME", "CLERK");
  }
  void TearDown() override {
    store.DeleteValue("USER_NAME");
    DbTest::TearDown();
  }

  void OpenFixture() { OpenOwnFile({ReadFileBytes(ACTUALS_FIXTURE)}); }

  // The data file's bytes as they are on disk now.
  std::string FileBytes() const { return ReadFileBytes(TestBinDir() + file); }

  TValStoreCall store;
  TFixedClock clock{Dec(16, 9, 15)};
};

}  // namespace mirelo::test
