// The amount table by order's module: only its entry points.
#include "frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::ordamtrep::TFrmMain)
MIRELO_PLUGIN_TAB_KEY_PRESSED()
