// The work instruction sheet's module: only its entry points.
#include "instrrep/frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::instrrep::TFrmMain)
MIRELO_PLUGIN_TAB_KEY_PRESSED()
