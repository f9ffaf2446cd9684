// Every module in both program folders exports exactly its entry points, and
// the deliverables' folder holds deliverables only.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <map>
#include <set>

#include "core/commatext.h"
#include "core/database.h"
#include "datafile.h"
#include "core/dynlib.h"
#include "core/query.h"
#include "testsupport.h"

using Names = std::set<std::string>;
using mirelo::test::BinDir;
using mirelo::test::ListFolder;
using mirelo::test::TestBinDir;

namespace {

// The plug-in protocol. AllowedExports starts every test and deliverable plug-in from this set, so
// a plug-in may export fewer of these names, but any name outside the set fails the export test.
const Names kPluginEntryPoints = {"OpenPlugin",   "ClosePlugin", "ResizePlugin", "RefreshPlugin",
                                  "GetHandle",    "BeforeActive", "AfterActive", "Deactivate",
                                  "TabKeyPressed", "IsParent",     "QmxResources"};

// Libraries and the test plug-ins, with what each may export beyond the
// plug-in protocol. A module missing here fails the test until it is added.
const std::map<std::string, Names> kLibraries = {
    {"valstore.so",
     {"ValStoreSetCallBackProc", "ValStoreFindValue", "ValStoreInsertValue", "ValStoreSetValue",
      "ValStoreDeleteValue", "ValStoreClearValue", "ValStoreSizeOfValue", "ValStoreCountOfValue",
      "ValStoreSaveToFile", "ValStoreLoadFromFile", "QmxResources"}},
    {"notebox.so",
     {"NoteboxInfoMessage", "NoteboxStopMessage", "NoteboxWarnMessage", "NoteboxSelMessage2",
      "NoteboxSelMessage3", "NoteboxSetTestHook", "QmxResources"}},
    {"dbbridge.so",
     {"dlinkGetDatabaseErrLength", "dlinkGetDatabaseErr", "dlinkClearDatabaseErr", "dlinkOpenDatabase",
      "dlinkCloseDatabase", "dlinkCompactDatabase", "dlinkBeginTrans", "dlinkCommitTrans", "dlinkRollbackTrans",
      "dlinkInTransaction",
      "dlinkOpenRecordSet", "dlinkExecuteSQL", "dlinkClose", "dlinkIsErr", "dlinkGetErrLength", "dlinkGetErr",
      "dlinkGetValueLength", "dlinkGetValue", "dlinkMoveNext", "dlinkMovePrev", "dlinkMoveFirst", "dlinkMoveLast",
      "dlinkIsEOF", "dlinkIsBOF", "dlinkGetCount", "dlinkGetErrCode", "dlinkSetFileToBlob", "dlinkGetFileFromBlob",
      "dlinkStrParamAppend", "dlinkNumParamAppend", "dlinkParamRemove", "dlinkParamGetStrRemove",
      "dlinkParamGetNumRemove", "dlinkParamIsErr", "dlinkParamGetErrLength", "dlinkParamGetErr",
      "dlinkParamGetValueLength", "dlinkParamGetValue", "QmxResources"}},
    {"glyphpack.so", {"GetGlyphModule", "QmxResources"}},
};
// Test plug-ins and the names each may export beyond the protocol. An empty set means protocol
// names only; testplug.qmx may also export TestCall.
const std::map<std::string, Names> kTestPlugins = {
    {"testplug.qmx", {"TestCall"}},    {"hp10first.qmx", {}},   {"hp20refuse.qmx", {}},
    {"hp30second.qmx", {}},           {"hp40noicon.qmx", {}},  {"hp50other.qmx", {}},
    {"hp60minimal.qmx", {}},          {"hp70single.qmx", {}},  {"frameplug.qmx", {}},
    {"hp51master.qmx", {}},           {"hp52master.qmx", {}},  {"hp71graph.qmx", {}},
    {"reportplug.qmx", {}},
};

// The deliverable plug-ins' file names, as cmake/PluginFiles.cmake gives them.
Names DeliverablePluginFiles() {
  Names names;
  // Each name in the build's comma list gets the ".qmx" suffix, so an entry "abc" matches the file
  // "abc.qmx".
  for (const std::string& f : mirelo::FromCommaText(MIRELO_PLUGIN_FILES)) names.insert(f + ".qmx");
  return names;
}
// Exact file names allowed in the program folder besides the deliverable plug-ins. There is no
// pattern matching, so every new deliverable must be listed here.
const Names kDeliverableFiles = {"mirelo",      "dbbridge.so", "valstore.so", "notebox.so",
                                 "glyphpack.so", "holdon",     "mkdata",      "mirelo.conf",
                                 "MIRELO.DAT",  "mirelo.ini",  "backup"};

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size check runs first so that s.size() - tail.size() cannot wrap. For example, "x" against
  // ".so" returns false without comparing.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsModule(const std::string& name) { return EndsWith(name, ".so") || EndsWith(name, ".qmx"); }

// Rebuilds the whole set from the comma list on every call.
bool IsDeliverablePlugin(const std::string& name) { return DeliverablePluginFiles().count(name) > 0; }

// Runs nm on the file and keeps the text before the first space of each output line, which is the
// symbol name. If the process cannot be started, or nm fails with its errors sent to /dev/null,
// the set is empty, and the caller reports that as a failure.
Names DynamicExports(const std::string& path) {
  Names names;
  std::string cmd = "nm -D --defined-only --format=posix '" + path + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return names;
  char line[4096];
  while (fgets(line, sizeof line, p)) {
    std::string s(line);
    names.insert(s.substr(0, s.find(' ')));
  }
  pclose(p);
  return names;
}

// Libraries get only their own list, which has QmxResources but no other protocol name. Test
// plug-ins get the protocol plus their extras. Any other module still gets the protocol so its
// exports are checked, but known stays true only for deliverable plug-ins.
Names AllowedExports(const std::string& name, bool& known) {
  known = true;
  if (auto it = kLibraries.find(name); it != kLibraries.end()) return it->second;
  Names allowed = kPluginEntryPoints;
  if (auto it = kTestPlugins.find(name); it != kTestPlugins.end()) {
    allowed.insert(it->second.begin(), it->second.end());
    return allowed;
  }
  known = IsDeliverablePlugin(name);
  return allowed;
}

}  // namespace

