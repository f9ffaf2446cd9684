// The test plug-ins of the host window, one source built into several
// modules: each records every call it gets, in order, in the shared value
// HOSTPLUG_CALLS ("name.Call" or "name.Call(args)"), so that a test sees the
// order of calls across modules. Variants by definition:
//   HOSTPLUG_REFUSE     OpenPlugin makes its form in the panel, then returns 0
//   HOSTPLUG_MINIMAL    exports OpenPlugin only; the form is left to the panel
//   HOSTPLUG_CONTAINER  exports IsParent as well, as a group container does
//   HOSTPLUG_NO_TAB     exports everything but TabKeyPressed
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <string>

#include "core/commatext.h"
#include "core/valstorecall.h"

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

mirelo::TValStoreCall& Store() {
  static mirelo::TValStoreCall store;
  return store;
}

void Log(const std::string& call, const std::string& args = "") {
  auto& store = Store();
  std::vector<std::string> calls = mirelo::FromCommaText(store.FindValue("HOSTPLUG_CALLS"));
  calls.push_back(std::string(HOSTPLUG_NAME) + "." + call + (args.empty() ? "" : "(" + args + ")"));
  store.SetValue("HOSTPLUG_CALLS", mirelo::ToCommaText(calls));
}

// A form of this module's own class: its code is in this module, so it must
// be gone before the module is released.
class PlugForm : public QWidget {
 public:
  explicit PlugForm(QWidget* parent) : QWidget(parent) {
    setObjectName(HOSTPLUG_NAME);
    first_ = new QLineEdit(this);
    first_->setObjectName("first");
    first_->setToolTip("テスト欄");  // a text the host's replacement must not reach
    first_->setGeometry(20, 20, 120, 24);
    second_ = new QLineEdit(this);
    second_->setObjectName("second");
    second_->setGeometry(20, 60, 120, 24);
  }
  // Moves the focus between the two edits, as the host's Tab asks.
  void Next() { (first_->hasFocus() ? second_ : first_)->setFocus(); }
  void FocusFirst() { first_->setFocus(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgb(QRgb(HOSTPLUG_COLOR)));
  }

 private:
  QLineEdit* first_;
  QLineEdit* second_;
};

QPointer<PlugForm> g_form;

}  // namespace

PLUGIN_EXPORT int32_t OpenPlugin(void* /*app*/, void* panel) {
  Log("OpenPlugin", Store().FindValue("PLUGIN_READING"));
  if (g_form) return 0;
  g_form = new PlugForm(static_cast<QWidget*>(panel));
  g_form->show();
#ifdef HOSTPLUG_REFUSE
  return 0;
#else
  return 1;
#endif
}

#ifndef HOSTPLUG_MINIMAL
PLUGIN_EXPORT void ClosePlugin() {
  Log("ClosePlugin");
  delete g_form.data();
}

PLUGIN_EXPORT void ResizePlugin(int32_t width, int32_t height) {
  Log("ResizePlugin", std::to_string(width) + "x" + std::to_string(height));
  if (g_form) g_form->setGeometry(0, 0, width, height);
}

PLUGIN_EXPORT void RefreshPlugin() { Log("RefreshPlugin"); }

PLUGIN_EXPORT void* GetHandle() {
  Log("GetHandle");
  return g_form.data();
}

PLUGIN_EXPORT void BeforeActive() { Log("BeforeActive", Store().FindValue("PLUGIN_READING")); }

PLUGIN_EXPORT void AfterActive() { Log("AfterActive"); }

PLUGIN_EXPORT void Deactivate() { Log("Deactivate"); }

#ifndef HOSTPLUG_NO_TAB
PLUGIN_EXPORT int32_t TabKeyPressed(int32_t shift) {
  Log("TabKeyPressed", std::to_string(shift));
  if (g_form) g_form->Next();
  return 0;
}
#endif
#endif

#ifdef HOSTPLUG_CONTAINER
PLUGIN_EXPORT void IsParent() {
  Log("IsParent");
  if (g_form) g_form->FocusFirst();
}
#endif
