// Version texts read from module files without loading them.
#include <gtest/gtest.h>

#include "testsupport.h"
#include "core/versioninfo.h"

using mirelo::TVersionInfo;
using mirelo::test::TestBinDir;

TEST(VersionInfo, LoadsTheTenTexts) {
  TVersionInfo v;
  v.CompanyName = "old";  // the record's empty text replaces it
  v.Load(TestBinDir() + "testplug.qmx");
  EXPECT_EQ(v.CompanyName, "Mirelo test");
  EXPECT_EQ(v.FileDescription, "Test plug-in");
  EXPECT_EQ(v.FileVersion, "9.99.1.2");
  EXPECT_EQ(v.InternalName, "DefaultPlugin,1");
  EXPECT_EQ(v.OriginalFilename, "testplug.qmx");
  EXPECT_EQ(v.ProductVersion, "9.99");
  EXPECT_EQ(v.Comments, "test module");
  v.Load(TestBinDir() + "notebox.so");
  EXPECT_EQ(v.CompanyName, "");
  EXPECT_EQ(v.FileDescription, "Message dialog library");
  EXPECT_EQ(v.OriginalFilename, "notebox.so");
}

// A file without a version record, or no file, leaves every text as it was.
TEST(VersionInfo, NothingToReadChangesNothing) {
  TVersionInfo v;
  v.FileVersion = "kept";
  v.Load(TestBinDir() + "foundation_test");
  v.Load(TestBinDir() + "no-such-file.so");
  EXPECT_EQ(v.FileVersion, "kept");
}
