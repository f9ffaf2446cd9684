#include "hoststartup.h"

#include <signal.h>
#include <sys/stat.h>

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

#include "core/asciicase.h"
#include "widgets/common.h"
#include "core/database.h"
#include "core/datetimeformat.h"
#include "core/dbsettings.h"
#include "core/modulepath.h"
#include "core/processtemp.h"
#include "datafilelock.h"
#include "frmlogin.h"
#include "frmroot.h"
#include "widgets/holdon.h"
#include "widgets/japaneseqt.h"
#include "hostobjects.h"
#include "core/noteboxcall.h"

namespace fs = std::filesystem;

namespace mirelo {

namespace {

DateTimeParts PartsOf(TDateTimeEx t) {
  DateTimeParts p;
  int ms = 0;
  t.Decode(p.year, p.month, p.day, p.hour, p.minute, p.second, ms);
  return p;
}

bool IsBackupName(const std::string& name) {
  if (name.size() < 4) return false;
  return EqualsIgnoringCase(std::string_view(name).substr(name.size() - 4), ".dat");
}

void ShowBackupWarning(const std::string& reason) {
  TNoteboxCall& note = NoteboxCall();
  note.Clear();
  note.AddLine("バックアップを作成できませんでした。", TNoteboxCall::clRed);
  note.AddLine("", TNoteboxCall::clBlack);
  note.AddLine(reason, TNoteboxCall::clBlack);
  note.AddLine("", TNoteboxCall::clBlack);
  note.AddLine("データファイルは変更されていません。", TNoteboxCall::clBlue);
  note.WarnMessage(nullptr, note.GetText());
}

// The backup folder and any missing parents; the folder itself (which the
// backups of the whole plan go into) is its owner's alone.
bool MakeBackupFolder(const std::string& folder, std::string& error) {
  std::string path = folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (mkdir(path.c_str(), 0700) == 0) return true;
  const int err = errno;
  if (err == EEXIST && fs::is_directory(path, ec)) return true;
  error = "フォルダ " + folder + " を作成できません (" + std::strerror(err) + ")";
  return false;
}

void ShowStartError(const std::string& error) {
  TNoteboxCall& note = NoteboxCall();
  note.Clear();
  note.AddLine(error, TNoteboxCall::clRed);
  note.AddLine("", TNoteboxCall::clBlack);
  note.AddLine("システムを起動することができません。処理を終了します。", TNoteboxCall::clBlack);
  note.StopMessage(nullptr, note.GetText());
}

void ShowAlreadyRunning() {
  QMessageBox box(QMessageBox::Information, QStringLiteral("情報"), QStringLiteral("すでに起動されています。"),
                  QMessageBox::Ok);
  box.exec();
}

// One program per folder, and one per data file by whatever path it is
// reached. False when this start must end at once, having said why; it has
// then touched nothing, not even the leftovers of a dead run.
bool TakeGuards(TCommon& guard, TDataFileLock& dataLock, const THostPlaces& places) {
  if (!guard.DualBootCheck(kHostMutexName)) {
    if (guard.GuardError().empty())
      ShowAlreadyRunning();
    else
      ShowStartError(guard.GuardError());
    return false;
  }
  std::string error;
  switch (dataLock.Take(places.folder + places.dataFile, error)) {
    case TDataFileLock::TState::Taken:
    case TDataFileLock::TState::Absent:
      return true;
    case TDataFileLock::TState::Held:
      ShowAlreadyRunning();
      return false;
    case TDataFileLock::TState::Failed:
      break;
  }
  ShowStartError(error);
  return false;
}

// The login, then the main window until it closes. The window goes before
// the caller's backup, so every plug-in is closed before the data file is.
// While the login checks a hashed password, the window is made and its
// plug-ins loaded, out of sight; shown only once the check has matched.
void RunSession(const THostPlaces& places, const TClock& clock) {
  std::unique_ptr<TFrmRoot> root;
  TLoginSession session;
  session.prepare = [&](const std::vector<std::string>& pluginNames) {
    root = std::make_unique<TFrmRoot>(places, clock);
    root->Prepare(pluginNames);
  };
  session.discard = [&] {
    if (!root) return;
    root->Discard();
    root.reset();
  };
  const bool loggedIn = RunLogin(places, clock, session);
  if (!loggedIn) {
    session.discard();
    return;
  }
  if (!root) root = std::make_unique<TFrmRoot>(places, clock);
  root->show();
  QApplication::exec();
}

}  // namespace

void ListBackupFiles(const std::string& folder, std::vector<std::string>& list) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!it->is_directory(ec) && IsBackupName(name)) list.push_back(folder + name);
  }
}

