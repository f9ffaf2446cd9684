// The process table's module: only its entry points.
#include "procrep/frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::procrep::TFrmMain)
MIRELO_PLUGIN_TAB_KEY_PRESSED()
