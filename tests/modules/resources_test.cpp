// Module resources as the build put them in: read from the files without
// loading them, and from a loaded module.
#include <gtest/gtest.h>

#include <QImage>

#include "core/qmxres.h"
#include "testplug.h"
#include "testsupport.h"

using mirelo::qmxres::ReadFromFile;
using mirelo::test::TestBinDir;

namespace {

// Reads the version block straight from the file under TestBinDir, without loading it. Each name
// in kVersionNames is checked, and a name missing from the expected map must read as an empty
// string, so a value the block holds but the map leaves out fails as well.
void ExpectVersion(const std::string& file, const std::map<std::string, std::string>& expected) {
  auto block = ReadFromFile(TestBinDir() + file);
  // ASSERT_TRUE in a void helper returns from the helper only, so the calling test goes on to its
  // next file.
  ASSERT_TRUE(block) << file;
  for (const char* name : mirelo::qmxres::kVersionNames) {
    auto it = expected.find(name);
    EXPECT_EQ(block->Version(name), it == expected.end() ? "" : it->second) << file << " " << name;
  }
}

}  // namespace

TEST(Resources, VersionRecordsReadFromFiles) {
  ExpectVersion("valstore.so", {{"FileDescription", "Memory DLL for plugins"},
                                {"FileVersion", "1.06.10.19"},
                                {"InternalName", "valstore"},
                                {"OriginalFilename", "valstore.so"},
                                {"ProductName", "Mirelo"},
                                {"ProductVersion", "1.06.10.19"}});
  // Unlike valstore.so's map, this one also gives CompanyName and Comments, so those two must be
  // filled in the plug-in's block.
  ExpectVersion("testplug.qmx", {{"CompanyName", "Mirelo test"},
                                 {"FileDescription", "Test plug-in"},
                                 {"FileVersion", "9.99.1.2"},
                                 {"InternalName", "DefaultPlugin,1"},
                                 {"OriginalFilename", "testplug.qmx"},
                                 {"ProductName", "Mirelo"},
                                 {"ProductVersion", "9.99"},
                                 {"Comments", "test module"}});
  // Reading the plug-in's resources must not have mapped the plug-in into the process.
  EXPECT_FALSE(mirelo::test::IsMapped("/testplug.qmx"));  // reading never loads
  // The deliverable copy in bin/ carries the same block.
  auto bin = ReadFromFile(mirelo::test::BinDir() + "valstore.so");
  ASSERT_TRUE(bin);
  EXPECT_EQ(bin->Version("FileVersion"), "1.06.10.19");
}

TEST(Resources, CaptionHintAndIconOfALoadedPlugin) {
  mirelo::test::TestPlug plug;
  ASSERT_TRUE(plug.Loaded());
  // Takes the handle of the already loaded library and returns the block itself, not the nullable
  // result that ReadFromFile gives.
  auto block = mirelo::qmxres::FromLoadedModule(plug.Lib().Handle());
  EXPECT_EQ(block.String(1), "テスト");
  EXPECT_EQ(block.String(2), "テスト用のプラグイン");
  const std::string* icon = block.Find("BITMAP", "ICON");
  ASSERT_NE(icon, nullptr);
  // QImage::fromData works out the format from the bytes themselves; the length goes in as an int
  // because that is what fromData takes.
  QImage image = QImage::fromData(reinterpret_cast<const uchar*>(icon->data()), static_cast<int>(icon->size()));
  EXPECT_EQ(image.size(), QSize(32, 32));
  std::string version;
  // The plug-in reads FileVersion from its own loaded section, so it must agree with what
  // ReadFromFile found in the file.
  plug.Call("version", "FileVersion", "", &version);  // the module reads its own section
  EXPECT_EQ(version, "9.99.1.2");
}
