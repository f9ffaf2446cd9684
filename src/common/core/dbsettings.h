// TDbSettings: the database user and password, kept in the settings file
// mirelo.conf beside the program instead of in the code. Every module reads
// them from there; the file is readable by its owner only.
#pragma once
#include <string>

namespace mirelo {

struct TDbSettings {
  static constexpr const char* kFileName = "mirelo.conf";

  std::string user;      // DatabaseUser=
  std::string password;  // DatabasePassword=

  // Reads `folder` + mirelo.conf: lines "Key=Value" (CR LF or LF; a value is
  // taken as written, up to the line end). False when the file cannot be
  // read or has no non-empty DatabasePassword (an empty key would leave the
  // data file unencrypted); `error` then names the file.
  bool Read(const std::string& folder, std::string& error);
};

}  // namespace mirelo
