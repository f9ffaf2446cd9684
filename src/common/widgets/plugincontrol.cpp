/*
 * Loads the modules of one group and keeps, for each opened one, its file, module, button and
 * panel in plugins_. All getters share the same index order. Every file offered leaves a
 * TPluginRecord. AddPlugin reads the version record before loading anything, then loads the
 * module, builds a hidden panel and button, and calls OpenPlugin. Button clicks go to
 * ActivatePlugin, which calls the module's optional entry points by name through Bind.
 * ClosePlugins tears down in a fixed order: ClosePlugin calls, then buttons, then panels, then
 * modules, the last loaded first.
 */
#include "widgets/plugincontrol.h"

#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QResizeEvent>
#include <algorithm>

#include "core/asciicase.h"
#include "core/commatext.h"
#include "widgets/formcomponents.h"
#include "core/pluginapi.h"
#include "core/qmxres.h"
#include "widgets/resourcebitmap.h"

namespace mirelo {

namespace {

// The panel a plug-in lives in: it covers its parent (as a client-aligned
// panel does, hidden or not) and reports its size changes to the loader.
class TPluginPanel : public QFrame {
 public:
  TPluginPanel(QWidget* parent, std::function<void(QWidget*)> onResize)
      : QFrame(parent), onResize_(std::move(onResize)) {
    setFrameShape(QFrame::NoFrame);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
  }

 protected:
  // Returning false lets the parent handle its own resize as well; the panel only follows it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
  }
  void resizeEvent(QResizeEvent* event) override {
    QFrame::resizeEvent(event);
    // Every size change, including those that follow the parent, reaches PanelResize and from
    // there the owning plug-in's ResizePlugin.
    if (onResize_) onResize_(this);
  }

 private:
  std::function<void(QWidget*)> onResize_;
};

}  // namespace

TPluginControl::~TPluginControl() { ClosePlugins(); }

void* TPluginControl::GetModule(int index) const {
  return index >= 0 && index < Count() ? plugins_[static_cast<size_t>(index)].module->Handle() : nullptr;
}

QToolButton* TPluginControl::GetButton(int index) const {
  return index >= 0 && index < Count() ? plugins_[static_cast<size_t>(index)].button.data() : nullptr;
}

QWidget* TPluginControl::GetPanel(int index) const {
  return index >= 0 && index < Count() ? plugins_[static_cast<size_t>(index)].panel.data() : nullptr;
}

std::string TPluginControl::ReadVersionString(const std::string& file, const std::string& name) {
  std::optional<qmxres::Block> block = qmxres::ReadFromFile(file);
  return block ? block->Version(name) : std::string();
}

bool TPluginControl::IsDefaultGroup() const { return EqualsIgnoringCase(groupName_, kDefaultGroup); }

TPluginRecord& TPluginControl::Record(const std::string& file, TPluginRecord::State state, const std::string& reason) {
  records_.push_back({file, state, reason});
  // The reference is only valid until the next Record, because push_back may reallocate.
  return records_.back();
}

