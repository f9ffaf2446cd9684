// One program at a time on one data file, whatever path each reaches it by
// (a link, "..", a linked folder): the lock of the instance guard is per
// program folder, and two folders may name the same file. The lock is an
// advisory lock (flock) on "NAME.lock" beside the file the path names after
// links, not on the data file: every exit backup renames a new file over the
// data file, and a lock on its inode would stay with the old one.
#pragma once
#include <string>

namespace mirelo {

class TDataFileLock {
 public:
  enum class TState {
    Taken,   // this object holds the lock until it goes
    Held,    // another program (or another object) holds it
    Absent,  // the path names no file: nothing to guard, the open says why
    Failed,  // the lock file cannot be made or locked; the reason in error
  };

  TDataFileLock() = default;
  ~TDataFileLock();
  TDataFileLock(const TDataFileLock&) = delete;
  TDataFileLock& operator=(const TDataFileLock&) = delete;

  // Takes the lock of the data file at `path` without waiting. The lock
  // file (owner-only) stays beside the data file after the lock goes; it
  // holds nothing.
  TState Take(const std::string& path, std::string& error);

  // The lock file of the last Take that found the data file, else "".
  const std::string& LockFile() const { return lockFile_; }

 private:
  int fd_ = -1;
  std::string lockFile_;
};

}  // namespace mirelo
