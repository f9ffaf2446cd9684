// The group containers 50mastermenu, 70graphmenu and 80reportmenu: one
// source, built once per group (MIRELO_GROUP names it). Besides the frame's
// entry points a container exports IsParent, which tells the host that the
// container passes the focus on itself.
#include "frmmain.h"

namespace {

class TFrmGroup : public mirelo::mastermenu::TFrmMain {
 public:
  explicit TFrmGroup(QWidget* parent) : TFrmMain(parent, MIRELO_GROUP) {}
};

}  // namespace

MIRELO_PLUGIN_ENTRY_POINTS(TFrmGroup)
MIRELO_PLUGIN_DEACTIVATE()
MIRELO_PLUGIN_AFTER_ACTIVE()
MIRELO_PLUGIN_TAB_KEY_PRESSED()
MIRELO_PLUGIN_EXPORT void IsParent() { mirelo::mastermenu::FocusActiveChild(); }
