// The host's start-up, login, password change and exit, run in this process
// over a data file of each test's own: RunHost blocks as the program does,
// while a script of steps, ticking on a timer, waits for each window and
// types into it with QTest; messages are answered through the message
// library's test hook. The clock stands at 2026-12-14 08:30.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/commatext.h"
#include "widgets/common.h"
#include "core/database.h"
#include "datafile.h"
#include "frmlogin.h"
#include "frmroot.h"
#include "hoststartup.h"
#include "core/noteboxcall.h"
#include "noteboxhook.h"
#include "processes.h"
#include "core/password.h"
#include "core/sqlhelpers.h"
#include "passwordhash.h"
#include "widgets/plugincontrol.h"
#include "core/query.h"
#include "qtprint.h"
#include "smallshop.h"
#include "testsupport.h"
#include "core/valstorecall.h"

using namespace mirelo;
using mirelo::test::NoteLine;
using mirelo::test::NoteMessage;
using mirelo::test::TestBinDir;
namespace fs = std::filesystem;

namespace {

// The line colours that a message's lines are compared against.
constexpr int32_t kRed = TNoteboxCall::clRed;
constexpr int32_t kBlack = TNoteboxCall::clBlack;
// The name the exit backup takes at the fixed clock's minute: twelve digits of year, month, day,
// hour and minute, then ".dat".
const char* const kBackupName = "202612140830.dat";

// Finds the first top-level widget with this object name that is shown. A window that is hidden or
// not made yet gives nullptr, so the step waiting for it keeps waiting.
QWidget* Visible(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

QLineEdit* Edit(QWidget* form, const char* name) { return form->findChild<QLineEdit*>(name); }

// Clears first so earlier text is not kept, then types through key events so the edit's own key
// handling runs.
void Type(QWidget* form, const char* edit, const std::string& text) {
  Edit(form, edit)->clear();
  QTest::keyClicks(Edit(form, edit), QString::fromStdString(text));
}

void Click(QWidget* form, const char* button) {
  QTest::mouseClick(form->findChild<QAbstractButton*>(button), Qt::LeftButton);
}

// Steps run while RunHost blocks: each waits until its window is there, then
// acts on it. A step that never comes, or a window left over once all steps
// ran, fails the test and is closed, so that RunHost always returns.
class Script {
 public:
  // Adds a step after those already given and returns the script so calls can be chained.
  Script& Then(const char* window, std::function<void(QWidget*)> act) {
    steps_.push_back({window, std::move(act)});
    return *this;
  }

  // A 10 ms timer fires inside RunHost's own event loop and also inside any modal loop a step
  // opens, such as a message or a dialog. busy_ stops a tick from starting while another tick's
  // action is still blocked. After RunHost returns, every step must have been reached.
  void Run(const THostPlaces& places, const TClock& clock, test::NoteboxHook& hook) {
    QTimer timer;
    QElapsedTimer clockOfSteps;
    clockOfSteps.start();
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (busy_) return;
      busy_ = true;
      Tick(clockOfSteps, hook);
      busy_ = false;
    });
    timer.start(10);
    // RunHost blocks here until the host exits; 0 is its normal end.
    EXPECT_EQ(RunHost(places, clock), 0);
    EXPECT_EQ(next_, steps_.size()) << "steps not reached; the last one waited for "
                                    << (next_ < steps_.size() ? steps_[next_].window : "");
  }

 private:
  struct Step {
    const char* window;
    std::function<void(QWidget*)> act;
  };

  // The next step's window being shown consumes the step before its action runs, and it restarts
  // that step's 60-second wait. Once all steps ran, nothing is done until the login and root
  // windows are both gone. Any other case is a failure: later messages are answered with the first
  // button, and the windows are closed so RunHost can return.
  void Tick(QElapsedTimer& elapsed, test::NoteboxHook& hook) {
    if (next_ < steps_.size()) {
      if (QWidget* w = Visible(steps_[next_].window)) {
        // Advancing before the action means an action that blocks or fails is not run a second
        // time by a later tick.
        ++next_;
        elapsed.restart();
        steps_[next_ - 1].act(w);
        return;
      }
      if (elapsed.elapsed() < 60000) return;
    } else if (!Visible("FrmLogin") && !Visible("FrmRoot")) {
      return;
    }
    ADD_FAILURE() << "a window that no step expects, or a step that never came";
    hook.Press(1);
    if (auto* login = qobject_cast<QDialog*>(Visible("FrmLogin"))) login->reject();
    if (QWidget* root = Visible("FrmRoot")) root->close();
    // Setting next_ to one past the number of steps makes Run's count check fail. It also keeps
    // this test from waiting on any later step.
    next_ = steps_.size() + 1;
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  bool busy_ = false;
};

class HostStart : public ::testing::Test {
 protected:
  // The value store is shared by the host and the tests, so it is emptied first. Messages are
  // answered with their first button unless a test says otherwise.
  void SetUp() override {
    store_.ClearValue();
    hook_.Press(1);
  }

  // The places of the test program with a data file, ini file and backup
  // folder in t/<name>/.
  THostPlaces Places(const std::string& name, const std::vector<std::string>& sql = {}) {
    std::string error;
    // The data file's path is relative to the test program folder; later tests prefix TestBinDir()
    // to reach it. The ini file and backup folder are given as full paths.
    std::string file = test::MakeDataFile(name, sql, &error);
    EXPECT_FALSE(file.empty()) << error;
    THostPlaces places = THostPlaces::OfProgram();
    places.dataFile = file;
    places.iniFile = TestBinDir() + "t/" + name + "/mirelo.ini";
    places.backupFolder = TestBinDir() + "t/" + name + "/backup/";
    return places;
  }

