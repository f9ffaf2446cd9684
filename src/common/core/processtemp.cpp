/*
 * Names temporary files after the id of the process that writes them, reads that id back from such
 * names, and deletes the files whose process has ended. RemoveStaleTempFiles scans a folder,
 * recognises both name forms through PidOfTempName, and unlinks a file only when kill reports no
 * such process.
 */
#include "core/processtemp.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace mirelo {

namespace {

// The process id of a decimal text, 0 when it is none.
pid_t PidOf(std::string_view digits) {
  // Nine digits at most keep the value inside a 32-bit pid_t; 0 marks a text that is no process
  // id.
  if (digits.empty() || digits.size() > 9) return 0;
  pid_t pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

bool Alphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "NAME.KIND-PID" or "NAME.KIND-PID-journal".
pid_t PidOfKindName(std::string_view name, const char* kind) {
  const std::string_view journal = "-journal";
  // The "-journal" suffix is cut first, so "MIRELO.DAT.compact-4711-journal" gives 4711, like the
  // file it belongs to.
  if (name.size() > journal.size() && name.substr(name.size() - journal.size()) == journal)
    name.remove_suffix(journal.size());
  std::string marker = std::string(".") + kind + "-";
  size_t at = name.rfind(marker);
  if (at == std::string_view::npos || at == 0) return 0;
  return PidOf(name.substr(at + marker.size()));
}

// ".NAME.PID.XXXXXX" as mkstemp completes the pattern.
pid_t PidOfHiddenCopy(std::string_view name) {
  // ".a.1.XXXXXX" is the shortest form at eleven characters; the last seven must be a dot followed
  // by six letters or digits.
  if (name.size() < 11 || name[0] != '.' || name[name.size() - 7] != '.') return 0;
  for (char c : name.substr(name.size() - 6))
    if (!Alphanumeric(c)) return 0;
  name.remove_suffix(7);
  size_t dot = name.rfind('.');
  // A dot below index 2 would leave no name character between the leading dot and the id.
  if (dot == std::string_view::npos || dot < 2) return 0;
  return PidOf(name.substr(dot + 1));
}

pid_t PidOfTempName(std::string_view name) {
  if (pid_t pid = PidOfKindName(name, kCompactTemp)) return pid;
  if (pid_t pid = PidOfKindName(name, kNewTemp)) return pid;
  return PidOfHiddenCopy(name);
}

// A process that exists but belongs to someone else still counts.
bool Gone(pid_t pid) { return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string ProcessTempName(const std::string& path, const char* kind) {
  return path + "." + kind + "-" + std::to_string(getpid());
}

std::string ProcessTempPattern(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + "." + std::to_string(getpid()) + ".XXXXXX";
}

int RemoveStaleTempFiles(const std::string& folder) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    // DT_UNKNOWN is let through, because some file systems do not fill in d_type.
    if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
    pid_t pid = PidOfTempName(entry->d_name);
    // The folder is prefixed exactly as given, which is why it must end in '/'; only successful
    // unlinks are counted.
    if (pid > 0 && Gone(pid) && unlink((folder + entry->d_name).c_str()) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

}  // namespace mirelo
