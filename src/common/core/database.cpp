/*
 * Wraps the database-level entry points of dbbridge.so, found beside this module's own file, for
 * this module. The constructor loads the library and binds the ten slots through the EntryPoints
 * table. Every public call checks its slot first, so a missing library or export gives the fixed
 * texts or false instead of a call through null. Error texts come from GetLastError, which reads
 * and then clears the library's text.
 */
#include "core/database.h"

#include <dlfcn.h>

#include <new>

#include "core/dbsettings.h"
#include "core/modulepath.h"

namespace mirelo {

TDatabase* Database = nullptr;

namespace {

const char kLibraryName[] = "dbbridge.so";
const char kNoLibrary[] = "初期化に必要なファイル dbbridge.so が見つかりません。";
const char kNoEntryPoint[] = "dbbridge.so 内に処理に必要な関数が見つかりません。";

// dbbridge.so brings its own SQLite engine; binding its references deeply
// keeps them off any other SQLite in the process. The sanitizer runtime
// refuses RTLD_DEEPBIND, so sanitizer builds go without it.
#ifdef MIRELO_SANITIZE
constexpr int kBindFlags = 0;
#else
constexpr int kBindFlags = RTLD_DEEPBIND;
#endif

}  // namespace

// module_ is filled in the initializer list, so the body can already take its folder; a failed
// load leaves every slot null.
TDatabase::TDatabase() : module_(OwnModuleFile()) { OpenDll(FolderOf(module_) + kLibraryName); }

// CloseDatabase does nothing, so the connection survives; only the library handle and this
// object's slots are released here.
TDatabase::~TDatabase() {
  CloseDatabase();
  CloseDll();
}

// Built anew on each call because each row points at a member of this object; the array size must
// match the number of rows.
std::array<TEntryPoint, 10> TDatabase::EntryPoints() {
  return {Entry("dlinkGetDatabaseErrLength", getDatabaseErrLength_),
          Entry("dlinkGetDatabaseErr", getDatabaseErr_),
          Entry("dlinkClearDatabaseErr", clearDatabaseErr_),
          Entry("dlinkOpenDatabase", openDatabase_),
          Entry("dlinkCompactDatabase", compactDatabase_),
          Entry("dlinkCloseDatabase", closeDatabase_),
          Entry("dlinkBeginTrans", beginTrans_),
          Entry("dlinkCommitTrans", commitTrans_),
          Entry("dlinkRollbackTrans", rollbackTrans_),
          Entry("dlinkInTransaction", inTransaction_)};
}

void TDatabase::OpenDll(const std::string& path) {
  // Unloading first also nulls every slot, so a failed Open leaves no pointer into the library
  // that was loaded before.
  CloseDll();
  if (lib_.Open(path, kBindFlags)) lib_.Bind(EntryPoints());
}

void TDatabase::CloseDll() {
  lib_.Close();
  // Unbind is static and needs no library, so the slots become null even when nothing was loaded.
  DynLib::Unbind(EntryPoints());
}

std::string TDatabase::OpenDatabase(const std::string& file, const std::string& user,
                                    const std::string& password) {
  // The library check comes first, so a missing file reports kNoLibrary rather than kNoEntryPoint.
  if (!lib_.IsOpen()) return kNoLibrary;
  if (!openDatabase_) return kNoEntryPoint;
  std::string path = FolderOf(module_) + file;
  // A result of 0 means failure; the library's text is then read and cleared.
  if (openDatabase_(path.c_str(), user.c_str(), password.c_str()) == 0) return GetLastError();
  return std::string();
}

std::string TDatabase::OpenDatabase(const std::string& file) {
  // Checked before the settings are read, so a missing library is reported ahead of a missing
  // settings file.
  if (!lib_.IsOpen()) return kNoLibrary;
  TDbSettings settings;
  std::string error;
  if (!settings.Read(FolderOf(module_), error)) return error;
  return OpenDatabase(file, settings.user, settings.password);
}

std::string TDatabase::GetLastError() {
  if (!getDatabaseErrLength_ || !getDatabaseErr_ || !clearDatabaseErr_) return kNoEntryPoint;
  int32_t n = getDatabaseErrLength_();
  // A length of 0 or below means no pending text; nothing is cleared then.
  if (n <= 0) return std::string();
  try {
    std::string text(static_cast<size_t>(n), '\0');
    getDatabaseErr_(text.data());
    clearDatabaseErr_();
    return text;
  } catch (const std::bad_alloc&) {
    // An allocation failure returns before the clear, so the library's text stays pending.
    return "メモリが不足しています。";
  }
}

// A null slot short-circuits to false without any call.
bool TDatabase::BeginTrans() { return beginTrans_ && beginTrans_() == 1; }

bool TDatabase::CommitTrans() { return commitTrans_ && commitTrans_() == 1; }

bool TDatabase::RollbackTrans() { return rollbackTrans_ && rollbackTrans_() == 1; }

bool TDatabase::InTransaction() { return inTransaction_ && inTransaction_() == 1; }

bool TDatabase::CompactDatabase(const std::string& source, const std::string& destination,
                                const std::string& password) {
  return compactDatabase_ &&
         compactDatabase_(source.c_str(), destination.c_str(), password.c_str()) == 1;
}

void TDatabase::ForceCloseDatabase() {
  // Unlike CloseDatabase this really closes the connection, through the library; with the slot
  // unbound it does nothing.
  if (closeDatabase_) closeDatabase_();
}

}  // namespace mirelo