void PruneBackups(const std::string& folder) {
  try {
    std::vector<std::string> list;
    ListBackupFiles(folder, list);
    std::sort(list.begin(), list.end());
    while (list.size() > kBackupsKept) {
      std::error_code ec;
      fs::permissions(list.front(), fs::perms::owner_write, fs::perm_options::add, ec);
      fs::remove(list.front(), ec);
      if (fs::exists(list.front(), ec)) break;
      list.erase(list.begin());
    }
  } catch (...) {
    // The backup is made; a pruning that fails only keeps more of them.
  }
}

void RemoveStaleTempFiles(const THostPlaces& places) {
  const std::string dataFile = places.folder + places.dataFile;
  std::set<std::string> folders = {FolderOf(dataFile), FolderOf(places.iniFile), places.backupFolder};
  std::error_code ec;
  fs::path real = fs::canonical(dataFile, ec);
  if (!ec) folders.insert(FolderOf(real.string()));
  for (const std::string& folder : folders) RemoveStaleTempFiles(folder);
}

std::string BackupDatabase(const THostPlaces& places, const TClock& clock, const std::string& password) {
  if (Database == nullptr) return std::string();
  try {
    Database->ForceCloseDatabase();
    RemoveStaleTempFiles(places);
    std::string error;
    if (!MakeBackupFolder(places.backupFolder, error)) return error;
    std::string name = FormatDateTime("yyyymmddhhnn'.dat'", PartsOf(clock.Now()));
    if (!Database->CompactDatabase(places.folder + places.dataFile, places.backupFolder + name, password)) {
      error = Database->GetLastError();
      return error.empty() ? "データファイルを圧縮できませんでした。" : error;
    }
  } catch (const std::exception& e) {
    return e.what();
  }
  PruneBackups(places.backupFolder);
  return std::string();
}

int RunHost(const THostPlaces& places, const TClock& clock) {
  // A write past the file size limit then fails as an error, which the
  // backup reports, instead of killing the program in the middle of it.
  signal(SIGXFSZ, SIG_IGN);
  UseJapaneseQt();
  TCommon guard;           // holds the instance lock until it goes
  TDataFileLock dataLock;  // goes first, after the backup and the database
  if (!TakeGuards(guard, dataLock, places)) return 0;
  RemoveStaleTempFiles(places);
  auto holdon = std::make_unique<THoldon>();
  std::unique_ptr<TDatabase> database;
  TDbSettings settings;
  bool opened = false;
  try {
    holdon->Start();
    database = std::make_unique<TDatabase>();
    Database = database.get();
    std::string error;
    if (settings.Read(places.folder, error))
      error = Database->OpenDatabase(places.dataFile, settings.user, settings.password);
    holdon->Stop();
    opened = error.empty();
    if (opened)
      RunSession(places, clock);
    else
      ShowStartError(error);
  } catch (const std::exception& e) {
    holdon->Stop();
    ShowStartError(e.what());
  }
  holdon.reset();
  // After a failed open there is nothing to back up: a compaction of an
  // empty or foreign file would push a good backup out.
  if (opened) {
    std::string failure = BackupDatabase(places, clock, settings.password);
    if (!failure.empty()) ShowBackupWarning(failure);
  }
  Database = nullptr;
  database.reset();
  // Left behind only when the login or the main window failed to build.
  HostValStore.reset();
  HostBitmaps.reset();
  return 0;
}

}  // namespace mirelo
