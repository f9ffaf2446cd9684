#include "datafilelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "core/systemerror.h"
#include "core/textformat.h"

namespace mirelo {

namespace {

std::string LockError(const char* what, const std::string& file, int err) {
  return Format("ロックファイル %s を%s。", {file, what}) + SystemErrorText(err);
}

}  // namespace

TDataFileLock::~TDataFileLock() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with its descriptor
}

TDataFileLock::TState TDataFileLock::Take(const std::string& path, std::string& error) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return TState::Absent;
  lockFile_ = std::string(real.get()) + ".lock";
  // Close-on-exec: a flock is shared with every copy of the descriptor, so
  // the wait program would otherwise hold the lock past this process.
  int fd = ::open(lockFile_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = LockError("作成できません", lockFile_, errno);
    return TState::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return TState::Held;
    error = LockError("ロックできません", lockFile_, err);
    return TState::Failed;
  }
  ::fchmod(fd, 0600);  // one made under another umask, or by hand
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return TState::Taken;
}

}  // namespace mirelo
