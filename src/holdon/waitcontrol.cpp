/*
 * Reads the starter's lines from the channel descriptor without blocking and splits them into
 * whole lines. Show and hide lines are turned into a single-shot timer and the window's
 * visibility. Showing always goes through the timer and ShowWhenDue, which drains the channel
 * first so that a hide already sent wins. Report appends one line per event to the named report
 * file.
 */
#include "waitcontrol.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "core/kickandkill.h"
#include "core/waitprogram.h"

namespace holdon {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::nanoseconds;

// Instants are written as nanoseconds since the clock's epoch, the same form that show lines
// carry.
std::string Text(TWaitControl::Instant t) {
  return std::to_string(std::chrono::duration_cast<nanoseconds>(t.time_since_epoch()).count());
}

}  // namespace

TWaitControl::TWaitControl(int channel, TWaitWindow& window)
    : channel_(channel), window_(window), notifier_(channel, QSocketNotifier::Read) {
  // Non-blocking, so ReadChannel's loop ends at EAGAIN instead of waiting.
  fcntl(channel_, F_SETFL, fcntl(channel_, F_GETFL) | O_NONBLOCK);
  showTimer_.setSingleShot(true);
  showTimer_.setTimerType(Qt::PreciseTimer);
  connect(&showTimer_, &QTimer::timeout, this, &TWaitControl::ShowWhenDue);
  connect(&notifier_, &QSocketNotifier::activated, this, [this] { ReadChannel(); });
  connect(&window_, &TWaitWindow::Painted, this,
          [this] { Report("shown " + Text(planned_) + " " + Text(Clock::now())); });
  window_.Prepare();
  // The ready line goes out only after Prepare, once the window can show at once.
  mirelo::TKickAndKill::Send(channel_, mirelo::TKickAndKill::kReadyLine);
  Report("ready " + Text(Clock::now()));
  ReadChannel();
}

bool TWaitControl::ReadChannel() {
  char buffer[256];
  for (;;) {
    const ssize_t n = read(channel_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) {  // the starter has gone
      notifier_.setEnabled(false);
      // Queued, so the quit takes effect inside the event loop even when this runs from the
      // constructor before exec.
      QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
      return false;
    }
    pending_.append(buffer, static_cast<size_t>(n));
    // A remainder without a newline stays in pending_ for the next read.
    for (size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1))
      Take(pending_.substr(0, end));
  }
}

void TWaitControl::Take(const std::string& line) {
  const std::string show = std::string(mirelo::waitprogram::kShowWord) + " ";
  if (line == mirelo::waitprogram::kHideWord) {
    wanted_ = false;
    showTimer_.stop();
    window_.hide();
    Report("hide " + Text(Clock::now()));
  } else if (line.rfind(show, 0) == 0) {
    wanted_ = true;
    // A show without digits parses as 0, an instant long past, so the window shows at once.
    planned_ = Instant(nanoseconds(std::strtoll(line.c_str() + show.size(), nullptr, 10)));
    Report("show " + Text(planned_));
    Schedule();
  }
}

void TWaitControl::Schedule() {
  const nanoseconds left = std::max(planned_ - Clock::now(), nanoseconds(0));
  // Rounded up so that rounding alone never fires early: 1.2 ms left gives 2 ms.
  showTimer_.start(std::chrono::ceil<std::chrono::milliseconds>(left));
}

void TWaitControl::ShowWhenDue() {
  if (!ReadChannel() || !wanted_ || window_.isVisible()) return;
  if (Clock::now() < planned_)
    Schedule();  // a timer may come a little early
  else
    window_.show();
}

void TWaitControl::Report(const std::string& what) {
  const char* file = std::getenv(mirelo::waitprogram::kReportVariable);
  if (file == nullptr || *file == '\0') return;
  const std::string line = std::to_string(getpid()) + " " + what + "\n";
  // Opened for each line in append mode, so reports from several programs only add to the file.
  const int fd = open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  // One write: the lines of several programs do not mix.
  [[maybe_unused]] const ssize_t written = write(fd, line.data(), line.size());
  close(fd);
}

}  // namespace holdon
