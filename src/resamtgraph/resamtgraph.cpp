// The amount graph by resource's module: only its entry points.
#include "frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::resamtgraph::TFrmMain)
MIRELO_PLUGIN_TAB_KEY_PRESSED()
