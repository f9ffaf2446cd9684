#include "core/glyphmodule.h"

#include "core/dynlib.h"
#include "core/modulepath.h"

namespace mirelo {

void* GetGlyphModule() {
  // Static, so that the library stays loaded as long as this module is.
  static DynLib lib;
  static TGetGlyphModule entry = [] {
    return lib.Open(OwnModuleFolder() + "glyphpack.so") ? lib.Bind<TGetGlyphModule>("GetGlyphModule") : nullptr;
  }();
  return entry ? entry() : nullptr;
}

}  // namespace mirelo
