// The waits of the real program as a planner meets them: the program runs
// on a virtual X display of the benchmark's own, on the default shopgen
// shop (20,000 open jobs with their history, a password set, every screen
// in the program folder) on the shop's day, driven with real input (XTEST:
// the pointer moved onto a button and its button pressed, keys into the
// window that holds the input focus). Each figure runs from the input to
// the last change of the screen that does not recur by itself (DAMAGE on
// the root window, read by TScreenSettle): the login, each screen's first
// activation from its button, 割付 and 保存 with its question, the amount
// table by order rebuilt for unfinished and for every order, and the exit
// after every screen was opened (to the end of the process). Each
// repetition is a fresh program, after one untimed run that pays for the
// caches of the system and leaves a screenshot of each case in
// t/bench-waits/. The load average beside each figure is the counter
// "load"; a summary table ends the run.
#include <benchmark/benchmark.h>
#include <xcb/damage.h>

#include <sys/wait.h>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "screensettle.h"
#include "testsupport.h"
#include "xprogram.h"

namespace fs = std::filesystem;
using namespace mirelo::bench;

namespace {

// The program runs on the shop's day (its wall clock stopped there by
// libfaketime, its timers left on the real clock): what the screens show
// for today stays what the shop holds, whenever the benchmark runs.
// Preloaded, it comes before a sanitizer build's runtime, whose check of
// that order would stop the program at once.
std::vector<std::string> ShopDay() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string options = asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : std::string();
  return {"LD_PRELOAD=" MIRELO_FAKETIME_LIB, "FAKETIME=2026-12-14 09:00:00", "DONT_FAKE_MONOTONIC=1",
          "ASAN_OPTIONS=" + options + "verify_asan_link_order=0"};
}

const char kWaitTitle[] = "処理中";
const char kMainTitle[] = "Mirelo (";

// The host's bar: its close button, then a button per screen, 65 pixels
// apart from 8 pixels in; a container puts a bar as high under it.
constexpr int kBarHeight = 57;
constexpr int kCloseWidth = 81;
constexpr int kButtonPitch = 65;
const TArea kCloseButton{8, 8, 65, 41};

// The screens of the deliverables in the order of their files; a child
// names the container on whose bar its button lies.
struct TScreen {
  const char* key;      // the benchmark's name
  const char* caption;  // the summary's
  const char* parent;   // the container's key, or none: the host's bar
};
const TScreen kScreens[] = {
    {"guide", "操作手順", nullptr},
    {"orderentry", "受注情報", nullptr},
    {"routemaker", "工順作成", nullptr},
    {"planner", "計画立案", nullptr},
    {"masters", "基本情報", nullptr},
    {"resentry", "リソース", "masters"},
    {"calentry", "カレンダ", "masters"},
    {"hoursentry", "稼動時間", "masters"},
    {"actuals", "実績入力", nullptr},
    {"graphs", "各種グラフ", nullptr},
    {"loadgraph", "負荷グラフ", "graphs"},
    {"resamtgraph", "金額その１ グラフ", "graphs"},
    {"ordamtgraph", "金額その２ グラフ", "graphs"},
    {"reports", "各種帳票", nullptr},
    {"orderlistrep", "受注一覧", "reports"},
    {"loadrep", "山積表", "reports"},
    {"procrep", "工程表", "reports"},
    {"instrrep", "指示書", "reports"},
    {"resamtrep", "金額その１", "reports"},
    {"ordamtrep", "金額その２", "reports"},
    {"retirer", "データ退役", nullptr},
    {"aboutbox", "バージョン", nullptr},
};

const TScreen& Screen(const std::string& key) {
  for (const TScreen& s : kScreens)
    if (key == s.key) return s;
  Fail("no screen " + key);
}

bool SameBar(const TScreen& a, const TScreen& b) {
  return (a.parent == nullptr) == (b.parent == nullptr) && (a.parent == nullptr || std::string(a.parent) == b.parent);
}

// The button's place in its bar.
int ButtonIndex(const TScreen& screen) {
  int index = 0;
  for (const TScreen& s : kScreens) {
    if (&s == &screen) return index;
    index += SameBar(s, screen);
  }
  return index;
}

// The screens on the same bar, in order.
std::vector<const TScreen*> BarOf(const TScreen& screen) {
  std::vector<const TScreen*> bar;
  for (const TScreen& s : kScreens)
    if (SameBar(s, screen)) bar.push_back(&s);
  return bar;
}

