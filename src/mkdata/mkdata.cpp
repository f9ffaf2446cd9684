// mkdata: makes the data file beside itself from the schema and first rows
// compiled into it, keyed with the password of the settings file there. It
// never overwrites a data file: the new file is built under a temporary name
// and linked into place only when the name is still free.
//
//   mkdata [DATAFILE [SQLFILE ...]]
//
// DATAFILE is relative to this program's folder (default MIRELO.DAT); each
// SQLFILE (in this engine's own SQL) runs after the first rows, in the same
// transaction, so that tests can make data files of their own.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/datapages.h"
#include "core/dbsettings.h"
#include "core/modulepath.h"
#include "core/processtemp.h"
#include "core/wholefile.h"

extern const char kSchemaSql[];
extern const char kSeedSql[];

namespace {

void Fail(const std::string& message) { std::fprintf(stderr, "mkdata: %s\n", message.c_str()); }

struct Script {
  std::string name;
  std::string sql;
};

// Builds the whole file at `path` in one transaction.
bool Build(const std::string& path, const std::string& password, const std::vector<Script>& scripts) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_key(db, password.data(), static_cast<int>(password.size()));
  const std::string pageSize = "PRAGMA cipher_page_size = " + std::to_string(mirelo::kDataPageSize);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, pageSize.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA foreign_keys=ON; BEGIN", nullptr, nullptr, nullptr);
  std::string failedIn = path;
  for (const Script& s : scripts) {
    if (rc != SQLITE_OK) break;
    char* message = nullptr;
    rc = sqlite3_exec(db, s.sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    failedIn = s.name;
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Fail(failedIn + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
  bool ok = rc == SQLITE_OK;
  if (sqlite3_close(db) != SQLITE_OK) ok = false;
  return ok;
}

bool SyncPath(const std::string& path, int flags) {
  int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

// The engine would create the file readable by everyone; an empty file is
// taken as a new database, and its journal gets the same mode.
bool CreatePrivate(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    Fail(path + " を作成できません。");
    return false;
  }
  close(fd);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = mirelo::OwnModuleFolder();
  const std::string name = argc > 1 ? argv[1] : "MIRELO.DAT";
  if (name.empty() || name[0] == '/') {
    Fail("データファイルはこのプログラムのフォルダからの相対パスで指定してください: " + name);
    return 2;
  }
  const std::string target = folder + name;
  struct stat st{};
  if (lstat(target.c_str(), &st) == 0) {
    std::printf("%s はすでにあります。変更しません。\n", target.c_str());
    return 0;
  }

  mirelo::TDbSettings settings;
  std::string error;
  if (!settings.Read(folder, error)) {
    Fail(error);
    return 1;
  }
  std::vector<Script> scripts = {{"schema.sql", kSchemaSql}, {"seed.sql", kSeedSql}};
  for (int i = 2; i < argc; ++i) {
    Script s{argv[i], ""};
    std::string error;
    if (!mirelo::ReadWholeFile(s.name, s.sql, error)) {
      Fail("SQL ファイル " + s.name + " を読み込めません。");
      return 1;
    }
    scripts.push_back(std::move(s));
  }

  const std::string temp = mirelo::ProcessTempName(target, mirelo::kNewTemp);
  unlink(temp.c_str());
  bool ok = CreatePrivate(temp) && Build(temp, settings.password, scripts) && SyncPath(temp, O_RDONLY);
  if (ok && link(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    Fail(target + " を作成できません。");
  }
  unlink(temp.c_str());
  unlink((temp + "-journal").c_str());
  if (!ok) return 1;
  SyncPath(mirelo::FolderOf(target).empty() ? "." : mirelo::FolderOf(target), O_RDONLY | O_DIRECTORY);
  std::printf("%s を作成しました。\n", target.c_str());
  return 0;
}
