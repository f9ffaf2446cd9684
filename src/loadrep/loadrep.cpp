// The load accumulation table's module: only its entry points.
#include "frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::loadrep::TFrmMain)
MIRELO_PLUGIN_TAB_KEY_PRESSED()
