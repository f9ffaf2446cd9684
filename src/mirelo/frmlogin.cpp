/*
 * Runs the login dialog. Building it creates the process-wide value store and bitmap loader,
 * publishes the program's name, version and paths, loads the M_SYSTEM settings and terminology,
 * and then replaces terms throughout the form. Each showing fixes the user name to kFixedUser and
 * hides that row, so only a password is asked. OK checks the password against the user's M_USER
 * row, optionally preparing the session meanwhile while a hash is verified, and publishes the user
 * values on success. The change button grows the dialog to reveal three password edits, whose new
 * password is validated, confirmed and written back as a hash.
 */
#include "frmlogin.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <utility>

#include "core/asciicase.h"
#include "core/commatext.h"
#include "core/database.h"
#include "core/findfiles.h"
#include "widgets/enterkeyrule.h"
#include "widgets/formreplace.h"
#include "frmroot.h"
#include "core/glyphmodule.h"
#include "hostobjects.h"
#include "core/modulepath.h"
#include "core/noteboxcall.h"
#include "widgets/paintbox.h"
#include "passwordhash.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/replacestrings.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "core/versioninfo.h"

namespace mirelo {

namespace {

// The fixed client width of both layouts; only the height differs between login and change mode.
constexpr int kWidth = 312;
constexpr int kMaxPassword = 15;

// The colours of the flashing labels: blue fading towards white (the
// system's integers, blue-green-red).
constexpr int kFlashColors[8] = {0xFF0000, 16719904, 16728128, 16736352, 16744576, 16752800, 16761024, 16769248};

// The integers hold red in the low byte and blue in the high one, so 0xFF0000 gives red 0, green
// 0, blue 255.
QColor FromTColor(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Both conversions go through UTF-8, which is how the Japanese texts of this file reach the
// widgets and the queries.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Flash colours are set at indexes 1 to 8, one per table entry. The label starts flashing because
// its edit begins empty.
TFlashLabel* NewFlashLabel(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* label = new TFlashLabel(parent);
  label->setObjectName(name);
  label->setText(QString::fromUtf8(text));
  label->move(x, y);
  label->adjustSize();
  label->SetInterval(100);
  label->SetReverse(true);
  for (int i = 0; i < 8; ++i) label->SetFlashColor(i + 1, FromTColor(kFlashColors[i]));
  label->SetFlash(true);
  return label;
}

// Every edit is 20 pixels high with a 12-pixel font. maxLength counts characters, so kMaxPassword
// limits characters, not bytes.
TActiveEdit* NewEdit(QWidget* parent, const char* name, int maxLength, int x, int y, int width) {
  auto* edit = new TActiveEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(maxLength);
  edit->setGeometry(x, y, width, 20);
  QFont fixed(QStringLiteral("IPAGothic"));
  fixed.setPixelSize(12);
  edit->setFont(fixed);
  return edit;
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* text, const char* hint, int x, int y) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  button->setToolTip(QString::fromUtf8(hint));
  button->setAutoDefault(false);  // Enter is the form's rule, not the dialog's default button
  button->setGeometry(x, y, 75, 25);
  return button;
}

// These labels are never shown. BtnChangeClick copies their texts onto the change button's caption
// and tooltip, so each mode's wording comes from them.
QLabel* NewHiddenLabel(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(name);
  label->hide();
  return label;
}

// An error text of the library without the statement it appends: the
// statement of a password change holds the new hash, which is never shown.
std::string WithoutStatement(const std::string& error) { return error.substr(0, error.find("\r\n\r\n")); }

}  // namespace

TFrmLogin::TFrmLogin(const THostPlaces& places, const TClock& clock, TLoginSession session)
    : places_(places), clock_(clock), session_(std::move(session)) {
  setObjectName("FrmLogin");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QFont f(QStringLiteral("IPAPGothic"));
  f.setPixelSize(12);
  setFont(f);
  BuildControls();
  setFixedSize(kWidth, kLoginHeight);

  // The store must exist before Publish, LoadSystemSettings, Replaced and ApplyToForm, all of
  // which read or write it.
  HostValStore = std::make_unique<TValStoreCall>();
  Publish();
  HostBitmaps = std::make_unique<TResourceBitmap>();
  HostBitmaps->SetModule(GetGlyphModule());

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    // Centres the dialog within the available area; for example, with an area 1920 wide the left
    // edge is (1920 - 312) >> 1 = 804.
    move((area.width() - width()) >> 1, (area.height() - height()) >> 1);
  }
  setWindowTitle(Q(Format("%s ログイン", {kApplicationTitle})));
  if (!HostBitmaps->Get(imgBack_, "TOP_BACK")) throw std::runtime_error("リソース TOP_BACK が見つかりません。");
  killers_.SetKill(this);
  // Settings are loaded before ApplyToForm so that REPLACE_STRINGS, which the replacement reads
  // from the store, is already set.
  LoadSystemSettings();
  ApplyToForm(TReplaceStrings(HostValStore.get()), this);
}

