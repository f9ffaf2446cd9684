// dbbridge.so: the call-level interface to the data file. The process maps
// this library once, so its state below is shared by every module: one
// connection, one handle table, one database error text. No exception leaves
// an entry point; main thread only, no locks.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "compaction.h"
#include "databasecipher.h"
#include "core/dbbridgeapi.h"
#include "dynasetcontrol.h"

#define DLINK_EXPORT extern "C" __attribute__((visibility("default")))

using mirelo::bridge::TDatabase;
using mirelo::bridge::TDatabaseCipher;
using mirelo::bridge::TDynaset;
using mirelo::bridge::TDynasetControl;

namespace {

const char kNotOpen[] = "データベースが開かれていません。";

struct LibraryState {
  std::unique_ptr<TDatabase> connection;
  std::string databaseError;
  TDynasetControl table;
  // Unloading the library frees every record, then closes the connection.
  ~LibraryState() {
    table.Clear();
    connection.reset();
  }
};

LibraryState& State() {
  static LibraryState state;
  return state;
}

int32_t Length(std::string_view s) {
  return s.size() > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(s.size());
}

// The caller sized dest by the matching length call plus 1.
void CopyOut(std::string_view s, char* dest) {
  if (dest == nullptr) return;
  if (!s.empty()) std::memcpy(dest, s.data(), s.size());
  dest[s.size()] = '\0';
}

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

TDynaset* Record(int32_t handle) { return State().table.Get(handle); }

// Runs `work` on a new record and files it in the table; the record keeps
// its slot when the work failed, with the failure as its error text.
template <class Work>
int32_t NewHandle(const char* sql, Work work) {
  try {
    auto record = std::make_unique<TDynaset>();
    record->sql = Text(sql);
    TDatabase* db = State().connection.get();
    if (db == nullptr)
      record->error = TDatabase::MakeSqlErrorText(kNotOpen, record->sql);
    else
      work(*db, *record);
    return State().table.Add(std::move(record));
  } catch (...) {
    return -1;
  }
}

int32_t TransactionStep(bool (TDatabase::*step)(std::string&)) {
  try {
    LibraryState& s = State();
    std::string error = s.connection ? std::string() : kNotOpen;
    if (s.connection && (s.connection.get()->*step)(error)) return 1;
    if (!error.empty()) s.databaseError = error;
    return 0;
  } catch (...) {
    return 0;
  }
}

template <class Move>
int32_t MoveRecords(int32_t handle, Move move) {
  TDynaset* d = Record(handle);
  return d && d->records && move(*d->records) ? 1 : 0;
}

}  // namespace

// --- database level ---------------------------------------------------------

DLINK_EXPORT int32_t dlinkGetDatabaseErrLength() { return Length(State().databaseError); }

DLINK_EXPORT void dlinkGetDatabaseErr(char* dest) { CopyOut(State().databaseError, dest); }

DLINK_EXPORT void dlinkClearDatabaseErr() { State().databaseError.clear(); }

// A connection that is open answers 1 at once, whatever the arguments: the
// host opened the file first and every later module shares its connection.
DLINK_EXPORT int32_t dlinkOpenDatabase(const char* file, const char* user, const char* password) {
  try {
    LibraryState& s = State();
    if (s.connection && s.connection->IsOpen()) return 1;
    if (!s.connection) s.connection = std::make_unique<TDatabaseCipher>();
    std::string error;
    if (s.connection->Open(Text(file), Text(user), Text(password), error)) return 1;
    s.databaseError = error;
    return 0;
  } catch (...) {
    return 0;
  }
}

DLINK_EXPORT void dlinkCloseDatabase() { State().connection.reset(); }

// A failure's reason becomes the database error text, so that the caller can
// say why no backup was made.
DLINK_EXPORT int32_t dlinkCompactDatabase(const char* source, const char* destination, const char* password) {
  try {
    std::string error;
    if (mirelo::bridge::CompactDatabase(Text(source), Text(destination), Text(password), error)) return 1;
    State().databaseError = error;
    return 0;
  } catch (...) {
    return 0;
  }
}

// A transaction step that fails leaves its reason (the engine's message,
// a transaction the engine ended) in the database error text; one with
// nothing to commit or roll back leaves the text as it was, so that the
// rollback a caller runs after a failed commit keeps the commit's reason.
DLINK_EXPORT int32_t dlinkBeginTrans() { return TransactionStep(&TDatabase::BeginTrans); }

