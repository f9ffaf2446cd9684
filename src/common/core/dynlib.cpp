/*
 * Owns one dlopen handle and fills client function pointers from it through the store function of
 * each TEntryPoint row.
 */
#include "core/dynlib.h"

#include <dlfcn.h>

namespace mirelo {

bool DynLib::Open(const std::string& path, int extraFlags) {
  Close();
  // RTLD_NOW resolves every reference at load, so a library with a missing dependency fails here
  // rather than at a later call.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | extraFlags);
  if (handle_ == nullptr) {
    const char* e = dlerror();
    // dlerror may return null; the fallback keeps Error() non-empty after a failure.
    error_ = e ? e : "dlopen failed";
    return false;
  }
  error_.clear();
  return true;
}

void DynLib::Close() {
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
}

void* DynLib::Symbol(const char* name) const {
  return handle_ ? dlsym(handle_, name) : nullptr;
}

void DynLib::Bind(std::span<const TEntryPoint> table) const {
  for (const TEntryPoint& e : table) e.store(e.slot, Symbol(e.name));
}

void DynLib::Unbind(std::span<const TEntryPoint> table) {
  for (const TEntryPoint& e : table) e.store(e.slot, nullptr);
}

}  // namespace mirelo
