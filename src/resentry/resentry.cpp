// The resentry plug-in: the resources with their charge history and
// operating frames, on the shared plug-in frame.
#include "frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::resentry::TFrmMain)
MIRELO_PLUGIN_DEACTIVATE()
