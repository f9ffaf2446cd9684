// The host's process-wide objects: the application title, and the
// shared-value client and bitmap loader that the login makes and hands on
// to the main window, which frees them when it goes.
#pragma once
#include <memory>

#include "widgets/resourcebitmap.h"
#include "core/valstorecall.h"

namespace mirelo {

constexpr const char* kApplicationTitle = "Mirelo";

extern std::unique_ptr<TValStoreCall> HostValStore;
extern std::unique_ptr<TResourceBitmap> HostBitmaps;

}  // namespace mirelo
