// TVersionInfo: the ten texts of a module's version record, read from the
// module file's resources without loading it (the host's caption and login
// show the program's FileVersion).
#pragma once
#include <string>

namespace mirelo {

class TVersionInfo {
 public:
  std::string CompanyName;
  std::string FileDescription;
  std::string FileVersion;
  std::string InternalName;
  std::string LegalCopyright;
  std::string LegalTrademarks;
  std::string OriginalFilename;
  std::string ProductName;
  std::string ProductVersion;
  std::string Comments;

  // Fills the ten texts from the version record of the file. A file that
  // cannot be read, has no resources or no version record leaves every
  // text as it was; a text the record lacks becomes empty.
  void Load(const std::string& path);
};

}  // namespace mirelo
