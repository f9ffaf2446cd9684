#include "hoststartup.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "widgets/common.h"
#include "core/database.h"
#include "core/datetimeformat.h"
#include "core/dbsettings.h"
#include "frmlogin.h"
#include "frmroot.h"
#include "widgets/holdon.h"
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
  std::string tail = name.substr(name.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  return tail == ".dat";
}

void ShowStartError(const std::string& error) {
  TNoteboxCall& note = NoteboxCall();
  note.Clear();
  note.AddLine(error, TNoteboxCall::clRed);
  note.AddLine("", TNoteboxCall::clBlack);
  note.AddLine("システムを起動することができません。処理を終了します。", TNoteboxCall::clBlack);
  note.StopMessage(nullptr, note.GetText());
}

// The login, then the main window until it closes. The window goes before
// the caller's backup, so every plug-in is closed before the data file is.
void RunSession(const THostPlaces& places, const TClock& clock) {
  if (!RunLogin(places, clock)) return;
  TFrmRoot root(places, clock);
  root.show();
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

void BackupDatabase(const THostPlaces& places, const TClock& clock) {
  if (Database == nullptr) return;
  try {
    std::error_code ec;
    fs::create_directories(places.backupFolder, ec);
    std::string name = FormatDateTime("yyyymmddhhnn'.dat'", PartsOf(clock.Now()));
    Database->ForceCloseDatabase();
    TDbSettings settings;
    std::string error;
    settings.Read(places.folder, error);
    Database->CompactDatabase(places.folder + places.dataFile, places.backupFolder + name, settings.password);
    std::vector<std::string> list;
    ListBackupFiles(places.backupFolder, list);
    std::sort(list.begin(), list.end());
    while (list.size() > kBackupsKept) {
      fs::permissions(list.front(), fs::perms::owner_write, fs::perm_options::add, ec);
      fs::remove(list.front(), ec);
      if (fs::exists(list.front(), ec)) break;  // the next exit tries again
      list.erase(list.begin());
    }
  } catch (...) {
    // A backup that fails never keeps the program from ending.
  }
}

int RunHost(const THostPlaces& places, const TClock& clock) {
  TCommon guard;  // holds the instance lock until it goes
  if (!guard.DualBootCheck(kHostMutexName)) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("情報"), QStringLiteral("すでに起動されています。"),
                    QMessageBox::Ok);
    box.exec();
    return 0;
  }
  auto holdon = std::make_unique<THoldon>();
  std::unique_ptr<TDatabase> database;
  try {
    holdon->Start();
    database = std::make_unique<TDatabase>();
    Database = database.get();
    std::string error = Database->OpenDatabase(places.dataFile);
    holdon->Stop();
    if (error.empty())
      RunSession(places, clock);
    else
      ShowStartError(error);
  } catch (const std::exception& e) {
    holdon->Stop();
    ShowStartError(e.what());
  }
  holdon.reset();
  BackupDatabase(places, clock);
  Database = nullptr;
  database.reset();
  // Left behind only when the login or the main window failed to build.
  HostValStore.reset();
  HostBitmaps.reset();
  return 0;
}

}  // namespace mirelo