  // Returns the sorted names of the regular ".dat" files only, so a folder named like a backup is
  // left out. A missing folder gives an empty list through the error code instead of throwing.
  static std::vector<std::string> DatFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
      if (e.is_regular_file() && e.path().extension() == ".dat") names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Every line of every message so far, to look for what must never show.
  std::string AllMessageText() const {
    std::string all;
    for (const NoteMessage& m : hook_.Messages())
      for (const NoteLine& l : m.lines) all += l.text + "\n";
    return all;
  }

  TFixedClock clock_{TDateTimeEx::FromParts(2026, 12, 14, 8, 30)};
  TValStoreCall store_;
  test::NoteboxHook hook_;
};

TEST_F(HostStart, FirstStartLogsInWithTheEmptyPasswordShowsThePluginsAndBacksUp) {
  // MRL_TEST_MARK's REC_CT must reach the value store by its SYS_ID. The NAME row pairs a term
  // with a replacement, which later shows in a button's hint.
  THostPlaces places = Places("host-first", {"INSERT INTO M_SYSTEM (SYS_ID, REC_TP, REC_CT, REMARK) VALUES "
                                             "('MRL_TEST_MARK', 'SYSTEM', '42', 'mark'), "
                                             "('MRL_WORD', 'NAME', '試験', 'テスト');"});
  Script script;
  script
      .Then("FrmLogin",
            [&](QWidget* login) {
              EXPECT_EQ(login->windowTitle().toStdString(), "Mirelo ログイン");
              // With no ini file yet, the attention label shows. The user-name edit is hidden but
              // already holds the default user. The system values are stored before any login.
              EXPECT_TRUE(login->findChild<QLabel*>("LblAttention")->isVisible()) << "no ini file yet";
              EXPECT_FALSE(Edit(login, "EdtUserName")->isVisible());
              EXPECT_EQ(Edit(login, "EdtUserName")->text().toStdString(), "!QUORNSYS!");
              EXPECT_EQ(store_.FindValue("SYSTEM_NAME"), "Mirelo");
              EXPECT_EQ(store_.FindValue("SYSTEM_VERSION"), "1.06.10.19");
              EXPECT_EQ(store_.FindValue("SYSTEM_PATH"), TestBinDir());
              EXPECT_EQ(store_.FindValue("SYSTEM_EXENAME"), places.programFile);
              EXPECT_EQ(store_.FindValue("MRL_TEST_MARK"), "42");
              EXPECT_EQ(store_.FindValue("MRL_BACKDAYS"), "180");
              // REPLACE_STRINGS is a comma text of pairs, each pair itself a comma text, with the
              // REMARK first and the REC_CT second.
              EXPECT_EQ(store_.FindValue("REPLACE_STRINGS"), ToCommaText({ToCommaText({"テスト", "試験"})}));
              // The default user's password is empty, so OK alone logs in.
              Click(login, "BtnOK");
            })
      .Then("FrmRoot", [&](QWidget* root) {
        EXPECT_EQ(store_.FindValue("USER_NAME"), "!QUORNSYS!");
        EXPECT_EQ(store_.FindValue("USER_TYPE"), "0");
        std::vector<std::string> present;
        // The expected operations are the ".qmx" names of the program folder in upper case, in the
        // order ListFolder gives them.
        for (std::string name : test::ListFolder(TestBinDir()))
          if (name.size() > 4 && name.substr(name.size() - 4) == ".qmx") {
            std::transform(name.begin(), name.end(), name.begin(), ::toupper);
            present.push_back(name);
          }
        EXPECT_EQ(FromCommaText(store_.FindValue("USER_OPERATION")), present);
        // Every plug-in of the folder that opened has its button.
        TPluginControl& loader = PluginControl();
        int opened = 0;
        // A plug-in that failed to open gets no button, so the button count must equal the records
        // in the Opened state.
        for (const TPluginRecord& r : loader.Records()) opened += r.state == TPluginRecord::State::Opened;
        EXPECT_EQ(loader.Count(), opened);
        std::vector<std::string> captions, hints;
        for (int i = 0; i < loader.Count(); ++i) {
          captions.push_back(loader.GetButton(i)->text().toStdString());
          hints.push_back(loader.GetButton(i)->toolTip().toStdString());
        }
        for (const char* c : {"第一", "第二", "最小"})
          EXPECT_NE(std::find(captions.begin(), captions.end(), c), captions.end()) << c;
        EXPECT_NE(std::find(hints.begin(), hints.end(), "第一の試験画面"), hints.end())
            << "the data file's terminology reaches the buttons";
        // Closing raises the exit question. The first button answers it, and the host exits.
        root->close();
      });
  script.Run(places, clock_, hook_);

  // The exit left a backup that opens with the key and holds the data, and
  // released the lock.
  EXPECT_EQ(DatFiles(places.backupFolder), std::vector<std::string>{kBackupName});
  TDatabase db;
  // The backup opens with a path relative to the program folder. CheckIndex checks its indexes
  // before the forced close.
  ASSERT_EQ(db.OpenDatabase("t/host-first/backup/" + std::string(kBackupName)), "");
  TQuery query(&db);
  ASSERT_TRUE(query.OpenRecordSet("SELECT REC_CT FROM M_SYSTEM WHERE SYS_ID = 'MRL_TEST_MARK'"));
  EXPECT_EQ(query.Fetch("REC_CT"), "42");
  query.CheckIndex();
  db.ForceCloseDatabase();
  EXPECT_TRUE(fs::exists(places.iniFile));
  TCommon other;
  // The check succeeds only once the host has given up its instance lock.
  EXPECT_TRUE(other.DualBootCheck(kHostMutexName)) << "the instance lock is released at the end";
}

TEST_F(HostStart, AWrongPasswordIsRefusedAndACancelledLoginStillBacksUp) {
  THostPlaces places = Places("host-wrong");
  Script script;
  script.Then("FrmLogin", [&](QWidget* login) {
    Type(login, "EdtPassWord", "secret");
    // Clearing just before the click leaves the refusal as the only message counted.
    hook_.Clear();
    Click(login, "BtnOK");
    ASSERT_EQ(hook_.Messages().size(), 1u);
    EXPECT_EQ(hook_.Messages()[0].kind, kNoteboxInfo);
    EXPECT_EQ(hook_.Messages()[0].lines,
              (std::vector<NoteLine>{{"\"パスワード\"", kRed}, {"", kBlack}, {"パスワードが一致しません。", kBlack}}));
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(login->focusWidget(), Edit(login, "EdtPassWord"));
    Click(login, "BtnCancel");
  });
  script.Run(places, clock_, hook_);
  EXPECT_EQ(store_.FindValue("USER_NAME"), "");
  EXPECT_EQ(DatFiles(places.backupFolder), std::vector<std::string>{kBackupName});
}

// A hashed password is checked while the window and its plug-ins are made
// out of sight: a wrong one leaves nothing of them (no window, no plug-in,
// no user values, no ini file), the right one shows them as made.
TEST_F(HostStart, AWrongPasswordLeavesNothingOfTheSessionMadeWhileItWasChecked) {
  THostPlaces places = Places(
      "host-hashed", {"UPDATE M_USER SET PASS_WD = " + QuoteSql(HashPassword("kumo2026")) + ";"});
  // Counts every FrmRoot, shown or not, because the root window is made out of sight while the
  // password is checked.
  auto roots = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += w->objectName() == "FrmRoot";
    return n;
  };
  Script script;
  script
      .Then("FrmLogin",
            [&](QWidget* login) {
              Type(login, "EdtPassWord", "kumo2025");
              hook_.Clear();
              Click(login, "BtnOK");
              ASSERT_EQ(hook_.Messages().size(), 1u) << AllMessageText();
              EXPECT_EQ(hook_.Messages()[0].lines[2].text, "パスワードが一致しません。");
              EXPECT_TRUE(login->isVisible());
              EXPECT_EQ(roots(), 0) << "the window made meanwhile is gone";
              EXPECT_EQ(PluginControl().Count(), 0) << "and its plug-ins closed";
              for (const char* key : {"USER_NAME", "USER_TYPE", "USER_OPERATION"})
                EXPECT_EQ(store_.FindValue(key), "") << key;
              // The ini file is written only by a login that succeeds.
              EXPECT_FALSE(fs::exists(places.iniFile));
              Type(login, "EdtPassWord", "kumo2026");
              Click(login, "BtnOK");
            })
      .Then("FrmRoot", [&](QWidget* root) {
        EXPECT_EQ(roots(), 1);
        EXPECT_EQ(store_.FindValue("USER_NAME"), "!QUORNSYS!");
        EXPECT_FALSE(store_.FindValue("USER_OPERATION").empty());
        EXPECT_TRUE(static_cast<TFrmRoot*>(root)->PluginsLoaded());
        EXPECT_GT(PluginControl().Count(), 0) << "the plug-ins made while the password was checked";
        root->close();
      });
  script.Run(places, clock_, hook_);
  EXPECT_TRUE(fs::exists(places.iniFile));
  EXPECT_EQ(DatFiles(places.backupFolder), std::vector<std::string>{kBackupName});
}

