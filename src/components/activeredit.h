// TActiveREdit: the active edit (activeedit.h) for whole numbers: only the
// digits 0-9 can be typed or pasted, and the text is right-aligned. Text
// set by the program is shown as given; an empty text is allowed.
#pragma once
#include <QString>

#include "components/activeedit.h"

namespace mirelo {

class TActiveREdit : public TActiveEdit {
  Q_OBJECT
 public:
  explicit TActiveREdit(QWidget* parent = nullptr);

 protected:
  // A typed character that is not a digit is swallowed; a paste keeps the
  // digits of the clipboard's text.
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void PasteDigits();
};

// The digits 0-9 of the text, in order.
QString KeepDigits(const QString& text);

}  // namespace mirelo
