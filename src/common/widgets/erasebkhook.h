// TEraseBKKiller: kept for the interface only. The original stopped one
// control from erasing its background before painting, against flicker; Qt
// widgets paint double-buffered and never flicker that way, so there is
// nothing left to stop. (The form-wide TERASEBKKillers is a different class.)
#pragma once

class QWidget;

namespace mirelo {

class TEraseBKKiller {
 public:
  // Remembers the control; called once per object. Changes nothing on it.
  void SetKill(QWidget* control) { control_ = control; }
  QWidget* Control() const { return control_; }

 private:
  QWidget* control_ = nullptr;
};

}  // namespace mirelo
