/*
 * Runs the program under test on a private Xvfb display and drives it as a user would. Spawn,
 * EndProcess and WaitForEnd manage child processes. TDisplay starts Xvfb, learns its display
 * number through a pipe and connects with xcb; it then offers event pumping, window lookup by
 * title, pixel polling and XTEST pointer and key input, with a Sync round trip after each input.
 * Display() holds the run's single TDisplay, which ProgramEnvironment needs for DISPLAY.
 * BoardFolder builds or reuses a program folder holding a generated shop, and StartProgram
 * launches the program there under that environment with a 60-second deadline.
 */
#include "xprogram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/sqlhelpers.h"
#include "datafile.h"
#include "passwordhash.h"
#include "shopgen/shopgen.h"
#include "testsupport.h"

namespace fs = std::filesystem;

extern char** environ;

namespace mirelo::bench {

void Fail(const std::string& what) {
  // program_invocation_short_name is the GNU global holding the basename of argv[0], so each
  // message carries the benchmark binary's name.
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
  std::exit(1);
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& folder,
            int keepFd) {
  // The child performs these actions in the order they are added: standard output and error go to
  // /dev/null, keepFd is duplicated onto descriptor 3 (the descriptor Xvfb is told to use with
  // -displayfd 3), and then the working folder changes.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
  // posix_spawn_file_actions_addchdir_np is a glibc extension; an empty folder leaves the child in
  // the caller's working folder.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // The copies exist because argv and envp need non-const char pointers; as locals they outlive
  // the posix_spawnp call that reads them.
  std::vector<std::string> a = args, e = env;
  std::vector<char*> argv, envp;
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (std::string& s : e) envp.push_back(s.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  // The child gets exactly envp, not this process's environment; posix_spawnp searches PATH only
  // when argv[0] has no slash. A nonzero error code is mapped to pid 0.
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

void EndProcess(pid_t pid) {
  // The guard matters: kill with 0 would signal the whole process group, and with -1 every process
  // the caller may signal.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  // Blocks until the child is reaped, retrying only when a signal interrupts waitpid, so no zombie
  // is left behind.
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

bool WaitForEnd(pid_t pid, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    // WNOHANG turns waitpid into a poll: it returns 0 while the child runs and the child's pid
    // once it has ended.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return true;
    // Any other error, such as the pid not being a child, gives false without sending a signal.
    if (done < 0 && errno != EINTR) return false;
    if (Clock::now() >= deadline) {
      EndProcess(pid);
      return false;
    }
    usleep(1000);
  }
}

TDisplay::TDisplay() {
  int fds[2];
  // fds[1] becomes descriptor 3 in Xvfb. With -displayfd, Xvfb writes the display number it chose,
  // followed by a newline, once it is ready, so no fixed display number has to be free.
  if (pipe(fds) != 0) Fail("no pipe");
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  server_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, env, "", fds[1]);
  // The parent closes its copy of the write end so that, if Xvfb exits, read sees end of file
  // instead of blocking.
  close(fds[1]);
  if (server_ == 0) Fail("Xvfb cannot be started");
  std::string number;
  char c = 0;
  // Reads one byte per poll, each poll waiting up to 20 seconds, until a newline, a timeout, end
  // of file or an error. Example: "37\n" gives number "37" and name ":37".
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) Fail("Xvfb gave no display");
  name_ = ":" + number;
  conn_ = xcb_connect(name_.c_str(), nullptr);
  if (xcb_connection_has_error(conn_)) Fail("no connection to " + name_);
  // This is the first screen's root window; geometry and pointer motion are expressed in its
  // coordinates.
  root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
  uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // SubstructureNotify on the root delivers map, unmap and destroy events for its direct children,
  // the top-level windows, which WaitForWindow relies on.
  xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
  netWmName_ = Atom("_NET_WM_NAME");
  utf8_ = Atom("UTF8_STRING");
  // A missing version reply means the server lacks XTEST, without which FakeInput could not send
  // input.
  auto* test = xcb_test_get_version_reply(conn_, xcb_test_get_version(conn_, 2, 2), nullptr);
  if (!test) Fail("the display has no XTEST");
  free(test);
  xcb_flush(conn_);
}

TDisplay::~TDisplay() {
  xcb_disconnect(conn_);
  EndProcess(server_);
}

// StartProgram calls this before each start so that map events from earlier runs are not mistaken
// for the new program's windows.
void TDisplay::Drain() {
  while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) free(e);
}