// The stored value must still be accepted for "mirelo", as the test's own comment says. The whole
// login is done with keys: Escape is ignored, and the six typed characters show as six asterisks.
// Return in the password edit moves focus to OK, and a second Return logs in.
TEST_F(HostStart, TheKeyboardAloneLogsIn) {
  // The original encoding of "mirelo", as an old data file holds it.
  THostPlaces places =
      Places("host-keys", {"UPDATE M_USER SET PASS_WD = '0288B8BEC6A89C84' WHERE USR_ID = '!QUORNSYS!';"});
  hook_.Clear();
  Script script;
  script
      .Then("FrmLogin",
            [&](QWidget* login) {
              QLineEdit* password = Edit(login, "EdtPassWord");
              ASSERT_TRUE(QTest::qWaitForWindowActive(login));
              ASSERT_EQ(QApplication::focusWidget(), password);
              QTest::keyClick(password, Qt::Key_Escape);
              EXPECT_TRUE(login->isVisible()) << "Escape does not end the login";
              QTest::keyClicks(password, QStringLiteral("mirelo"));
              EXPECT_EQ(password->displayText(), QStringLiteral("******"));
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
              EXPECT_EQ(QApplication::focusWidget(), login->findChild<QAbstractButton*>("BtnOK"));
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            })
      .Then("FrmRoot", [&](QWidget* root) {
        EXPECT_EQ(store_.FindValue("USER_NAME"), "!QUORNSYS!");
        root->close();
      });
  script.Run(places, clock_, hook_);
  // The only message of the run is the exit question raised when the root window closes.
  ASSERT_EQ(hook_.Messages().size(), 1u) << AllMessageText();
  EXPECT_EQ(hook_.Messages()[0].lines[2].text, "終了します。よろしいですか？");
}

