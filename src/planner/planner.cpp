// The planner plug-in: the planning board on the shared plug-in frame.
#include "frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::TFrmMain)
MIRELO_PLUGIN_DEACTIVATE()
MIRELO_PLUGIN_TAB_KEY_PRESSED()
