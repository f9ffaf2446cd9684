/*
 * Defines the shared-value client and bitmap loader, both null until set.
 */
#include "hostobjects.h"

namespace mirelo {

std::unique_ptr<TValStoreCall> HostValStore;
std::unique_ptr<TResourceBitmap> HostBitmaps;

}  // namespace mirelo