// The button, and the top of what lies under its bar, in the main window.
TArea ButtonArea(const TScreen& screen) {
  const int left = (screen.parent ? 0 : kCloseWidth) + kButtonPitch * ButtonIndex(screen) + 7;
  return {left, (screen.parent ? kBarHeight : 0) + 8, kButtonPitch, 41};
}
int PanelTop(const TScreen& screen) { return (screen.parent ? 2 : 1) * kBarHeight; }

// The board's toolbar buttons (left edges) under the host's bar.
constexpr int kAllocateLeft = 112, kSaveLeft = 56;
TArea BoardButton(int left) { return {left, kBarHeight + 8, 56, 41}; }

// The amount table by order inside the reports' container: its form's
// filter column and the controls there.
constexpr int kReportTop = 2 * kBarHeight + 6;
const TArea kLatestActualBox{8, kReportTop + 300, 160, 17};
const TArea kStatusNotStarted{16, kReportTop + 422, 72, 24};
const TArea kStatusInProgress{92, kReportTop + 422, 72, 24};
const TArea kStatusFinished{168, kReportTop + 422, 72, 24};
const TArea kReloadButton{176, kReportTop + 456, 80, 24};
const TArea kReportPages{264, kReportTop + 40, 1000, 600};

double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = 0;
  in >> load;
  return load;
}

struct TFigure {
  double ms = -1;
  // The wait window mapped, first drawn and gone, from the timed input.
  double waitShown = -1, waitDrawn = -1, waitGone = -1;
};

// The case's run failed: the message says what was not seen.
struct TCaseFailure {
  std::string what;
};

// What the display showed after one input, once the screen settled.
struct TSettled {
  TScreenSettle screen;
  double now = 0;
  double LastChange() const { return screen.LastChange(now); }
  bool Changed(const TArea& area) const { return screen.Changed(area, now); }
  TFigure Figure() const {
    return {LastChange(), screen.CoverFirstShown(), screen.CoverFirstDrawn(), screen.CoverLastGone()};
  }
};

// What the benchmark watches on the display, set up once: damage on the
// root window, reported as raw rectangles, and the ping (_NET_WM_PING) that
// asks a window's program whether its event loop is free.
struct TWatch {
  uint8_t damageEvent = 0;
  xcb_atom_t protocols = 0, ping = 0;
};

xcb_atom_t InternAtom(xcb_connection_t* c, const std::string& name) {
  auto* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
  if (!reply) Fail("no atom " + name);
  const xcb_atom_t atom = reply->atom;
  free(reply);
  return atom;
}

const TWatch& Watch() {
  static const TWatch watch = [] {
    TDisplay& display = Display();
    xcb_connection_t* c = display.Connection();
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present) Fail("the display has no DAMAGE");
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    xcb_damage_create(c, xcb_generate_id(c), display.Root(), XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // Qt answers a ping on the root window to those who watch its structure.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, display.Root(), XCB_CW_EVENT_MASK, &mask);
    TWatch w;
    w.damageEvent = static_cast<uint8_t>(ext->first_event + XCB_DAMAGE_NOTIFY);
    w.protocols = InternAtom(c, "WM_PROTOCOLS");
    w.ping = InternAtom(c, "_NET_WM_PING");
    display.Sync();
    return w;
  }();
  return watch;
}

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// One run of the program: started on a copy of the program folder, its
// windows followed, the input sent and the screen watched until it
// settles. Ended with SIGTERM unless it exited.
class TSession {
 public:
  TSession(const std::string& folder, bool shots) : shots_(shots) {
    Watch();
    // The pointer over the status bar: no button of the last run's lit up
    // under it when the main window comes.
    Display().MovePointer(Display().Root(), 640, 790);
    pid_ = StartProgram(folder, deadline_, ShopDay());
    if (pid_ == 0) Fail("the program cannot be started");
    deadline_ += std::chrono::seconds(240);
    Pump([&] { return login_ != 0 || Ended(); }, "no login window");
    if (login_ == 0) throw TCaseFailure{"the program ended before its login window"};
  }
  ~TSession() { EndProcess(pid_); }
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  // The password typed and Return (from it to OK), each settled, then the
  // space bar (OK) timed to the first screen drawn in the main window.
  TSettled LogIn() {
    Display().Type(login_, kPassword);
    Settle(Clock::now());
    Key(login_, 0xff0d);
    TSettled s = Key(login_, 0x0020);
    if (main_ == 0) throw TCaseFailure{"no main window after the login"};
    Expect(s, {0, kBarHeight, 1280, 600}, "the first screen was not drawn after the login");
    return s;
  }

