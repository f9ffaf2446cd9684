// glyphpack.so: the pictures and cursors that the screens load by name. They
// are drawn for this project at build time (art/) and kept as PNG in the
// module's resource block; the one entry point hands out the module itself.
#include <dlfcn.h>

#include <string>

#include "core/modulepath.h"

// The module handle of this library (a dlopen handle), valid while the
// library stays loaded; nullptr only if the system cannot name it.
extern "C" __attribute__((visibility("default"))) void* GetGlyphModule() {
  static void* handle = []() -> void* {
    try {
      // RTLD_NOLOAD only names the loaded module; the extra reference it
      // takes is given back at once.
      void* h = dlopen(mirelo::OwnModuleFile().c_str(), RTLD_NOW | RTLD_NOLOAD);
      if (h != nullptr) dlclose(h);
      return h;
    } catch (...) {
      return nullptr;
    }
  }();
  return handle;
}
