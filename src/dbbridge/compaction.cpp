#include "compaction.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <future>

#include "core/datapages.h"
#include "core/processtemp.h"
#include "databasecipher.h"
#include "datafilecheck.h"
#include "engineerror.h"

namespace mirelo::bridge {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa{}, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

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

// The file a path names: a symbolic link's target, so that the link stays a
// link and its file is compacted in its own folder.
bool RealFile(const std::string& path, std::string& real) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return false;
  real = resolved;
  free(resolved);
  return true;
}

// The engine's write lock on the source, held from before the export until
// the new content is in place, so that no write can fall in between and be
// lost. Taking it is what tells that another program is using the file.
class TSourceLock {
 public:
  TSourceLock() = default;
  TSourceLock(const TSourceLock&) = delete;
  TSourceLock& operator=(const TSourceLock&) = delete;
  ~TSourceLock() {
    if (db_ == nullptr) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }

  bool Take(const std::string& file, const std::string& password, std::string& error) {
    if (!OpenKeyedFile(file, password, db_, error)) return false;
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    error = (rc & 0xFF) == SQLITE_BUSY ? "ファイル " + file + " は使用中です。" : EngineMessage(db_);
    return false;
  }

 private:
  sqlite3* db_ = nullptr;
};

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
  const std::string pageSize = "PRAGMA mrl_compact.cipher_page_size = " + std::to_string(kDataPageSize);
  if (ok) ok = sqlite3_exec(db, pageSize.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  // The export commits table by table, and each commit would sync the file
  // and its journal. The file is private until the caller has synced it
  // whole and checked it, and a torn one is thrown away, so those syncs
  // bought nothing.
  if (ok) ok = sqlite3_exec(db, "PRAGMA mrl_compact.synchronous = OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    error = EngineMessage(db);
  } else if (sqlite3_exec(db, "SELECT sqlcipher_export('mrl_compact')", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = FunctionFailureText(db);
    ok = false;
  }
  sqlite3_exec(db, "DETACH DATABASE mrl_compact", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ok;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// " (the system's reason)" for an errno value.
std::string Reason(int err) { return std::string(" (") + std::strerror(err) + ")"; }

// The rest of `in` appended to `out` through a buffer; 0 or the errno.
int CopyThroughBuffer(int in, int out) {
  char buf[1 << 16];
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (!WriteAll(out, buf, static_cast<size_t>(n))) return errno;
  }
}

// The rest of `in` appended to `out` inside the kernel (the file system
// shares the blocks where it can); 0, the errno, or -1 when the file
// systems cannot do it and nothing was copied.
int CopyInKernel(int in, int out) {
  bool copied = false;
  for (;;) {
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, size_t{1} << 30, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      const bool unable = err == EXDEV || err == ENOSYS || err == EOPNOTSUPP || err == EINVAL;
      return unable && !copied ? -1 : err;
    }
    if (n == 0) return 0;
    copied = true;
  }
}

// Copies `from` into the new file `to` (which must not exist, owner read and
// write only) and syncs it.
bool CopyToNewFile(const std::string& from, const std::string& to, const std::string& shownName,
                   std::string& error) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = "ファイル " + from + " は開けません" + Reason(errno);
    return false;
  }
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    error = "ファイル " + shownName + " を作成できません" + Reason(errno);
    close(in);
    return false;
  }
  int err = CopyInKernel(in, out);
  if (err < 0) err = CopyThroughBuffer(in, out);
  if (err == 0 && fsync(out) != 0) err = errno;
  if (close(out) != 0 && err == 0) err = errno;
  close(in);
  if (err != 0) error = "ファイル " + shownName + " を作成できません" + Reason(err);
  return err == 0;
}

// Exports the source into a private temporary file beside the destination
// and checks it; meanwhile the export is synced and copied to `copy` (a
// new private file beside the data file). Only when the check has passed
// and the copy is whole is the export renamed to the destination: an older
// file of that name is replaced by a sound copy or not at all. On false
// neither temporary file is left.
bool MakeCheckedCopies(const std::string& source, const std::string& destination, const std::string& copy,
                       const std::string& shownSource, const std::string& password, std::string& error) {
  const std::string temp = ProcessTempName(destination, kCompactTemp);
  RemoveWithJournal(temp);
  unlink(copy.c_str());
  // The engine may not create files here (the data file is opened without
  // creating), but it takes an empty file as a new database.
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "ファイル " + destination + " を作成できません" + Reason(errno);
    return false;
  }
  close(fd);
  bool ok = ExportTo(source, temp, password, error);
  if (ok) {
    std::string copyError;
    std::future<bool> copied = std::async(std::launch::async, [&] {
      if (!SyncFile(temp)) {
        copyError = "ファイル " + destination + " を作成できません" + Reason(errno);
        return false;
      }
      return CopyToNewFile(temp, copy, shownSource, copyError);
    });
    ok = CheckDataFileCopy(temp, destination, password, error);
    const bool whole = copied.get();
    if (ok && !whole) {
      error = copyError;
      ok = false;
    }
  }
  if (!ok) {
    if (error.empty()) error = "ファイル " + destination + " を作成できません";
    RemoveWithJournal(temp);
    unlink(copy.c_str());
    return false;
  }
  if (rename(temp.c_str(), destination.c_str()) != 0) {
    error = destination + " を移動できませんでした。";
    RemoveWithJournal(temp);
    unlink(copy.c_str());
    return false;
  }
  SyncFolderOf(destination);
  return true;
}

}  // namespace

bool CompactDatabase(const std::string& source, const std::string& destination, const std::string& password,
                     std::string& error) {
  error.clear();
  std::string real;
  struct stat sourceStat{};
  if (source.empty() || !RealFile(source, real) || stat(real.c_str(), &sourceStat) != 0 ||
      !S_ISREG(sourceStat.st_mode)) {
    error = "データファイル " + source + " が見つかりません。";
    return false;
  }
  if (destination.empty() || destination == source || destination == real || SameFile(real, destination)) {
    error = "圧縮先には元のファイルと別のファイルを指定してください。";
    return false;
  }
  TSourceLock lock;
  if (!lock.Take(real, password, error)) return false;
  const std::string tempSource = ProcessTempName(real, kCompactTemp);
  if (!MakeCheckedCopies(real, destination, tempSource, source, password, error)) return false;
  // Nobody can be writing while the lock is held and the engine has rolled
  // back a live journal at the lock's first read: what is left is stale (a
  // killed save's, with a zeroed header) and must not meet the new content.
  unlink((real + "-journal").c_str());
  if (rename(tempSource.c_str(), real.c_str()) != 0) {
    error = source + " を移動できませんでした。";
    unlink(tempSource.c_str());
    return false;
  }
  SyncFolderOf(real);
  return true;
}

}  // namespace mirelo::bridge