DLINK_EXPORT int32_t dlinkCommitTrans() { return TransactionStep(&TDatabase::CommitTrans); }

DLINK_EXPORT int32_t dlinkRollbackTrans() { return TransactionStep(&TDatabase::RollbackTrans); }

// 1 while the caller's transaction is open and the engine has not ended it:
// a writer that goes on after a failed statement asks first, so that it
// never runs on outside its transaction.
DLINK_EXPORT int32_t dlinkInTransaction() {
  const LibraryState& s = State();
  return s.connection && s.connection->InTransaction() ? 1 : 0;
}

// --- record sets and statements ----------------------------------------------

DLINK_EXPORT int32_t dlinkOpenRecordSet(const char* sql) {
  return NewHandle(sql, [](TDatabase& db, TDynaset& d) { db.OpenRecordSet(d.sql, d.records, d.error); });
}

DLINK_EXPORT int32_t dlinkExecuteSQL(const char* sql) {
  return NewHandle(sql, [](TDatabase& db, TDynaset& d) { db.Execute(d.sql, d.count, d.error); });
}

DLINK_EXPORT void dlinkClose(int32_t handle) { State().table.Close(handle); }

DLINK_EXPORT int32_t dlinkIsErr(int32_t handle) {
  TDynaset* d = Record(handle);
  return d && d->error.empty() ? 1 : 0;
}

DLINK_EXPORT int32_t dlinkGetErrLength(int32_t handle) {
  TDynaset* d = Record(handle);
  return d ? Length(d->error) : 0;
}

DLINK_EXPORT void dlinkGetErr(int32_t handle, char* dest) {
  CopyOut("", dest);
  if (TDynaset* d = Record(handle)) CopyOut(d->error, dest);
}

DLINK_EXPORT int32_t dlinkGetValueLength(int32_t handle, const char* column) {
  TDynaset* d = Record(handle);
  std::string_view value;
  return d && d->records && d->records->Value(column, value) ? Length(value) : 0;
}

DLINK_EXPORT void dlinkGetValue(int32_t handle, const char* column, char* dest) {
  TDynaset* d = Record(handle);
  std::string_view value;
  if (!(d && d->records && d->records->Value(column, value))) value = std::string_view();
  CopyOut(value, dest);
}

DLINK_EXPORT int32_t dlinkMoveNext(int32_t handle) {
  return MoveRecords(handle, [](mirelo::bridge::TRecordSet& r) { return r.MoveNext(); });
}

DLINK_EXPORT int32_t dlinkMovePrev(int32_t handle) {
  return MoveRecords(handle, [](mirelo::bridge::TRecordSet& r) { return r.MovePrev(); });
}

DLINK_EXPORT int32_t dlinkMoveFirst(int32_t handle) {
  return MoveRecords(handle, [](mirelo::bridge::TRecordSet& r) { return r.MoveFirst(); });
}

DLINK_EXPORT int32_t dlinkMoveLast(int32_t handle) {
  return MoveRecords(handle, [](mirelo::bridge::TRecordSet& r) { return r.MoveLast(); });
}

// 1 also for an invalid handle and a failed record set, so that a reading
// loop over them ends at once.
DLINK_EXPORT int32_t dlinkIsEOF(int32_t handle) {
  TDynaset* d = Record(handle);
  return !d || !d->records || d->records->IsEOF() ? 1 : 0;
}

DLINK_EXPORT int32_t dlinkIsBOF(int32_t handle) {
  TDynaset* d = Record(handle);
  return !d || !d->records || d->records->IsBOF() ? 1 : 0;
}

DLINK_EXPORT int32_t dlinkGetCount(int32_t handle) {
  TDynaset* d = Record(handle);
  return d ? d->count : 0;
}

DLINK_EXPORT int32_t dlinkGetErrCode(int32_t handle) {
  TDynaset* d = Record(handle);
  return d ? d->errorCode : 0;
}

// The connection class keeps no binary data: after the SELECT the handle
// carries the not-implemented text, whether the SELECT succeeded or not.
DLINK_EXPORT int32_t dlinkSetFileToBlob(const char* sql, const char* field, const char* file) {
  return NewHandle(sql, [&](TDatabase& db, TDynaset& d) {
    db.OpenRecordSet(d.sql, d.records, d.error);
    db.SetFileToBlob(d.records.get(), Text(field), Text(file), d.error);
  });
}

