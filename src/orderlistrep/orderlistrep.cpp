// The order list's module: only its entry points.
#include "frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::orderlistrep::TFrmMain)
MIRELO_PLUGIN_TAB_KEY_PRESSED()
