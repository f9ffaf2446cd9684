// The wait program's one window: a small always-on-top panel with a moving
// bar, shown while the starter works.
#pragma once
#include <QTimer>
#include <QWidget>

namespace holdon {

class TWaitWindow : public QWidget {
  Q_OBJECT
 public:
  TWaitWindow();

  // Makes the native window and paints once off screen (the fonts for the
  // text looked up), so that a later show maps and paints at once.
  void Prepare();

 signals:
  // Once after the first paint that follows a show: the window is on screen.
  void Painted();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int phase_ = 0;
  bool paintPending_ = false;  // shown, not painted yet
  QTimer timer_;
};

}  // namespace holdon
