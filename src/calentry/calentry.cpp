// The calentry plug-in: the company calendar on the shared plug-in frame.
#include "frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::calentry::TFrmMain)
MIRELO_PLUGIN_DEACTIVATE()
