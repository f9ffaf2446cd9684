// The private folders of the board's undo snapshots: made readable by
// their user only, removed with the board, and the folders of boards that
// ended without closing removed at the next start, but only those.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "board/undofolder.h"
#include "model/linknodemanager.h"
#include "model/undocontrol.h"
#include "processes.h"
#include "testsupport.h"

namespace mirelo {
namespace {

namespace fs = std::filesystem;

// Only the file's presence matters to these tests; every touched file gets the same short text.
void Touch(const fs::path& file) { test::WriteFileBytes(file.string(), "x\r\n"); }

// Two name forms count as snapshots: "N.txt", and a hidden "." + "N.txt" + "." + a process number
// + "." + six characters for a snapshot still being written. Each rejected row breaks exactly one
// part of a form: a five-character tail, no process number, a letter in it, an upper-case
// extension, a doubled dot, or a hyphen instead of a dot.
TEST(UndoFolder, SnapshotFileNames) {
  struct Row {
    const char* name;
    bool snapshot;
  };
  const Row rows[] = {{"0.txt", true},
                      {"17.txt", true},
                      {".3.txt.4711.Ab12xZ", true},  // being written by process 4711
                      {".txt", false},
                      {"a.txt", false},
                      {"3.txt.bak", false},
                      {".3.txt.4711.Ab12x", false},
                      {".3.txt.Ab12xZ", false},
                      {".3.txt.47x1.Ab12xZ", false},
                      {"3.TXT", false},
                      {"notes", false},
                      {"..3.txt.4711.Ab12xZ", false},
                      {".3.txt.4711-Ab12xZ", false}};
  // Each name is checked on its own, so a failure prints the name that was misjudged.
  for (const Row& row : rows) EXPECT_EQ(IsSnapshotFileName(row.name), row.snapshot) << row.name;
}

TEST(UndoFolder, APrivateFolderThatGoesWithTheBoard) {
  const std::string base = test::FreshFolder("undofolder-own") + "cache/mirelo";
  std::string error;
  std::string path;
  {
    TUndoFolder folder;
    ASSERT_TRUE(folder.Create(base, error)) << error;
    // Path() ends with a separator, so snapshot names are appended to it directly.
    path = folder.Path();
    ASSERT_EQ(path.substr(0, base.size() + 1), base + "/");
    // Because of that trailing separator, parent_path() yields the board's folder itself, and its
    // name must start with the prefix.
    EXPECT_EQ(fs::path(path).parent_path().filename().string().substr(0, TUndoFolder::kPrefix.size()),
              std::string(TUndoFolder::kPrefix));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Only the permission bits are compared: read, write and search for the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(base.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the base is made private too";
    // A finished snapshot and one still being written both count as snapshots, so neither keeps
    // the folder from being removed.
    Touch(path + "0.txt");
    Touch(path + ".1.txt.4711.QwErTy");
  }
  EXPECT_FALSE(fs::exists(path)) << "removed with its snapshots";
  // Only the board's own folder goes; the base it was made in stays.
  EXPECT_TRUE(fs::exists(base));
}

TEST(UndoFolder, AFolderHoldingSomethingElseStays) {
  const std::string base = test::FreshFolder("undofolder-foreign") + "mirelo";
  std::string error, path;
  {
    TUndoFolder folder;
    ASSERT_TRUE(folder.Create(base, error)) << error;
    path = folder.Path();
    Touch(path + "0.txt");
    // One file that is not a snapshot keeps the whole folder, with the snapshots in it.
    Touch(path + "report.pdf");
  }
  EXPECT_TRUE(fs::exists(path + "report.pdf"));
  EXPECT_TRUE(fs::exists(path + "0.txt")) << "nothing is deleted from a folder that is not only snapshots";
}

TEST(UndoFolder, NoFolderInABaseThatIsNotTheUsersFolder) {
  const std::string root = test::FreshFolder("undofolder-base");
  std::string error;
  TUndoFolder folder;
  // A relative base is refused with an error text.
  EXPECT_FALSE(folder.Create("relative/mirelo", error));
  EXPECT_FALSE(error.empty());
  Touch(root + "file");
  EXPECT_FALSE(folder.Create(root + "file", error)) << "a file";
  fs::create_directory(root + "real");
  fs::create_directory_symlink(root + "real", root + "link");
  // The link points to a real folder, yet it is still refused.
  EXPECT_FALSE(folder.Create(root + "link", error)) << "a link";
  // After the failed attempts the object holds no path.
  EXPECT_EQ(folder.Path(), "");
}

// Why no snapshot can be made, in Japanese with the system's own text after
// it: a base where the user may not make a folder, and the board's folder
// gone while the board runs. (A full disk and a read-only file system:
// undofull_test.)
TEST(UndoFolder, TheCauseInJapaneseThenTheSystemsText) {
  const std::string root = test::FreshFolder("undofolder-causes");
  std::string error;
  fs::create_directory(root + "locked");
  // With read and search but no write permission, no folder can be made inside.
  fs::permissions(root + "locked", fs::perms::owner_read | fs::perms::owner_exec);
  {
    test::PermissionsBind bind;  // root too
    TUndoFolder folder;
    EXPECT_FALSE(folder.Create(root + "locked/mirelo", error));
  }
  // Write permission comes back right after the attempt, before the message is checked.
  fs::permissions(root + "locked", fs::perms::owner_all);
  // The Japanese cause comes first, then the system's own text in parentheses.
  EXPECT_EQ(error, "フォルダ " + root +
                       "locked/mirelo を作成できません。アクセスの権限がありません。ファイルとフォルダの権限を確かめて"
                       "ください。(Permission denied)");

  TUndoFolder folder;
  ASSERT_TRUE(folder.Create(root + "cache/mirelo", error)) << error;
  TUndoControl undo;
  ASSERT_TRUE(undo.SetDirectory(folder.Path())) << undo.LastError();
  // The folder is removed behind the undo control's back, so its first snapshot, 0.txt, has
  // nowhere to go.
  fs::remove_all(folder.Path());
  const TLinkNodeManager jobs;
  EXPECT_FALSE(undo.Reset(jobs));
  EXPECT_EQ(undo.LastError(), "ファイル " + folder.Path() +
                                  "0.txt を書き込めません。ファイルまたはフォルダが見つかりません。場所を確かめてください。"
                                  "(No such file or directory)");
}

// Folders left in the base, each with what it holds; which of them the next
// board's start removes.
TEST(UndoFolder, AStartRemovesOnlyTheFoldersBoardsLeftBehind) {
  const fs::path base = test::FreshFolder("undofolder-stale") + "mirelo";
  fs::create_directories(base);
  struct Row {
    const char* name;
    std::vector<const char*> files;
    bool removed;
    const char* what;
  };
  // Only the first two rows go: their names match the prefix with a six-character tail and they
  // hold nothing but snapshot names.
  const std::vector<Row> rows = {
      {"mirelo-board-aaaaaa", {"0.txt", "1.txt", ".2.txt.4711.zzzzzz"}, true, "snapshots of a board that crashed"},
      {"mirelo-board-bbbbbb", {}, true, "an empty one"},
      {"mirelo-board-cccccc", {"0.txt", "notes.txt"}, false, "something else inside"},
      {"mirelo-board-dd", {"0.txt"}, false, "not a name mkdtemp gives"},
      {"other-board-eeeeee", {"0.txt"}, false, "not this program's"},
      {"mirelo-board-ffffff", {"0.txt"}, false, "locked by a running board"},
  };
  for (const Row& row : rows) {
    fs::create_directory(base / row.name);
    for (const char* f : row.files) Touch(base / row.name / f);
  }
  fs::create_directory(base / "target");
  Touch(base / "target" / "0.txt");
  // A link named like a board folder, whose target holds a snapshot.
  fs::create_directory_symlink(base / "target", base / "mirelo-board-hhhhhh");

  const int running = ::open((base / "mirelo-board-ffffff").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(running, 0);
  // An exclusive, non-blocking lock on the folder stands for a board that is still running.
  ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), 0);

  // The count returned is the number of folders removed: aaaaaa and bbbbbb.
  EXPECT_EQ(RemoveStaleUndoFolders(base.string()), 2);
  for (const Row& row : rows) EXPECT_EQ(!fs::exists(base / row.name), row.removed) << row.name << ": " << row.what;
  EXPECT_TRUE(fs::exists(base / "target" / "0.txt")) << "a link's target is left alone";
  EXPECT_TRUE(fs::is_symlink(base / "mirelo-board-hhhhhh"));

  // A new board clears what is left once the running one has gone.
  ::close(running);
  std::string error;
  TUndoFolder folder;
  // Create also clears stale folders, so ffffff goes now that its lock is released.
  ASSERT_TRUE(folder.Create(base.string(), error)) << error;
  EXPECT_FALSE(fs::exists(base / "mirelo-board-ffffff"));
  EXPECT_TRUE(fs::exists(base / "mirelo-board-cccccc"));

  // And two boards side by side keep each other's folders.
  TUndoFolder second;
  // The first board's folder is still empty, as bbbbbb was, so it stays only because its board is
  // still alive.
  ASSERT_TRUE(second.Create(base.string(), error)) << error;
  EXPECT_TRUE(fs::exists(folder.Path()));
  EXPECT_NE(folder.Path(), second.Path());
}

TEST(UndoFolder, AnotherUsersFolderStays) {
  // Handing a folder to another owner with chown needs root, so other users skip this test.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  const fs::path base = test::FreshFolder("undofolder-user") + "mirelo";
  fs::create_directories(base / "mirelo-board-gggggg");
  Touch(base / "mirelo-board-gggggg" / "0.txt");
  ASSERT_EQ(::chown((base / "mirelo-board-gggggg").c_str(), 4242, 4242), 0);
  // The name and the contents qualify, but a folder owned by another user is never counted or
  // removed.
  EXPECT_EQ(RemoveStaleUndoFolders(base.string()), 0);
  EXPECT_TRUE(fs::exists(base / "mirelo-board-gggggg" / "0.txt"));
}

}  // namespace
}  // namespace mirelo
