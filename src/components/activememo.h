// TActiveMemo: the memo twin of TActiveEdit, a text area that takes a
// highlight colour while it has the focus and gives its own colours back on
// leaving.
#pragma once
#include <QColor>
#include <QPlainTextEdit>

namespace mirelo {

class TActiveMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  // Active colours: the palette's hint background (clInfoBk) and black.
  explicit TActiveMemo(QWidget* parent = nullptr);

  QColor ActiveColor() const { return activeColor_; }
  void SetActiveColor(const QColor& color) { activeColor_ = color; }
  QColor ActiveFontColor() const { return activeFontColor_; }
  void SetActiveFontColor(const QColor& color) { activeFontColor_ = color; }

  QColor Color() const;
  void SetColor(const QColor& color);
  QColor FontColor() const;
  void SetFontColor(const QColor& color);

 protected:
  // A second entering without leaving keeps what the first remembered.
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QColor activeColor_;
  QColor activeFontColor_;
  QColor savedColor_;
  QColor savedFontColor_;
  bool entered_ = false;
};

}  // namespace mirelo
