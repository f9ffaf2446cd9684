// TTransRadio: a radio button that draws itself, so that it can stand on a
// tiled background picture (the panels painted with "TOP_BACK"). Its group
// is every TTransRadio with the same parent: checking one unchecks the
// others. While its form is being built (formbuilding.h) it only takes its
// value: it unchecks no sibling and fires nothing. A panel of its own (a
// frame without border), its caption is its text property, so the
// terminology replacement of its form reaches it.
#pragma once
#include <QFrame>
#include <QPixmap>
#include <functional>

namespace mirelo {

class TTransRadio : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QString text READ Caption WRITE SetCaption)
 public:
  // Unchecked, 113 x 17, a tab stop, no background picture.
  explicit TTransRadio(QWidget* parent = nullptr);

  bool Checked() const { return checked_; }
  // Stores the value. Unless the form is being built: checking unchecks the
  // sibling radios, a change repaints, and OnClick fires whenever the button
  // is checked afterwards, also when it was checked already (never for
  // false).
  void SetChecked(bool value);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);

  // A copy of the picture is kept; a null picture clears it. The background
  // is the picture tiled from the button's corner, or Color() without one.
  const QPixmap& BackBitmap() const { return backBitmap_; }
  void SetBackBitmap(const QPixmap& bitmap);

  // The panel colour behind the button when it has no background picture.
  QColor Color() const;
  void SetColor(const QColor& color);

  // Focus by Tab as well as by click, or by click only.
  bool TabStop() const;
  void SetTabStop(bool tabStop);

  std::function<void(TTransRadio&)> OnClick;

 protected:
  // The platform's drawing: background, radio mark in the square (2, 2) -
  // (H - 2, H - 2), the caption from x = H + 2 (engraved when disabled),
  // and the focus frame around the caption.
  virtual void OnPaintBoxPaint(QPainter& painter);
  // A click: the focus (for a tab stop), then SetChecked(true).
  virtual void OnPaintBoxClick();
  // Enter and space check the button and are used up; true then.
  virtual bool OnRadioKeyPress(int key);

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool checked_ = false;
  bool pressed_ = false;
  QString caption_;
  QPixmap backBitmap_;
};

}  // namespace mirelo
