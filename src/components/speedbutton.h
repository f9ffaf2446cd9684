// The speed button of the screens: a checkable tool button with its caption
// and hint that never takes the focus from the edits.
#pragma once

class QToolButton;
class QWidget;

namespace mirelo {

QToolButton* SpeedButton(QWidget* parent, const char* name, const char* caption, const char* hint);

}  // namespace mirelo