TFrmLogin::~TFrmLogin() {
  killers_.ResetKill();
  // loginOK_ is set by BtnOKClick before accept, so after a successful login it is already true
  // here.
  if (!loginOK_) {
    HostValStore.reset();
    HostBitmaps.reset();
  }
}

void TFrmLogin::BuildControls() {
  flUserName_ = NewFlashLabel(this, "FLUserName", "ユーザー名", 16, 20);
  edtUserName_ = NewEdit(this, "EdtUserName", 30, 104, 16, 190);
  edtUserName_->setToolTip(QStringLiteral("本システムにログインするためのユーザー名を入力してください"));
  edtUserName_->setAttribute(Qt::WA_InputMethodEnabled, false);
  flPassWord_ = NewFlashLabel(this, "FLPassWord", "パスワード", 16, 44);
  edtPassWord_ = NewEdit(this, "EdtPassWord", kMaxPassword, 104, 40, 190);
  edtPassWord_->SetPasswordChar(QLatin1Char('*'));
  edtPassWord_->setToolTip(QStringLiteral("本システムにログインするためのパスワードを入力してください"));
  lblAttention_ = new QLabel(QStringLiteral("初回起動の場合、パスワードは空です。"), this);
  lblAttention_->setObjectName("LblAttention");
  lblAttention_->setStyleSheet(QStringLiteral("color: red; text-decoration: underline; background: transparent;"));
  lblAttention_->move(104, 68);
  lblAttention_->adjustSize();
  btnOK_ = NewButton(this, "BtnOK", "OK", "指定された情報でログインします", 104, 96);
  btnCancel_ = NewButton(this, "BtnCancel", "キャンセル", "ログインを取りやめます", 184, 96);
  btnChange_ = NewButton(this, "BtnChange", "変更 >>", "パスワードを変更します", 224, 96);
  btnChange_->hide();

  // The change controls lie at y 140 and below, past the 133-pixel login height. The fixed size
  // hides them until BtnChangeClick grows the dialog to kChangeHeight.
  flNow_ = NewFlashLabel(this, "FLNow", "現在のパスワード", 16, 144);
  edtNow_ = NewEdit(this, "EdtNow", kMaxPassword, 172, 140, 122);
  flNext_ = NewFlashLabel(this, "FLNext", "変更後のパスワード", 16, 168);
  edtNext_ = NewEdit(this, "EdtNext", kMaxPassword, 172, 164, 122);
  flNext2_ = NewFlashLabel(this, "FLNext2", "変更後のパスワード(確認)", 16, 192);
  edtNext2_ = NewEdit(this, "EdtNext2", kMaxPassword, 172, 188, 122);
  // They start disabled and are enabled only in change mode.
  for (TActiveEdit* e : {edtNow_, edtNext_, edtNext2_}) {
    e->SetPasswordChar(QLatin1Char('*'));
    e->setEnabled(false);
  }
  btnDoChange_ = NewButton(this, "BtnDoChange", "変更", "パスワードの変更処理を実行します", 219, 220);
  btnDoChange_->setEnabled(false);

  lblOutChange_ = NewHiddenLabel(this, "LblOutChange", "変更 >>");
  lblInChange_ = NewHiddenLabel(this, "LblInChange", "中止 <<");
  lblChange_ = NewHiddenLabel(this, "LblChange", "パスワードを変更します");
  lblNoChange_ = NewHiddenLabel(this, "LblNoChange", "パスワードの変更を中止します");

  // Each label flashes while its edit is empty.
  std::pair<TActiveEdit*, TFlashLabel*> pairs[] = {{edtUserName_, flUserName_},
                                                   {edtPassWord_, flPassWord_},
                                                   {edtNow_, flNow_},
                                                   {edtNext_, flNext_},
                                                   {edtNext2_, flNext2_}};
  // Typing stops a label's flashing, and clearing its edit starts it again.
  for (auto [edit, label] : pairs)
    connect(edit, &QLineEdit::textChanged, label, [label](const QString& text) { label->SetFlash(text.isEmpty()); });

  connect(btnOK_, &QPushButton::clicked, this, [this] { BtnOKClick(); });
  // Cancel ends the dialog with loginOK_ still false, so RunLogin reports no login.
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnChange_, &QPushButton::clicked, this, [this] { BtnChangeClick(); });
  connect(btnDoChange_, &QPushButton::clicked, this, [this] { BtnDoChangeClick(); });
  TEnterKeyRule::Install(this);
}

