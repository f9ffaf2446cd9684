// The byte limit of the one-line fields: the system's fields hold at most so
// many code page 932 bytes (a kanji counts two), which Qt's own maxLength,
// counting characters, cannot say. What the user types, pastes or drops past
// the limit is cut at a character boundary (Cp932Cut); a typed character
// that no longer fits is refused. Text the program sets is taken whole,
// whatever event is being handled when it is set (a focus-out handler runs
// inside the Tab key's press): a stored value longer than the limit, or an
// amount shown with its separators, is shown as it is, not cut and then
// saved short.
#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <optional>

namespace mirelo {

// What a field limited to maxBytes keeps when its text `before` became
// `after` with the cursor at `cursor` (after what was typed or pasted): the
// inserted part cut so that the whole fits, and the cursor behind it.
// `after` itself when it fits or holds no more bytes than `before` (a stored
// text longer than the limit can still be shortened); nothing when no
// character of the inserted part fits (the change is refused).
struct TLimitedText {
  QString text;
  int cursor = 0;
};
std::optional<TLimitedText> FitToByteLimit(const QString& before, const QString& after, int cursor, int maxBytes);

// The validator that applies FitToByteLimit to the changes the user makes
// in `edit`. The edit itself tells them apart: an edit by the user sets its
// modified flag before the change is validated, setText clears it first
// (QLineEdit::isModified), so text the program sets always passes.
class TByteLimitValidator : public QValidator {
  Q_OBJECT
 public:
  TByteLimitValidator(QLineEdit* edit, int maxBytes);
  int MaxBytes() const { return maxBytes_; }
  State validate(QString& input, int& pos) const override;

 private:
  QLineEdit* edit_;
  int maxBytes_;
  QString before_;  // the edit's text before the change being validated
};

// Gives `box` a field of its own that keeps the limit; the box becomes
// editable and keeps its text. Only while the box stays editable.
void SetComboMaxBytes(QComboBox& box, int maxBytes);

}  // namespace mirelo
