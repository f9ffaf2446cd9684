/*
 * Implements TCommon, used through the single instance that Common() makes. The second-start guard
 * derives a lock file path from the program folder and the guard name, keeps the taken QLockFile
 * in locks_, and marks the application with a property named after the guard; CanBoot and the
 * destructor remove that mark. CheckEdit relies on SetCheckEdit through savedText_ and uses busy_
 * against re-entry. The mail and server checks split a text into UTF-8 characters, test each one
 * by its position, and finish with the domain test.
 */
#include "widgets/common.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QWindow>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/asciicase.h"
#include "core/cp932.h"
#include "core/modulepath.h"
#include "core/qmxres.h"
#include "core/systemerror.h"

namespace mirelo {

namespace {

// Stored as the application property of the guard name; DualBootCheck brings a window forward only
// when it reads this value back.
constexpr int kGuardMark = 9999;

const char* const kDomains[] = {"com", "net", "org", "gov", "edu", "int",
                                "mil", "biz", "info", "name", "pro", "jp"};

// The target of /proc/self/exe; "" when it cannot be read, which then gives an empty folder for
// the lock key.
std::string RunningProgram() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

// The lock of a guard name for this program folder: two copies of the
// system in different folders do not stop each other.
QString GuardLockPath(const std::string& name) {
  // Folder, newline and name are hashed with SHA-256, and the first 32 hex characters become the
  // file name, so a name of any length or characters gives a fixed-length path.
  QByteArray key = QByteArray::fromStdString(FolderOf(RunningProgram()) + "\n" + name);
  QString hash = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  QDir().mkpath(folder);
  return folder + QStringLiteral("/mirelo-") + hash + QStringLiteral(".lock");
}

// The folder and the system's reason: a read-only or full file system, a
// folder that may not be written or is missing.
std::string GuardLockError(const std::string& folder, int lockErrno) {
  // An unwritable or missing folder reports its own errno; otherwise the errno saved after tryLock
  // is used. 0 and EEXIST become EIO because neither says why the file could not be made.
  int err = ::access(folder.c_str(), W_OK | X_OK) != 0 ? errno : lockErrno;
  if (err == 0 || err == EEXIST) err = EIO;
  return "ロックファイルをフォルダ " + folder + " に作成できません。" + SystemErrorText(err);
}

void BringForward(QWidget* w) {
  // A minimized window is restored first, since raising it alone would leave it minimized.
  if (w->isMinimized()) w->showNormal();
  w->raise();
  w->activateWindow();
}

// The texts of one UTF-8 character each.
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> chars;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4. A
    // continuation byte or an invalid lead stands alone as 1, and the next line shortens a
    // sequence cut off at the end of the text.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    len = std::min(len, s.size() - i);
    chars.push_back(s.substr(i, len));
    i += len;
  }
  return chars;
}

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string Part(const std::string& s, size_t from, size_t count) {
  // Empty when from lies past the end; substr shortens count to what is left.
  return from < s.size() ? s.substr(from, count) : std::string();
}

}  // namespace

TCommon::TCommon() = default;

TCommon::~TCommon() { CanBoot(); }

bool TCommon::DualBootCheck(const std::string& name) {
  guardError_.clear();
  if (name.empty()) return true;
  const QString path = GuardLockPath(name);
  auto lock = std::make_unique<QLockFile>(path);
  // tryLock(0) below does not wait, so a held lock fails at once.
  lock->setStaleLockTime(0);  // stale only when its process is gone, never by age
  if (!lock->tryLock(0)) {
    // Saved at once, before later calls can overwrite errno.
    const int err = errno;
    // Only a lock held by another process means another copy runs.
    if (lock->error() != QLockFile::LockFailedError) {
      guardError_ = GuardLockError(QFileInfo(path).absolutePath().toStdString(), err);
      return false;
    }
    QCoreApplication* app = QCoreApplication::instance();
    // The mark is present only while this process holds a guard of this name and CanBoot has not
    // removed it. The first top-level widget that is visible or minimized is brought forward.
    if (app && app->property(name.c_str()).toInt() == kGuardMark) {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() || w->isMinimized()) {
          BringForward(w);
          break;
        }
      }
    }
    return false;
  }
  // The lock lives as long as this object. Each success adds one to locks_, while guardName_ keeps
  // only the latest name, so CanBoot removes only the latest mark.
  locks_.push_back(std::move(lock));
  guardName_ = name;
  if (QCoreApplication* app = QCoreApplication::instance()) app->setProperty(name.c_str(), kGuardMark);
  return true;
}