void TFrmLogin::Publish() {
  TVersionInfo version;
  // The version comes from the program file's version information; the other values are the host
  // places as given.
  version.Load(places_.programFile);
  HostValStore->SetValue("SYSTEM_NAME", kApplicationTitle);
  HostValStore->SetValue("SYSTEM_VERSION", version.FileVersion);
  HostValStore->SetValue("SYSTEM_PATH", places_.folder);
  HostValStore->SetValue("SYSTEM_EXENAME", places_.programFile);
}

void TFrmLogin::LoadSystemSettings() {
  const char* sql = "SELECT * FROM M_SYSTEM WHERE (SYS_ID LIKE %s) AND (REC_TP = %s)";
  TQuery query(Database);
  std::string error;  // settings that cannot be read leave every reader its defaults
  std::vector<std::string> pairs;
  // The NAME rows become one comma text of REMARK, REC_CT pairs. One error string serves both
  // reads and is never shown.
  ReadRows(query, Format(sql, {QuoteSql("MRL%"), QuoteSql("NAME")}), error, [&](const TQuery& row) {
    pairs.push_back(ToCommaText({row.Fetch("REMARK"), row.Fetch("REC_CT")}));
  });
  // With no NAME rows, the store's REPLACE_STRINGS is left as it was.
  if (!pairs.empty()) HostValStore->SetValue("REPLACE_STRINGS", ToCommaText(pairs));
  // Each SYSTEM row becomes one value, keyed by its SYS_ID, with REC_CT as its content.
  ReadRows(query, Format(sql, {QuoteSql("MRL%"), QuoteSql("SYSTEM")}), error,
           [&](const TQuery& row) { HostValStore->SetValue(row.Fetch("SYS_ID"), row.Fetch("REC_CT")); });
}

