// The host program as a user meets it, timed from outside as whole processes
// on a virtual X display of the benchmark's own: from the start of the
// program to its login window on screen, and from the keys that log in to the
// main window on screen. Each case runs on a copy of the program folder, with
// the seed data file or one holding 20,000 jobs, and with or without the wait
// program beside the host (without it the wait indicator only changes the
// cursor), so that the two show what the wait program adds to the way in.
// The first board: with the planning board as the only screen, on a shopgen
// shop of 20,000 open jobs with and without its years of history, with the
// first start's empty password or with a password set (stored as the login
// dialog stores it), from the keys that log in to the board's first paint
// with the shop's resources. The exit: on that shop with its password, from
// the key that answers the exit question to the end of the process, the
// exit backup included. The wait window: from the click that starts a long
// or a short wait to the window mapped (or not at all). Needs Xvfb; a run
// ends the program with SIGTERM once it has what it waits for.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/sqlhelpers.h"
#include "datafile.h"
#include "passwordhash.h"
#include "shopgen/shopgen.h"
#include "testsupport.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

extern char** environ;

namespace {

// 1,000 orders of two lines, each line ten steps: 20,000 jobs, half of them
// placed, on 20 resources.
const char kJobs[] = R"(
INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL)
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)
  SELECT printf('R%02d', i), 0, i, 0 FROM n;
INSERT INTO T_ORDER (ODR_ID, PR_NM, PAY_DT, QTY_CT, STS_FG)
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999)
  SELECT printf('26-%04d', i), '製品' || i, strftime('%Y%m%d', '2026-10-01', '+' || (i % 200) || ' days'), 10, 0
  FROM n;
INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, STS_FG)
  WITH l(k) AS (VALUES (1), (2))
  SELECT ODR_ID, 'D-' || k, '部品' || k, PAY_DT, 10, '20260901', 0 FROM T_ORDER, l;
INSERT INTO T_MNFINFO (ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID,
                       ST_TM, ED_TM)
  WITH RECURSIVE s(m) AS (SELECT 1 UNION ALL SELECT m + 1 FROM s WHERE m < 10)
  SELECT ODR_ID, DRW_ID, 1, m * 10, 0, ODR_ID || '-' || DRW_ID || '-' || m, ODR_ID || DRW_ID || m, 10, 15,
         'G' || (m % 5), CASE WHEN m % 2 = 0 THEN printf('R%02d', m + 1) END,
         CASE WHEN m % 2 = 0 THEN strftime('%Y%m%d', '2026-09-01', '+' || m || ' days') || '0800' END,
         CASE WHEN m % 2 = 0 THEN strftime('%Y%m%d', '2026-09-01', '+' || m || ' days') || '1030' END
  FROM T_ODRDETAIL, s;
)";

