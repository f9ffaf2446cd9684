// TBoardHint: the hint of the planning board, a small frameless window of
// text that follows the pointer. It never takes the focus or the mouse, so
// the board keeps both while it shows.
#pragma once
#include <QLabel>

namespace mirelo {

class TBoardHint : public QLabel {
 public:
  // A window of its own, owned by `owner`, in its font.
  explicit TBoardHint(QWidget* owner);

  // Shows the text (lines ended by CR LF or LF) below the pointer at the
  // screen point, as hints show (its top left corner kBelow pixels under
  // it), moved back inside the screen where it would reach past it.
  static constexpr int kBelow = 20;
  void ShowAt(const QString& text, const QPoint& global);
  void HideHint();
};

}  // namespace mirelo