std::vector<std::string> TFrmLogin::GetPluginNames() const {
  std::vector<std::string> files;
  FindFiles(places_.folder, "*.qmx", files);
  std::vector<std::string> names;
  for (const std::string& file : files) {
    // Names are upper-cased before sorting, so the order does not depend on the case of the file
    // names.
    names.push_back(AsciiUpper(FileNameOf(file)));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string TFrmLogin::Replaced(const std::string& text) const {
  // A fresh replacer is built on each call, so terms put into the store after construction take
  // effect.
  return TReplaceStrings(HostValStore.get()).Replace(text);
}

std::string TFrmLogin::Title() const { return "\"" + Replaced("パスワード") + "\""; }

bool TFrmLogin::CheckPassword(const std::string& plain, bool login) {
  // The user's row is fetched by name only; the password is checked here.
  TQuery query(Database);
  // The join gives one row per ALW_OP of the user, and only the first row's password, id and type
  // are read. No row at all is treated like a wrong password.
  std::string sql = Format(
      "SELECT A.PASS_WD AS PASS_WD, A.USR_ID AS USR_ID, A.USR_TP AS USR_TP, B.ALW_OP AS ALW_OP "
      "FROM M_USER A, M_USRDETAIL B WHERE (A.USR_ID = %s) AND (A.USR_ID = B.USR_ID) ORDER BY A.USR_ID, B.ALW_OP",
      {QuoteSql(S(edtUserName_->text()))});
  TNoteboxCall& note = NoteboxCall();
  note.Clear();
  if (!query.OpenRecordSet(sql)) {
    note.AddLine(query.GetLastError(), TNoteboxCall::clRed);
    note.AddLine("", TNoteboxCall::clBlack);
    note.AddLine(Replaced("致命的なエラーが発生しました。"), TNoteboxCall::clBlack);
    // A failed query is reported as fatal and counts as no match, without moving the focus.
    note.WarnMessage(this, note.GetText());
    return false;
  }
  bool match = false;
  std::vector<std::string> pluginNames;
  if (!query.IsEOF()) {
    const std::string stored = query.Fetch("PASS_WD");
    // The session is prepared only for a login, when a prepare callback is given and the stored
    // value is a hash. The plug-in names read here are reused for USER_OPERATION.
    if (login && session_.prepare && IsPasswordHash(stored)) {
      pluginNames = GetPluginNames();
      match = VerifyWhilePreparing(stored, plain, pluginNames);
    } else {
      match = VerifyPassword(stored, plain);
    }
  }
  if (!match) {
    note.AddLine(Title(), TNoteboxCall::clRed);
    note.AddLine("", TNoteboxCall::clBlack);
    note.AddLine(Replaced("パスワードが一致しません。"), TNoteboxCall::clBlack);
    note.InfoMessage(this, note.GetText());
    (login ? edtPassWord_ : edtNow_)->setFocus();
    return false;
  }
  if (login) {
    HostValStore->SetValue("USER_NAME", query.Fetch("USR_ID"));
    HostValStore->SetValue("USER_TYPE", query.Fetch("USR_TP"));
    // The folder is searched again only when the preparing branch did not already read the names.
    HostValStore->SetValue("USER_OPERATION", ToCommaText(pluginNames.empty() ? GetPluginNames() : pluginNames));
  }
  return true;
}

bool TFrmLogin::VerifyWhilePreparing(const std::string& stored, const std::string& plain,
                                     const std::vector<std::string>& pluginNames) {
  // The lambda captures copies of both strings, so the thread does not depend on the caller's
  // arguments while it runs.
  std::future<bool> check = std::async(std::launch::async, [stored, plain] { return VerifyPassword(stored, plain); });
  // Nothing of the session shows before the check has matched. A session
  // that cannot be made is let go: the login then makes it afresh.
  try {
    // prepare runs on this thread while the hash is checked on the other; any exception it throws
    // is absorbed by a discard.
    session_.prepare(pluginNames);
  } catch (...) {
    session_.discard();
  }
  // get waits for the check, so a mismatch always reaches the discard below before returning.
  const bool match = check.get();
  if (!match) session_.discard();
  return match;
}

void TFrmLogin::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Every showing fixes the user and lays the form out for a password only. The user row is
  // hidden, the password row moves to the top, and the buttons shift left to make room for the
  // change button.
  edtUserName_->setText(QString::fromLatin1(kFixedUser));
  flUserName_->hide();
  edtUserName_->hide();
  flPassWord_->move(flPassWord_->x(), 20);
  edtPassWord_->move(edtPassWord_->x(), 16);
  btnOK_->move(64, btnOK_->y());
  btnCancel_->move(144, btnCancel_->y());
  btnChange_->show();
  std::error_code ec;
  // The error_code overload does not throw. When the check fails, exists gives false and the note
  // about an empty first password is shown.
  lblAttention_->setVisible(!std::filesystem::exists(places_.iniFile, ec));
  edtPassWord_->setFocus();
}

void TFrmLogin::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  TileBitmap(painter, event->rect(), imgBack_);
}

void TFrmLogin::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFrmLogin::BtnOKClick() {
  if (!CheckPassword(S(edtPassWord_->text()), true)) return;
  // Set before accept so the destructor keeps the store and loader for the main window.
  loginOK_ = true;
  accept();
}

void TFrmLogin::BtnChangeClick() {
  changeMode_ = !changeMode_;
  bool change = changeMode_;
  // Entering change mode clears the three edits; leaving it keeps what was typed, now disabled.
  btnChange_->setText((change ? lblInChange_ : lblOutChange_)->text());
  btnChange_->setToolTip((change ? lblNoChange_ : lblChange_)->text());
  if (change)
    for (TActiveEdit* e : {edtNow_, edtNext_, edtNext2_}) e->clear();
  // The two sets of controls are enabled oppositely, so only one mode's controls take input at a
  // time.
  for (QWidget* w : std::initializer_list<QWidget*>{edtNow_, edtNext_, edtNext2_, btnDoChange_}) w->setEnabled(change);
  for (QWidget* w : std::initializer_list<QWidget*>{edtUserName_, edtPassWord_, btnOK_, btnCancel_})
    w->setEnabled(!change);
  // The fixed size both resizes the dialog and, at kLoginHeight, clips away the change controls
  // below it.
  setFixedSize(kWidth, change ? kChangeHeight : kLoginHeight);
  (change ? edtNow_ : edtPassWord_)->setFocus();
}

