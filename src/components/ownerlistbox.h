// TOwnerListBox: a list box whose items are drawn by its owner at one fixed
// height, and whose click means what a list box's click means on this
// screen: the user picked an item, by mouse (also the item already
// selected) or by moving the selection with a key. Selecting by code fires
// nothing. In toggle mode every item keeps its own selection and a click
// flips the one clicked, which is how the screens pick several resources.
#pragma once
#include <QListWidget>
#include <functional>

namespace mirelo {

class TOwnerListBox : public QListWidget {
 public:
  explicit TOwnerListBox(QWidget* parent = nullptr);

  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int height);
  bool ToggleMode() const { return toggleMode_; }
  void SetToggleMode(bool toggle);

  // Paints item `index` into `rect` (the item's text is item(index)->text()).
  std::function<void(QPainter&, int index, const QRect& rect, bool selected, bool enabled)> OnDrawItem;
  std::function<void()> OnClick;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int itemHeight_ = 16;
  int pressedRow_ = -1;
  bool toggleMode_ = false;
};

}  // namespace mirelo
