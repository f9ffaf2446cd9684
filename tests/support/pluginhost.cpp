/*
 * Stands a window in for the host: a bar and a panel area, children of the window, are handed to
 * the loader for each module's buttons and screens. Open loads, sizes and activates a module in
 * that order.
 */
#include "pluginhost.h"

#include <QTest>
#include <QToolButton>

#include "testsupport.h"

namespace mirelo::test {

TPluginHost::TPluginHost() : bar(new QWidget(&window)), back(new QWidget(&window)) {
  loader.SetButtonParent(bar);
  loader.SetPanelParent(back);
}

bool TPluginHost::Show(int width, int height, int barHeight) {
  window.resize(width, height);
  bar->setGeometry(0, 0, width, barHeight);
  back->setGeometry(0, barHeight, width, height - barHeight);
  window.show();
  return QTest::qWaitForWindowExposed(&window);
}

void TPluginHost::ResizePanels() {
  for (int i = 0; i < loader.Count(); ++i) loader.PanelResize(loader.GetPanel(i));
}

void TPluginHost::Activate(int index) {
  // The button is checked first, as a click would leave it, before the loader activates the screen
  // it belongs to.
  loader.GetButton(index)->setChecked(true);
  loader.ActivatePlugin(loader.GetButton(index));
}

std::string TPluginHost::Open(const std::string& module) {
  if (!loader.AddPlugin(TestBinDir() + module)) return loader.Records().back().reason;
  ResizePanels();
  Activate(loader.Count() - 1);
  return "";
}

void DeleteValues(TValStoreCall& store, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) store.DeleteValue(key);
}

}  // namespace mirelo::test
