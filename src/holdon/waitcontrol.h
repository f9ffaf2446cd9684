// The starter's lines on the wait program's channel turned into showing and
// hiding the window (core/waitprogram.h): "show <instant>" shows it at that
// instant unless a "hide" came first, "hide" hides it at once, and the
// channel's end (the starter has gone) ends the program. What it does goes
// to the report file when one is named.
#pragma once
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <string>

#include "waitwindow.h"

namespace holdon {

class TWaitControl : public QObject {
  Q_OBJECT
 public:
  using Instant = std::chrono::steady_clock::time_point;

  // Takes over the channel (its descriptor), prepares the window and says
  // that the program is up; lines sent before are taken at once.
  TWaitControl(int channel, TWaitWindow& window);

 private:
  // Takes every line the channel holds; false once the channel has ended.
  bool ReadChannel();
  void Take(const std::string& line);
  // The show timer set for the planned instant (at once when it is past):
  // the window never shows straight from a line, since a hide may follow
  // in the same read.
  void Schedule();
  // The timer has come: a hide sent before the instant is taken first.
  void ShowWhenDue();
  void Report(const std::string& what);

  int channel_;
  TWaitWindow& window_;
  QSocketNotifier notifier_;
  QTimer showTimer_;
  std::string pending_;  // a line not whole yet
  bool wanted_ = false;  // a show asked for and no hide since
  Instant planned_{};
};

}  // namespace holdon