bool TDisplay::Pump(Clock::time_point deadline, const THandler& handle, std::chrono::milliseconds tick) {
  // This is the connection's socket; polling it wakes the loop when the server sends data, which
  // xcb_poll_for_event then reads.
  const int fd = xcb_get_file_descriptor(conn_);
  for (;;) {
    // Events already queued are handled before any wait, so events read in during other requests
    // are not stuck behind the poll.
    while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
      const bool done = handle(e, Clock::now());
      free(e);
      if (done) return true;
    }
    // With a tick, the handler is also called with a null event after each batch, so only handlers
    // used with a tick must cope with nullptr.
    if (tick.count() > 0 && handle(nullptr, Clock::now())) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || xcb_connection_has_error(conn_)) return false;
    // Example: with 450 ms left and a 100 ms tick, the poll waits at most 100 ms; with no tick it
    // waits the full 450 ms. The poll result is ignored because the next pass reads whatever
    // arrived.
    if (tick.count() > 0) left = std::min<long long>(left, tick.count());
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, static_cast<int>(left));
  }
}

bool TDisplay::WaitForDarkPixels(xcb_window_t window, int x, int y, int w, int h, int count,
                                 Clock::time_point deadline) {
  // Takes a fresh screenshot of the rectangle every 2 ms until the deadline; a failed request, for
  // example for a vanished window, counts zero dark pixels and is retried.
  while (Clock::now() < deadline) {
    auto* reply = xcb_get_image_reply(
        conn_,
        xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x), static_cast<int16_t>(y),
                      static_cast<uint16_t>(w), static_cast<uint16_t>(h), ~0u),
        nullptr);
    int dark = 0;
    if (reply) {
      const uint8_t* data = xcb_get_image_data(reply);
      // The count assumes 4 bytes per pixel, with colour channels in the first three.
      const int n = xcb_get_image_data_length(reply) / 4;
      // A pixel is dark when its three channels sum below 330, an average under 110: (100,100,100)
      // sums to 300 and counts, while (120,110,100) sums to 330 and does not.
      for (int i = 0; i < n; ++i) dark += data[4 * i] + data[4 * i + 1] + data[4 * i + 2] < 3 * 110;
      free(reply);
    }
    if (dark >= count) return true;
    usleep(2000);
  }
  return false;
}

std::optional<xcb_window_t> TDisplay::WaitForWindow(const std::string& text, Clock::time_point deadline) {
  std::optional<xcb_window_t> found;
  Pump(deadline, [&](const xcb_generic_event_t* e, Clock::time_point) {
    // The high bit of response_type marks events delivered by SendEvent, so it is masked off;
    // every event other than MapNotify is skipped.
    if ((e->response_type & 0x7f) != XCB_MAP_NOTIFY) return false;
    auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(e);
    // The title is read only at map time, so a window that gets a matching title later is not
    // found.
    if (Title(map->window).find(text) != std::string::npos) found = map->window;
    return found.has_value();
  });
  return found;
}

std::string TDisplay::Title(xcb_window_t window) {
  // Asks for at most 256 32-bit units (1024 bytes) of _NET_WM_NAME as UTF8_STRING; a window
  // without that property yields an empty value and so an empty title.
  auto* reply =
      xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, window, netWmName_, utf8_, 0, 256), nullptr);
  if (!reply) return std::string();
  std::string title(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<size_t>(xcb_get_property_value_length(reply)));
  free(reply);
  return title;
}

bool TDisplay::Geometry(xcb_window_t window, int& x, int& y, int& w, int& h) {
  auto* geometry = xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, window), nullptr);
  // get_geometry gives a position relative to the parent, so the window's origin is instead
  // translated to root coordinates; only the size comes from the geometry reply.
  auto* at = xcb_translate_coordinates_reply(conn_, xcb_translate_coordinates(conn_, window, root_, 0, 0), nullptr);
  const bool ok = geometry && at;
  if (ok) {
    x = at->dst_x;
    y = at->dst_y;
    w = geometry->width;
    h = geometry->height;
  }
  free(geometry);
  free(at);
  return ok;
}

bool TDisplay::Focus(xcb_window_t window) {
  // The get_input_focus that follows is a round trip, and since the server handles requests in
  // order, its answer already reflects this set.
  xcb_set_input_focus(conn_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
  auto* reply = xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr);
  // Setting focus on an unviewable window fails with an error and leaves the old focus in place,
  // giving false here.
  const bool held = reply && reply->focus == window;
  free(reply);
  return held;
}

