// The plug-in side of the host's protocol (core/pluginapi.h), one frame for
// every screen: the module's one main form, made by OpenPlugin and released
// by ClosePlugin, the host's calls passed on to it, the PLUGIN_READING rule
// and the change-stamp watch on activation. A screen derives its main form
// from TPluginForm, names the change stamps it shows, overrides the hooks it
// needs, and defines its entry points with the macros at the end of this
// file in one source of its module.
#pragma once
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "core/datetimeex.h"
#include "core/valstorecall.h"
#include "model/updatecontrol.h"

namespace mirelo {

// Whether activation waits while the host loads its plug-ins (the shared
// value PLUGIN_READING is not empty then). Most screens skip their refresh
// meanwhile; the master screens do not look at the value.
enum class TReadingRule { Skip, Ignore };

// The base of a screen's main form. Its constructor is the form's
// description: controls made there take their starting values quietly
// (formbuilding.h), since the frame marks the form as being built until the
// constructor returns. Data are not loaded there: the first activation finds
// every stamp moved and calls StampsMoved.
// Every form gets the shared Enter rule (enterkeyrule.h).
class TPluginForm : public QWidget {
 public:
  // stamps: the change keys ("<table>_CHANGED") of the tables the form
  // shows, in the order they are compared; none for a screen that shows no
  // data (its activation then never reloads).
  TPluginForm(QWidget* parent, std::vector<std::string> stamps, TReadingRule rule = TReadingRule::Skip);
  ~TPluginForm() override;

  // The module's value-store client, living as long as the form.
  TValStoreCall& Store() { return store_; }
  const TUpdateControl& Watch() const { return watch_; }

  // The control that takes the focus when the host focuses the form: the one
  // set here, until another control of the form had the focus; then that
  // one, as a form's active control does.
  void SetActiveControl(QWidget* control);
  QWidget* ActiveControl() const { return activeControl_; }

  // Moves the focus to the next (or previous) control of this form in tab
  // order, wrapping round, never out of the form; from the form itself to
  // its first (or last) one. False when the form has no control to take it.
  bool SelectNext(bool forward);

  // After a save of the screen's own: writes the change stamp of key
  // (TUpdateControl::Publish). The form will not reload for its own stamp,
  // but still for a change another module made to that table before it.
  std::string PublishStamp(const std::string& key, TDateTimeEx now);
  // After the screen loaded its data by itself (a reload button): the stamps
  // as they stand count as seen, so the next activation reloads only for
  // later changes.
  void MarkStampsSeen();

  // The activation the host asks for with BeforeActive: only PluginsReading
  // while PLUGIN_READING is set (under TReadingRule::Skip; no stamp is read
  // then); otherwise the stamps are compared and remembered, StampsMoved runs when
  // one moved, then BeforeActivation.
  void Activate();

 protected:
  // Hooks of the screen, called by the frame for the host's calls.
  // BeforeActive found moved stamps (every one on the first activation):
  // reload what the form shows. `moved` lists them in watch order.
  virtual void StampsMoved(const std::vector<std::string>& /*moved*/) {}
  // A BeforeActive that found PLUGIN_READING set (and so did nothing else).
  virtual void PluginsReading() {}
  // Every BeforeActive that got past PLUGIN_READING, after the watch.
  virtual void BeforeActivation() {}
  // AfterActive: the panel is shown and the form focused.
  virtual void AfterActivation() {}
  // Deactivate: the user switches to another screen (the switch goes on).
  virtual void Deactivated() {}
  // ResizePlugin: the panel's new size. The form fills it.
  virtual void ResizeTo(int width, int height);
  // TabKeyPressed: the next control (the previous one with Shift); the
  // result goes back to the host, which does not use it.
  virtual int32_t TabKey(bool shift);

  void focusInEvent(QFocusEvent* event) override;

 private:
  friend class TPluginFrame;

  TValStoreCall store_;
  TUpdateControl watch_;
  TReadingRule rule_;
  QPointer<QWidget> activeControl_;
};

// The module's side of the protocol. Every entry point answers its default
// when there is no form (never opened, closed, or deleted with the host's
// panel) and lets no exception out.
class TPluginFrame {
 public:
  using TFormMaker = TPluginForm* (*)(QWidget* panel);

  TPluginFrame() = default;
  // A form still there when the module goes is released with it.
  ~TPluginFrame();
  TPluginFrame(const TPluginFrame&) = delete;
  TPluginFrame& operator=(const TPluginFrame&) = delete;

  // 1 when the form was made; 0 while a form exists, without a panel, or
  // when making it threw (what was made is released). The host's window
  // (app) is not needed: dialogs owned by the form belong to it.
  int32_t OpenPlugin(void* app, void* panel, TFormMaker make);
  // Releases the form. The host calls it before it releases the module.
  void ClosePlugin();
  void ResizePlugin(int32_t width, int32_t height);
  // The host never calls it.
  void RefreshPlugin() {}
  void* GetHandle() const { return form_.data(); }
  void BeforeActive();
  void AfterActive();
  void Deactivate();
  int32_t TabKeyPressed(int32_t shift);

  TPluginForm* Form() const { return form_.data(); }

 private:
  bool CreateMainForm(QWidget* panel, TFormMaker make);

  QPointer<TPluginForm> form_;
};

// The module's own frame, made at its first use (by OpenPlugin).
TPluginFrame& PluginFrame();

}  // namespace mirelo

#define MIRELO_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// The entry points of every plug-in: OpenPlugin (the main form made by
// `new FormClass(panel)`), ClosePlugin, ResizePlugin, RefreshPlugin,
// GetHandle and BeforeActive.
#define MIRELO_PLUGIN_ENTRY_POINTS(FormClass)                                                                   \
  MIRELO_PLUGIN_EXPORT int32_t OpenPlugin(void* app, void* panel) {                                            \
    return ::mirelo::PluginFrame().OpenPlugin(                                                                \
        app, panel, [](QWidget* parent) -> ::mirelo::TPluginForm* { return new FormClass(parent); });         \
  }                                                                                                           \
  MIRELO_PLUGIN_EXPORT void ClosePlugin() { ::mirelo::PluginFrame().ClosePlugin(); }                          \
  MIRELO_PLUGIN_EXPORT void ResizePlugin(int32_t width, int32_t height) {                                     \
    ::mirelo::PluginFrame().ResizePlugin(width, height);                                                      \
  }                                                                                                           \
  MIRELO_PLUGIN_EXPORT void RefreshPlugin() { ::mirelo::PluginFrame().RefreshPlugin(); }                      \
  MIRELO_PLUGIN_EXPORT void* GetHandle() { return ::mirelo::PluginFrame().GetHandle(); }                      \
  MIRELO_PLUGIN_EXPORT void BeforeActive() { ::mirelo::PluginFrame().BeforeActive(); }

// The entry points a plug-in exports only where its screen has them.
#define MIRELO_PLUGIN_DEACTIVATE() \
  MIRELO_PLUGIN_EXPORT void Deactivate() { ::mirelo::PluginFrame().Deactivate(); }
#define MIRELO_PLUGIN_TAB_KEY_PRESSED()                                                      \
  MIRELO_PLUGIN_EXPORT int32_t TabKeyPressed(int32_t shift) {                                \
    return ::mirelo::PluginFrame().TabKeyPressed(shift);                                     \
  }
#define MIRELO_PLUGIN_AFTER_ACTIVE() \
  MIRELO_PLUGIN_EXPORT void AfterActive() { ::mirelo::PluginFrame().AfterActive(); }