// The exit question over the real planning board: a plan it has not saved
// is named above the question; undone back to what was loaded, or saved,
// the question is the plain one again.
TEST_F(HostStart, TheExitQuestionNamesAPlanTheBoardHasNotSaved) {
  // Points the cache at a fresh folder of the test's own, so nothing cached by another run reaches
  // the board.
  setenv("XDG_CACHE_HOME", test::FreshFolder("host-unsaved-cache").c_str(), 1);
  THostPlaces places = Places("host-unsaved", {test::kSmallShop});
  const std::vector<NoteLine> plain = {{"終了確認", kRed}, {"", kBlack}, {"終了します。よろしいですか？", kBlack}};
  std::vector<NoteLine> warned = plain;
  // The warning goes between the blank line and the question, making four lines: title, blank, red
  // warning, question.
  warned.insert(warned.begin() + 2, {"計画立案画面の変更は保存されていません。", kRed});
  // Answering with the second button refuses the exit, so close() returns false and the window
  // stays open. The first button is set again afterwards so the final close still ends the host.
  // The result is the last message's lines, or none if no message came.
  auto askExit = [&](QWidget* root) {
    hook_.Clear();
    hook_.Press(2);
    EXPECT_FALSE(root->close());
    hook_.Press(1);
    return hook_.Messages().empty() ? std::vector<NoteLine>{} : hook_.Messages().back().lines;
  };
  Script script;
  script.Then("FrmLogin", [&](QWidget* login) { Click(login, "BtnOK"); })
      .Then("FrmRoot", [&](QWidget* root) {
        TPluginControl& loader = PluginControl();
        for (int i = 0; i < loader.Count(); ++i)
          if (loader.GetButton(i)->text() == QStringLiteral("計画立案")) loader.GetButton(i)->click();
        ASSERT_NE(root->findChild<QWidget*>("SpbAuto"), nullptr) << "the board is open";
        EXPECT_EQ(askExit(root), plain) << "nothing changed yet";
        // Each button changes whether the board's plan differs from what was loaded or saved, and
        // the exit question must follow. Save raises its own question, which the first button
        // answers.
        Click(root, "SpbAuto");
        EXPECT_EQ(askExit(root), warned) << "after 割付";
        Click(root, "SpbUndo");
        EXPECT_EQ(askExit(root), plain) << "undone to the plan as loaded";
        Click(root, "SpbRedo");
        EXPECT_EQ(askExit(root), warned) << "redone";
        Click(root, "SpbSave");  // its question answered yes
        EXPECT_EQ(askExit(root), plain) << "saved";
        root->close();
      });
  script.Run(places, clock_, hook_);
  // The board's unsaved mark must be gone from the value store once the host has ended.
  EXPECT_EQ(store_.FindValue(kPlanUnsavedKey), "") << "the board's mark goes with it";
}

// The checks of a new password, each stopping before anything is stored.
struct ChangeCase {
  const char* now;
  const char* next;
  const char* next2;
  const char* line;  // the first black line of the message
};
// Each row is refused with its own first black line. A wrong current password, a confirmation that
// differs, and a blank, tab, full-width character or DEL in the new password are all turned down.
const ChangeCase kRefusedChanges[] = {
    {"x", "abc", "abc", "パスワードが一致しません。"},
    {"", "abc", "abd", "\"変更後のパスワード\" と \"変更後のパスワード(確認)\" が一致しません。"},
    {"", "a b", "a b", "パスワードに使用することができない文字が混入しています。"},
    {"", "a\tb", "a\tb", "パスワードに使用することができない文字が混入しています。"},
    {"", "パス", "パス", "パスワードに使用することができない文字が混入しています。"},
    {"", "a\x7f", "a\x7f", "パスワードに使用することができない文字が混入しています。"},
};

// Joins the password and its update time with "|" so that one comparison checks both. The user's
// value before any change must stay the same while each change is refused.
std::string StoredPassword() {
  TQuery query(Database);
  EXPECT_TRUE(query.OpenRecordSet("SELECT PASS_WD, UD_DT FROM M_USER WHERE USR_ID = '!QUORNSYS!'"));
  return query.Fetch("PASS_WD") + "|" + query.Fetch("UD_DT");
}