DLINK_EXPORT int32_t dlinkGetFileFromBlob(const char* sql, const char* field, const char* file) {
  return NewHandle(sql, [&](TDatabase& db, TDynaset& d) {
    db.OpenRecordSet(d.sql, d.records, d.error);
    db.GetFileFromBlob(d.records.get(), Text(field), Text(file), d.error);
  });
}

// --- parameters: the connection keeps none ----------------------------------

DLINK_EXPORT int32_t dlinkStrParamAppend(const char*, const char*, int32_t) { return -1; }

DLINK_EXPORT int32_t dlinkNumParamAppend(const char*, int32_t, int32_t) { return -1; }

DLINK_EXPORT int32_t dlinkParamRemove() { return State().table.RemoveParams(); }

DLINK_EXPORT int32_t dlinkParamGetStrRemove(const char*) { return -1; }

DLINK_EXPORT int32_t dlinkParamGetNumRemove(const char*, int32_t*) { return -1; }

DLINK_EXPORT int32_t dlinkParamIsErr(int32_t index) {
  auto* p = State().table.Param(index);
  return p && p->error.empty() ? 1 : 0;
}

DLINK_EXPORT int32_t dlinkParamGetErrLength(int32_t index) {
  auto* p = State().table.Param(index);
  return p ? Length(p->error) : 0;
}

DLINK_EXPORT void dlinkParamGetErr(int32_t index, char* dest) {
  CopyOut("", dest);
  if (auto* p = State().table.Param(index)) CopyOut(p->error, dest);
}

DLINK_EXPORT int32_t dlinkParamGetValueLength(int32_t index) {
  auto* p = State().table.Param(index);
  return p ? Length(p->value) : 0;
}

DLINK_EXPORT void dlinkParamGetValue(int32_t index, char* dest) {
  CopyOut("", dest);
  if (auto* p = State().table.Param(index)) CopyOut(p->value, dest);
}

// The client binds these by name with the types of dbbridgeapi.h.
#define DLINK_SAME(name) static_assert(std::is_same_v<decltype(&name), T##name>, #name)
DLINK_SAME(dlinkGetDatabaseErrLength);
DLINK_SAME(dlinkGetDatabaseErr);
DLINK_SAME(dlinkClearDatabaseErr);
DLINK_SAME(dlinkOpenDatabase);
DLINK_SAME(dlinkCloseDatabase);
DLINK_SAME(dlinkCompactDatabase);
DLINK_SAME(dlinkBeginTrans);
DLINK_SAME(dlinkCommitTrans);
DLINK_SAME(dlinkRollbackTrans);
DLINK_SAME(dlinkInTransaction);
DLINK_SAME(dlinkOpenRecordSet);
DLINK_SAME(dlinkExecuteSQL);
DLINK_SAME(dlinkClose);
DLINK_SAME(dlinkIsErr);
DLINK_SAME(dlinkGetErrLength);
DLINK_SAME(dlinkGetErr);
DLINK_SAME(dlinkGetValueLength);
DLINK_SAME(dlinkGetValue);
DLINK_SAME(dlinkMoveNext);
DLINK_SAME(dlinkMovePrev);
DLINK_SAME(dlinkMoveFirst);
DLINK_SAME(dlinkMoveLast);
DLINK_SAME(dlinkIsEOF);
DLINK_SAME(dlinkIsBOF);
DLINK_SAME(dlinkGetCount);
DLINK_SAME(dlinkGetErrCode);
DLINK_SAME(dlinkSetFileToBlob);
DLINK_SAME(dlinkGetFileFromBlob);
DLINK_SAME(dlinkStrParamAppend);
DLINK_SAME(dlinkNumParamAppend);
DLINK_SAME(dlinkParamRemove);
DLINK_SAME(dlinkParamGetStrRemove);
DLINK_SAME(dlinkParamGetNumRemove);
DLINK_SAME(dlinkParamIsErr);
DLINK_SAME(dlinkParamGetErrLength);
DLINK_SAME(dlinkParamGetErr);
DLINK_SAME(dlinkParamGetValueLength);
DLINK_SAME(dlinkParamGetValue);
