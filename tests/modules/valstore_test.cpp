// The value store as the modules of one process see it: the test program and
// the test plug-in each hold their own client, and both reach one map.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "testplug.h"
#include "testsupport.h"
#include "core/valstorecall.h"

using mirelo::TValStoreCall;
using mirelo::test::TestPlug;

namespace {

using Call = std::tuple<int, std::string, std::string, std::string>;
// Each callback call in order, as (code, module, key, value). It is a global because Record is
// passed as a bare function pointer with no context.
std::vector<Call> g_calls;

// Copies the four C strings into std::string at once, so the record does not depend on the
// callback's pointers afterwards.
void Record(int32_t code, const char* module, const char* key, const char* value) {
  g_calls.emplace_back(code, module, key, value);
}

class ValStore : public ::testing::Test {
 protected:
  // The map is shared by every client in the process and outlives each test. The callback is
  // dropped before ClearValue so that clearing what earlier tests left is not recorded, and
  // g_calls is emptied last.
  void SetUp() override {
    ASSERT_TRUE(plug.Loaded());
    store.SetCallBackProc(nullptr);
    store.ClearValue();
    g_calls.clear();
  }
  // Drops the callback so that later changes by other tests never reach Record.
  void TearDown() override { store.SetCallBackProc(nullptr); }
  // store is declared before plug, so it is built first and destroyed after the plug-in.
  TValStoreCall store;
  TestPlug plug;
};

}  // namespace

TEST_F(ValStore, TwoModulesShareOneMap) {
  plug.Call("set", "USER_NAME", "admin");
  EXPECT_EQ(store.FindValue("USER_NAME"), "admin");
  store.SetValue("MRL_BACKDAYS", "180");
  std::string text;
  plug.Call("find", "MRL_BACKDAYS", "", &text);
  EXPECT_EQ(text, "180");
  EXPECT_EQ(plug.Call("count"), 2);
  // SizeOfValue gives the value's length in bytes: "180" gives 3.
  EXPECT_EQ(plug.Call("size", "MRL_BACKDAYS"), 3);
  plug.Call("delete", "MRL_BACKDAYS");
  EXPECT_EQ(store.FindValue("MRL_BACKDAYS"), "");
  EXPECT_EQ(store.CountOfValue(), 1);
}

TEST_F(ValStore, InsertKeepsAndSetReplaces) {
  // InsertValue returns 1 when it adds the key. For a key already present it returns 0 and leaves
  // the old value in place, whichever module calls it.
  EXPECT_EQ(store.InsertValue("K", "first"), 1);
  EXPECT_EQ(plug.Call("insert", "K", "second"), 0);
  EXPECT_EQ(store.FindValue("K"), "first");
  plug.Call("set", "K", "third");
  EXPECT_EQ(store.FindValue("K"), "third");
  store.SetValue("EMPTY", "");  // an empty value keeps its key
  EXPECT_EQ(store.FindValue("EMPTY"), "");
  EXPECT_EQ(store.SizeOfValue("EMPTY"), 0);
  EXPECT_EQ(store.CountOfValue(), 2);
}

// Codes seen here are 0 for a stored value, 1 for a delete and 2 for a clear. The module is the
// file of the client that made the change, so the plug-in's calls carry testplug.qmx and the
// store's carry its own ModuleFileName.
TEST_F(ValStore, CallbackSeesEveryChangeWithItsModule) {
  store.SetCallBackProc(&Record);
  std::string plugFile;
  plug.Call("module", "", "", &plugFile);
  plug.Call("set", "A", "1");
  plug.Call("insert", "A", "2");  // present: no call
  store.InsertValue("B", "2");
  store.DeleteValue("missing");   // still reported
  plug.Call("clear");
  EXPECT_EQ(plugFile, mirelo::test::TestBinDir() + "testplug.qmx");
  const std::vector<Call> expected = {
      {0, plugFile, "A", "1"},
      {0, store.ModuleFileName(), "B", "2"},
      {1, store.ModuleFileName(), "missing", ""},
      {2, plugFile, "", ""},
  };
  EXPECT_EQ(g_calls, expected);
}