  // The pointer onto (x, y) of the main window, its hover drawn; then the
  // click, timed to the settled screen, which must have changed `expect`.
  TSettled Click(int x, int y, const TArea& expect, const std::string& what) {
    Display().MovePointer(main_, x, y);
    const auto moved = Clock::now();
    Pump([&] { return Clock::now() - moved > std::chrono::milliseconds(300); }, "");
    const auto input = Clock::now();
    Display().PressButton();
    TSettled s = Settle(input);
    Expect(s, expect, "the click on " + what + " changed nothing there");
    return s;
  }
  TSettled Click(const TArea& button, const TArea& expect, const std::string& what) {
    return Click(button.x + button.w / 2, button.y + button.h / 2, expect, what);
  }
  // A screen's button clicked: what lies under its bar changes.
  TSettled Open(const TScreen& screen) {
    return Click(ButtonArea(screen), {0, PanelTop(screen), 1280, 600}, std::string("the button ") + screen.caption);
  }

  // The focus to the window (as a click into it gives it), then the key,
  // timed to the settled screen.
  TSettled Key(xcb_window_t window, uint32_t keysym) {
    Focus(window);
    const auto input = Clock::now();
    Display().PressKey(keysym);
    return Settle(input);
  }

  // The program's window whose title holds `text`, mapped now; 0 when none.
  xcb_window_t Window(const std::string& text) const {
    for (const auto& [window, title] : windows_)
      if (title.find(text) != std::string::npos) return window;
    return 0;
  }
  // `area` of the main window changed.
  void Expect(const TSettled& s, const TArea& area, const std::string& failure) {
    int x = 0, y = 0, w = 0, h = 0;
    if (!Display().Geometry(main_, x, y, w, h) || !s.Changed({area.x + x, area.y + y, area.w, area.h}))
      throw TCaseFailure{failure};
  }

  // The focus to the window, then the key, timed to the process's end.
  double KeyUntilEnd(xcb_window_t window, uint32_t keysym) {
    Focus(window);
    const auto from = Clock::now();
    Display().PressKey(keysym);
    if (!WaitForEnd(pid_, deadline_)) throw TCaseFailure{"the program did not end"};
    pid_ = 0;
    return Ms(from, Clock::now());
  }

