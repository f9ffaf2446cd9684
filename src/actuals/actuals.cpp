// The actuals plug-in: the actual-results screen on the shared plug-in frame.
#include "frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::actuals::TFrmMain)
MIRELO_PLUGIN_DEACTIVATE()
MIRELO_PLUGIN_TAB_KEY_PRESSED()
