// TFrmRoot: the host's main window. It fills the work area, shows the close
// button and the bar of plug-in buttons above the plug-in panels, loads the
// plug-ins of the group "DefaultPlugin" when it is first shown, forwards
// focus and Tab keys to the active plug-in, asks before closing, and closes
// the plug-ins when it goes.
#pragma once
#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "widgets/erasebkkillers.h"
#include "hostplaces.h"
#include "core/memoryinifile.h"
#include "widgets/paintbox.h"

namespace mirelo {

class TFrmRoot : public QWidget {
  Q_OBJECT
 public:
  // Needs HostValStore and HostBitmaps (made by the login). Throws
  // std::runtime_error when a picture of the window is missing from the
  // picture library: the program does not start without its pictures.
  explicit TFrmRoot(const THostPlaces& places, const TClock& clock = SystemClock());
  // Closes the plug-ins (before any widget of theirs goes), writes the ini
  // file back, and frees HostBitmaps and HostValStore (a discarded window
  // only closes its plug-ins).
  ~TFrmRoot() override;

  // The caption: title, the program's FileVersion and today's date with the
  // Japanese era, "Mirelo ( 1.0 ) 【 2019(令和1)年5月1日 】".
  void SetTitle();
  // Lists, filters (USER_OPERATION), loads and activates the plug-ins, with
  // PLUGIN_READING set and the wait indicator up meanwhile.
  void LoadPlugins();
  void UnloadPlugins();
  // Loads and activates, before the window is shown, the plug-ins of the
  // folder that `names` lists (the upper-cased file names USER_OPERATION
  // will hold): what showing the window would do. The login does it while
  // it checks a password; the window shows them when it is shown.
  void Prepare(const std::vector<std::string>& names);
  // Lets a prepared window go as though it had never been: its plug-ins
  // closed, no ini file written, the login's shared objects kept.
  void Discard();
  // When the application comes back to the front or the window is restored:
  // the focus back to the active plug-in.
  void AppActivate();

  bool PluginsLoaded() const { return loaded_; }

 protected:
  // Loads the plug-ins the first time only: a window restored from
  // minimised is shown again but loads nothing.
  void showEvent(QShowEvent* event) override;
  // The exit question.
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Tab and Shift+Tab anywhere in the window: handed to the active plug-in's
  // TabKeyPressed; without a plug-in that takes it, the window's own order.
  bool focusNextPrevChild(bool next) override;

 private:
  void BuildControls();
  void LoadPictures();
  void OpenIniFile();
  void SaveIniFile();
  void LoadPluginFiles(const std::vector<std::string>& files);
  // Empty hooks of the window's life: after loading, and when closing is confirmed.
  void CheckPlanning() {}
  void BeforeClose() {}
  void BeforePluginSwitch(QAbstractButton*) {}

  THostPlaces places_;
  const TClock& clock_;
  bool loaded_ = false;
  bool discarded_ = false;
  TERASEBKKillers killers_;
  std::unique_ptr<TMemoryIniFile> ini_;

  QFrame* pnlTopBack_ = nullptr;
  QFrame* pnlClose_ = nullptr;
  TPaintBox* pbClose_ = nullptr;
  TPaintBox* pbBtnBack_ = nullptr;
  QFrame* shpBtnBack_ = nullptr;
  QToolButton* spbClose_ = nullptr;
  QFrame* pnlTop_ = nullptr;
  TPaintBox* pbTop_ = nullptr;
  QPushButton* btnCheck_ = nullptr;
  QFrame* pnlBack_ = nullptr;
  TPaintBox* pbMain_ = nullptr;
  QStatusBar* stbInfo_ = nullptr;
  QLabel* stbText_ = nullptr;
  QPixmap imgTopBack_;
  QPixmap imgBtnBack_;
};

}  // namespace mirelo