// The password of the shops that have one: what a user types (letters and
// digits, no shift key).
const char kPassword[] = "kumo2026";

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_startup: %s\n", what.c_str());
  std::exit(1);
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& folder,
            int keepFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<std::string> a = args, e = env;
  std::vector<char*> argv, envp;
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (std::string& s : e) envp.push_back(s.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

void EndProcess(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// A virtual display of the benchmark's own and a connection that sees every
// top-level window mapped on it.
class TDisplay {
 public:
  TDisplay() {
    int fds[2];
    if (pipe(fds) != 0) Fail("no pipe");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    server_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, env, "", fds[1]);
    close(fds[1]);
    if (server_ == 0) Fail("Xvfb cannot be started");
    std::string number;
    char c = 0;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) Fail("Xvfb gave no display");
    name_ = ":" + number;
    conn_ = xcb_connect(name_.c_str(), nullptr);
    if (xcb_connection_has_error(conn_)) Fail("no connection to " + name_);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
    netWmName_ = Atom("_NET_WM_NAME");
    utf8_ = Atom("UTF8_STRING");
    returnKey_ = KeyCode(0xff0d);
    spaceKey_ = KeyCode(0x0020);
    xcb_flush(conn_);
  }

  ~TDisplay() {
    xcb_disconnect(conn_);
    EndProcess(server_);
  }

  const std::string& Name() const { return name_; }

  void Drain() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) free(e);
  }

  // Waits until the window's rectangle holds at least `count` dark pixels
  // (text drawn there); false at the deadline.
  bool WaitForDarkPixels(xcb_window_t window, int x, int y, int w, int h, int count, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
      auto* reply = xcb_get_image_reply(
          conn_,
          xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x), static_cast<int16_t>(y),
                        static_cast<uint16_t>(w), static_cast<uint16_t>(h), ~0u),
          nullptr);
      int dark = 0;
      if (reply) {
        const uint8_t* data = xcb_get_image_data(reply);
        const int n = xcb_get_image_data_length(reply) / 4;
        for (int i = 0; i < n; ++i) dark += data[4 * i] + data[4 * i + 1] + data[4 * i + 2] < 3 * 110;
        free(reply);
      }
      if (dark >= count) return true;
      usleep(2000);
    }
    return false;
  }

  // The next window mapped whose title holds `text`, or nothing when none
  // comes before the deadline.
  std::optional<xcb_window_t> WaitForWindow(const std::string& text, Clock::time_point deadline) {
    const int fd = xcb_get_file_descriptor(conn_);
    for (;;) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
        std::optional<xcb_window_t> found;
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
          auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
          if (Title(map->window).find(text) != std::string::npos) found = map->window;
        }
        free(e);
        if (found) return found;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0 || xcb_connection_has_error(conn_)) return std::nullopt;
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, static_cast<int>(left));
    }
  }

  // Focus to the window, the password typed (lower-case letters and
  // digits), then Return and the space bar pressed and let go: Return moves
  // from the password to OK, the space bar presses it.
  void LogIn(xcb_window_t window, const std::string& password) {
    xcb_set_input_focus(conn_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    std::vector<xcb_keycode_t> keys;
    for (char c : password) keys.push_back(KeyCode(static_cast<xcb_keysym_t>(c)));
    keys.push_back(returnKey_);
    keys.push_back(spaceKey_);
    for (xcb_keycode_t key : keys) {
      SendKey(window, key, XCB_KEY_PRESS);
      SendKey(window, key, XCB_KEY_RELEASE);
    }
    Sync();
  }

  // Return pressed and let go in the window: the default button of a
  // question.
  void PressReturn(xcb_window_t window) {
    xcb_set_input_focus(conn_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    SendKey(window, returnKey_, XCB_KEY_PRESS);
    SendKey(window, returnKey_, XCB_KEY_RELEASE);
    Sync();
  }

  // The first mouse button pressed and let go at (x, y) of the window.
  void Click(xcb_window_t window, int x, int y) {
    for (uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
      xcb_button_press_event_t e{};
      e.response_type = type;
      e.detail = 1;
      e.time = XCB_CURRENT_TIME;
      e.root = root_;
      e.event = window;
      e.child = XCB_NONE;
      e.event_x = static_cast<int16_t>(x);
      e.event_y = static_cast<int16_t>(y);
      e.root_x = static_cast<int16_t>(x);
      e.root_y = static_cast<int16_t>(y);
      e.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
      e.same_screen = 1;
      xcb_send_event(conn_, 0, window, type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS
                                                                : XCB_EVENT_MASK_BUTTON_RELEASE,
                     reinterpret_cast<const char*>(&e));
    }
    Sync();
  }

 private:
  void Sync() { free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr)); }

  void SendKey(xcb_window_t window, xcb_keycode_t key, uint8_t type) {
    xcb_key_press_event_t e{};
    e.response_type = type;
    e.detail = key;
    e.time = XCB_CURRENT_TIME;
    e.root = root_;
    e.event = window;
    e.child = XCB_NONE;
    e.same_screen = 1;
    xcb_send_event(conn_, 0, window, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char*>(&e));
  }

  xcb_atom_t Atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, static_cast<uint16_t>(std::strlen(name)), name),
                                        nullptr);
    if (!reply) Fail(std::string("no atom ") + name);
    xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
  }

  xcb_keycode_t KeyCode(xcb_keysym_t sym) {
    const xcb_setup_t* setup = xcb_get_setup(conn_);
    const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    auto* reply = xcb_get_keyboard_mapping_reply(
        conn_, xcb_get_keyboard_mapping(conn_, setup->min_keycode, count), nullptr);
    if (!reply) Fail("no keyboard mapping");
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int per = reply->keysyms_per_keycode;
    xcb_keycode_t found = 0;
    for (int k = 0; k < count && found == 0; ++k)
      for (int i = 0; i < per; ++i)
        if (syms[k * per + i] == sym) {
          found = static_cast<xcb_keycode_t>(setup->min_keycode + k);
          break;
        }
    free(reply);
    if (found == 0) Fail("a key missing from the keyboard");
    return found;
  }

  std::string Title(xcb_window_t window) {
    auto* reply =
        xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, window, netWmName_, utf8_, 0, 256), nullptr);
    if (!reply) return std::string();
    std::string title(static_cast<const char*>(xcb_get_property_value(reply)),
                      static_cast<size_t>(xcb_get_property_value_length(reply)));
    free(reply);
    return title;
  }

  pid_t server_ = 0;
  std::string name_;
  xcb_connection_t* conn_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_atom_t netWmName_ = 0, utf8_ = 0;
  xcb_keycode_t returnKey_ = 0, spaceKey_ = 0;
};