void TCommon::CanBoot() {
  if (guardName_.empty()) return;
  if (QCoreApplication* app = QCoreApplication::instance()) app->setProperty(guardName_.c_str(), QVariant());
  guardName_.clear();
}

std::string TCommon::GetVersionInfo(int index) const { return GetVersionInfo(RunningProgram(), index); }

std::string TCommon::GetVersionInfo(const std::string& file, int index) const {
  if (index < 0 || index >= 10) return std::string();
  std::optional<qmxres::Block> block = qmxres::ReadFromFile(file);
  return block ? block->Version(qmxres::kVersionNames[index]) : std::string();
}

std::string TCommon::GetVersion() const { return GetVersionInfo(2); }

std::string TCommon::YYYYMMDDSep(const std::string& day) {
  if (day.empty()) return std::string();
  // "20080315" gives "2008/03/15", and "200803" gives "2008/03/".
  return Part(day, 0, 4) + "/" + Part(day, 4, 2) + "/" + Part(day, 6, 2);
}

std::string TCommon::YYYYMMDDHHNNSep(const std::string& instant) {
  if (instant.empty()) return std::string();
  return YYYYMMDDSep(instant) + " " + Part(instant, 8, 2) + ":" + Part(instant, 10, 2);
}

std::string TCommon::YYYYMMDDHHNNSSSep(const std::string& stamp) {
  if (stamp.empty()) return std::string();
  return YYYYMMDDHHNNSep(stamp) + ":" + Part(stamp, 12, 2);
}

TDateTimeEx TCommon::YYYYMMDDToDate(const std::string& day) {
  // Rejects an empty or non-digit part, so stoi never sees a sign or space; "2008-3-1" fails at
  // its month "-3". Characters after the eighth are ignored.
  auto number = [&](size_t from, size_t count, int& out) {
    std::string digits = Part(day, from, count);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    out = std::stoi(digits);
    return true;
  };
  int y = 0, m = 0, d = 0;
  // IsValidDate turns away well-formed but impossible dates such as month 13.
  if (!number(0, 4, y) || !number(4, 2, m) || !number(6, 2, d) || !IsValidDate(y, m, d))
    throw std::invalid_argument("'" + day + "' は正しい日付ではありません");
  return TDateTimeEx::FromParts(y, m, d);
}

void TCommon::SetCheckEdit(QLineEdit* edit) {
  savedText_ = edit ? edit->text().toStdString() : std::string();
  busy_ = false;
}

void TCommon::CheckEdit(QLineEdit* edit, const std::string& chars, bool allow) {
  // setText below fires the edit's change signal again; busy_ makes that nested call return at
  // once.
  if (busy_ || !edit) return;
  busy_ = true;
  std::string text = edit->text().toStdString();
  std::string set = ToCp932(chars);
  int cursor = 0;  // in UTF-16 units, as the edit counts
  bool rejected = false;
  // Each character is converted to code page 932 on its own and only its first byte is tested
  // against the set. With allow, a double-byte character is therefore rejected by its second byte;
  // without allow, it can be rejected only by its first.
  for (const std::string& c : Characters(text)) {
    std::string bytes = ToCp932(c);
    for (size_t i = 0; i < bytes.size() && !rejected; ++i) {
      bool found = i == 0 && set.find(bytes[i]) != std::string::npos;  // a second byte is never found
      rejected = allow ? !found : found;
    }
    if (rejected) break;
    // Counts the UTF-16 units of accepted characters: after "aあ" a rejected third character puts
    // the cursor at 2, held within the saved text's length.
    cursor += static_cast<int>(QString::fromStdString(c).size());
  }
  if (rejected) {
    QString saved = QString::fromStdString(savedText_);
    edit->setText(saved);
    edit->setCursorPosition(std::min(cursor, static_cast<int>(saved.size())));
  } else {
    savedText_ = text;
  }
  busy_ = false;
}

