// While a form is being built its controls take their starting values
// (checked, selected, ...) as the form's description gives them: a control
// that fires events or reaches its siblings when its value changes stays
// quiet until the form is built. The plug-in frame marks the panel of the
// form it creates; a form built elsewhere marks itself.
#pragma once
#include <QPointer>
#include <QWidget>

namespace mirelo {

// Marks the widget (and so everything inside it) as being built for as long
// as the object lives. Nested marks are counted. Set as a dynamic property,
// so that it holds across modules.
class TFormBuilding {
 public:
  explicit TFormBuilding(QWidget* form);
  ~TFormBuilding();
  TFormBuilding(const TFormBuilding&) = delete;
  TFormBuilding& operator=(const TFormBuilding&) = delete;

 private:
  QPointer<QWidget> form_;
};

// True when the widget or one of its parents is being built.
bool IsFormBuilding(const QWidget* widget);

}  // namespace mirelo
