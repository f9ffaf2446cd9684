// TEnterKeyRule: what Enter does on every form of the system. On a focused
// push button Enter presses it, as a click does; on any other control it
// moves the focus on to the next control of the form, as Tab does
// (SelectNextControl). The original class library gave a focused button the
// key before the form's own key handling saw it, and the forms moved on for
// the rest: without the first half no form could be submitted from the
// keyboard.
#pragma once
#include <QObject>
#include <QPointer>

class QWidget;

namespace mirelo {

class TEnterKeyRule : public QObject {
  Q_OBJECT
 public:
  // Puts the rule on the form: it watches the form and every control inside
  // it, also those added later. Enter in another window (a list that pops up
  // from a control, a message box) or in a form of its own inside this one
  // (MarkOwnForm: a side panel, a plug-in's form) is left to that window or
  // form. The rule belongs to the form and goes with it; installing it twice
  // gives the first one.
  static TEnterKeyRule* Install(QWidget* form);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit TEnterKeyRule(QWidget* form);
  void Watch(QObject* object);
  // True when the widget is the form or a control of it, not of a window or
  // a form of its own inside it.
  bool IsOwnControl(const QWidget* widget) const;

  QPointer<QWidget> form_;
};

}  // namespace mirelo