bool TPluginControl::AddPlugin(const std::string& file) {
  using State = TPluginRecord::State;
  // InternalName is comma text; for example, "DefaultPlugin,X" has two items and belongs to the
  // group DefaultPlugin.
  std::string internalName = ReadVersionString(file, "InternalName");
  std::vector<std::string> items = FromCommaText(internalName);
  if (items.size() < 2 || !EqualsIgnoringCase(items[0], groupName_)) {
    // A single matching item also lands here, and its reason then names the loader's own group.
    Record(file, State::Skipped, items.empty() ? "no InternalName" : "group " + items[0]);
    return false;
  }
  if (buttonParent_ == nullptr || panelParent_ == nullptr) {
    Record(file, State::Failed, "no place for the button or the panel");
    return false;
  }
  auto module = std::make_unique<DynLib>();
  if (!module->Open(file)) {
    Record(file, State::Failed, module->Error());
    return false;
  }
  auto open = module->Bind<TOpenPlugin>("OpenPlugin");
  if (open == nullptr) {
    // Release, unlike Close on the failure paths, leaves the module loaded, as the Refused state
    // records.
    module->Release();
    Record(file, State::Refused, "no OpenPlugin");
    return false;
  }
  QPointer<QWidget> panel;
  QPointer<QToolButton> button;
  try {
    qmxres::Block block = qmxres::FromLoadedModule(module->Handle());
    TResourceBitmap bitmaps;
    bitmaps.SetModule(module->Handle());
    QPixmap icon;
    if (!bitmaps.Get(icon, "ICON")) {
      module->Close();
      Record(file, State::Failed, "no ICON");
      return false;
    }
    int n = Count();
    // The callback captures this, so the loader must outlive the panel; ClosePlugins deletes the
    // panels before the loader goes.
    panel = new TPluginPanel(panelParent_, [this](QWidget* p) { PanelResize(p); });
    // Panel and button stay hidden until OpenPlugin accepts.
    panel->hide();
    MarkOwnForm(panel);
    button = new QToolButton(buttonParent_);
    button->hide();
    button->setCheckable(true);
    button->setAutoExclusive(true);  // the buttons of one bar stay down one at a time
    // Flat buttons appear only in the default group's bar.
    button->setAutoRaise(IsDefaultGroup());
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // n is the new plug-in's index, so x = n*65+8-1: index 0 sits at 7, index 2 at 137.
    button->setGeometry(n * kButtonWidth + kLeftMargin - 1, kTopMargin, kButtonWidth, kButtonHeight);
    button->setText(QString::fromStdString(block.String(1)));
    button->setToolTip(QString::fromStdString(block.String(2)));
    button->setIcon(QIcon(icon));
    button->setIconSize(icon.size());
    QToolButton* b = button;
    // The button is the connection's context, so deleting the button also ends the connection.
    QObject::connect(b, &QToolButton::clicked, b, [this, b] { ActivatePlugin(b); });

    // panelParent_ was checked above, so app is the panel parent's top-level window.
    void* app = panelParent_ ? panelParent_->window() : nullptr;
    int32_t opened = open(app, panel.data());
    // Info gets the InternalName of every module whose OpenPlugin ran, whether it was accepted or
    // refused.
    info_.Add(internalName);
    if (opened == 0) {
      delete button.data();
      delete panel.data();  // with whatever the plug-in put there, while its code is loaded
      module->Release();
      Record(file, State::Refused, "OpenPlugin returned 0");
      return false;
    }
    button->show();
    panel->show();
    // Button and panel are QPointers, so plugins_ sees null if Qt deletes either one together with
    // its parent.
    plugins_.push_back({file, std::move(module), button, panel});
    Record(file, State::Opened, "");
    return true;
  } catch (const std::exception& e) {
    // An exception thrown before the widgets exist leaves button or panel null; Dropped deletes
    // through data(), and deleting null does nothing.
    return Dropped(file, std::move(module), button, panel, e.what());
  } catch (...) {
    return Dropped(file, std::move(module), button, panel, "exception");
  }
}

void TPluginControl::AddPlugins(const std::vector<std::string>& files) {
  for (const std::string& file : files) AddPlugin(file);
  // Each opened plug-in gets its panel's current size once, after all loading, whatever resize
  // events came before.
  for (int i = 0; i < Count(); ++i) PanelResize(GetPanel(i));
}

void TPluginControl::ActivateFirst() {
  if (Count() == 0) return;
  // setChecked does not emit clicked, so the activation is called directly.
  GetButton(0)->setChecked(true);
  ActivatePlugin(GetButton(0));
}

bool TPluginControl::Dropped(const std::string& file, std::unique_ptr<DynLib> module, QPointer<QToolButton> button,
                             QPointer<QWidget> panel, const std::string& reason) {
  delete button.data();
  delete panel.data();  // before the module's code goes
  module->Close();
  Record(file, TPluginRecord::State::Failed, reason);
  return false;
}

