// TPluginControl: the host side of the plug-in protocol for one group. It
// loads the *.qmx modules of its group, gives each a panel and a button,
// switches between them, passes focus, Tab keys and panel sizes to the
// active one, and closes and releases them all at the end. The host's main
// window drives the module's own instance for "DefaultPlugin"; a group
// container drives its own for its group.
#pragma once
#include <QAbstractButton>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dynlib.h"
#include "core/plugininfo.h"

namespace mirelo {

// What became of one file offered to AddPlugin. A file that went no further
// keeps the reason, so the loader can be checked and debugged from outside.
struct TPluginRecord {
  enum class State {
    Skipped,  // another group, or no readable InternalName: never loaded
    Failed,   // not loadable, or no picture "ICON": released again
    Refused,  // no OpenPlugin, or it returned 0: stays loaded, no button
    Opened,   // has its button and panel
    Closed,   // ClosePlugin called and released
  };
  std::string file;
  State state = State::Skipped;
  std::string reason;
};

class TPluginControl {
 public:
  static constexpr const char* kDefaultGroup = "DefaultPlugin";
  static constexpr int kLeftMargin = 8;
  static constexpr int kTopMargin = 8;
  static constexpr int kButtonWidth = 65;
  static constexpr int kButtonHeight = 41;

  TPluginControl() = default;
  // ClosePlugins.
  ~TPluginControl();
  TPluginControl(const TPluginControl&) = delete;
  TPluginControl& operator=(const TPluginControl&) = delete;

  // Where the buttons and the panels go; set before the first AddPlugin
  // (without them nothing is loaded). Neither is owned.
  void SetButtonParent(QWidget* parent) { buttonParent_ = parent; }
  void SetPanelParent(QWidget* parent) { panelParent_ = parent; }
  QWidget* ButtonParent() const { return buttonParent_; }
  QWidget* PanelParent() const { return panelParent_; }
  // "DefaultPlugin" until set; compared without regard to ASCII case.
  void SetGroupName(const std::string& name) { groupName_ = name; }
  const std::string& GroupName() const { return groupName_; }
  // Called with the pressed button before every switch; it may call
  // SetProceed(false) to refuse the switch.
  void SetOnBeforeSwitch(std::function<void(QAbstractButton*)> callback) { onBeforeSwitch_ = std::move(callback); }
  void SetProceed(bool proceed) { proceed_ = proceed; }
  bool Proceed() const { return proceed_; }

  // The opened plug-ins; index i names the same plug-in in all three.
  int Count() const { return static_cast<int>(plugins_.size()); }
  void* GetModule(int index) const;  // the dlopen handle
  QToolButton* GetButton(int index) const;
  QWidget* GetPanel(int index) const;

  // The active plug-in's form (null when none, or when it gave none) and
  // its index (-1 when none).
  void* ActiveHandle() const { return activeHandle_; }
  int ActiveIndex() const { return activeIndex_; }

  const TPluginInfo& Info() const { return info_; }
  const std::vector<TPluginRecord>& Records() const { return records_; }

  // One text of the file's version record, read without loading the file;
  // "" when the file, its resources or the text are missing.
  static std::string ReadVersionString(const std::string& file, const std::string& name);

  // Loads the plug-in when its InternalName has at least two items and the
  // first names this loader's group: a panel on the panel parent (marked as
  // a form of its own), a button on the button parent with the caption and
  // hint of string resources 1 and 2 and the picture "ICON", then
  // OpenPlugin(main window, panel). True when it got its button. A file of
  // another group is never loaded; a module without "ICON" is released; a
  // module without OpenPlugin stays loaded until the process ends, and so
  // does one whose OpenPlugin returns 0, after the panel and button made for
  // it (with whatever it put there) are gone.
  bool AddPlugin(const std::string& file);
  // Every file offered to AddPlugin in the given order, then each opened
  // plug-in's ResizePlugin with its panel's size, once.
  void AddPlugins(const std::vector<std::string>& files);
  // The first button pressed (down) and activated; nothing without plug-ins.
  void ActivateFirst();

  // The click of every button: Deactivate of the active plug-in, then for
  // the pressed one BeforeActive, its panel shown (the others hidden), its
  // form from GetHandle made active and focused (a container, which exports
  // IsParent, is not focused), then AfterActive. Entry points a module does
  // not export are skipped; without GetHandle no plug-in is active.
  void ActivatePlugin(QAbstractButton* button);
  // The focus to the active plug-in: a container's IsParent, else its form.
  void FocusActive();
  // TabKeyPressed(shift) of the active plug-in. True when it took the key
  // (a plug-in is active and exports it).
  bool ForwardTabKey(int32_t shift);
  // ResizePlugin with the panel's size, when the panel is one of ours.
  void PanelResize(QWidget* panel);

  // ClosePlugin of every module in order, then every button and panel is
  // destroyed, then the modules are released. Code must stay loaded while
  // widgets it made still live, so no module goes before the panels.
  void ClosePlugins();

 private:
  struct Plugin {
    std::string file;
    std::unique_ptr<DynLib> module;
    QPointer<QToolButton> button;
    QPointer<QWidget> panel;
  };

  template <class F>
  F Bind(int index, const char* name) const {
    return plugins_[static_cast<size_t>(index)].module->Bind<F>(name);
  }
  bool IsDefaultGroup() const;
  TPluginRecord& Record(const std::string& file, TPluginRecord::State state, const std::string& reason);
  // An exception while adding: what was made goes, then the module.
  bool Dropped(const std::string& file, std::unique_ptr<DynLib> module, QPointer<QToolButton> button,
               QPointer<QWidget> panel, const std::string& reason);

  QWidget* buttonParent_ = nullptr;
  QWidget* panelParent_ = nullptr;
  std::string groupName_ = kDefaultGroup;
  std::function<void(QAbstractButton*)> onBeforeSwitch_;
  bool proceed_ = true;
  std::vector<Plugin> plugins_;
  void* activeHandle_ = nullptr;
  int activeIndex_ = -1;
  TPluginInfo info_;
  std::vector<TPluginRecord> records_;
};

// The module's own loader, made at its first use. Its owner closes it
// (ClosePlugins) while the widgets still live.
TPluginControl& PluginControl();

}  // namespace mirelo
