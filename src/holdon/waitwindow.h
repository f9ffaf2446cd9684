// The wait program's one window: a small always-on-top panel with a moving
// bar, shown while the starter works. Once it is on screen it tells the
// starter so through the ready pipe.
#pragma once
#include <QTimer>
#include <QWidget>

namespace holdon {

class TWaitWindow : public QWidget {
  Q_OBJECT
 public:
  // readyFd: the starter's pipe, or -1 when started by hand.
  explicit TWaitWindow(int readyFd);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void SendReady();

  int readyFd_;
  int phase_ = 0;
  QTimer timer_;
};

}  // namespace holdon
