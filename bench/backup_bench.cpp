// The host's exit backup on the default shopgen shop (20,000 open jobs and
// years of actual results): the host's own BackupDatabase, with a backup
// folder of ten older backups so that one is pruned, on a fresh copy of the
// shop's data file each time; the same on a copy rewritten with the first
// files' 1 KiB pages, which that exit moves to 4 KiB. Then the backup's
// steps, each timed alone on a fresh copy through the engine's C API as the
// library takes them: opening the data file with its key, the export into
// a new file, its fsync, its reopening with the key and quick check, the
// copy of the compacted content over the data file, and the pruning.
// Reported besides the times: the data file's size before and after, and its
// pages after.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "actualsshop.h"
#include "core/datapages.h"
#include "core/dbsettings.h"
#include "hostplaces.h"
#include "hoststartup.h"
#include "pagecrypto.h"
#include "qtmain.h"

namespace {

using namespace mirelo;
using std::chrono::steady_clock;
namespace fs = std::filesystem;

const std::string kShop = "bench-backup";

std::string Folder() { return test::TestBinDir() + "t/" + kShop + "/"; }
std::string RunFile() { return Folder() + "run.dat"; }
std::string BackupFolder() { return Folder() + "backup/"; }
// The name the fixed clock gives this exit's backup.
const char kNewBackup[] = "202612142130.dat";

double Mb(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<double>(st.st_size) / (1024 * 1024) : 0;
}

double Pages(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<double>(st.st_size / kDataPageSize) : 0;
}

double Seconds(steady_clock::time_point from) {
  return std::chrono::duration<double>(steady_clock::now() - from).count();
}

const std::string& Password() {
  static const std::string password = [] {
    TDbSettings settings;
    std::string error;
    if (!settings.Read(test::TestBinDir(), error)) bench::Fail(error);
    return settings.password;
  }();
  return password;
}

void Exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    bench::Fail(sql + ": " + text);
  }
}

// The file opened with the key at its page size and read once (the read is
// what derives the key), as the library opens its own connections.
sqlite3* OpenKeyed(const std::string& file, int pageSize) {
  bridge::UsePageCrypto();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
      sqlite3_key(db, Password().data(), static_cast<int>(Password().size())) != SQLITE_OK)
    bench::Fail("cannot open " + file);
  sqlite3_busy_timeout(db, 5000);
  Exec(db, "PRAGMA cipher_page_size = " + std::to_string(pageSize));
  Exec(db, "SELECT count(*) FROM sqlite_master");
  return db;
}

// Exports the open database into `target` (a new empty file) at the new
// page size, as the compaction does: unsynced, the caller syncs it whole.
void Export(sqlite3* db, const std::string& target) {
  sqlite3_stmt* attach = nullptr;
  if (sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS mrl_compact KEY ?2", -1, &attach, nullptr) != SQLITE_OK ||
      sqlite3_bind_text(attach, 1, target.c_str(), -1, SQLITE_TRANSIENT) != SQLITE_OK ||
      sqlite3_bind_text(attach, 2, Password().data(), static_cast<int>(Password().size()), SQLITE_TRANSIENT) !=
          SQLITE_OK ||
      sqlite3_step(attach) != SQLITE_DONE)
    bench::Fail(std::string("attach: ") + sqlite3_errmsg(db));
  sqlite3_finalize(attach);
  Exec(db, "PRAGMA mrl_compact.cipher_page_size = " + std::to_string(kDataPageSize));
  Exec(db, "PRAGMA mrl_compact.synchronous = OFF");
  Exec(db, "SELECT sqlcipher_export('mrl_compact')");
  Exec(db, "DETACH DATABASE mrl_compact");
}

void NewEmptyFile(const std::string& path) {
  unlink(path.c_str());
  unlink((path + "-journal").c_str());
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) bench::Fail("cannot create " + path);
  close(fd);
}

void SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) bench::Fail("cannot sync " + path);
  close(fd);
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The shop's data file with 4 KiB pages, and once its copy with 1 KiB ones.
std::string ShopFile(int pageSize) {
  static bool made = false;
  if (!made) {
    TDatabase db;
    bench::OpenShop(db, kShop);
    db.ForceCloseDatabase();
    made = true;
  }
  if (pageSize == kDataPageSize) return Folder() + "MIRELO.DAT";
  const std::string old = Folder() + "MIRELO-1K.src";
  if (!fs::exists(old)) {
    const std::string temp = old + ".part";
    NewEmptyFile(temp);
    sqlite3* db = OpenKeyed(Folder() + "MIRELO.DAT", kDataPageSize);
    Exec(db, "ATTACH DATABASE '" + temp + "' AS old KEY '" + Password() + "'");
    Exec(db, "PRAGMA old.cipher_page_size = " + std::to_string(kOldDataPageSize));
    Exec(db, "SELECT sqlcipher_export('old')");
    Exec(db, "DETACH DATABASE old");
    sqlite3_close(db);
    fs::rename(temp, old);
  }
  return old;
}

// A fresh copy of the shop as the data file, on disk as a file that has been
// there long since.
std::string FreshCopy(int pageSize) {
  const std::string file = RunFile();
  fs::remove(file + "-journal");
  fs::copy_file(ShopFile(pageSize), file, fs::copy_options::overwrite_existing);
  SyncFile(file);
  return file;
}

// Ten older backups (copies of the shop) and no other.
void TenOlderBackups() {
  fs::create_directories(BackupFolder());
  std::vector<std::string> wanted;
  for (int i = 0; i < 10; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "2026120%d1730.dat", i);
    wanted.push_back(name);
  }
  for (const auto& entry : fs::directory_iterator(BackupFolder())) {
    const std::string name = entry.path().filename();
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()) fs::remove(entry.path());
  }
  for (const std::string& name : wanted)
    if (!fs::exists(BackupFolder() + name)) {
      fs::copy_file(ShopFile(kDataPageSize), BackupFolder() + name);
      SyncFile(BackupFolder() + name);
    }
  SyncFolder(BackupFolder());
}

// The host's exit: the process-wide Database open on the data file as the
// host opens it, then its backup.
void BM_ExitBackup(benchmark::State& state) {
  const int pageSize = static_cast<int>(state.range(0));
  TDbSettings settings;
  std::string error;
  if (!settings.Read(test::TestBinDir(), error)) bench::Fail(error);
  THostPlaces places = THostPlaces::OfProgram();
  places.dataFile = "t/" + kShop + "/run.dat";
  places.iniFile = Folder() + "mirelo.ini";
  places.backupFolder = BackupFolder();
  TFixedClock clock(TDateTimeEx::FromParts(2026, 12, 14, 21, 30));
  for (auto _ : state) {
    const std::string file = FreshCopy(pageSize);
    TenOlderBackups();
    const double before = Mb(file);
    TDatabase db;
    error = db.OpenDatabase(places.dataFile, settings.user, settings.password);
    if (!error.empty()) bench::Fail(error);
    Database = &db;
    const auto start = steady_clock::now();
    error = BackupDatabase(places, clock, settings.password);
    state.SetIterationTime(Seconds(start));
    Database = nullptr;
    if (!error.empty()) bench::Fail(error);
    std::vector<std::string> backups;
    ListBackupFiles(BackupFolder(), backups);
    if (backups.size() != kBackupsKept || !fs::exists(BackupFolder() + kNewBackup))
      bench::Fail("the backup folder does not hold the newest ten");
    state.counters["mb_before"] = before;
    state.counters["mb_after"] = Mb(file);
    state.counters["pages"] = Pages(file);
  }
}

// The source opened with its key, as the lock and the export each open it.
void BM_OpenWithKey(benchmark::State& state) {
  for (auto _ : state) {
    const std::string file = FreshCopy(kDataPageSize);
    const auto start = steady_clock::now();
    sqlite3* db = OpenKeyed(file, kDataPageSize);
    state.SetIterationTime(Seconds(start));
    sqlite3_close(db);
  }
}

