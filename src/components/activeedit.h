// TActiveEdit: a one-line edit that takes a highlight colour while it has
// the focus and the button-face colour while it is disabled.
#pragma once
#include <QColor>
#include <QLineEdit>

namespace mirelo {

class TActiveEdit : public QLineEdit {
  Q_OBJECT
 public:
  // Active colours: the palette's hint background (clInfoBk) and black.
  explicit TActiveEdit(QWidget* parent = nullptr);

  QColor ActiveColor() const { return activeColor_; }
  void SetActiveColor(const QColor& color) { activeColor_ = color; }
  QColor ActiveFontColor() const { return activeFontColor_; }
  void SetActiveFontColor(const QColor& color) { activeFontColor_ = color; }

  // The background (all states) and the text colour (enabled states).
  QColor Color() const;
  void SetColor(const QColor& color);
  QColor FontColor() const;
  void SetFontColor(const QColor& color);

  // The character shown for every typed one (the forms' "*"); a null
  // character shows the text itself. The style's own mask is not used.
  void SetPasswordChar(QChar c);
  QChar PasswordChar() const { return passwordChar_; }

  // At most this many code page 932 bytes typed, pasted or dropped
  // (bytelimit.h); 0, the default, for no byte limit. Replaces any validator.
  void SetMaxBytes(int maxBytes);
  int MaxBytes() const { return maxBytes_; }

  // The system's colours for an enabled and a disabled edit.
  QColor WindowColor() const;
  QColor ButtonFaceColor() const;

 protected:
  // Entering remembers the colours and takes the active ones; leaving gives
  // back what was remembered. A second entering without leaving (a form that
  // focuses the edit on show, then the window's activation) keeps what the
  // first remembered.
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Enabling sets the window colour, disabling the button-face colour,
  // whatever the colour was before.
  void changeEvent(QEvent* event) override;

 private:
  QColor activeColor_;
  QColor activeFontColor_;
  QColor savedColor_;
  QColor savedFontColor_;
  QChar passwordChar_;
  bool entered_ = false;
  int maxBytes_ = 0;
};

}  // namespace mirelo
