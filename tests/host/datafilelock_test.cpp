// The data file's lock on its own: one holder whatever path each comes by,
// kept across the rename of the exit backup, not handed to the programs the
// holder starts, private, and nothing made for a file that is not there.
// Two objects in one process stand for two programs: a flock belongs to the
// open file, not to the process.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "datafilelock.h"
#include "processes.h"
#include "testsupport.h"

using namespace mirelo;
using State = TDataFileLock::TState;
namespace fs = std::filesystem;

namespace {

// t/<name>/data/MIRELO.DAT and the ways to reach it from t/<name>/.
struct LockFixture {
  explicit LockFixture(const std::string& name) : folder(test::FreshFolder(name)), data(folder + "data/MIRELO.DAT") {
    fs::create_directories(folder + "data");
    test::WriteFileBytes(data, "data");
  }
  std::string folder;
  std::string data;
};

State TakeBy(TDataFileLock& lock, const std::string& path) {
  std::string error;
  State state = lock.Take(path, error);
  EXPECT_EQ(error, "") << path;
  return state;
}

struct PathCase {
  const char* name;
  const char* path;  // from t/<name>/
  void (*make)(const std::string& folder, const std::string& data);
};
const PathCase kSamePaths[] = {
    {"the same path", "data/MIRELO.DAT", [](const std::string&, const std::string&) {}},
    {"a link to the file", "link.dat",
     [](const std::string& f, const std::string& d) { fs::create_symlink(d, f + "link.dat"); }},
    {"a relative link to a link", "link2.dat",
     [](const std::string& f, const std::string&) {
       fs::create_symlink("data/MIRELO.DAT", f + "link1.dat");
       fs::create_symlink("link1.dat", f + "link2.dat");
     }},
    {"a path with ..", "data/../data/./MIRELO.DAT", [](const std::string&, const std::string&) {}},
    {"a linked folder", "other/MIRELO.DAT",
     [](const std::string& f, const std::string&) { fs::create_directory_symlink(f + "data", f + "other"); }},
};

TEST(DataFileLock, OneHolderByEveryPathToTheFile) {
  for (const PathCase& c : kSamePaths) {
    SCOPED_TRACE(c.name);
    LockFixture fx("lock-paths");
    c.make(fx.folder, fx.data);
    auto first = std::make_unique<TDataFileLock>();
    ASSERT_EQ(TakeBy(*first, fx.data), State::Taken);
    TDataFileLock second;
    EXPECT_EQ(TakeBy(second, fx.folder + c.path), State::Held);
    EXPECT_EQ(second.LockFile(), fx.data + ".lock") << "beside the file the path names";
    first.reset();
    EXPECT_EQ(TakeBy(second, fx.folder + c.path), State::Taken) << "released with its holder";
  }
}

// The exit backup renames the compacted copy over the data file; the lock
// must not go with the old file.
TEST(DataFileLock, TheLockSurvivesANewFileRenamedOverTheDataFile) {
  LockFixture fx("lock-rename");
  TDataFileLock first;
  ASSERT_EQ(TakeBy(first, fx.data), State::Taken);
  test::WriteFileBytes(fx.data + ".compact-1", "compacted");
  ASSERT_EQ(std::rename((fx.data + ".compact-1").c_str(), fx.data.c_str()), 0);
  TDataFileLock second;
  EXPECT_EQ(TakeBy(second, fx.data), State::Held);
}

// The wait program is started while the lock is held and may outlive it.
TEST(DataFileLock, AProgramStartedByTheHolderDoesNotKeepTheLock) {
  LockFixture fx("lock-child");
  auto first = std::make_unique<TDataFileLock>();
  ASSERT_EQ(TakeBy(*first, fx.data), State::Taken);
  pid_t child = 0;
  char sleepName[] = "sleep";
  char seconds[] = "60";
  char* argv[] = {sleepName, seconds, nullptr};
  ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
  first.reset();
  // The spawning call may return before the kernel has closed the child's
  // close-on-exec descriptors; a short grace still catches a lock kept for
  // the sleeper's whole minute.
  State state = State::Held;
  for (int tries = 0; tries < 200 && state == State::Held; ++tries) {
    TDataFileLock second;
    state = TakeBy(second, fx.data);
    if (state == State::Held) usleep(10 * 1000);
  }
  EXPECT_EQ(state, State::Taken);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

TEST(DataFileLock, TheLockFileIsPrivate) {
  LockFixture fx("lock-mode");
  test::WriteFileBytes(fx.data + ".lock", "");
  fs::permissions(fx.data + ".lock", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  mode_t old = umask(022);
  TDataFileLock lock;
  EXPECT_EQ(TakeBy(lock, fx.data), State::Taken);
  umask(old);
  struct stat st{};
  ASSERT_EQ(stat((fx.data + ".lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u) << "one left readable by others is narrowed";
}

TEST(DataFileLock, NoFileNoLockFile) {
  LockFixture fx("lock-absent");
  fs::create_symlink(fx.folder + "gone.dat", fx.folder + "dangling.dat");
  for (const char* path : {"data/MISSING.DAT", "dangling.dat", "nofolder/MIRELO.DAT"}) {
    TDataFileLock lock;
    EXPECT_EQ(TakeBy(lock, fx.folder + path), State::Absent) << path;
    EXPECT_EQ(lock.LockFile(), "");
  }
  EXPECT_EQ(test::ListFolder(fx.folder + "data"), std::vector<std::string>{"MIRELO.DAT"});
}

TEST(DataFileLock, AFolderThatMayNotBeWrittenIsAFailureWithItsReason) {
  LockFixture fx("lock-readonly");
  fs::permissions(fx.folder + "data", fs::perms::owner_read | fs::perms::owner_exec);
  std::string error;
  State state;
  {
    test::PermissionsBind bind;  // root too
    TDataFileLock lock;
    state = lock.Take(fx.data, error);
  }
  fs::permissions(fx.folder + "data", fs::perms::owner_all);
  EXPECT_EQ(state, State::Failed);
  EXPECT_NE(error.find("ロックファイル " + fx.data + ".lock を作成できません。アクセスの権限がありません。"),
            std::string::npos)
      << error;
}

}  // namespace
