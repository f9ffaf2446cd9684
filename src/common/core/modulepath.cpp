#include "core/modulepath.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>

namespace mirelo {

std::string ProgramFile() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

std::string ProgramFolder() { return FolderOf(ProgramFile()); }

std::string OwnModuleFile() {
  Dl_info info{};
  link_map* map = nullptr;
  // The address of this very function lies in the calling module: the code is
  // linked into every module separately and binds locally (hidden visibility).
  void* self = reinterpret_cast<void*>(&OwnModuleFile);
  if (dladdr1(self, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr)
    return ProgramFile();
  if (map->l_name == nullptr || map->l_name[0] == '\0') return ProgramFile();
  return map->l_name;
}

std::string OwnModuleFolder() { return FolderOf(OwnModuleFile()); }

std::string FolderOf(const std::string& path) {
  auto pos = path.rfind('/');
  return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string FileNameOf(const std::string& path) {
  auto pos = path.rfind('/');
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

}  // namespace mirelo
