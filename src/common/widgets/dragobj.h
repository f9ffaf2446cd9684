// TDragObj: the picture under the mouse during a drag that the program runs
// itself: one picture over a target that accepts the drop, another
// elsewhere. The picture is a small frameless window that follows the
// points it is given. No screen uses it.
#pragma once
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;

namespace mirelo {

class TDragObj {
 public:
  // The control being dragged; the picture window is owned by this object.
  explicit TDragObj(QWidget* control);
  virtual ~TDragObj();
  TDragObj(const TDragObj&) = delete;
  TDragObj& operator=(const TDragObj&) = delete;

  // Picture 0 (target accepts) and 1 (target refuses); both are drawn at the
  // size of the first.
  void SetPicture(const QPixmap& accept, const QPixmap& refuse);
  // Picture 0 is the one shown, with this hot spot (the point of the
  // picture under the mouse).
  void SetHotSpot(int x, int y);
  void ClearImage();

  // At each mouse move (global position): switches the picture only when
  // acceptance changed, and moves it under the mouse. Always -1: no cursor,
  // only the picture is seen.
  int GetDragCursor(bool accepted, int x, int y);
  void HideDragImage();
  void ShowDragImage();

  int Shown() const { return shown_; }
  // The picture window, null before the first picture is shown.
  QWidget* ImageWindow() const;

 private:
  void BeginDrag(int x, int y);

  QPointer<QWidget> control_;
  QPixmap pictures_[2];
  bool hasPictures_ = false;
  int shown_ = 0;
  QPoint hotSpot_;
  std::unique_ptr<QLabel> window_;
};

// Marks the control and every widget inside it as showing the drag picture
// (a dynamic property "displayDragImage").
void DisplayDragImage(QWidget* control);

}  // namespace mirelo