  // The whole display as t/bench-waits/<name>.png, in the run that takes
  // the screenshots.
  void Shot(const std::string& name) {
    if (!shots_) return;
    xcb_connection_t* c = Display().Connection();
    auto* image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, Display().Root(), 0, 0, 1280, 800, ~0u), nullptr);
    if (!image) return;
    const std::string folder = mirelo::test::TestBinDir() + "t/bench-waits/";
    fs::create_directories(folder);
    const QImage shot(xcb_get_image_data(image), 1280, 800, QImage::Format_RGB32);
    shot.save(QString::fromStdString(folder + name + ".png"));
    free(image);
  }

 private:
  static void Focus(xcb_window_t window) {
    if (!Display().Focus(window)) throw TCaseFailure{"the window \"" + Display().Title(window) + "\" took no focus"};
  }

  // Events until `done`, each kept in the window list (and given to the
  // screen being watched, when one is); `failure` at the deadline.
  // Left unreaped: the session's end still waits for it.
  bool Ended() const {
    siginfo_t info{};
    return waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
  }
  void Pump(const std::function<bool()>& done, const std::string& failure, TScreenSettle* screen = nullptr,
            Clock::time_point input = {}) {
    const bool ok = Display().Pump(
        deadline_,
        [&](const xcb_generic_event_t* e, Clock::time_point at) {
          if (e) Take(e, Ms(input, at), screen);
          return done();
        },
        std::chrono::milliseconds(5));
    if (!ok && !failure.empty()) throw TCaseFailure{failure};
  }

  // Until the screen has settled after the input: whenever it is quiet the
  // program is asked whether it is free (its event loop answers the ping).
  TSettled Settle(Clock::time_point input) {
    TSettled s;
    Pump(
        [&] {
          s.now = Ms(input, Clock::now());
          if (s.screen.Settled(s.now)) return true;
          if (asked_ < 0 && s.screen.Quiet(s.now)) Ping(s.now);
          return false;
        },
        "the screen did not settle", &s.screen, input);
    return s;
  }

  void Ping(double now) {
    const xcb_window_t target = main_ ? main_ : login_;
    if (target == 0) return;
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = target;
    m.type = Watch().protocols;
    m.data.data32[0] = Watch().ping;
    m.data.data32[1] = ++pingSerial_;
    m.data.data32[2] = target;
    xcb_send_event(Display().Connection(), 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(Display().Connection());
    asked_ = now;
  }

  void Take(const xcb_generic_event_t* e, double ms, TScreenSettle* screen) {
    const uint8_t type = e->response_type & 0x7f;
    TDisplay& display = Display();
    if (type == Watch().damageEvent) {
      const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(e);
      if (screen) screen->Change(ms, {d->area.x, d->area.y, d->area.width, d->area.height});
    } else if (type == XCB_MAP_NOTIFY) {
      const xcb_window_t window = reinterpret_cast<const xcb_map_notify_event_t*>(e)->window;
      const std::string title = display.Title(window);
      int x = 0, y = 0, w = 0, h = 0;
      if (title == kWaitTitle && display.Geometry(window, x, y, w, h)) {
        covers_.insert(window);
        if (screen) screen->CoverShown(window, ms, {x, y, w, h});
        return;
      }
      windows_[window] = title;
      if (title.find("ログイン") != std::string::npos) login_ = window;
      if (title.find(kMainTitle) != std::string::npos) main_ = window;
    } else if (type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY) {
      const xcb_window_t window = type == XCB_UNMAP_NOTIFY
                                      ? reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window
                                      : reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window;
      if (covers_.erase(window) && screen) screen->CoverGone(window, ms);
      windows_.erase(window);
      if (window == login_) login_ = 0;
      if (window == main_) main_ = 0;
    } else if (type == XCB_CLIENT_MESSAGE) {
      const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
      if (m->type == Watch().protocols && m->data.data32[0] == Watch().ping && m->data.data32[1] == pingSerial_ &&
          asked_ >= 0) {
        if (screen) screen->Answer(asked_, ms);
        asked_ = -1;
      }
    } else if (e->response_type == 0) {
      asked_ = -1;  // the ping's window went before it answered: ask again
    }
  }

  bool shots_;
  pid_t pid_ = 0;
  Clock::time_point deadline_;
  xcb_window_t login_ = 0, main_ = 0;
  std::map<xcb_window_t, std::string> windows_;
  std::set<xcb_window_t> covers_;
  uint32_t pingSerial_ = 0;
  double asked_ = -1;
};

// ---- The cases: what is done untimed, then the timed input. ----

// The folder of a case: every screen, or the board as the only screen; the
// board's save runs on a copy whose data file is put back before each run.
std::string EveryScreenFolder() { return BoardFolder(true, true, true); }

std::string SaveFolder() {
  const std::string folder = mirelo::test::TestBinDir() + "t/bench-waits-save/";
  if (!fs::exists(folder + "MIRELO.DAT.kept")) {
    fs::remove_all(folder);
    fs::copy(EveryScreenFolder(), folder, fs::copy_options::recursive);
    fs::copy_file(folder + "MIRELO.DAT", folder + "MIRELO.DAT.kept");
  }
  fs::copy_file(folder + "MIRELO.DAT.kept", folder + "MIRELO.DAT", fs::copy_options::overwrite_existing);
  return folder;
}

TFigure LoginCase(TSession& s, const std::string& shot) {
  TSettled settled = s.LogIn();
  s.Shot(shot);
  return settled.Figure();
}

// A screen's first activation from its button. The first screen of a bar
// is already up when its bar shows (the guide after the login, a
// container's first child with the container): its click comes back to it
// from the bar's second screen.
TFigure OpenCase(TSession& s, const TScreen& screen) {
  s.LogIn();
  if (screen.parent) s.Open(Screen(screen.parent));
  if (ButtonIndex(screen) == 0) s.Open(*BarOf(screen)[1]);
  TSettled settled = s.Open(screen);
  s.Shot(screen.key);
  return settled.Figure();
}

