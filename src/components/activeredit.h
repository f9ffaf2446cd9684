// TActiveREdit: the active edit (activeedit.h) for whole numbers: only the
// digits 0-9 can be typed, only a number can be pasted, and the text is
// right-aligned. Text set by the program is shown as given; an empty text
// is allowed.
#pragma once
#include <QString>

#include "components/activeedit.h"

namespace mirelo {

class TActiveREdit : public TActiveEdit {
  Q_OBJECT
 public:
  explicit TActiveREdit(QWidget* parent = nullptr);

 protected:
  // A typed character that is not a digit is swallowed; a paste takes the
  // clipboard's text only when it is a number (PastedNumber).
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void PasteNumber();
};

// What a paste of `text` inserts: the text after the half-width mapping and
// without surrounding blanks and line breaks when that is digits 0-9 only,
// else nothing. Picking the digits out of "2026/02/30" would make a number
// nobody meant.
QString PastedNumber(const QString& text);

}  // namespace mirelo