// Every .so and .qmx file in both folders must be a known module, must export at least one name,
// and must export nothing outside its allowed set.
TEST(Modules, ExportExactlyTheirEntryPoints) {
  int checked = 0;
  for (const std::string& dir : {BinDir(), TestBinDir()}) {
    for (const std::string& name : ListFolder(dir)) {
      if (!IsModule(name)) continue;
      bool known = false;
      Names allowed = AllowedExports(name, known);
      EXPECT_TRUE(known) << dir << name << " is not a known module: add it to this test";
      Names exported = DynamicExports(dir + name);
      EXPECT_FALSE(exported.empty()) << dir << name;
      for (const std::string& sym : exported)
        EXPECT_TRUE(allowed.count(sym)) << dir << name << " exports " << sym;
      ++checked;
    }
  }
  // Requiring at least three modules stops an empty or wrong folder from passing with no checks.
  EXPECT_GE(checked, 3);
}

TEST(Modules, ProgramFolderHoldsDeliverablesOnly) {
  for (const std::string& name : ListFolder(BinDir())) {
    bool deliverable = kDeliverableFiles.count(name) || IsDeliverablePlugin(name);
    EXPECT_TRUE(deliverable) << BinDir() << name << " is not a deliverable";
  }
  // A test plug-in named like a deliverable would pass both the folder test and AllowedExports as
  // a deliverable, so the two name sets must not overlap.
  for (const auto& [name, extra] : kTestPlugins) EXPECT_FALSE(IsDeliverablePlugin(name));
}

// SQLCipher exports the names of the system's SQLite: after every library has
// been loaded and the data file really used, only SQLCipher may be mapped.
TEST(Modules, NoSystemSqliteIsMapped) {
  // The libraries stay open in libs until the test ends, so they and their dependencies are still
  // mapped when the process map is read.
  std::vector<std::unique_ptr<mirelo::DynLib>> libs;
  for (const std::string& name : ListFolder(TestBinDir())) {
    if (!EndsWith(name, ".so")) continue;
    libs.push_back(std::make_unique<mirelo::DynLib>());
    EXPECT_TRUE(libs.back()->Open(TestBinDir() + name)) << name << ": " << libs.back()->Error();
  }
  std::string error;
  std::string file = mirelo::test::MakeDataFile("modules-sqlite", {}, &error);
  ASSERT_FALSE(file.empty()) << error;
  mirelo::TDatabase db;
  ASSERT_EQ(db.OpenDatabase(file), "");
  mirelo::TQuery q(&db);
  // A real query makes the SQL engine read the data file. The lowercase pattern matches
  // "!QUORNSYS!" because SQLite's LIKE ignores ASCII case.
  ASSERT_TRUE(q.OpenRecordSet("SELECT USR_ID FROM M_USER WHERE USR_ID LIKE '!quorn%'"));
  EXPECT_EQ(q.Fetch("USR_ID"), "!QUORNSYS!");
  EXPECT_TRUE(mirelo::test::IsMapped("/dbbridge.so"));
  // Closing the database leaves the libraries mapped, so the map scan still sees them.
  db.ForceCloseDatabase();
  std::ifstream maps("/proc/self/maps");
  std::string line;
  bool cipher = false;
  // Any line naming libsqlite3 fails the test, and at least one line must name libsqlcipher.
  while (std::getline(maps, line)) {
    EXPECT_EQ(line.find("libsqlite3"), std::string::npos) << line;
    cipher = cipher || line.find("libsqlcipher") != std::string::npos;
  }
  EXPECT_TRUE(cipher);
}