// 割付 on the board (untimed, its information message answered), then 保存
// to its question drawn and Return on it to the board drawn after the save.
TFigure SaveCase(TSession& s) {
  s.LogIn();
  s.Open(Screen("planner"));
  const TArea board{0, kBarHeight + 57, 1280, 500};
  s.Click(BoardButton(kAllocateLeft), board, "割付");
  if (xcb_window_t message = s.Window("情報")) s.Key(message, 0xff0d);
  TSettled asked = s.Click(BoardButton(kSaveLeft), {0, 0, 1280, 800}, "保存");
  const xcb_window_t question = s.Window("確認");
  if (question == 0) throw TCaseFailure{"保存 asked no question"};
  s.Shot("planner-save-question");
  TSettled saved = s.Key(question, 0xff0d);
  s.Expect(saved, board, "the board was not drawn after the save");
  s.Shot("planner-saved");
  TFigure figure = saved.Figure();
  figure.ms += asked.LastChange();
  return figure;
}

// The amount table by order: the filter the form starts with (完了, the
// latest actual in the last month) turned to the unfinished orders (the box
// off, 未着手 and 仕掛中 down, 完了 up: 878 orders on the default shop) or to
// every order (完了 left down: 5,185), then 再読込.
TFigure OrderAmountCase(TSession& s, bool everyOrder) {
  s.LogIn();
  s.Open(Screen("reports"));
  s.Open(Screen("ordamtrep"));
  s.Click(kLatestActualBox, kLatestActualBox, "最新実績日で絞込む");
  s.Click(kStatusNotStarted, kStatusNotStarted, "未着手");
  s.Click(kStatusInProgress, kStatusInProgress, "仕掛中");
  if (!everyOrder) s.Click(kStatusFinished, kStatusFinished, "完了");
  TSettled settled = s.Click(kReloadButton, kReportPages, "再読込");
  s.Shot(everyOrder ? "ordamtrep-every-order" : "ordamtrep-unfinished");
  return settled.Figure();
}

// Every screen opened, a container's children each, then 終了 and Return
// on its question, to the end of the process.
TFigure ExitCase(TSession& s) {
  s.LogIn();
  for (const TScreen& screen : kScreens)
    if (ButtonIndex(screen) != 0) s.Open(screen);
  s.Click(kCloseButton, {0, 0, 1280, 800}, "終了");
  const xcb_window_t question = s.Window("確認");
  if (question == 0) throw TCaseFailure{"終了 asked no question"};
  s.Shot("exit-question");
  return {s.KeyUntilEnd(question, 0xff0d)};
}

// ---- Running and reporting. ----

struct TCase {
  std::string name;     // after "BM_Wait/"
  std::string caption;  // the summary's
  std::string target;
  std::function<std::string()> folder;
  std::function<TFigure(TSession&)> run;
};

struct TRecord {
  std::vector<double> ms, load, waitShown, waitDrawn, waitGone;
};
std::vector<std::pair<const TCase*, TRecord>>& Records() {
  static std::vector<std::pair<const TCase*, TRecord>> records;
  return records;
}
bool failed = false;

// One session of the case; nothing when it failed (said on stderr).
std::optional<TFigure> RunOnce(const TCase& c, bool shots) {
  try {
    TSession session(c.folder(), shots);
    return c.run(session);
  } catch (const TCaseFailure& f) {
    std::fprintf(stderr, "%s: %s\n", c.name.c_str(), f.what.c_str());
    return std::nullopt;
  }
}

void RunCase(benchmark::State& state, const TCase* c, bool warm) {
  static std::set<const TCase*> shot;
  if (warm && shot.insert(c).second && !RunOnce(*c, true)) {
    failed = true;
    state.SkipWithError("the untimed run failed");
    return;
  }
  TRecord* record = nullptr;
  for (auto& [k, r] : Records())
    if (k == c) record = &r;
  if (!record) record = &Records().emplace_back(c, TRecord{}).second;
  for (auto _ : state) {
    const double load = LoadAverage();
    std::optional<TFigure> figure = RunOnce(*c, !warm);
    if (!figure) {
      failed = true;
      state.SkipWithError("the run failed");
      return;
    }
    state.SetIterationTime(figure->ms / 1000);
    state.counters["load"] = load;
    record->ms.push_back(figure->ms);
    record->load.push_back(load);
    if (figure->waitShown >= 0) record->waitShown.push_back(figure->waitShown);
    if (figure->waitDrawn >= 0) record->waitDrawn.push_back(figure->waitDrawn);
    if (figure->waitGone >= 0) record->waitGone.push_back(figure->waitGone);
  }
}

