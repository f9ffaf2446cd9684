#include "compaction.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "databasecipher.h"
#include "engineerror.h"

namespace mirelo::bridge {

namespace {

bool Exists(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string TempName(const std::string& path) { return path + ".compact-" + std::to_string(getpid()); }

void RemoveWithJournal(const std::string& path) {
  unlink(path.c_str());
  unlink((path + "-journal").c_str());
}

bool SyncFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

// Makes a rename durable; file systems that cannot sync a folder are let be.
void SyncFolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool ExportTo(const std::string& source, const std::string& target, const std::string& password,
              std::string& error) {
  sqlite3* db = nullptr;
  if (!OpenKeyedFile(source, password, db, error)) return false;
  sqlite3_stmt* attach = nullptr;
  bool ok = sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS mrl_compact KEY ?2", -1, &attach, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(attach, 1, target.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
            sqlite3_bind_text(attach, 2, password.data(), static_cast<int>(password.size()), SQLITE_TRANSIENT) ==
                SQLITE_OK &&
            sqlite3_step(attach) == SQLITE_DONE;
  sqlite3_finalize(attach);
  ok = ok && sqlite3_exec(db, "SELECT sqlcipher_export('mrl_compact')", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) error = EngineMessage(db);
  sqlite3_exec(db, "DETACH DATABASE mrl_compact", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ok;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies `from` into the new file `to` (which must not exist) and syncs it.
bool CopyToNewFile(const std::string& from, const std::string& to, mode_t mode, const std::string& shownName,
                   std::string& error) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = "ファイル " + from + " は開けません";
    return false;
  }
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
  if (out < 0) {
    close(in);
    error = "ファイル " + shownName + " を作成できません";
    return false;
  }
  bool ok = true;
  char buf[1 << 16];
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!WriteAll(out, buf, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  ok = ok && fsync(out) == 0;
  ok = close(out) == 0 && ok;
  close(in);
  if (!ok) error = "ファイル " + shownName + " を作成できません";
  return ok;
}

}  // namespace

bool CompactDatabase(const std::string& source, const std::string& destination, const std::string& password,
                     std::string& error) {
  error.clear();
  struct stat sourceStat{};
  if (source.empty() || stat(source.c_str(), &sourceStat) != 0 || !S_ISREG(sourceStat.st_mode)) {
    error = "データファイル " + source + " が見つかりません。";
    return false;
  }
  if (destination.empty() || destination == source || SameFile(source, destination)) {
    error = "圧縮先には元のファイルと別のファイルを指定してください。";
    return false;
  }
  unlink(destination.c_str());
  if (Exists(destination)) {
    error = "以前の作業ファイルを削除できませんでした。";
    return false;
  }

  const std::string tempDestination = TempName(destination);
  RemoveWithJournal(tempDestination);
  // The engine may not create files here (the data file is opened without
  // creating), but it takes an empty file as a new database.
  int fd = open(tempDestination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, sourceStat.st_mode & 0777);
  if (fd < 0) {
    error = "ファイル " + destination + " を作成できません";
    return false;
  }
  close(fd);
  if (!ExportTo(source, tempDestination, password, error) || !SyncFile(tempDestination)) {
    if (error.empty()) error = "ファイル " + destination + " を作成できません";
    RemoveWithJournal(tempDestination);
    return false;
  }
  if (rename(tempDestination.c_str(), destination.c_str()) != 0) {
    error = destination + " を移動できませんでした。";
    RemoveWithJournal(tempDestination);
    return false;
  }
  SyncFolderOf(destination);

  // A journal beside the source would be replayed into the new content.
  if (Exists(source + "-journal")) {
    error = "ファイル " + source + " は使用中です。";
    return false;
  }
  const std::string tempSource = TempName(source);
  unlink(tempSource.c_str());
  if (!CopyToNewFile(destination, tempSource, sourceStat.st_mode, source, error)) {
    unlink(tempSource.c_str());
    return false;
  }
  if (rename(tempSource.c_str(), source.c_str()) != 0) {
    error = source + " を移動できませんでした。";
    unlink(tempSource.c_str());
    return false;
  }
  SyncFolderOf(source);
  return true;
}

}  // namespace mirelo::bridge