TEST_F(HostStart, APasswordChangeStoresAHashAndOnlyTheNewPasswordLogsIn) {
  const std::string fresh = "Abc!~9";
  THostPlaces places = Places("host-change");
  std::string stored;
  Script first;
  first
      .Then("FrmLogin",
            [&](QWidget* login) {
              // Change mode makes the dialog the change height, moves focus to the
              // current-password edit and disables the login edit. A picture of the dialog is
              // saved into the test's folder.
              auto* dialog = static_cast<TFrmLogin*>(login);
              Click(login, "BtnChange");
              EXPECT_TRUE(dialog->ChangeMode());
              EXPECT_EQ(login->height(), TFrmLogin::kChangeHeight);
              EXPECT_EQ(login->focusWidget(), Edit(login, "EdtNow"));
              EXPECT_FALSE(Edit(login, "EdtPassWord")->isEnabled());
              login->grab().save(QString::fromStdString(TestBinDir() + "t/host-change/change.png"));
              for (const ChangeCase& c : kRefusedChanges) {
                Edit(login, "EdtNow")->setText(QString::fromUtf8(c.now));
                Edit(login, "EdtNext")->setText(QString::fromUtf8(c.next));
                Edit(login, "EdtNext2")->setText(QString::fromUtf8(c.next2));
                hook_.Clear();
                Click(login, "BtnDoChange");
                ASSERT_EQ(hook_.Messages().size(), 1u) << c.next;
                const NoteMessage& m = hook_.Messages()[0];
                EXPECT_EQ(m.kind, kNoteboxInfo);
                // Finds the first black line that has text, which skips the blank line between the
                // title and the reason.
                auto black = std::find_if(m.lines.begin(), m.lines.end(),
                                          [](const NoteLine& l) { return l.color == kBlack && !l.text.empty(); });
                ASSERT_NE(black, m.lines.end());
                EXPECT_EQ(black->text, c.line) << c.next;
                EXPECT_EQ(StoredPassword(), "0000|");
              }
              // "!" and "~" are allowed; the question is answered with its first button.
              Type(login, "EdtNow", "");
              Type(login, "EdtNext", fresh);
              Type(login, "EdtNext2", fresh);
              hook_.Clear();
              Click(login, "BtnDoChange");
              // A good change shows the question first and then, once the first button has
              // answered it, the confirmation. It then leaves change mode and returns to the login
              // height.
              ASSERT_EQ(hook_.Messages().size(), 2u);
              EXPECT_EQ(hook_.Messages()[0].kind, kNoteboxQuestion2);
              EXPECT_EQ(hook_.Messages()[0].lines[2].text, "変更します。よろしいですか？");
              EXPECT_EQ(hook_.Messages()[1].lines[2].text, "変更されました。");
              EXPECT_FALSE(dialog->ChangeMode());
              EXPECT_EQ(login->height(), TFrmLogin::kLoginHeight);
              // Read here while the host still has the data file open.
              stored = StoredPassword();
              // The old password no longer logs in.
              Type(login, "EdtPassWord", "");
              hook_.Clear();
              // The old, empty password must now be refused.
              Click(login, "BtnOK");
              ASSERT_EQ(hook_.Messages().size(), 1u);
              EXPECT_EQ(hook_.Messages()[0].lines[2].text, "パスワードが一致しません。");
              Type(login, "EdtPassWord", fresh);
              Click(login, "BtnOK");
            })
      .Then("FrmRoot", [&](QWidget* root) { root->close(); });
  first.Run(places, clock_, hook_);

  // A salted hash and the time of the change; neither the password nor its
  // old encoding, and no message ever showed any of them.
  EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u) << stored;
  EXPECT_EQ(stored.substr(stored.find('|')), "|2026/12/14 08:30:00");
  EXPECT_EQ(stored.find(fresh), std::string::npos);
  // The stored value must hold neither the new password nor TPassword's encoding of it.
  EXPECT_EQ(stored.find(TPassword(fresh).Encoded()), std::string::npos);
  std::string shown = AllMessageText();
  EXPECT_EQ(shown.find(fresh), std::string::npos);
  EXPECT_EQ(shown.find("$argon2"), std::string::npos);

  // The next start takes the new password only.
  hook_.Clear();
  Script second;
  second
      .Then("FrmLogin",
            [&](QWidget* login) {
              // The first run wrote the ini file, so the attention label stays hidden.
              EXPECT_FALSE(login->findChild<QLabel*>("LblAttention")->isVisible()) << "the ini file exists now";
              Type(login, "EdtPassWord", "");
              Click(login, "BtnOK");
              EXPECT_TRUE(login->isVisible());
              Type(login, "EdtPassWord", fresh);
              Click(login, "BtnOK");
            })
      .Then("FrmRoot", [&](QWidget* root) { root->close(); });
  second.Run(places, clock_, hook_);
  // Cleared before the second run, so only the refusal of the empty password and the exit question
  // remain.
  ASSERT_EQ(hook_.Messages().size(), 2u);  // the refusal and the exit question
  EXPECT_EQ(hook_.Messages()[0].lines[2].text, "パスワードが一致しません。");
}

// Eleven old backups and the new one make twelve. Keeping the newest ten by name removes older[0]
// and older[1]; the first of these has lost its write permission and still goes. A folder ending
// in ".dat" and a file of another extension are left alone.
TEST_F(HostStart, AnExitKeepsTheNewestTenBackups) {
  THostPlaces places = Places("host-prune");
  fs::create_directories(places.backupFolder + "old.dat");  // a folder takes no part
  std::vector<std::string> older;
  for (int i = 0; i < 11; ++i) {
    char name[32];
    // "%02d" gives 00 to 10, so the eleven names sort in the order they are made and all sort
    // before kBackupName.
    std::snprintf(name, sizeof name, "2020010100%02d.dat", i);
    older.push_back(name);
    test::WriteFileBytes(places.backupFolder + name, "old");
  }
  test::WriteFileBytes(places.backupFolder + "notes.txt", "kept");
  fs::permissions(places.backupFolder + older[0], fs::perms::owner_write, fs::perm_options::remove);
  Script script;
  script.Then("FrmLogin", [&](QWidget* login) { Click(login, "BtnCancel"); });
  script.Run(places, clock_, hook_);

  std::vector<std::string> newest(older.begin() + 2, older.end());
  newest.push_back(kBackupName);
  EXPECT_EQ(DatFiles(places.backupFolder), newest) << "twelve before pruning, the oldest by name go, read-only too";
  EXPECT_TRUE(fs::exists(places.backupFolder + "notes.txt"));
  EXPECT_TRUE(fs::is_directory(places.backupFolder + "old.dat"));
}

// The data file is named relative to the program folder and does not exist. The start must end
// with one stop message, show no login, and create neither the file nor a backup.
TEST_F(HostStart, AMissingDataFileGivesTheStartupError) {
  THostPlaces places = THostPlaces::OfProgram();
  test::FreshFolder("host-missing");
  places.dataFile = "t/host-missing/MIRELO.DAT";
  places.iniFile = TestBinDir() + "t/host-missing/mirelo.ini";
  places.backupFolder = TestBinDir() + "t/host-missing/backup/";
  hook_.Clear();
  Script none;  // no login may show
  none.Run(places, clock_, hook_);
  ASSERT_EQ(hook_.Messages().size(), 1u);
  const NoteMessage& m = hook_.Messages()[0];
  EXPECT_EQ(m.kind, kNoteboxStop);
  ASSERT_EQ(m.lines.size(), 3u);
  EXPECT_FALSE(m.lines[0].text.empty());
  EXPECT_EQ(m.lines[0].color, kRed);
  EXPECT_EQ(m.lines[2], (NoteLine{"システムを起動することができません。処理を終了します。", kBlack}));
  EXPECT_FALSE(fs::exists(TestBinDir() + places.dataFile)) << "the open never creates the file";
  EXPECT_TRUE(DatFiles(places.backupFolder).empty());
}

// ---- Data safety: the backups survive a bad data file, failures are said,
// files are private, and what a killed run left goes at the next start.

constexpr int32_t kBlue = TNoteboxCall::clBlue;

