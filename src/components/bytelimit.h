// The byte limit of the one-line fields: the system's fields hold at most so
// many code page 932 bytes (a kanji counts two), which Qt's own maxLength,
// counting characters, cannot say. What the user types, pastes or drops past
// the limit is cut at a character boundary (Cp932Cut); a typed character
// that no longer fits is refused. Text the program sets is taken whole: a
// stored value longer than the limit is shown as it is, not cut and then
// saved short.
#pragma once
#include <QEvent>
#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <functional>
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

// Whether an event of this type may carry the user's input into a line
// edit: keys, input-method text, drops, the middle-button paste at a mouse
// release, the context menu's paste.
bool IsUserInputEvent(QEvent::Type type);

// Counts how deep a line edit is in handling user input; the edits' event()
// hold one while they pass an input event on.
class TUserInputScope {
 public:
  TUserInputScope(int& depth, bool active) : depth_(depth), active_(active) { depth_ += active_ ? 1 : 0; }
  ~TUserInputScope() { depth_ -= active_ ? 1 : 0; }
  TUserInputScope(const TUserInputScope&) = delete;
  TUserInputScope& operator=(const TUserInputScope&) = delete;

 private:
  int& depth_;
  bool active_;
};

// The validator that applies FitToByteLimit to an edit while `userInput`
// says the edit handles the user's input; otherwise every text passes.
class TByteLimitValidator : public QValidator {
  Q_OBJECT
 public:
  TByteLimitValidator(QLineEdit* edit, int maxBytes, std::function<bool()> userInput);
  int MaxBytes() const { return maxBytes_; }
  State validate(QString& input, int& pos) const override;

 private:
  int maxBytes_;
  std::function<bool()> userInput_;
  QString before_;  // the edit's text before the change being validated
};

// The field of a byte-limited combo box (TActiveComboBox::SetMaxBytes).
class TByteLimitedLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  TByteLimitedLineEdit(QWidget* parent, int maxBytes);

 protected:
  bool event(QEvent* event) override;

 private:
  int userInput_ = 0;
};

}  // namespace mirelo