TDisplay& Display() {
  static TDisplay display;
  return display;
}

// The fresh folder t/<name>/ with the deliverables' files that `take`
// accepts (never a data or ini file of theirs) and the data file `data`.
void FillProgramFolder(const std::string& name, const std::string& data,
                       const std::function<bool(const std::string& file)>& take) {
  const std::string folder = mirelo::test::FreshFolder(name);
  for (const auto& e : fs::directory_iterator(mirelo::test::BinDir())) {
    const std::string file = e.path().filename().string();
    if (!e.is_regular_file() || file == "MIRELO.DAT" || file == "mirelo.ini" || !take(file)) continue;
    fs::copy_file(e.path(), folder + file, fs::copy_options::overwrite_existing);
  }
  fs::copy_file(mirelo::test::TestBinDir() + data, folder + "MIRELO.DAT");
}

// A copy of the deliverables' program folder with its own data file: the
// seed rows, or those and 20,000 jobs; with or without the wait program.
std::string ProgramFolder(bool jobs, bool waitProgram) {
  const std::string name = std::string("bench-startup-") + (jobs ? "jobs" : "seed") + (waitProgram ? "" : "-nowait");
  const std::string folder = mirelo::test::TestBinDir() + "t/" + name + "/";
  if (fs::exists(folder + "MIRELO.DAT")) return folder;
  std::string error;
  std::string data = mirelo::test::MakeDataFile(name + "-data", jobs ? std::vector<std::string>{kJobs}
                                                                      : std::vector<std::string>{},
                                                &error);
  if (data.empty()) Fail(error);
  FillProgramFolder(name, data, [&](const std::string& file) { return waitProgram || file != "holdon"; });
  return folder;
}