// Keys are saved in byte order, one "key","value" line each ending in CRLF, with an inner quote
// doubled. A load then reports one call with code 4 rather than one call per key.
TEST_F(ValStore, SavesAndLoadsTheQuotedFile) {
  std::string dir = mirelo::test::FreshFolder("valstore");
  store.SetValue("b", "x\"y");
  store.SetValue("a", "");
  store.SetValue("B", "upper");   // upper case sorts first
  store.SetValue("ab", "longer"); // a key sorts before its longer keys
  ASSERT_EQ(plug.Call("save", dir + "v.txt"), 1);
  EXPECT_EQ(mirelo::test::ReadFileBytes(dir + "v.txt"),
            "\"B\",\"upper\"\r\n\"a\",\"\"\r\n\"ab\",\"longer\"\r\n\"b\",\"x\"\"y\"\r\n");
  store.ClearValue();
  store.SetCallBackProc(&Record);
  ASSERT_EQ(store.LoadFromFile(dir + "v.txt"), 1);
  EXPECT_EQ(store.CountOfValue(), 4);
  EXPECT_EQ(store.FindValue("b"), "x\"y");
  EXPECT_EQ(g_calls, (std::vector<Call>{{4, store.ModuleFileName(), "", ""}}));
}

// Only lines of exactly two items are kept: "one" has a single item and "a,b,c" has three. A lone
// CR also ends a line. The quoted value broken by LF keeps only "line", which leaves three keys.
TEST_F(ValStore, LoadKeepsTwoItemLinesOnly) {
  std::string dir = mirelo::test::FreshFolder("valstore-load");
  mirelo::test::WriteFileBytes(dir + "in.txt",
                               "\"k1\",\"v1\"\r\n"
                               "one\n"
                               "a,b,c\r"
                               "plain words\r\n"
                               "\"k1\",\"later\"\n"
                               "\"multi\",\"line\nbreak\"\r\n");
  store.SetValue("old", "gone");
  ASSERT_EQ(store.LoadFromFile(dir + "in.txt"), 1);
  EXPECT_EQ(store.FindValue("old"), "");        // the store was emptied first
  EXPECT_EQ(store.FindValue("k1"), "v1");       // the first line of a key wins
  EXPECT_EQ(store.FindValue("plain"), "words"); // an unquoted blank separates
  EXPECT_EQ(store.FindValue("multi"), "line");  // a line break does not survive
  EXPECT_EQ(store.CountOfValue(), 3);
}

// Both calls return 0 on failure, and the value stored beforehand must still be there.
TEST_F(ValStore, FailedFileOperationsChangeNothing) {
  store.SetValue("keep", "me");
  std::string dir = mirelo::test::FreshFolder("valstore-fail");
  EXPECT_EQ(store.LoadFromFile(dir + "missing.txt"), 0);
  EXPECT_EQ(store.SaveToFile(dir + "no/such/folder/v.txt"), 0);
  EXPECT_EQ(store.FindValue("keep"), "me");
}

// A client whose OpenDll failed answers "" or 0 to everything, and its SetValue stores nothing.
// CloseDll puts an open client into the same state, while keeper still reaches the shared map.
TEST(ValStoreClient, AnswersDefaultsWithoutTheLibrary) {
  TValStoreCall keeper;
  keeper.SetValue("shared", "yes");
  TValStoreCall missing;
  missing.OpenDll(mirelo::test::TestBinDir() + "no-such-valstore.so");
  missing.SetValue("k", "v");
  EXPECT_EQ(missing.FindValue("shared"), "");
  EXPECT_EQ(missing.InsertValue("k", "v"), 0);
  EXPECT_EQ(missing.SizeOfValue("shared"), 0);
  EXPECT_EQ(missing.CountOfValue(), 0);
  EXPECT_EQ(missing.SaveToFile("x"), 0);
  EXPECT_EQ(missing.LoadFromFile("x"), 0);
  TValStoreCall closed;
  EXPECT_EQ(closed.FindValue("shared"), "yes");
  closed.CloseDll();
  EXPECT_EQ(closed.FindValue("shared"), "");
  EXPECT_EQ(closed.CountOfValue(), 0);
  EXPECT_EQ(keeper.FindValue("shared"), "yes");  // the other clients keep the map
}
