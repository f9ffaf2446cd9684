// The routemaker plug-in: the routing screen on the shared plug-in frame.
#include "frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::routemaker::TFrmMain)
MIRELO_PLUGIN_DEACTIVATE()
MIRELO_PLUGIN_TAB_KEY_PRESSED()