void TDisplay::MustFocus(xcb_window_t window) {
  if (!Focus(window)) Fail("the window \"" + Title(window) + "\" did not take the input focus");
}

void TDisplay::FakeInput(uint8_t type, uint8_t detail, int x, int y) {
  // For motion, the root window is passed, so x and y are absolute screen coordinates; button and
  // key events pass no window and leave x and y at 0.
  xcb_test_fake_input(conn_, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root_ : XCB_NONE,
                      static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
}

void TDisplay::MovePointer(xcb_window_t window, int x, int y) {
  int wx = 0, wy = 0, w = 0, h = 0;
  // Example: for a window at (100, 50), a point (10, 20) inside it moves the pointer to (110, 70).
  if (!Geometry(window, wx, wy, w, h)) Fail("the window to click into is gone");
  FakeInput(XCB_MOTION_NOTIFY, 0, wx + x, wy + y);
  Sync();
}

void TDisplay::PressButton() {
  // Detail 1 is the first button; Sync returns only once the server has processed both the press
  // and the release.
  FakeInput(XCB_BUTTON_PRESS, 1);
  FakeInput(XCB_BUTTON_RELEASE, 1);
  Sync();
}

void TDisplay::PressKey(uint32_t keysym) {
  // The keycode is looked up afresh on each key press.
  const uint8_t key = KeyCode(keysym);
  FakeInput(XCB_KEY_PRESS, key);
  FakeInput(XCB_KEY_RELEASE, key);
  Sync();
}

void TDisplay::Type(xcb_window_t window, const std::string& text) {
  MustFocus(window);
  // Each char is passed directly as its keysym, which matches for lower-case letters and digits
  // because Latin-1 keysyms equal their character codes.
  for (char c : text) PressKey(static_cast<uint32_t>(c));
}

void TDisplay::LogIn(xcb_window_t window, const std::string& password) {
  Type(window, password);
  PressKey(0xff0d);
  PressKey(0x0020);
}

void TDisplay::PressReturn(xcb_window_t window) {
  MustFocus(window);
  PressKey(0xff0d);
}

// Any reply means the server has handled every earlier request on the connection, so fetching and
// freeing this one acts as a barrier.
void TDisplay::Sync() { free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr)); }

xcb_atom_t TDisplay::Atom(const char* name) {
  // only_if_exists is 0, so the server creates the atom if it does not know it yet.
  auto* reply =
      xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  if (!reply) Fail(std::string("no atom ") + name);
  xcb_atom_t atom = reply->atom;
  free(reply);
  return atom;
}

uint8_t TDisplay::KeyCode(uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(conn_);
  // The mapping covers every keycode from min to max: for example, min 8 and max 255 give 248 rows
  // of keysyms_per_keycode entries each.
  const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  auto* reply =
      xcb_get_keyboard_mapping_reply(conn_, xcb_get_keyboard_mapping(conn_, setup->min_keycode, count), nullptr);
  if (!reply) Fail("no keyboard mapping");
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
  const int per = reply->keysyms_per_keycode;
  uint8_t found = 0;
  // Rows are scanned in keycode order, and the first keycode that lists the keysym in any column
  // wins. Keycodes start at 8 or higher, so 0 can mark a keysym that was not found.
  for (int k = 0; k < count && found == 0; ++k)
    for (int i = 0; i < per; ++i)
      if (syms[k * per + i] == keysym) {
        found = static_cast<uint8_t>(setup->min_keycode + k);
        break;
      }
  free(reply);
  if (found == 0) Fail("a key missing from the keyboard");
  return found;
}

TDisplay& Display() {
  // Constructed on the first call, which starts Xvfb; destroyed at program exit, also after Fail's
  // exit, which ends Xvfb.
  static TDisplay display;
  return display;
}

namespace {

void UpdateProgramFolder(const std::string& folder, const std::function<bool(const std::string& file)>& take) {
  for (const auto& e : fs::directory_iterator(test::BinDir())) {
    const std::string file = e.path().filename().string();
    // The deliverables' own data and ini files are never copied, so each folder keeps its own shop
    // and settings.
    if (!e.is_regular_file() || file == "MIRELO.DAT" || file == "mirelo.ini" || !take(file)) continue;
    // update_existing copies a missing file but replaces an existing one only when the source is
    // newer, so an unchanged build copies nothing.
    fs::copy_file(e.path(), folder + file, fs::copy_options::update_existing);
  }
}

}  // namespace

