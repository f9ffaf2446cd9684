// Temporary files named by their process: what a killed process left is
// removed, what a live one is writing and every other file stay.
#include "core/processtemp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "processes.h"
#include "testsupport.h"

using namespace mirelo;

// Of the names below, the seven carrying the dead process id are removed, and the returned count
// of 7 matches them; names with the live child's id, this process's id, no id, an id with trailing
// characters, an unknown suffix, a missing base name, or a tail that is not six letters and digits
// all stay.
TEST(ProcessTemp, OnlyTheTemporaryFilesOfAGoneProcessAreRemoved) {
  const std::string folder = test::FreshFolder("processtemp");
  test::LiveChild live;
  const std::string dead = std::to_string(test::DeadPid());
  const std::string alive = std::to_string(live.Pid());
  const std::string own = std::to_string(getpid());
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {"MIRELO.DAT.compact-" + dead, true},
      {"MIRELO.DAT.compact-" + dead + "-journal", true},
      {"202612140830.dat.compact-" + dead, true},
      {"MIRELO.DAT.new-" + dead, true},
      {"MIRELO.DAT.new-" + dead + "-journal", true},
      {".3.txt." + dead + ".a1B2c3", true},
      {".mirelo.ini." + dead + ".ZZZZZZ", true},
      {"MIRELO.DAT.compact-" + alive, false},
      {".3.txt." + alive + ".a1B2c3", false},
      {"MIRELO.DAT.new-" + own, false},
      {"MIRELO.DAT", false},
      {"MIRELO.DAT-journal", false},
      {"3.txt", false},
      {".3.txt.a1B2c3", false},  // no process in the name: nothing tells whose it is
      {".compact-" + dead, false},
      {"MIRELO.DAT.compact-", false},
      {"MIRELO.DAT.compact-" + dead + "x", false},
      {"MIRELO.DAT.other-" + dead, false},
      {".3.txt." + dead + ".a1B2", false},
      {".3.txt." + dead + ".a1B-c3", false},
  };
  for (const Case& c : cases) test::WriteFileBytes(folder + c.name, "left");
  // A folder with a matching name must survive the cleanup.
  ASSERT_EQ(mkdir((folder + "kept.compact-" + dead).c_str(), 0700), 0);  // a folder is never removed

  EXPECT_EQ(RemoveStaleTempFiles(folder), 7);
  // access fails exactly for the files the cleanup removed.
  for (const Case& c : cases) EXPECT_EQ(access((folder + c.name).c_str(), F_OK) != 0, c.removed) << c.name;
  EXPECT_EQ(access((folder + "kept.compact-" + dead).c_str(), F_OK), 0);
}

// ProcessTempName appends ".compact-" or ".new-" and the process id; ProcessTempPattern puts a dot
// before the base name in the same folder and ends in six X's, the six-character tail the cleanup
// expects.
TEST(ProcessTemp, NamesCarryTheProcess) {
  const std::string pid = std::to_string(getpid());
  EXPECT_EQ(ProcessTempName("/a/MIRELO.DAT", kCompactTemp), "/a/MIRELO.DAT.compact-" + pid);
  EXPECT_EQ(ProcessTempName("MIRELO.DAT", kNewTemp), "MIRELO.DAT.new-" + pid);
  EXPECT_EQ(ProcessTempPattern("/a/b/3.txt"), "/a/b/.3.txt." + pid + ".XXXXXX");
  EXPECT_EQ(ProcessTempPattern("mirelo.ini"), ".mirelo.ini." + pid + ".XXXXXX");
}
