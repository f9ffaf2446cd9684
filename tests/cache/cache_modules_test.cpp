// The cache inside a plug-in: its loaders run behind the plug-in's entry
// point, and damaged data comes back as a result and a text, never as an
// exception out of the module.
#include <gtest/gtest.h>

#include "core/database.h"
#include "datafile.h"
#include "core/query.h"
#include "testplug.h"

namespace {

TEST(CacheInPlugin, DamagedFactorIsAnAnswer) {
  std::string error;
  std::string file = mirelo::test::MakeDataFile("cache-plugin", {R"(
INSERT INTO M_RESOURCE (RES_ID, DISP_ID) VALUES ('R2', 1), ('R1', 2);
INSERT INTO M_RESGROUP (RESGRP_ID) VALUES ('G1');
INSERT INTO M_RESGRPDETAIL (RESGRP_ID, RES_ID, RES_AV, RES_PR) VALUES ('G1', 'R1', 'x', 1);
)"},
                                                &error);
  ASSERT_FALSE(file.empty()) << error;
  mirelo::TDatabase db;
  ASSERT_EQ(db.OpenDatabase(file), "");
  mirelo::test::TestPlug plug;
  ASSERT_TRUE(plug.Loaded());

  std::string text;
  EXPECT_EQ(plug.Call("cache.resource", "", "", &text), 1);
  EXPECT_EQ(text, "R2,R1");
  EXPECT_EQ(plug.Call("cache.resgroup", "", "", &text), 0);  // -2 would be an exception
  EXPECT_EQ(text, "資源グループ G1 の資源 R1 の RES_AV「x」は数値として読めません。");

  mirelo::TQuery q(&db);
  ASSERT_TRUE(q.ExecuteSQL("UPDATE M_RESGRPDETAIL SET RES_AV = 0.75")) << q.GetLastError();
  EXPECT_EQ(plug.Call("cache.resgroup", "", "", &text), 1);
  EXPECT_EQ(text, "");
  db.ForceCloseDatabase();
}

}  // namespace
