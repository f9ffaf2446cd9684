// The retirer plug-in: the data-retirement screen on the shared plug-in frame.
#include "frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::retirer::TFrmMain)
MIRELO_PLUGIN_DEACTIVATE()
