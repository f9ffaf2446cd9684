// The binding table of the library clients: each slot gets its export, a
// name the library lacks leaves its slot null, and unbinding clears them all.
#include <gtest/gtest.h>

#include <array>

#include "core/dynlib.h"
#include "core/valstoreapi.h"
#include "testsupport.h"

namespace {

TEST(BindingTable, BindsWhatIsExportedAndClearsEverySlot) {
  TValStoreSetValue set = nullptr;
  TValStoreCountOfValue count = nullptr;
  TValStoreFindValue missing = nullptr;
  const std::array<mirelo::TEntryPoint, 3> table = {mirelo::Entry("ValStoreSetValue", set),
                                                    mirelo::Entry("ValStoreCountOfValue", count),
                                                    mirelo::Entry("ValStoreNoSuchValue", missing)};
  mirelo::DynLib lib;
  lib.Bind(table);  // nothing loaded
  EXPECT_TRUE(set == nullptr && count == nullptr && missing == nullptr);

  ASSERT_TRUE(lib.Open(mirelo::test::TestBinDir() + "valstore.so")) << lib.Error();
  missing = lib.Bind<TValStoreFindValue>("ValStoreFindValue");  // a value from before is overwritten
  lib.Bind(table);
  EXPECT_EQ(reinterpret_cast<void*>(set), lib.Symbol("ValStoreSetValue"));
  EXPECT_EQ(reinterpret_cast<void*>(count), lib.Symbol("ValStoreCountOfValue"));
  EXPECT_NE(set, nullptr);
  EXPECT_EQ(missing, nullptr);

  mirelo::DynLib::Unbind(table);
  EXPECT_TRUE(set == nullptr && count == nullptr && missing == nullptr);
}

}  // namespace