// A copy of the deliverables with the planning board as the only screen (or
// every screen), on a shopgen shop of 20,000 open jobs (or `jobs`; today
// 2026-12-14), with or without its years of history, with the first start's
// empty password or kPassword.
std::string BoardFolder(bool history, bool password = false, bool everyScreen = false, int jobs = 20000) {
  const std::string name = std::string("bench-startup-board") + (history ? "" : "-nohistory") +
                           (password ? "-password" : "") + (everyScreen ? "-every" : "") +
                           (jobs != 20000 ? "-" + std::to_string(jobs) : "");
  const std::string folder = mirelo::test::TestBinDir() + "t/" + name + "/";
  if (fs::exists(folder + "MIRELO.DAT")) return folder;
  mirelo::shopgen::TShopParams params;
  params.history = history;
  params.jobs = jobs;
  std::vector<std::string> sql = {mirelo::shopgen::GenerateShop(params)};
  if (password)
    sql.push_back("UPDATE M_USER SET PASS_WD = " + mirelo::QuoteSql(mirelo::HashPassword(kPassword)) + ";");
  std::string error;
  const std::string data = mirelo::test::MakeDataFile(name + "-data", sql, &error);
  if (data.empty()) Fail(error);
  FillProgramFolder(name, data, [&](const std::string& file) {
    return everyScreen || fs::path(file).extension() != ".qmx" || file == "40planner.qmx";
  });
  return folder;
}

std::vector<std::string> ProgramEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v(*e);
    for (const char* drop : {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "XDG_RUNTIME_DIR="})
      if (v.rfind(drop, 0) == 0) v.clear();
    if (!v.empty()) env.push_back(v);
  }
  const std::string runtime = mirelo::test::TestBinDir() + "t/bench-startup-runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  env.push_back("DISPLAY=" + Display().Name());
  env.push_back("QT_QPA_PLATFORM=xcb");
  env.push_back("XDG_RUNTIME_DIR=" + runtime);
  return env;
}

struct TRun {
  double toLogin = 0;  // start to the login window, seconds
  double toMain = 0;   // the keys that log in to the main window, seconds
};

// The program of the folder started on the display (its events of earlier
// runs drained), with a minute to reach what the caller waits for; 0 when
// it could not be started.
pid_t StartProgram(const std::string& folder, Clock::time_point& deadline) {
  Display().Drain();
  static const std::vector<std::string> env = ProgramEnvironment();
  deadline = Clock::now() + std::chrono::seconds(60);
  return Spawn({folder + "mirelo"}, env, folder);
}

std::optional<TRun> RunOnce(const std::string& folder) {
  TDisplay& display = Display();
  Clock::time_point deadline;
  const auto start = Clock::now();
  pid_t pid = StartProgram(folder, deadline);
  if (pid == 0) return std::nullopt;
  std::optional<TRun> run;
  if (auto login = display.WaitForWindow("ログイン", deadline)) {
    const auto shown = Clock::now();
    display.LogIn(*login, "");
    const auto keys = Clock::now();
    if (display.WaitForWindow("Mirelo (", deadline)) {
      run = TRun{std::chrono::duration<double>(shown - start).count(),
                 std::chrono::duration<double>(Clock::now() - keys).count()};
    }
  }
  EndProcess(pid);
  return run;
}

// The board painted with its resources: the row headers (left of the
// chart, under the date header) hold the names.
bool WaitForBoard(xcb_window_t main, Clock::time_point deadline) {
  return Display().WaitForDarkPixels(main, 300, 200, 80, 200, 60, deadline);
}

// From the keys that log in to the board painted with its resources.
std::optional<double> RunToBoard(const std::string& folder, const std::string& password) {
  TDisplay& display = Display();
  Clock::time_point deadline;
  pid_t pid = StartProgram(folder, deadline);
  if (pid == 0) return std::nullopt;
  std::optional<double> seconds;
  if (auto login = display.WaitForWindow("ログイン", deadline)) {
    display.LogIn(*login, password);
    const auto keys = Clock::now();
    if (auto main = display.WaitForWindow("Mirelo (", deadline))
      if (WaitForBoard(*main, deadline)) seconds = std::chrono::duration<double>(Clock::now() - keys).count();
  }
  EndProcess(pid);
  return seconds;
}

