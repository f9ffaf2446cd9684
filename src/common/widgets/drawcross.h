// TDrawCross: a cross-hair that follows the mouse over a paint box. It is
// drawn by an overlay widget laid over the box's parent (in the parent's
// coordinates, so that the lines may reach over the parent's other
// children), inverting what lies under its lines. Being a widget of its own, it never leaves a stale
// line behind when the box repaints or scrolls.
#pragma once
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace mirelo {

class TCrossOverlay;

class TDrawCross : public QObject {
  Q_OBJECT
 public:
  // Follows the box's mouse moves (mouse tracking is switched on while the
  // object lives) and hides the cross when the mouse leaves the box. The
  // box's own mouse handling is untouched and runs before the cross moves.
  explicit TDrawCross(QWidget* paintBox);
  ~TDrawCross() override;

  // Settings the owner sets directly; they take effect at the next
  // DoDrawCross.
  int PenWidth = 1;
  bool HorzLine = true;
  bool VertLine = true;
  int OffsetX = 0;  // added to the mouse position, for a box that does not
  int OffsetY = 0;  // start at its parent's origin

  // Moves the cross to (x, y) of the box (plus the offsets); a negative
  // coordinate only hides it. With both lines off nothing happens and the
  // last position is kept.
  void DoDrawCross(int x, int y);
  // Hides the cross when it is shown.
  void CrossOff();
  // Stops and resumes the painting of the box's parent; EndUpdate then
  // repaints the box.
  void BeginUpdate();
  void EndUpdate();

  bool Shown() const { return last_.x() >= 0 && last_.y() >= 0; }
  QPoint LastPos() const { return last_; }
  QWidget* PaintBox() const { return box_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> box_;
  QPointer<TCrossOverlay> overlay_;
  QPoint last_{-1, -1};
  bool hadTracking_ = false;
};

}  // namespace mirelo
