/*
 * Reads a file whole in 64 KiB chunks, and replaces a file by writing a temporary file created
 * beside it from ProcessTempPattern, syncing it unless told not to, and renaming it over the
 * target. Both retry calls that a signal interrupts, and both turn a failure into a text that
 * names the file and errno's reason.
 */
#include "core/wholefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/processtemp.h"
#include "core/systemerror.h"
#include "core/textformat.h"

namespace mirelo {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A short write leaves the remaining bytes in the view for the next pass.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Format("ファイル %s を読み込めません。%s", {path, SystemErrorText(errno)});
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Format("ファイル %s を読み込めません。%s", {path, SystemErrorText(errno)});
      ::close(fd);
      bytes.clear();
      return false;
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& error, TFileSync sync) {
  std::string pattern = ProcessTempPattern(path);
  // mkostemp rewrites the pattern in place, so it needs a writable, NUL-terminated copy;
  // afterwards temp holds the created name for rename and unlink.
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Format("ファイル %s を書き込めません。%s", {path, SystemErrorText(errno)});
    return false;
  }
  bool ok = WriteAll(fd, bytes) && (sync == TFileSync::None || ::fsync(fd) == 0);
  // Saved before close, which can change errno, so the message names the write or fsync that
  // failed.
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.data(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.data());
    error = Format("ファイル %s を書き込めません。%s", {path, SystemErrorText(err)});
  }
  return ok;
}

}  // namespace mirelo