// lstat does not follow links, so a link's own mode would be read. A missing path gives 0.
unsigned ModeOf(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Gives each start its own minute, and so the backup name that start would use.
TDateTimeEx Minute(int n) { return TDateTimeEx::FromParts(2026, 12, 14, 8, 30 + n); }

// The one message of a start that refused its data file.
void ExpectStartRefusal(const std::vector<NoteMessage>& messages, const std::string& first) {
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, kNoteboxStop);
  EXPECT_EQ(messages[0].lines, (std::vector<NoteLine>{{first, kRed},
                                                      {"", kBlack},
                                                      {"システムを起動することができません。処理を終了します。", kBlack}}));
}

// The one message of an exit whose backup failed; the reason is its third line.
std::string BackupWarningReason(const std::vector<NoteMessage>& messages) {
  EXPECT_EQ(messages.size(), 1u);
  if (messages.size() != 1 || messages[0].lines.size() != 5) return "(no warning)";
  const NoteMessage& m = messages[0];
  EXPECT_EQ(m.kind, kNoteboxWarn);
  EXPECT_EQ(m.lines[0], (NoteLine{"バックアップを作成できませんでした。", kRed}));
  EXPECT_EQ(m.lines[4], (NoteLine{"データファイルは変更されていません。", kBlue}));
  return m.lines[2].text;
}

// Ten good backups already fill the kept ten. Each of the ten refused starts, every one at a new
// minute, must neither write a backup of the empty file nor prune a good one. Afterwards every
// backup must hold the good bytes and the data file must still be empty.
TEST_F(HostStart, AnEmptyDataFileIsRefusedTenTimesAndEveryGoodBackupStays) {
  THostPlaces places = Places("host-empty");
  const std::string data = TestBinDir() + places.dataFile;
  const std::string good = test::ReadFileBytes(data);
  fs::create_directories(places.backupFolder);
  std::vector<std::string> backups;
  for (int i = 0; i < 10; ++i) {
    backups.push_back("20261213080" + std::to_string(i) + ".dat");
    test::WriteFileBytes(places.backupFolder + backups.back(), good);
  }
  test::WriteFileBytes(data, "");
  for (int start = 0; start < 10; ++start) {
    SCOPED_TRACE(start);
    clock_.Set(Minute(start));
    hook_.Clear();
    Script none;  // no login may show
    none.Run(places, clock_, hook_);
    ExpectStartRefusal(hook_.Messages(), "データファイル " + data + " は空です。");
  }
  EXPECT_EQ(DatFiles(places.backupFolder), backups);
  for (const std::string& name : backups) EXPECT_EQ(test::ReadFileBytes(places.backupFolder + name), good) << name;
  EXPECT_EQ(fs::file_size(data), 0u);
}

TEST_F(HostStart, AFileWithoutTheSystemsTablesIsRefused) {
  // Dropping one of the system's tables makes the file fail the start's check, with the missing
  // table named in the reason.
  THostPlaces places = Places("host-foreign", {"DROP TABLE M_MNFPTNDETAIL;"});
  hook_.Clear();
  Script none;
  none.Run(places, clock_, hook_);
  ExpectStartRefusal(hook_.Messages(), "データファイル " + TestBinDir() + places.dataFile +
                                           " はこのシステムのデータファイルではありません (表 M_MNFPTNDETAIL がありません)。");
  EXPECT_TRUE(DatFiles(places.backupFolder).empty());
}

TEST_F(HostStart, ABackupFolderThatMayNotBeWrittenIsSaidAndTheDataFileStays) {
  THostPlaces places = Places("host-readonly");
  const std::string data = TestBinDir() + places.dataFile;
  const std::string before = test::ReadFileBytes(data);
  fs::create_directories(places.backupFolder);
  // With the folder read and execute only, the exit cannot write its backup. The reason must name
  // the backup's full path, and the data file must keep its bytes.
  fs::permissions(places.backupFolder, fs::perms::owner_read | fs::perms::owner_exec);
  {
    test::PermissionsBind bind;  // root too
    hook_.Clear();
    Script script;
    script.Then("FrmLogin", [&](QWidget* login) { Click(login, "BtnCancel"); });
    script.Run(places, clock_, hook_);
  }
  fs::permissions(places.backupFolder, fs::perms::owner_all);
  std::string reason = BackupWarningReason(hook_.Messages());
  EXPECT_NE(reason.find(places.backupFolder + kBackupName), std::string::npos) << reason;
  EXPECT_EQ(test::ReadFileBytes(data), before);
  EXPECT_TRUE(test::ListFolder(places.backupFolder).empty());
}