void TFrmLogin::BtnDoChangeClick() {
  // The checks run in order: current password, equality of the two new entries, allowed
  // characters, confirmation, then saving. Each failure shows its note and stops.
  if (!CheckPassword(S(edtNow_->text()), false)) return;
  TNoteboxCall& note = NoteboxCall();
  const int32_t red = TNoteboxCall::clRed, black = TNoteboxCall::clBlack, blue = TNoteboxCall::clBlue;
  std::string next = S(edtNext_->text());
  if (next != S(edtNext2_->text())) {
    note.Clear();
    note.AddLine(Title(), red);
    note.AddLine("", black);
    note.AddLine("\"" + S(flNext_->text()) + "\"" + Replaced(" と ") + "\"" + S(flNext2_->text()) + "\"" +
                     Replaced(" が一致しません。"),
                 black);
    note.InfoMessage(this, note.GetText());
    edtNext_->setFocus();
    return;
  }
  // Printable ASCII only: every byte of a multi-byte character is refused too.
  if (std::any_of(next.begin(), next.end(), [](char c) { return c < 33 || c > 126; })) {
    std::string symbols;
    // Collects the printable ASCII characters from '!' to '~' that are neither letters nor digits,
    // for the list of allowed symbols.
    for (char c = '!'; c <= '~'; ++c)
      if (!std::isalnum(static_cast<unsigned char>(c))) symbols += c;
    note.Clear();
    note.AddLine(Title(), red);
    note.AddLine(Replaced("パスワードに使用することができない文字が混入しています。"), black);
    note.AddLine("", black);
    note.AddLine(Replaced("<パスワードに使用可能な文字>"), blue);
    note.AddLine(Replaced("半角英字(大文字)：ABCDEFGHIJKLMNOPQRSTUVWXYZ"), blue);
    note.AddLine(Replaced("半角英字(小文字)：abcdefghijklmnopqrstuvwxyz"), blue);
    note.AddLine(Replaced("半角数字：0123456789"), blue);
    note.AddLine(Replaced("半角記号：") + symbols, blue);
    note.InfoMessage(this, note.GetText());
    edtNext_->setFocus();
    return;
  }
  note.Clear();
  note.AddLine(Title(), red);
  note.AddLine("", black);
  note.AddLine(Replaced("変更します。よろしいですか？"), black);
  note.AddLine("", black);
  note.AddLine(Replaced("パスワードを忘れるとログインできなくなります。"), blue);
  note.AddLine(Replaced("変更する場合は OK ボタンを押して下さい。"), blue);
  // Only the first answer goes on; any other answer leaves the password unchanged.
  if (note.SelMessage2(this, note.GetText()) != kNoteboxAnswerFirst) return;
  if (!SavePassword(next)) return;
  note.Clear();
  note.AddLine(Title(), red);
  note.AddLine("", black);
  note.AddLine(Replaced("変更されました。"), black);
  note.AddLine("", black);
  note.AddLine(Replaced("パスワードは絶対に忘れないようにしてください。"), blue);
  note.InfoMessage(this, note.GetText());
  // Toggles back to the login layout after a successful change.
  BtnChangeClick();
}

bool TFrmLogin::SavePassword(const std::string& plain) {
  TNoteboxCall& note = NoteboxCall();
  std::string error;
  int32_t count = 0;
  std::string hash = HashPassword(plain);
  // An empty hash means the password could not be put into its stored form, and no update is
  // tried.
  if (hash.empty()) {
    error = "パスワードを保存する形にできませんでした。";
  } else {
    TQuery query(Database);
    std::string sql =
        Format("UPDATE M_USER SET PASS_WD = %s, UD_DT = %s WHERE USR_ID = %s",
               {QuoteSql(hash), QuoteSql(AuditTimeText(clock_.Now())), QuoteSql(S(edtUserName_->text()))});
    if (!query.ExecuteSQLEx(sql, count, error)) {
      // The error is cut at the first blank line, so an error text followed by a blank line and
      // the UPDATE keeps only the text. Without a blank line the whole text stays, and an empty
      // result falls back to the generic message.
      error = WithoutStatement(error);
      if (error.empty()) error = Replaced("パスワードを変更できませんでした。");
    } else if (count == 0) {
      error = Replaced("パスワードを変更するユーザーが登録されていません。");  // nothing changed is no success
    }
  }
  if (error.empty()) return true;
  note.Clear();
  note.AddLine(error, TNoteboxCall::clRed);
  note.AddLine("", TNoteboxCall::clBlack);
  note.AddLine(Replaced("致命的なエラーが発生しました。"), TNoteboxCall::clBlack);
  note.WarnMessage(this, note.GetText());
  return false;
}

bool RunLogin(const THostPlaces& places, const TClock& clock, TLoginSession session) {
  TFrmLogin login(places, clock, std::move(session));
  // exec blocks until accept or reject, and only BtnOKClick sets the result returned below.
  login.exec();
  return login.LoginOK();
}

}  // namespace mirelo