bool ReuseProgramFolder(const std::string& folder, const std::function<bool(const std::string& file)>& take) {
  // FillProgramFolder copies MIRELO.DAT after all other files, so a folder without it counts as
  // unfinished and is built again.
  if (!fs::exists(folder + "MIRELO.DAT")) return false;
  UpdateProgramFolder(folder, take);
  return true;
}

void FillProgramFolder(const std::string& name, const std::string& data,
                       const std::function<bool(const std::string& file)>& take) {
  const std::string folder = test::FreshFolder(name);
  UpdateProgramFolder(folder, take);
  fs::copy_file(test::TestBinDir() + data, folder + "MIRELO.DAT");
}

std::string BoardFolder(bool history, bool password, bool everyScreen, int jobs) {
  // Example: history false, password true, everyScreen false and jobs 500 give
  // bench-startup-board-nohistory-password-500; the default arguments give bench-startup-board.
  const std::string name = std::string("bench-startup-board") + (history ? "" : "-nohistory") +
                           (password ? "-password" : "") + (everyScreen ? "-every" : "") +
                           (jobs != 20000 ? "-" + std::to_string(jobs) : "");
  const std::string folder = test::TestBinDir() + "t/" + name + "/";
  const auto take = [&](const std::string& file) {
    // Without everyScreen, every .qmx file is left out except 40planner.qmx; all other files are
    // always taken.
    return everyScreen || fs::path(file).extension() != ".qmx" || file == "40planner.qmx";
  };
  if (ReuseProgramFolder(folder, take)) return folder;
  shopgen::TShopParams params;
  params.history = history;
  params.jobs = jobs;
  std::vector<std::string> sql = {shopgen::GenerateShop(params)};
  // Runs after the shop's own SQL and stores the hash of kPassword in every row of M_USER.
  if (password) sql.push_back("UPDATE M_USER SET PASS_WD = " + QuoteSql(HashPassword(kPassword)) + ";");
  std::string error;
  // MakeDataFile returns an empty path on failure and puts the reason into error.
  const std::string data = test::MakeDataFile(name + "-data", sql, &error);
  if (data.empty()) Fail(error);
  FillProgramFolder(name, data, take);
  return folder;
}

namespace {

// The process's environment for the display, with the program's runtime
// and cache folders (the board's undo snapshots) under t/.
std::vector<std::string> ProgramEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v(*e);
    // rfind at position 0 is a prefix test; matching entries are dropped so the program cannot
    // reach the caller's own session, and fresh values are added below.
    for (const char* drop : {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "XDG_RUNTIME_DIR=", "XDG_CACHE_HOME="})
      if (v.rfind(drop, 0) == 0) v.clear();
    if (!v.empty()) env.push_back(v);
  }
  const std::string runtime = test::TestBinDir() + "t/bench-startup-runtime";
  fs::create_directories(runtime + "/cache");
  // The XDG runtime folder is expected to be owner-only (0700), and Qt warns about other
  // permissions.
  fs::permissions(runtime, fs::perms::owner_all);
  // Calling Display() here starts Xvfb if it is not running yet.
  env.push_back("DISPLAY=" + Display().Name());
  env.push_back("QT_QPA_PLATFORM=xcb");
  env.push_back("XDG_RUNTIME_DIR=" + runtime);
  env.push_back("XDG_CACHE_HOME=" + runtime + "/cache");
  return env;
}

}  // namespace

pid_t StartProgram(const std::string& folder, Clock::time_point& deadline, const std::vector<std::string>& extraEnv) {
  Display().Drain();
  static const std::vector<std::string> base = ProgramEnvironment();
  std::vector<std::string> env = base;
  for (const std::string& extra : extraEnv) {
    // The name keeps its '=': for example, "LANG=C" removes every entry starting with "LANG=" and
    // then appends "LANG=C".
    const std::string name = extra.substr(0, extra.find('=') + 1);
    std::erase_if(env, [&](const std::string& v) { return v.rfind(name, 0) == 0; });
    env.push_back(extra);
  }
  // The deadline is written back through the reference, so every wait the caller makes shares the
  // same 60 seconds counted from the start.
  deadline = Clock::now() + std::chrono::seconds(60);
  return Spawn({folder + "mirelo"}, env, folder);
}

}  // namespace mirelo::bench
