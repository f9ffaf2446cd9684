// The host's main window as the plug-in tests stand it in: a bar for the
// screens' buttons over the area of their panels, with the real loader
// placed in them.
#pragma once
#include <QWidget>
#include <string>
#include <vector>

#include "core/valstorecall.h"
#include "widgets/plugincontrol.h"

namespace mirelo::test {

class TPluginHost {
 public:
  TPluginHost();
  TPluginHost(const TPluginHost&) = delete;
  TPluginHost& operator=(const TPluginHost&) = delete;

  // The window `width` x `height`, the bar `barHeight` high across its top
  // and the panels below it; false when it never reached the display.
  bool Show(int width, int height, int barHeight);
  // Each loaded screen sized to its panel, as the host does after loading.
  void ResizePanels();
  // The screen shown as a press of its button does.
  void Activate(int index);
  // A module of the test program folder loaded, sized and shown; "" or why
  // it did not load.
  std::string Open(const std::string& module);

  // Declared before the loader, so the loader goes first.
  QWidget window;
  QWidget* bar;
  QWidget* back;
  TPluginControl loader;
};

// Earlier tests of the process leave their values in the shared store.
void DeleteValues(TValStoreCall& store, const std::vector<std::string>& keys);

}  // namespace mirelo::test
