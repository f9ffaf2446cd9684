#include "board/undofolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "core/systemerror.h"

namespace mirelo {

namespace {

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsFolderName(std::string_view name) {
  return name.size() == TUndoFolder::kPrefix.size() + 6 && name.substr(0, TUndoFolder::kPrefix.size()) == TUndoFolder::kPrefix;
}

std::string SystemText(const std::string& what) { return what + SystemErrorText(errno); }

// A folder of this user that is no link, made (0700) when missing.
bool EnsureBase(const std::string& base, std::string& error) {
  if (base.empty() || base.front() != '/') {
    error = "スナップショットを置くフォルダがありません。";
    return false;
  }
  // Missing folders on the way are made private as well, as the cache
  // folder itself should be.
  for (size_t slash = base.find('/', 1); ; slash = base.find('/', slash + 1)) {
    const std::string folder = base.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      error = SystemText("フォルダ " + folder + " を作成できません。");
      return false;
    }
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  if (::lstat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    error = "フォルダ " + base + " はこのユーザーのフォルダではありません。";
    return false;
  }
  return true;
}

// The names in an open folder (the descriptor stays open); false when it
// cannot be read.
bool ListNames(int fd, std::vector<std::string>& names) {
  int copy = ::dup(fd);
  if (copy < 0) return false;
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    ::close(copy);
    return false;
  }
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(dir);
  return true;
}

// Deletes the snapshot files of the open folder; false, deleting nothing,
// when it holds anything else.
bool EmptySnapshots(int fd) {
  std::vector<std::string> names;
  if (!ListNames(fd, names)) return false;
  for (const std::string& name : names) {
    struct stat st {};
    if (!IsSnapshotFileName(name) || ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
      return false;
  }
  for (const std::string& name : names) ::unlinkat(fd, name.c_str(), 0);
  return true;
}

// The folder `name` of the open base, opened without following a link and
// locked; -1 when it is no folder of this user or another holds its lock.
int OpenLocked(int baseFd, const char* name) {
  int fd = ::openat(baseFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

TUndoFolder::~TUndoFolder() { Remove(); }

std::vector<std::string> TUndoFolder::DefaultBases() {
  auto absolute = [](const char* variable) -> std::string {
    const char* value = std::getenv(variable);
    std::string path = value != nullptr && value[0] == '/' ? value : "";
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  };
  std::vector<std::string> bases;
  std::string cache = absolute("XDG_CACHE_HOME");
  if (cache.empty() && !absolute("HOME").empty()) {
    cache = absolute("HOME") + "/.cache";
    ::mkdir(cache.c_str(), 0700);
  }
  if (!cache.empty()) bases.push_back(cache + "/mirelo");
  if (const std::string runtime = absolute("XDG_RUNTIME_DIR"); !runtime.empty()) bases.push_back(runtime + "/mirelo");
  return bases;
}

bool TUndoFolder::Create(const std::string& base, std::string& error) {
  Remove();
  if (!EnsureBase(base, error)) return false;
  RemoveStaleUndoFolders(base);
  // A cleaner of another board may find the new folder empty and unlocked
  // before the lock is taken; then it is gone, and a new one is made.
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::string pattern = base + "/" + std::string(kPrefix) + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      error = SystemText("フォルダ " + base + " にスナップショットのフォルダを作成できません。");
      return false;
    }
    int fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened {}, named {};
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
        ::stat(pattern.c_str(), &named) == 0 && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
      fd_ = fd;
      path_ = pattern + "/";
      return true;
    }
    if (fd >= 0) ::close(fd);
  }
  error = "スナップショットのフォルダを確保できません。";
  return false;
}

void TUndoFolder::Remove() {
  if (fd_ < 0) return;
  if (EmptySnapshots(fd_)) ::rmdir(path_.c_str());
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

bool IsSnapshotFileName(std::string_view name) {
  if (!name.empty() && name.front() == '.') {
    // ".<n>.txt.<process id>.XXXXXX" (core/processtemp.h)
    name.remove_prefix(1);
    if (name.size() < 7 || name[name.size() - 7] != '.') return false;
    name.remove_suffix(7);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || !AllDigits(name.substr(dot + 1))) return false;
    name = name.substr(0, dot);
  }
  return name.size() > 4 && name.substr(name.size() - 4) == ".txt" && AllDigits(name.substr(0, name.size() - 4));
}

int RemoveStaleUndoFolders(const std::string& base) {
  int baseFd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (baseFd < 0) return 0;
  std::vector<std::string> names;
  ListNames(baseFd, names);
  int removed = 0;
  for (const std::string& name : names) {
    if (!IsFolderName(name)) continue;
    int fd = OpenLocked(baseFd, name.c_str());
    if (fd < 0) continue;
    if (EmptySnapshots(fd) && ::unlinkat(baseFd, name.c_str(), AT_REMOVEDIR) == 0) ++removed;
    ::close(fd);
  }
  ::close(baseFd);
  return removed;
}

}  // namespace mirelo
