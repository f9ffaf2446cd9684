// TFormControl: placing a form over the desktop's work area (the screen
// without panels and docks); the host's main window starts that way.
#pragma once
#include <QWidget>

namespace mirelo {

class TFormControl {
 public:
  virtual ~TFormControl() = default;
  // Places the form's frame at the top left of the work area of its screen
  // (the primary screen before it is shown) and sizes it so that the frame
  // covers the work area. Nothing without a screen.
  void FitToWorkArea(QWidget* form);
};

// The module's own instance.
TFormControl& FormControl();

}  // namespace mirelo
