// TEraseBKKiller: the interface of a hook that stopped one control from
// erasing its background before painting, against flicker. Qt widgets paint
// double-buffered and never flicker that way, so it does nothing. (The
// form-wide TERASEBKKillers is a different class.)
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
