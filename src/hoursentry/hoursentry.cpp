// The hoursentry plug-in: operating hours per date on the shared plug-in frame.
#include "frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::hoursentry::TFrmMain)
MIRELO_PLUGIN_DEACTIVATE()
