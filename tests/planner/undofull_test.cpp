// The planning board with its undo snapshots on a full file system:
// 40planner.qmx through the real loader over the small shop, the cache and
// runtime folders on a 64 KiB tmpfs filled to the last byte, mounted in a
// mount namespace of this process alone (before main, while the process
// has one thread). The board says once why no snapshot can be written,
// naming the file and the cause in Japanese with the system's own text
// after it, keeps undo off, and still saves what it changed and warns on
// leaving. The same warning for folders on a read-only tmpfs. Without the
// right to mount, the tests are skipped. Today is 2026-12-14 10:00.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/database.h"
#include "core/query.h"
#include "core/valstorecall.h"
#include "datafile.h"
#include "model/updatecontrol.h"
#include "noteboxhook.h"
#include "pluginhost.h"
#include "smallshop.h"
#include "testsupport.h"

namespace mirelo {
namespace {

bool WriteFile(const char* path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out.flush());
}

// A private mount namespace: as root directly, else as root of a user
// namespace of our own user.
bool PrivateMounts(std::string& why) {
  if (::unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      why = std::string("unshare: ") + std::strerror(errno);
      return false;
    }
    if (!WriteFile("/proc/self/setgroups", "deny") ||
        !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      why = "the user namespace's maps cannot be written";
      return false;
    }
  }
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    why = std::string("mount --make-rprivate: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// The full folder, mounted and filled before main, and a read-only one;
// `why` when they could not be.
struct TFullFolder {
  std::string path;
  std::string readOnly;
  std::string why;

  TFullFolder() {
    path = test::FreshFolder("undofull-disk");
    path.pop_back();  // no trailing '/'
    readOnly = test::FreshFolder("undofull-readonly");
    readOnly.pop_back();

    if (!PrivateMounts(why)) return;
    if (::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0 ||
        ::mount("tmpfs", readOnly.c_str(), "tmpfs", MS_RDONLY, "size=64k,mode=0700") != 0) {
      why = std::string("mount tmpfs: ") + std::strerror(errno);
      return;
    }
    std::ofstream filler(path + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
    // Both places the board may keep its snapshots lie on it.
    setenv("XDG_CACHE_HOME", path.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
  }
};

const TFullFolder& FullFolder() {
  static const TFullFolder folder;
  return folder;
}
// Before main: QApplication may start threads, and a process of several
// threads cannot enter a mount namespace.
const bool kMounted = !FullFolder().path.empty();

std::string Value(TDatabase& db, const std::string& sql) {
  TQuery q(&db);
  if (!q.OpenRecordSet(sql)) return "ERROR: " + q.GetLastError();
  return q.IsEOF() ? std::string() : q.Fetch("V");
}

std::string Text(const test::NoteMessage& message) {
  std::string text;
  for (const test::NoteLine& line : message.lines) text += line.text + "|";
  return text;
}

// The board over the small shop of a data file of its own, with the folders
// the environment names for its snapshots.
class UndoOnADisk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kMounted);
    if (!FullFolder().why.empty()) GTEST_SKIP() << "no tmpfs of our own: " << FullFolder().why;
  }
  void TearDown() override {
    host.loader.ClosePlugins();
    db.ForceCloseDatabase();
  }
  void Open(const std::string& name) {
    std::string error;
    const std::string file = test::MakeDataFile(name, {test::kSmallShop}, &error);
    ASSERT_FALSE(file.empty()) << error;
    ASSERT_EQ(db.OpenDatabase(file), "");
    test::DeleteValues(store, TUpdateControl::ModelKeys());
    test::DeleteValues(store, {"PLUGIN_READING", "MRL_BACKDAYS", "MRL_FOREDAYS", "REPLACE_STRINGS"});
    ASSERT_TRUE(hook.Installed());
    ASSERT_TRUE(host.Show(1280, 760, 40));
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "40planner.qmx"));
    ASSERT_TRUE(host.loader.AddPlugin(test::TestBinDir() + "hp10first.qmx"));
    host.ResizePanels();
    host.Activate(0);
    form = host.loader.GetPanel(0)->findChild<QWidget*>("TFrmMain");
    ASSERT_NE(form, nullptr);
  }

  TDatabase db;
  TValStoreCall store;
  test::NoteboxHook hook;
  test::TPluginHost host;
  QWidget* form = nullptr;
};

TEST_F(UndoOnADisk, TheBoardSavesAndWarnsWithoutSnapshots) {
  Open("undofull");
  auto click = [&](const char* name) { QTest::mouseClick(form->findChild<QToolButton*>(name), Qt::LeftButton); };

  // The first load cannot write snapshot 0: said once, with file and cause.
  ASSERT_EQ(hook.Messages().size(), 1u);
  const std::string warning = Text(hook.Messages()[0]);
  EXPECT_EQ(warning.rfind("元に戻すための記録を作成できません。|", 0), 0u) << warning;
  EXPECT_NE(warning.find(FullFolder().path + "/mirelo/"), std::string::npos) << warning;
  EXPECT_NE(warning.find(
                ".txt を書き込めません。ディスクの空きが足りません。空き容量を確かめてください。(No space left on device)|"),
            std::string::npos)
      << warning;
  EXPECT_NE(warning.find("元に戻す・やり直しは使えません。保存はできます。"), std::string::npos) << warning;

  // 割付 changes the plan without a snapshot: no second warning, undo off,
  // and 保存 asks and writes the plan.
  hook.Clear();
  click("SpbAuto");
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_FALSE(form->findChild<QToolButton*>("SpbUndo")->isEnabled());
  click("SpbSave");
  ASSERT_EQ(hook.Messages().size(), 1u) << "the save's question";
  EXPECT_EQ(hook.Messages()[0].lines[0].text, "保存確認");
  EXPECT_EQ(Value(db, "SELECT COUNT(*) AS V FROM T_MNFINFO WHERE RES_ID IS NULL OR ST_TM IS NULL"), "0")
      << "every job of the small shop placed and saved";

  // Changed again and left: the unsaved-changes warning.
  hook.Clear();
  click("SpbAuto");
  host.Activate(1);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0].lines[0].text, "計画立案画面の変更は保存されていません。");
}

// Both places on a read-only file system: no folder can be made in either.
TEST_F(UndoOnADisk, AReadOnlyFileSystemIsNamedInJapanese) {
  const std::string cache = FullFolder().readOnly + "/cache", runtime = FullFolder().readOnly + "/runtime";
  const std::string full = FullFolder().path;
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  Open("undofull-rofile");
  setenv("XDG_CACHE_HOME", full.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", full.c_str(), 1);
  ASSERT_EQ(hook.Messages().size(), 1u);
  const std::string cause = " を作成できません。読み取り専用のファイルシステムのため、書き込めません。(Read-only file system)|";
  EXPECT_EQ(Text(hook.Messages()[0]), "元に戻すための記録を作成できません。||フォルダ " + cache + cause + "フォルダ " +
                                          runtime + cause + "|元に戻す・やり直しは使えません。保存はできます。|");
  EXPECT_FALSE(form->findChild<QToolButton*>("SpbUndo")->isEnabled());
}

}  // namespace
}  // namespace mirelo
