// TResourceQuery: name=value lists from a module's resource block.
#include <gtest/gtest.h>

#include "core/dynlib.h"
#include "core/resourcequery.h"
#include "testsupport.h"

using mirelo::TResourceQuery;
using mirelo::qmxres::Block;

TEST(ResourceQuery, ValuesByNameIgnoringLetterCase) {
  Block block;
  block.Add("SETTINGS", "PRINT", "Margin=10\r\nnoequals\r\nmargin=20\nPaper=A4=wide\n=empty name\nEmpty=");
  TResourceQuery query;
  ASSERT_TRUE(query.Open(block, "PRINT", "SETTINGS"));
  struct {
    const char* name;
    const char* value;
  } cases[] = {
      {"Margin", "10"},     {"MARGIN", "10"},  // the first line of that name wins
      {"paper", "A4=wide"},                    // the value is everything after the first "="
      {"Empty", ""},        {"Missing", ""},   {"noequals", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(query.Get(c.name), c.value) << c.name;
  EXPECT_EQ(query.Lines().size(), 6u);
}

TEST(ResourceQuery, MissingResourceKeepsTheList) {
  Block block;
  block.Add("SETTINGS", "A", "x=1");
  TResourceQuery query;
  ASSERT_TRUE(query.Open(block, "A", "SETTINGS"));
  EXPECT_FALSE(query.Open(block, "B", "SETTINGS"));
  EXPECT_FALSE(query.Open(block, "A", "OTHER"));
  EXPECT_FALSE(query.Open(nullptr, "A", "SETTINGS"));
  EXPECT_EQ(query.Get("x"), "1");

  // A real module: the picture library has no such list.
  mirelo::DynLib lib;
  ASSERT_TRUE(lib.Open(mirelo::test::TestBinDir() + "glyphpack.so"));
  EXPECT_FALSE(query.Open(lib.Handle(), "A", "SETTINGS"));
  EXPECT_TRUE(query.Open(lib.Handle(), "InternalName", "VERSION"));
  EXPECT_EQ(query.Lines(), std::vector<std::string>{"glyphpack"});
}