std::string ExportTarget() { return BackupFolder() + "export.part"; }

void BM_Export(benchmark::State& state) {
  fs::create_directories(BackupFolder());
  for (auto _ : state) {
    const std::string file = FreshCopy(kDataPageSize);
    NewEmptyFile(ExportTarget());
    sqlite3* db = OpenKeyed(file, kDataPageSize);
    const auto start = steady_clock::now();
    Export(db, ExportTarget());
    state.SetIterationTime(Seconds(start));
    sqlite3_close(db);
    state.counters["mb_before"] = Mb(file);
    state.counters["mb_after"] = Mb(ExportTarget());
    state.counters["pages"] = Pages(ExportTarget());
    fs::remove(ExportTarget());
  }
}

// The exported file, not yet synced.
void Exported() {
  fs::create_directories(BackupFolder());
  const std::string file = FreshCopy(kDataPageSize);
  NewEmptyFile(ExportTarget());
  sqlite3* db = OpenKeyed(file, kDataPageSize);
  Export(db, ExportTarget());
  sqlite3_close(db);
}

void BM_SyncExport(benchmark::State& state) {
  for (auto _ : state) {
    Exported();
    const auto start = steady_clock::now();
    SyncFile(ExportTarget());
    state.SetIterationTime(Seconds(start));
    fs::remove(ExportTarget());
  }
}

// The exported file reopened with the key, its tables and its quick check.
void BM_ReopenQuickCheck(benchmark::State& state) {
  for (auto _ : state) {
    Exported();
    SyncFile(ExportTarget());
    const auto start = steady_clock::now();
    sqlite3* db = OpenKeyed(ExportTarget(), kDataPageSize);
    Exec(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK ||
        sqlite3_step(check) != SQLITE_ROW ||
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) != "ok")
      bench::Fail("the export fails its quick check");
    sqlite3_finalize(check);
    sqlite3_close(db);
    state.SetIterationTime(Seconds(start));
    fs::remove(ExportTarget());
  }
}

// The compacted content copied beside the data file (inside the kernel, as
// the library copies it), synced, and renamed over it. The library does the
// copy while it checks the export.
void BM_CopyOver(benchmark::State& state) {
  for (auto _ : state) {
    Exported();
    SyncFile(ExportTarget());
    const std::string file = RunFile();
    const std::string temp = file + ".part";
    fs::remove(temp);
    const auto start = steady_clock::now();
    const int in = open(ExportTarget().c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (in < 0 || out < 0) bench::Fail("cannot copy the export");
    for (ssize_t n; (n = copy_file_range(in, nullptr, out, nullptr, size_t{1} << 30, 0)) != 0;)
      if (n < 0) bench::Fail("cannot write the copy");
    if (fsync(out) != 0) bench::Fail("cannot sync the copy");
    close(out);
    close(in);
    if (rename(temp.c_str(), file.c_str()) != 0) bench::Fail("cannot rename the copy");
    SyncFolder(Folder());
    state.SetIterationTime(Seconds(start));
    fs::remove(ExportTarget());
  }
}

// Eleven backups, of which the oldest goes.
void BM_Prune(benchmark::State& state) {
  for (auto _ : state) {
    TenOlderBackups();
    fs::copy_file(ShopFile(kDataPageSize), BackupFolder() + kNewBackup);
    SyncFile(BackupFolder() + kNewBackup);
    const auto start = steady_clock::now();
    PruneBackups(BackupFolder());
    state.SetIterationTime(Seconds(start));
    std::vector<std::string> backups;
    ListBackupFiles(BackupFolder(), backups);
    if (backups.size() != kBackupsKept) bench::Fail("the pruning kept other than ten");
  }
}

BENCHMARK(BM_ExitBackup)->Arg(kDataPageSize)->Arg(kOldDataPageSize)->ArgName("page")->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenWithKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Export)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SyncExport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReopenQuickCheck)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CopyOver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Prune)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return mirelo::bench::RunWithApplication(argc, argv); }
