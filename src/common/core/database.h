// TDatabase: this module's way to the data file. It loads dbbridge.so from
// the folder of its own module; since a process maps that library once, every
// module's TDatabase talks to the one connection, and the first open (the
// host's) is the only one that does any work.
#pragma once
#include <array>
#include <string>

#include "core/dbbridgeapi.h"
#include "core/dynlib.h"

namespace mirelo {

class TDatabase {
 public:
  // Loads dbbridge.so beside this module and binds the database-level
  // entry points; a missing library or name leaves them unbound.
  TDatabase();
  // Unloads the library; the connection stays open for the other modules
  // and is closed by the library when the last module unloads it.
  ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  // Loads another file as the library (tests use it for a missing or a
  // wrong library); CloseDll unloads it and unbinds every entry point.
  void OpenDll(const std::string& path);
  void CloseDll();

  // Opens `file` (taken relative to this module's folder) with the given
  // user and password. "" on success, else the error text: the fixed texts
  // for a missing library or entry point, or the library's text (which is
  // read and cleared). In a process whose connection is already open this
  // returns "" without opening anything.
  std::string OpenDatabase(const std::string& file, const std::string& user, const std::string& password);
  // The same with the user and password of the settings file beside this
  // module (mirelo.conf); a missing or unreadable file gives a text naming it.
  std::string OpenDatabase(const std::string& file);

  // The library's database error text, which is then cleared; "" when
  // there is none, the fixed text when an entry point is missing.
  std::string GetLastError();

  // True when the entry point returns 1; false otherwise or when unbound.
  // After a false GetLastError tells why (no text when there was nothing to
  // commit or roll back). A transaction the engine rolled back by itself (a
  // full disk, an I/O error, a trigger's RAISE(ROLLBACK)) stays ended: every
  // statement, begin and commit fails with that cause until the caller's
  // rollback of its outermost level; a failed commit of that level ends it
  // as well.
  bool BeginTrans();
  bool CommitTrans();
  bool RollbackTrans();
  // True while a transaction begun here is open and the engine has not
  // ended it by itself (see above); false when unbound.
  bool InTransaction();

  // Compacts source into destination and puts the compacted content in
  // place of source (the names are passed as given). The connection must be
  // closed first (ForceCloseDatabase). After a failure GetLastError tells
  // why.
  bool CompactDatabase(const std::string& source, const std::string& destination, const std::string& password);
  // Closes the process's connection for every module.
  void ForceCloseDatabase();
  // Does nothing: the connection belongs to the whole process.
  void CloseDatabase() {}

  const std::string& ModuleFileName() const { return module_; }
  // The loaded library, through which TQuery binds its entry points.
  const DynLib& Library() const { return lib_; }

 private:
  // The binding table: export name and slot of every entry point.
  std::array<TEntryPoint, 10> EntryPoints();

  DynLib lib_;
  std::string module_;
  TdlinkGetDatabaseErrLength getDatabaseErrLength_ = nullptr;
  TdlinkGetDatabaseErr getDatabaseErr_ = nullptr;
  TdlinkClearDatabaseErr clearDatabaseErr_ = nullptr;
  TdlinkOpenDatabase openDatabase_ = nullptr;
  TdlinkCompactDatabase compactDatabase_ = nullptr;
  TdlinkCloseDatabase closeDatabase_ = nullptr;
  TdlinkBeginTrans beginTrans_ = nullptr;
  TdlinkCommitTrans commitTrans_ = nullptr;
  TdlinkRollbackTrans rollbackTrans_ = nullptr;
  TdlinkInTransaction inTransaction_ = nullptr;
};

// This module's database object, set by the module's start-up code; each
// module has its own (the pointer is not shared across modules).
extern TDatabase* Database;

}  // namespace mirelo
