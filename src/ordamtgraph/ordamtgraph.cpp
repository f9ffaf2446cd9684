// The amount graph by order's module: only its entry points.
#include "frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::ordamtgraph::TFrmMain)
MIRELO_PLUGIN_TAB_KEY_PRESSED()