// A page of the calendar overwritten: the file opens and the login works,
// but the exit's compaction reads the page. No backup, and none of the eleven
// older ones is pruned for it.
TEST_F(HostStart, ADamagedPageGivesNoBackupAndPrunesNothing) {
  // 3000 calendar rows, each with 100 random bytes made hex, make the file large. The 64 bytes
  // overwritten at its middle then land inside the calendar's pages, which the login never reads.
  THostPlaces places = Places(
      "host-damaged", {"INSERT INTO M_CALENDAR (REC_DT, HOL_FG, REMARK) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                       "SELECT i + 1 FROM n WHERE i < 3000) SELECT printf('%08d', i), 1, hex(randomblob(100)) FROM n;"});
  const std::string data = TestBinDir() + places.dataFile;
  std::string damaged = test::ReadFileBytes(data);
  damaged.replace(damaged.size() / 2, 64, std::string(64, 'x'));
  test::WriteFileBytes(data, damaged);
  fs::create_directories(places.backupFolder);
  std::vector<std::string> older;
  for (int i = 0; i < 11; ++i) {
    // Eleven names with a two-digit minute 00 to 10, all sorting before kBackupName. They would be
    // pruned to ten if a backup had been written.
    older.push_back("2026121308" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".dat");
    test::WriteFileBytes(places.backupFolder + older.back(), "old");
  }
  hook_.Clear();
  Script script;
  script.Then("FrmLogin", [&](QWidget* login) { Click(login, "BtnCancel"); });
  script.Run(places, clock_, hook_);
  std::string reason = BackupWarningReason(hook_.Messages());
  EXPECT_NE(reason.find("malformed"), std::string::npos) << reason;
  EXPECT_EQ(DatFiles(places.backupFolder), older);
  EXPECT_EQ(test::ReadFileBytes(data), damaged);
}

TEST_F(HostStart, AFullDiskIsSaidAndTheDataFileStays) {
  THostPlaces places = Places("host-full");
  const std::string data = TestBinDir() + places.dataFile;
  const std::string before = test::ReadFileBytes(data);
  // Files of the child may not grow past 16 KB: the backup cannot be written.
  std::string output;
  // The child's open files may not grow past 16 KB, so writing the backup fails the way a full
  // disk does. The child prints each message as "message N" and then its lines, each with its
  // colour.
  int status = test::RunWithFileLimit("hostchild", {places.dataFile, "t/host-full/"}, 16 * 1024, &output);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                 << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("message 3\n0000ff バックアップを作成できませんでした。\n"), std::string::npos) << output;
  // The reason reads as every other full disk does, not as an error of SQL.
  EXPECT_NE(output.find("\n000000 ディスクの空きが足りないため、データファイルに書き込めません。空き容量を確かめてください。("),
            std::string::npos)
      << output;
  EXPECT_EQ(test::ReadFileBytes(data), before);
  EXPECT_TRUE(test::ListFolder(places.backupFolder).empty());
  // After the failure, only the data file, its lock file and the empty backup folder remain; no
  // temporary copy is left behind.
  EXPECT_EQ(test::ListFolder(TestBinDir() + "t/host-full"),
            (std::vector<std::string>{"MIRELO.DAT", "MIRELO.DAT.lock", "backup"}));
}

// A runtime folder on a read-only file system: the instance lock cannot be
// made, which says nothing of another copy. The child runs in a mount
// namespace of its own, where the folder is mounted read-only.
TEST_F(HostStart, AnInstanceLockThatCannotBeMadeNamesItsFolderAndWhy) {
  THostPlaces places = Places("host-nolock");
  const std::string runtime = TestBinDir() + "t/host-nolock/runtime";
  fs::create_directories(runtime);
  const std::string data = TestBinDir() + places.dataFile;
  const std::string before = test::ReadFileBytes(data);
  // "$0" is the runtime folder, and "$1" and "$2" are the child program and its data file. Exit 90
  // marks a failed mount, so the test can tell a missing mount namespace apart from the host's own
  // exit code.
  const char* script =
      "mount -t tmpfs -o ro,mode=0700 none \"$0\" || exit 90\n"
      "XDG_RUNTIME_DIR=\"$0\" exec \"$1\" \"$2\" t/host-nolock/";
  std::string output;
  int status = test::RunProgramFile(
      "/usr/bin/unshare", {"-rm", "sh", "-c", script, runtime, TestBinDir() + "hostchild", places.dataFile}, &output);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  ASSERT_NE(WEXITSTATUS(status), 90) << "no mount namespace: " << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  // Failing to make the lock file must not be reported as another copy already running.
  EXPECT_EQ(output.find("すでに起動されています。"), std::string::npos) << output;
  EXPECT_NE(output.find("\n0000ff ロックファイルをフォルダ " + runtime +
                        " に作成できません。読み取り専用のファイルシステムのため、書き込めません。(Read-only file system)\n"
                        "000000 \n"
                        "000000 システムを起動することができません。処理を終了します。\n"),
            std::string::npos)
      << output;
  EXPECT_EQ(test::ReadFileBytes(data), before);
  EXPECT_FALSE(fs::exists(places.backupFolder)) << "nothing was opened, so nothing is backed up";
}

TEST_F(HostStart, TheDataFileItsBackupsAndTheIniFileArePrivate) {
  // With umask 022, files would be made 0644 and folders 0755 by default. The modes checked below
  // show that the host narrows them itself.
  mode_t old = umask(022);
  THostPlaces places = Places("host-modes");
  const std::string data = TestBinDir() + places.dataFile;
  EXPECT_EQ(ModeOf(data), 0600u) << "as mkdata made it";
  Script script;
  script.Then("FrmLogin", [&](QWidget* login) { Click(login, "BtnOK"); })
      .Then("FrmRoot", [&](QWidget* root) { root->close(); });
  script.Run(places, clock_, hook_);
  umask(old);
  EXPECT_EQ(ModeOf(data), 0600u);
  EXPECT_EQ(ModeOf(places.backupFolder), 0700u);
  EXPECT_EQ(ModeOf(places.backupFolder + kBackupName), 0600u);
  EXPECT_EQ(ModeOf(places.iniFile), 0600u);
}

TEST_F(HostStart, TheNextStartRemovesWhatAKilledRunLeftButNotALiveOnes) {
  THostPlaces places = Places("host-stale");
  const std::string folder = TestBinDir() + "t/host-stale/";
  fs::create_directories(places.backupFolder);
  test::LiveChild live;
  const std::string dead = std::to_string(test::DeadPid());
  // Every leftover name carries the pid of the run that made it. That pid tells a dead run's
  // files, which are removed, from a live one's, which stay.
  auto leftovers = [&](const std::string& pid) {
    return std::vector<std::string>{folder + "MIRELO.DAT.compact-" + pid,
                                    folder + "MIRELO.DAT.new-" + pid,
                                    folder + "MIRELO.DAT.new-" + pid + "-journal",
                                    folder + ".mirelo.ini." + pid + ".a1B2c3",
                                    places.backupFolder + "202612140829.dat.compact-" + pid,
                                    places.backupFolder + "202612140829.dat.compact-" + pid + "-journal"};
  };
  for (const std::string& pid : {dead, std::to_string(live.Pid())})
    for (const std::string& file : leftovers(pid)) test::WriteFileBytes(file, "left");
  Script script;
  script.Then("FrmLogin", [&](QWidget* login) {
    // The dead run's files must already be gone when the login first shows.
    for (const std::string& file : leftovers(dead)) EXPECT_FALSE(fs::exists(file)) << "at start-up: " << file;
    Click(login, "BtnCancel");
  });
  script.Run(places, clock_, hook_);
  for (const std::string& file : leftovers(std::to_string(live.Pid()))) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_EQ(DatFiles(places.backupFolder), std::vector<std::string>{kBackupName});
}