std::vector<TCase> Cases() {
  std::vector<TCase> cases;
  auto every = [] { return EveryScreenFolder(); };
  cases.push_back({"login/every_screen", "ログイン → 操作手順", "< 0.5 s", every,
                   [](TSession& s) { return LoginCase(s, "login-every-screen"); }});
  cases.push_back({"login/board_only", "ログイン → 計画立案 (画面は計画立案のみ)", "< 0.5 s",
                   [] { return BoardFolder(true, true); },
                   [](TSession& s) { return LoginCase(s, "login-board-only"); }});
  for (const TScreen& screen : kScreens) {
    std::string caption = screen.caption;
    if (screen.parent) caption = std::string(Screen(screen.parent).caption) + " / " + caption;
    if (ButtonIndex(screen) == 0) caption += std::string(" (") + BarOf(screen)[1]->caption + " から戻る)";
    for (const TScreen& child : kScreens)
      if (child.parent && child.parent == std::string(screen.key) && ButtonIndex(child) == 0)
        caption += std::string(" (") + child.caption + ")";
    cases.push_back({std::string("open/") + screen.key, caption, "< 0.3 s", every,
                     [&screen](TSession& s) { return OpenCase(s, screen); }});
  }
  cases.push_back({"save_after_allocation", "割付 → 保存 → 確認に Return → 盤面", "< 0.5 s",
                   [] { return SaveFolder(); }, SaveCase});
  cases.push_back({"ordamtrep/unfinished", "金額その２ 再読込 (未完了の受注)", "< 0.3 s", every,
                   [](TSession& s) { return OrderAmountCase(s, false); }});
  cases.push_back({"ordamtrep/every_order", "金額その２ 再読込 (全受注)", "< 2 s", every,
                   [](TSession& s) { return OrderAmountCase(s, true); }});
  cases.push_back({"exit/every_screen_opened", "終了 (全画面を開いた後) → プロセス終了", "< 1.5 s", every, ExitCase});
  return cases;
}

std::string Number(double v, const char* format = "%.0f") {
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A median of the runs that had one, and how many had; "—" when none.
std::string MedianOf(const std::vector<double>& v, size_t runs) {
  if (v.empty()) return "—";
  return Number(Median(v)) + (v.size() < runs ? " (" + std::to_string(v.size()) + "/" + std::to_string(runs) + ")" : "");
}

void PrintSummary() {
  if (Records().empty()) return;
  std::printf("\n| wait (real program) | target | median | min | max | load | wait window mapped / drawn / gone |\n");
  std::printf("| --- | --- | --- | --- | --- | --- | --- |\n");
  for (const auto& [c, r] : Records()) {
    const size_t n = r.ms.size();
    if (n == 0) continue;
    const std::string wait = r.waitShown.empty() ? "—"
                                                 : MedianOf(r.waitShown, n) + " / " + MedianOf(r.waitDrawn, n) +
                                                       " / " + MedianOf(r.waitGone, n) + " ms";
    std::printf("| %s | %s | %s ms | %s | %s | %s | %s |\n", c->caption.c_str(), c->target.c_str(),
                Number(Median(r.ms)).c_str(), Number(*std::min_element(r.ms.begin(), r.ms.end())).c_str(),
                Number(*std::max_element(r.ms.begin(), r.ms.end())).c_str(), Number(Median(r.load), "%.2f").c_str(),
                wait.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  static const std::vector<TCase> cases = Cases();
  // First a short one for the test run: one screen's first activation, once.
  static const TCase version = {"once/aboutbox", "バージョン (1 回)", "< 0.3 s", [] { return EveryScreenFolder(); },
                                [](TSession& s) { return OpenCase(s, Screen("aboutbox")); }};
  benchmark::RegisterBenchmark("BM_Wait/once/aboutbox", [](benchmark::State& st) { RunCase(st, &version, false); })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(1);
  for (const TCase& c : cases)
    benchmark::RegisterBenchmark(("BM_Wait/" + c.name).c_str(), [&c](benchmark::State& st) { RunCase(st, &c, true); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  return failed ? 1 : 0;
}
