/*
 * Lists the plain files of a folder whose names match a shell pattern, as full paths.
 * FindFilesByName sorts that list by name, and UserPluginFiles takes the sorted "*.qmx" list and
 * passes it through FilterPlugins with the given store.
 */
#include "core/findfiles.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>

#include "core/replacestrings.h"

namespace fs = std::filesystem;

namespace mirelo {

void FindFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& list) {
  std::error_code ec;
  // The error_code forms never throw. A folder that cannot be opened, or a failed step, ends the
  // loop and keeps what was already appended.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) continue;
    std::string name = it->path().filename().string();
    if (fnmatch(mask.c_str(), name.c_str(), 0) == 0) list.push_back(folder + name);
  }
}

std::vector<std::string> FindFilesByName(const std::string& folder, const std::string& mask) {
  std::vector<std::string> files;
  FindFiles(folder, mask, files);
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> UserPluginFiles(const std::string& folder, TValStoreCall* store) {
  std::vector<std::string> files = FindFilesByName(folder, "*.qmx");
  FilterPlugins(files, store);
  return files;
}

}  // namespace mirelo