// ---- One program per data file: a second program folder on the first
// one's data file, by three paths, while the first runs.

// A program folder of links to every file of the test program folder: the
// instance guard of the folder lets a program there start.
void MakeSecondProgramFolder(const std::string& second) {
  fs::create_directories(second);
  for (const std::string& name : test::ListFolder(TestBinDir())) {
    const std::string from = TestBinDir() + name;
    if (!fs::is_regular_file(from)) continue;
    std::error_code ec;
    fs::create_hard_link(from, second + name, ec);
    if (ec) fs::copy_file(from, second + name);
  }
}

struct SecondPath {
  const char* name;
  const char* dataFile;  // as the second program's places name it
};
// All three names reach the first program's data file: through a link to the file, through "..",
// and through a linked folder.
const SecondPath kSecondPaths[] = {
    {"a link to the first data file", "MIRELO.DAT"},
    {"a path with ..", "../MIRELO.DAT"},
    {"a linked folder", "first/MIRELO.DAT"},
};

TEST_F(HostStart, ASecondProgramOnTheSameDataFileEndsAtOnceTouchingNothing) {
  THostPlaces places = Places("host-shared");
  const std::string folder = TestBinDir() + "t/host-shared/";
  const std::string data = TestBinDir() + places.dataFile;
  const std::string second = folder + "second/";
  MakeSecondProgramFolder(second);
  fs::create_symlink(data, second + "MIRELO.DAT");
  fs::create_directory_symlink(folder, second + "first");
  Script script;
  script.Then("FrmLogin", [&](QWidget* login) {
    // Left by a dead run after the first started: the second may not clear it.
    test::WriteFileBytes(folder + "MIRELO.DAT.compact-" + std::to_string(test::DeadPid()), "left");
    const std::string bytes = test::ReadFileBytes(data);
    const std::vector<std::string> firstFiles = test::ListFolder(folder);
    const std::vector<std::string> secondFiles = test::ListFolder(second);
    for (const SecondPath& c : kSecondPaths) {
      SCOPED_TRACE(c.name);
      std::string output;
      // An empty second argument gives the child no test folder of its own.
      int status = test::RunProgramFile(second + "hostchild", {c.dataFile, ""}, &output);
      ASSERT_TRUE(WIFEXITED(status)) << output;
      EXPECT_EQ(WEXITSTATUS(status), 0) << output;
      EXPECT_NE(output.find("box 情報: すでに起動されています。\n"), std::string::npos) << output;
      // The refusal shows only as the information box; the child must report no other message.
      EXPECT_EQ(output.find("message "), std::string::npos) << output;
      EXPECT_TRUE(test::ReadFileBytes(data) == bytes) << "the data file changed";
      EXPECT_EQ(test::ListFolder(folder), firstFiles) << "nothing made or removed beside the data file";
      EXPECT_EQ(test::ListFolder(second), secondFiles);
    }
    Click(login, "BtnCancel");
  });
  script.Run(places, clock_, hook_);

  // Alone, the same program runs on the linked file: the refusals came from
  // the lock, which the first gave up at its end.
  std::string output;
  // Once the first program has ended, the same link starts normally, so the earlier refusals came
  // from the lock alone.
  int status = test::RunProgramFile(second + "hostchild", {"MIRELO.DAT", ""}, &output);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(output.find("すでに起動されています。"), std::string::npos) << output;
  EXPECT_EQ(DatFiles(second + "backup/"), std::vector<std::string>{kBackupName});
  // The exit's backup and rename left the link a link.
  EXPECT_TRUE(fs::is_symlink(second + "MIRELO.DAT"));
}

TEST_F(HostStart, AJournalWithAZeroHeaderDoesNotStopTheBackup) {
  THostPlaces places = Places("host-journal");
  const std::string data = TestBinDir() + places.dataFile;
  // What a save killed at its end leaves: the header zeroed, old pages after it.
  test::WriteFileBytes(data + "-journal", std::string(512, '\0') + std::string(4096, 'p'));
  hook_.Clear();
  Script script;
  script.Then("FrmLogin", [&](QWidget* login) { Click(login, "BtnCancel"); });
  script.Run(places, clock_, hook_);
  EXPECT_TRUE(hook_.Messages().empty()) << AllMessageText();
  EXPECT_EQ(DatFiles(places.backupFolder), std::vector<std::string>{kBackupName});
  EXPECT_EQ(test::ReadFileBytes(places.backupFolder + kBackupName), test::ReadFileBytes(data));
  // The journal is removed, so that it cannot later be applied to the data file's new content.
  EXPECT_FALSE(fs::exists(data + "-journal")) << "a stale journal must not meet the new content";
  TDatabase db;
  ASSERT_EQ(db.OpenDatabase(places.dataFile), "");
  TQuery query(&db);
  EXPECT_TRUE(query.OpenRecordSet("SELECT USR_ID FROM M_USER"));
  EXPECT_EQ(query.Fetch("USR_ID"), "!QUORNSYS!");
  query.CheckIndex();
  db.ForceCloseDatabase();
}

}  // namespace