bool TCommon::FirstCheck(const std::string& c) { return c.size() == 1 && IsAlnum(c[0]); }

bool TCommon::SMTPSecondCheck(const std::string& c) {
  return c.size() == 1 && (IsAlnum(c[0]) || c[0] == '-' || c[0] == '.' || c[0] == '_');
}

int TCommon::MailSecondCheck(const std::string& c) {
  if (c == "@") return 1;
  bool ok = c.size() == 1 && (IsAlnum(c[0]) || c[0] == '-' || c[0] == '.' || c[0] == '?' || c[0] == '_');
  return ok ? 0 : -1;
}

// Only the part after the last "." is compared, in lower case: "mail.example.JP" passes with "jp".
// A text without a dot, or one ending in a dot, fails.
bool TCommon::DomainCheck(const std::string& text) {
  size_t dot = text.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string tld = AsciiLower(std::string_view(text).substr(dot + 1));
  return std::find(std::begin(kDomains), std::end(kDomains), tld) != std::end(kDomains);
}

// The first character must be 0-9, A-Z or a-z, and the rest may add "-", "." and "_"; then the
// domain test, so "smtp.example.com" passes.
bool TCommon::SMTPServerCheck(const std::string& text) {
  std::vector<std::string> chars = Characters(text);
  if (chars.empty() || !FirstCheck(chars[0])) return false;
  for (size_t i = 1; i < chars.size(); ++i)
    if (!SMTPSecondCheck(chars[i])) return false;
  return DomainCheck(text);
}

bool TCommon::MailAddressCheck(const std::string& text) {
  if (text.empty()) return true;
  std::vector<std::string> chars = Characters(text);
  auto at = std::find(chars.begin(), chars.end(), "@");
  size_t p = static_cast<size_t>(at - chars.begin());  // 0-based position of the first "@"
  if (at == chars.end() || p == 0 || p + 1 == chars.size()) return false;
  if (!FirstCheck(chars[0])) return false;
  for (size_t i = 1; i < p; ++i)
    if (MailSecondCheck(chars[i]) != 0) return false;
  if (!FirstCheck(chars[p + 1])) return false;
  for (size_t i = p + 2; i < chars.size(); ++i)
    if (MailSecondCheck(chars[i]) != 0) return false;
  return DomainCheck(text);
}

std::string TCommon::CutString(const std::string& text, int count) {
  // A count of zero or less gives "".
  return count <= 0 ? std::string() : Cp932Cut(text, static_cast<size_t>(count));
}

TDateTimeEx TCommon::FirstDay(TDateTimeEx date) {
  int y, m, d, h, n, s, ms;
  date.Decode(y, m, d, h, n, s, ms);
  // Built from the day number of day 1, so the time of day drops out.
  return TDateTimeEx::FromDayNumber(DayNumberOf(y, m, 1));
}

TDateTimeEx TCommon::LastDay(TDateTimeEx date) {
  int y, m, d, h, n, s, ms;
  date.Decode(y, m, d, h, n, s, ms);
  // December rolls over to January of the next year; the day before that first gives the month's
  // last day, so February 2024 ends on the 29th.
  if (++m > 12) {
    m = 1;
    ++y;
  }
  return TDateTimeEx::FromDayNumber(DayNumberOf(y, m, 1) - 1);
}

void TCommon::CallOnCreateParams(QWidget* form) {
  // Only a parented window of plain window type without FramelessWindowHint is changed.
  if (!form || form->windowType() != Qt::Window || form->windowFlags().testFlag(Qt::FramelessWindowHint)) return;
  if (!form->parentWidget()) return;
  form->winId();  // the window exists from here on, so its transient parent can be cleared
  if (QWindow* window = form->windowHandle()) window->setTransientParent(nullptr);
}

TCommon& Common() {
  // A function-local static: built on the first call and destroyed at program exit, which runs
  // ~TCommon.
  static TCommon common;
  return common;
}

}  // namespace mirelo
