// TActiveComboBox: a combo box that takes a highlight background and text
// colour while it has the focus, like the system's active edits.
#pragma once
#include <QColor>
#include <QComboBox>

namespace mirelo {

class TActiveComboBox : public QComboBox {
  Q_OBJECT
 public:
  // Active colours: the palette's hint background (clInfoBk) and black.
  explicit TActiveComboBox(QWidget* parent = nullptr);

  QColor ActiveColor() const { return activeColor_; }
  void SetActiveColor(const QColor& color) { activeColor_ = color; }
  QColor ActiveFontColor() const { return activeFontColor_; }
  void SetActiveFontColor(const QColor& color) { activeFontColor_ = color; }

  // The box's own background and text colour (its field and its list).
  QColor Color() const;
  void SetColor(const QColor& color);
  QColor FontColor() const;
  void SetFontColor(const QColor& color);

  // At most this many code page 932 bytes typed, pasted or dropped into the
  // box's field (bytelimit.h): the box becomes editable with a field of its
  // own that keeps the limit. Only while the box stays editable.
  void SetMaxBytes(int maxBytes);

 protected:
  // Entering remembers the colours and takes the active ones; leaving gives
  // back what was remembered. Opening the list keeps the box entered.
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
