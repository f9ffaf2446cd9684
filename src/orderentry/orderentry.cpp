// The orderentry plug-in: the order screen on the shared plug-in frame.
#include "frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::orderentry::TFrmMain)
MIRELO_PLUGIN_DEACTIVATE()
MIRELO_PLUGIN_TAB_KEY_PRESSED()