// The seconds of each iteration's run, after one untimed run: the first
// start pays for the caches of the system. A run that gives none ends the
// benchmark with the failure.
void TimeRuns(benchmark::State& state, const std::function<std::optional<double>()>& run, const char* failure) {
  if (!run()) {
    state.SkipWithError(failure);
    return;
  }
  for (auto _ : state) {
    std::optional<double> seconds = run();
    if (!seconds) {
      state.SkipWithError(failure);
      return;
    }
    state.SetIterationTime(*seconds);
  }
}

// A run of the program a repetition, seven of them, in milliseconds.
void SevenRuns(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
}

// Arguments: 1 with the shop's history, 1 with a password set.
void BM_LoginToFirstBoard(benchmark::State& state) {
  const bool password = state.range(1) != 0;
  const std::string folder = BoardFolder(state.range(0) != 0, password);
  const std::string typed = password ? kPassword : "";
  TimeRuns(state, [&] { return RunToBoard(folder, typed); }, "the board did not show its resources");
}
BENCHMARK(BM_LoginToFirstBoard)
    ->ArgNames({"history", "password"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Apply(SevenRuns);

// Waits for the process to end by itself; false at the deadline (it is then
// ended).
bool WaitForEnd(pid_t pid, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return true;
    if (done < 0 && errno != EINTR) return false;
    if (Clock::now() >= deadline) {
      EndProcess(pid);
      return false;
    }
    usleep(1000);
  }
}

// The exit as a user meets it on the board's shop with its history and
// password: logged in, the first screen drawn (the board, or with every
// screen the guide, the bar's buttons), 終了 clicked and the question
// answered with Return; timed from that key to the end of the process (the
// plug-ins closed, the ini file written, the backup made and pruned).
std::optional<double> RunToExit(const std::string& folder, bool everyScreen) {
  TDisplay& display = Display();
  Clock::time_point deadline;
  pid_t pid = StartProgram(folder, deadline);
  if (pid == 0) return std::nullopt;
  auto login = display.WaitForWindow("ログイン", deadline);
  if (login) display.LogIn(*login, kPassword);
  auto main = login ? display.WaitForWindow("Mirelo (", deadline) : std::nullopt;
  const bool drawn = main && (everyScreen ? display.WaitForDarkPixels(*main, 90, 8, 900, 45, 200, deadline)
                                          : WaitForBoard(*main, deadline));
  if (!drawn) {
    EndProcess(pid);
    return std::nullopt;
  }
  display.Click(*main, 40, 28);
  auto question = display.WaitForWindow("確認", deadline);
  if (!question) {
    EndProcess(pid);
    return std::nullopt;
  }
  display.PressReturn(*question);
  const auto answered = Clock::now();
  if (!WaitForEnd(pid, deadline)) return std::nullopt;
  return std::chrono::duration<double>(Clock::now() - answered).count();
}

// Argument: 1 with every screen of the deliverables, 0 with the board alone.
// The untimed first exit also leaves a data file of 4 KiB pages.
void BM_ExitToProcessEnd(benchmark::State& state) {
  const bool everyScreen = state.range(0) != 0;
  const std::string folder = BoardFolder(true, true, everyScreen);
  TimeRuns(state, [&] { return RunToExit(folder, everyScreen); }, "the program did not exit");
}
BENCHMARK(BM_ExitToProcessEnd)
    ->ArgName("every_screen")
    ->Arg(1)
    ->Arg(0)
    ->Apply(SevenRuns);

// Where a wait is started by a click: the board's 割付 once the board is
// drawn, or the board's button on the host's bar (after the close button's
// 81 pixels, the three screens before the board, 65 pixels each) once the
// bar is drawn.
struct TWaitClick {
  bool onBoard;
  int x, y;
};
constexpr TWaitClick kAllocate{true, 124, 85};
constexpr TWaitClick kBoardButton{false, 81 + 7 + 65 * 3 + 30, 28};

// Logged in, the first screen drawn, the click made. The seconds from the
// click to the wait window mapped, -1 when it did not map within
// `patience`; nothing when the program got not so far.
std::optional<double> RunToWaitWindow(const std::string& folder, TWaitClick click, Clock::duration patience) {
  TDisplay& display = Display();
  Clock::time_point deadline;
  pid_t pid = StartProgram(folder, deadline);
  if (pid == 0) return std::nullopt;
  auto login = display.WaitForWindow("ログイン", deadline);
  if (login) display.LogIn(*login, "");
  auto main = login ? display.WaitForWindow("Mirelo (", deadline) : std::nullopt;
  const bool drawn = main && (click.onBoard ? WaitForBoard(*main, deadline)
                                            : display.WaitForDarkPixels(*main, 90, 8, 900, 45, 200, deadline));
  std::optional<double> seconds;
  if (drawn) {
    display.Drain();  // the wait windows of the start-up
    const auto clicked = Clock::now();
    display.Click(*main, click.x, click.y);
    const bool mapped = display.WaitForWindow("処理中", clicked + patience).has_value();
    seconds = mapped ? std::chrono::duration<double>(Clock::now() - clicked).count() : -1.0;
  }
  EndProcess(pid);
  return seconds;
}

// Open jobs of the shop whose 割付 takes long: half a second and more, clear
// of the wait window's delay on any machine (on the default shop of 20,000
// jobs it takes some 200 ms here).
constexpr int kLongWaitJobs = 80000;

// Argument 1: a long wait, 割付 on the board of kLongWaitJobs open jobs; the
// time to the wait window mapped. Argument 0: a short one, the board's first
// load on the seed rows; the wait window must not map: `mapped` is 1 when it
// did in the timed run (the time is 0 without).
void BM_ClickToWaitWindow(benchmark::State& state) {
  const bool longWait = state.range(0) != 0;
  const std::string folder = longWait ? BoardFolder(false, false, false, kLongWaitJobs) : ProgramFolder(false, true);
  bool mapped = false;
  TimeRuns(
      state,
      [&]() -> std::optional<double> {
        std::optional<double> seconds =
            RunToWaitWindow(folder, longWait ? kAllocate : kBoardButton, std::chrono::seconds(2));
        if (!seconds || (longWait && *seconds < 0)) return std::nullopt;
        mapped = *seconds >= 0;  // the last run is the timed one
        return std::max(*seconds, 0.0);
      },
      longWait ? "the wait window did not show" : "the program did not reach its bar");
  state.counters["mapped"] = mapped;
}
BENCHMARK(BM_ClickToWaitWindow)
    ->ArgName("long_wait")
    ->Arg(1)
    ->Arg(0)
    ->Apply(SevenRuns);

void Measure(benchmark::State& state, double TRun::*figure) {
  const std::string folder = ProgramFolder(state.range(0) != 0, state.range(1) != 0);
  static std::vector<std::string> warm;
  if (std::find(warm.begin(), warm.end(), folder) == warm.end()) {
    warm.push_back(folder);
    if (!RunOnce(folder)) {  // the first start pays for the caches of the system
      state.SkipWithError("the program did not reach its main window");
      return;
    }
  }
  for (auto _ : state) {
    std::optional<TRun> run = RunOnce(folder);
    if (!run) {
      state.SkipWithError("the program did not reach its main window");
      return;
    }
    state.SetIterationTime((*run).*figure);
  }
}

void BM_StartToLoginWindow(benchmark::State& state) { Measure(state, &TRun::toLogin); }
void BM_LoginToMainWindow(benchmark::State& state) { Measure(state, &TRun::toMain); }

void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"jobs", "wait_program"});
  for (int jobs : {0, 20000})
    for (int wait : {1, 0}) b->Args({jobs, wait});
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_StartToLoginWindow)->Apply(Cases);
BENCHMARK(BM_LoginToMainWindow)->Apply(Cases);

}  // namespace

BENCHMARK_MAIN();
