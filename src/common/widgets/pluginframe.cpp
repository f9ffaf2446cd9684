/*
 * Implements the plug-in side of the protocol. TPluginFrame holds at most one TPluginForm, made by
 * the module's form maker inside the host's panel. Each entry point routes to that form and
 * catches every exception, so none leaves the module. TPluginForm remembers its last focused
 * control and gives the focus back to it. On activation it checks the stamps in its store before
 * calling its own hooks.
 */
#include "widgets/pluginframe.h"

#include <QApplication>
#include <QFocusEvent>

#include "widgets/enterkeyrule.h"
#include "widgets/formbuilding.h"
#include "widgets/formcomponents.h"

namespace mirelo {

TPluginForm::TPluginForm(QWidget* parent, std::vector<std::string> stamps, TReadingRule rule)
    : QWidget(parent), watch_(std::move(stamps)), rule_(rule) {
  TEnterKeyRule::Install(this);
  // The control that had the focus last is the one the form gives it back to.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // Only descendants count, so the form never records itself as its own active control.
    if (now != nullptr && now != this && isAncestorOf(now)) activeControl_ = now;
  });
}

TPluginForm::~TPluginForm() = default;

void TPluginForm::SetActiveControl(QWidget* control) {
  activeControl_ = control;
  QWidget* focused = QApplication::focusWidget();
  // The focus moves now only when it is already inside the form; otherwise the control waits for
  // the next focus-in.
  if (control != nullptr && (focused == this || isAncestorOf(focused))) control->setFocus(Qt::OtherFocusReason);
}

bool TPluginForm::SelectNext(bool forward) { return SelectNextControl(this, forward); }

std::string TPluginForm::PublishStamp(const std::string& key, TDateTimeEx now) {
  return watch_.Publish(store_, key, now);
}

void TPluginForm::MarkStampsSeen() { watch_.IsLatest(store_); }

void TPluginForm::Activate() {
  // Under the Skip rule, a PLUGIN_READING value in the store means only PluginsReading runs: no
  // stamp check and no BeforeActivation.
  if (rule_ == TReadingRule::Skip && !store_.FindValue("PLUGIN_READING").empty()) {
    PluginsReading();
    return;
  }
  // Keys whose stamps moved since they were last seen go to StampsMoved before BeforeActivation.
  std::vector<std::string> moved = watch_.MovedKeys(store_);
  if (!moved.empty()) StampsMoved(moved);
  BeforeActivation();
}

void TPluginForm::ResizeTo(int width, int height) { setGeometry(0, 0, width, height); }

int32_t TPluginForm::TabKey(bool shift) {
  // Tab moves forward and Shift+Tab backward; the result is always 0.
  SelectNext(!shift);
  return 0;
}

void TPluginForm::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // A hidden or disabled control leaves the focus on the form itself.
  if (activeControl_ != nullptr && activeControl_->isEnabled() && activeControl_->isVisible())
    activeControl_->setFocus(event->reason());
}

TPluginFrame::~TPluginFrame() {
  // Its code goes with the module; without an application it went already.
  if (form_ != nullptr && QCoreApplication::instance() != nullptr) delete form_.data();
}

int32_t TPluginFrame::OpenPlugin(void* /*app*/, void* panel, TFormMaker make) {
  try {
    return CreateMainForm(static_cast<QWidget*>(panel), make) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

bool TPluginFrame::CreateMainForm(QWidget* panel, TFormMaker make) {
  // A second form, or a null panel, is refused, and OpenPlugin then returns 0.
  if (form_ != nullptr || panel == nullptr) return false;
  QPointer<TPluginForm> form;
  try {
    {
      // TFormBuilding is scoped to the maker call alone and ends before the form is shown.
      TFormBuilding building(panel);
      form = make(panel);
    }
    if (form == nullptr) return false;
    form->show();
    form_ = form;
    return true;
  } catch (...) {
    // If show throws, the form made so far is deleted; the exception is rethrown to OpenPlugin,
    // which turns it into 0.
    delete form.data();
    throw;
  }
}

void TPluginFrame::ClosePlugin() {
  try {
    // form_ is a QPointer, so it is null if Qt already deleted the form together with the panel.
    delete form_.data();
  } catch (...) {
  }
  form_ = nullptr;
}

void TPluginFrame::ResizePlugin(int32_t width, int32_t height) {
  try {
    if (form_ != nullptr) form_->ResizeTo(width, height);
  } catch (...) {
  }
}

void TPluginFrame::BeforeActive() {
  try {
    if (form_ != nullptr) form_->Activate();
  } catch (...) {
  }
}

void TPluginFrame::AfterActive() {
  try {
    if (form_ != nullptr) form_->AfterActivation();
  } catch (...) {
  }
}

void TPluginFrame::Deactivate() {
  try {
    if (form_ != nullptr) form_->Deactivated();
  } catch (...) {
  }
}

int32_t TPluginFrame::TabKeyPressed(int32_t shift) {
  try {
    return form_ != nullptr ? form_->TabKey(shift != 0) : 0;
  } catch (...) {
    return 0;
  }
}

TPluginFrame& PluginFrame() {
  static TPluginFrame frame;
  return frame;
}

}  // namespace mirelo