void TPluginControl::ActivatePlugin(QAbstractButton* button) {
  // Reset before each switch, so a refusal from an earlier switch does not carry over; the
  // callback refuses with SetProceed(false).
  proceed_ = true;
  if (onBeforeSwitch_) {
    onBeforeSwitch_(button);
    if (!proceed_) return;
  }
  // Deactivation and the reset happen before the search, so a button that is not in the list
  // leaves no plug-in active.
  if (activeIndex_ != -1)
    if (auto deactivate = Bind<TDeactivate>(activeIndex_, "Deactivate")) deactivate();
  activeHandle_ = nullptr;
  activeIndex_ = -1;
  auto found = std::find_if(plugins_.begin(), plugins_.end(), [&](const Plugin& p) { return p.button == button; });
  if (found == plugins_.end()) return;
  int pressed = static_cast<int>(found - plugins_.begin());
  for (int i = 0; i < Count(); ++i) {
    QWidget* panel = GetPanel(i);
    if (i != pressed) {
      if (panel) panel->hide();
      continue;
    }
    if (auto before = Bind<TBeforeActive>(i, "BeforeActive")) before();
    if (panel) panel->show();
    auto getHandle = Bind<TGetHandle>(i, "GetHandle");
    if (getHandle) {
      // The active index is set only when GetHandle is exported; without it the panel still shows,
      // but FocusActive and ForwardTabKey do nothing.
      activeHandle_ = getHandle();
      activeIndex_ = i;
      // A container passes the focus on itself, when asked through IsParent.
      if (Bind<TIsParent>(i, "IsParent") == nullptr && activeHandle_ != nullptr)
        static_cast<QWidget*>(activeHandle_)->setFocus();
    }
    if (auto after = Bind<TAfterActive>(i, "AfterActive")) after();
  }
}

void TPluginControl::FocusActive() {
  if (activeIndex_ == -1) return;
  // A container gets its IsParent call instead of having its form focused.
  if (auto isParent = Bind<TIsParent>(activeIndex_, "IsParent")) {
    isParent();
    return;
  }
  if (auto getHandle = Bind<TGetHandle>(activeIndex_, "GetHandle"))
    if (void* handle = getHandle()) static_cast<QWidget*>(handle)->setFocus();
}

bool TPluginControl::ForwardTabKey(int32_t shift) {
  if (activeIndex_ == -1) return false;
  auto tab = Bind<TTabKeyPressed>(activeIndex_, "TabKeyPressed");
  if (tab == nullptr) return false;
  // The plug-in's return value is ignored; true only means the key was delivered.
  tab(shift);
  return true;
}

// The search compares pointers, so a panel that is not one of ours, or null, gets nothing.
void TPluginControl::PanelResize(QWidget* panel) {
  for (int i = 0; i < Count(); ++i) {
    if (GetPanel(i) != panel) continue;
    if (auto resize = Bind<TResizePlugin>(i, "ResizePlugin")) resize(panel->width(), panel->height());
    return;
  }
}

void TPluginControl::ClosePlugins() {
  // The active plug-in is cleared first, so no handle to a form about to be deleted remains.
  activeHandle_ = nullptr;
  activeIndex_ = -1;
  for (int i = 0; i < Count(); ++i)
    if (auto close = Bind<TClosePlugin>(i, "ClosePlugin")) close();
  for (Plugin& p : plugins_) {
    if (p.button) {
      QObject::disconnect(p.button, nullptr, nullptr, nullptr);
      delete p.button.data();
    }
  }
  // Panels go after every button, and all widgets are gone before the first module closes.
  for (Plugin& p : plugins_) delete p.panel.data();
  // Modules close in reverse loading order, and each one's Opened record becomes Closed. Refused
  // modules are not in plugins_, so they and their records are untouched.
  for (auto it = plugins_.rbegin(); it != plugins_.rend(); ++it) {
    for (TPluginRecord& r : records_)
      if (r.state == TPluginRecord::State::Opened && r.file == it->file) r.state = TPluginRecord::State::Closed;
    it->module->Close();
  }
  // With the list empty, a later call, such as the destructor's, only resets the active state.
  plugins_.clear();
}

TPluginControl& PluginControl() {
  // A function-local static, made on first use and destroyed at exit, when its destructor runs
  // ClosePlugins once more.
  static TPluginControl control;
  return control;
}

}  // namespace mirelo
