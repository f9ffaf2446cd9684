// The aboutbox plug-in: the version page on the shared plug-in frame.
#include "frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::aboutbox::TFrmMain)
