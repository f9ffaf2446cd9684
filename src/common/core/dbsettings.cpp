/*
 * Reads the database user and password from the settings file in a given folder as "Key=Value"
 * lines, with keys trimmed and values kept as written. Read clears its outputs first, so a failure
 * never leaves values from an earlier read.
 */
#include "core/dbsettings.h"

#include <fstream>
#include <sstream>

#include "core/textformat.h"

namespace mirelo {

namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  // Only blanks and tabs are trimmed; an all-blank text gives "".
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

bool TDbSettings::Read(const std::string& folder, std::string& error) {
  const std::string path = folder + kFileName;
  user.clear();
  password.clear();
  error.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = Format("設定ファイル %s を読み込めません。", {path});
    return false;
  }
  bool hasPassword = false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Trim(line.substr(0, eq));
    if (key == "DatabaseUser") {
      // A later line with the same key replaces an earlier one.
      user = line.substr(eq + 1);
    } else if (key == "DatabasePassword") {
      password = line.substr(eq + 1);
      hasPassword = true;
    }
  }
  // bad() rather than fail(): getline sets fail at the normal end of the file.
  if (in.bad()) {
    error = Format("設定ファイル %s を読み込めません。", {path});
    return false;
  }
  // A present but empty password counts as missing.
  if (!hasPassword || password.empty()) {
    error = Format("設定ファイル %s に DatabasePassword がありません。", {path});
    return false;
  }
  return true;
}

}  // namespace mirelo
