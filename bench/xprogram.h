// The real program as whole processes on a virtual X display of the
// benchmark's own, for the benchmarks that time it from outside as a user
// meets it: the display (Xvfb, -displayfd) with a connection that sees
// every top-level window mapped, real input through the XTEST extension,
// copies of the deliverables' program folder with data files of their own,
// and starting and ending the program there.
#pragma once
#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mirelo::bench {

using Clock = std::chrono::steady_clock;

// The password of the shops that have one: what a user types (letters and
// digits, no shift key).
inline constexpr char kPassword[] = "kumo2026";

// The program's name and `what` on standard error, then exit(1).
[[noreturn]] void Fail(const std::string& what);

// The program started in `folder` (when given) with its output dropped; the
// descriptor keepFd becomes its descriptor 3. 0 when it could not start.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& folder,
            int keepFd = -1);
// SIGTERM, then reaped.
void EndProcess(pid_t pid);
// Waits for the process to end by itself; false at the deadline (it is then
// ended).
bool WaitForEnd(pid_t pid, Clock::time_point deadline);

// A virtual display of the benchmark's own and a connection that sees every
// top-level window mapped, unmapped and destroyed on it.
class TDisplay {
 public:
  TDisplay();
  ~TDisplay();
  TDisplay(const TDisplay&) = delete;
  TDisplay& operator=(const TDisplay&) = delete;

  const std::string& Name() const { return name_; }
  xcb_connection_t* Connection() const { return conn_; }
  xcb_window_t Root() const { return root_; }

  // Every event already queued, dropped.
  void Drain();
  // Hands each event to `handle` with the moment it was read, until
  // `handle` returns true (true then) or the deadline passes (false). Also
  // wakes every `tick` to call `handle` with no event, when given.
  using THandler = std::function<bool(const xcb_generic_event_t*, Clock::time_point)>;
  bool Pump(Clock::time_point deadline, const THandler& handle,
            std::chrono::milliseconds tick = std::chrono::milliseconds(0));

  // Waits until the window's rectangle holds at least `count` dark pixels
  // (text drawn there); false at the deadline.
  bool WaitForDarkPixels(xcb_window_t window, int x, int y, int w, int h, int count, Clock::time_point deadline);
  // The next window mapped whose title holds `text`, or nothing when none
  // comes before the deadline.
  std::optional<xcb_window_t> WaitForWindow(const std::string& text, Clock::time_point deadline);
  std::string Title(xcb_window_t window);
  // The window's rectangle on the screen.
  bool Geometry(xcb_window_t window, int& x, int& y, int& w, int& h);

  // The input focus given to the window, as a click into it would, and
  // checked; false when the server gives it elsewhere.
  bool Focus(xcb_window_t window);
  // The pointer moved to (x, y) of the window.
  void MovePointer(xcb_window_t window, int x, int y);
  // The first button pressed and let go where the pointer is.
  void PressButton();
  // The key of the keysym pressed and let go; the focus must be where it
  // is meant to go.
  void PressKey(uint32_t keysym);
  // The focus to the window (the benchmark fails when it cannot have it),
  // then the keys of the text (lower-case letters and digits).
  void Type(xcb_window_t window, const std::string& text);
  // The focus to the window, the password typed, then Return (from the
  // password to OK) and the space bar (OK pressed).
  void LogIn(xcb_window_t window, const std::string& password);
  // The focus to the window, and Return: the default button of a question.
  void PressReturn(xcb_window_t window);

  // Waits for the server to have done everything asked so far.
  void Sync();

 private:
  xcb_atom_t Atom(const char* name);
  uint8_t KeyCode(uint32_t keysym);
  void FakeInput(uint8_t type, uint8_t detail, int x = 0, int y = 0);
  void MustFocus(xcb_window_t window);

  pid_t server_ = 0;
  std::string name_;
  xcb_connection_t* conn_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_atom_t netWmName_ = 0, utf8_ = 0;
};

// The display of the whole run, started at the first call.
TDisplay& Display();

// The fresh folder t/<name>/ with the deliverables' files that `take`
// accepts (never a data or ini file of theirs) and the data file `data`.
void FillProgramFolder(const std::string& name, const std::string& data,
                       const std::function<bool(const std::string& file)>& take);
// True when the folder holds its shop from an earlier run; its files that
// `take` accepts are then copied again where the build made them since, so
// that a kept shop runs the program as built now.
bool ReuseProgramFolder(const std::string& folder, const std::function<bool(const std::string& file)>& take);

// A copy of the deliverables with the planning board as the only screen (or
// every screen), on a shopgen shop of 20,000 open jobs (or `jobs`; today
// 2026-12-14), with or without its years of history, with the first start's
// empty password or kPassword. The shop is made once and kept in t/.
std::string BoardFolder(bool history, bool password = false, bool everyScreen = false, int jobs = 20000);

// The program of the folder started on the display (its events of earlier
// runs drained), with a minute to reach what the caller waits for; 0 when
// it could not be started. `extraEnv` ("NAME=value") adds to or replaces
// the program's environment.
pid_t StartProgram(const std::string& folder, Clock::time_point& deadline,
                   const std::vector<std::string>& extraEnv = {});

}  // namespace mirelo::bench
