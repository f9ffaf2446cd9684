// TFrmLogin: the login dialog, run once after the data file is open. Built,
// it makes the process-wide shared-value client and bitmap loader and
// publishes the system values, the settings and the terminology of M_SYSTEM;
// it asks the password of the one fixed user, checks it against M_USER and
// M_USRDETAIL and, on success, publishes the user values. It also changes
// that password. The allowed-operation rows (ALW_OP) are read but not
// applied: there is one fixed user and their values are defined nowhere.
#pragma once
#include <QDialog>
#include <QPixmap>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "components/activeedit.h"
#include "core/clock.h"
#include "widgets/erasebkkillers.h"
#include "components/flashlabel.h"
#include "hostplaces.h"

namespace mirelo {

// What a login may do while it checks a password whose check takes its
// time (a hash): make the session ready with the plug-ins USER_OPERATION
// will name, and let it go again should the password be wrong.
struct TLoginSession {
  std::function<void(const std::vector<std::string>& pluginNames)> prepare;
  std::function<void()> discard;
};

class TFrmLogin : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kFixedUser = "!QUORNSYS!";
  // The client heights of the two layouts (outer 160 and 320 with the title).
  static constexpr int kLoginHeight = 133;
  static constexpr int kChangeHeight = 293;

  // Needs the process-wide Database, open. Throws std::runtime_error when
  // the picture "TOP_BACK" is missing from the picture library.
  TFrmLogin(const THostPlaces& places, const TClock& clock = SystemClock(), TLoginSession session = {});
  // Frees the shared-value client and the bitmap loader again unless the
  // login succeeded (then the main window owns them).
  ~TFrmLogin() override;

  bool LoginOK() const { return loginOK_; }
  bool ChangeMode() const { return changeMode_; }

  // Reads the 'NAME' and 'SYSTEM' rows of M_SYSTEM whose SYS_ID starts with
  // "MRL" into REPLACE_STRINGS and one value per setting; a query that fails
  // is skipped without a message.
  void LoadSystemSettings();
  // True when `plain` is the password of the user in the user-name edit. A
  // wrong password or a failed query shows its message and gives false; with
  // `login` a match publishes USER_NAME, USER_TYPE and USER_OPERATION, and
  // the session is prepared while a hash is checked (discarded when it does
  // not match).
  bool CheckPassword(const std::string& plain, bool login);
  // The upper-cased names of the *.qmx files of the program folder, sorted.
  std::vector<std::string> GetPluginNames() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // Escape does nothing: only キャンセル and the system menu end the login.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void Publish();
  void BtnOKClick();
  void BtnChangeClick();
  void BtnDoChangeClick();
  bool SavePassword(const std::string& plain);
  // The check of a stored hash on a thread of its own, with the session
  // prepared meanwhile; whether it matched.
  bool VerifyWhilePreparing(const std::string& stored, const std::string& plain,
                            const std::vector<std::string>& pluginNames);
  // Message lines pass through the terminology replacement; the title line
  // is the word "パスワード" in double quotes.
  std::string Replaced(const std::string& text) const;
  std::string Title() const;

  THostPlaces places_;
  const TClock& clock_;
  TLoginSession session_;
  TERASEBKKillers killers_;
  bool changeMode_ = false;
  bool loginOK_ = false;
  QPixmap imgBack_;

  TFlashLabel* flUserName_ = nullptr;
  TActiveEdit* edtUserName_ = nullptr;
  TFlashLabel* flPassWord_ = nullptr;
  TActiveEdit* edtPassWord_ = nullptr;
  QLabel* lblAttention_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QPushButton* btnChange_ = nullptr;
  TFlashLabel* flNow_ = nullptr;
  TActiveEdit* edtNow_ = nullptr;
  TFlashLabel* flNext_ = nullptr;
  TActiveEdit* edtNext_ = nullptr;
  TFlashLabel* flNext2_ = nullptr;
  TActiveEdit* edtNext2_ = nullptr;
  QPushButton* btnDoChange_ = nullptr;
  QLabel* lblOutChange_ = nullptr;
  QLabel* lblInChange_ = nullptr;
  QLabel* lblChange_ = nullptr;
  QLabel* lblNoChange_ = nullptr;
};

// Shows the login dialog modally; true when the user logged in.
bool RunLogin(const THostPlaces& places, const TClock& clock = SystemClock(), TLoginSession session = {});

}  // namespace mirelo
