// The guide plug-in: the operating-procedure page on the shared plug-in frame.
#include "frmmain.h"

MIRELO_PLUGIN_ENTRY_POINTS(mirelo::guide::TFrmMain)
