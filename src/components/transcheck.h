// TTransCheck: a check box drawn over a background picture, so that it
// blends into panels painted with a texture. One child paint box covers it
// and does all the drawing: the picture (or the plain colour), the check
// mark, the caption and, with the focus, a focus frame around the caption.
// A panel of its own (a frame without border) whose caption is its text
// property, so the terminology replacement of its form reaches it; while
// its form is being built (formbuilding.h) it only takes its value.
#pragma once
#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QString>
#include <functional>

#include "widgets/paintbox.h"

namespace mirelo {

class TTransCheck : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QString text READ Caption WRITE SetCaption)
 public:
  // 113 x 17, a tab stop, not checked, no picture, the button-face colour.
  explicit TTransCheck(QWidget* parent = nullptr);

  bool Checked() const { return checked_; }
  // Stores the value. Unless the form is being built: repaints when it
  // changed and fires OnClick on every call, changed or not.
  void SetChecked(bool value);

  // The background: a copy of the picture, tiled when it has a width and a
  // height (a null picture empties it); no repaint.
  const QPixmap& BackBitmap() const { return backBitmap_; }
  void SetBackBitmap(const QPixmap& bitmap);
  // The panel colour behind the box while there is no picture.
  QColor Color() const;
  void SetColor(const QColor& color);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  // A tab stop takes the focus by Tab and when clicked.
  bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
  void SetTabStop(bool on) { setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus); }

  TPaintBox* PaintBox() const { return paintBox_; }

  std::function<void(TTransCheck& sender)> OnClick;
  std::function<void(TTransCheck& sender)> OnEnter;
  std::function<void(TTransCheck& sender)> OnExit;
  // After the box's own key handling; a key it used arrives as 0.
  std::function<void(TTransCheck& sender, QChar& key)> OnKeyPress;

 protected:
  virtual void OnPaintBoxPaint(QPainter& painter, const QRect& clip);
  // Takes the focus (a tab stop, enabled), then toggles.
  virtual void OnPaintBoxClick();
  // Enter and space toggle and are used up.
  virtual void OnCheckKeyPress(QChar& key);

  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TPaintBox* paintBox_ = nullptr;
  QPixmap backBitmap_;
  QString caption_;
  bool checked_ = false;
  bool pressed_ = false;
};

}  // namespace mirelo
