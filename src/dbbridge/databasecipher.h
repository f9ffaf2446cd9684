// TDatabaseCipher: the connection to the data file, an SQLCipher database
// (SQLite encrypted with the settings' password). Opened without creating,
// keyed, proven by a read, foreign keys on, the dialect's functions added.
// Statements go through the translator; record sets are read whole.
#pragma once
#include <string>

#include "bridgedatabase.h"
#include "statementcache.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mirelo::bridge {

class TDatabaseCipher : public TDatabase {
 public:
  ~TDatabaseCipher() override;

  bool Open(const std::string& file, const std::string& user, const std::string& password,
            std::string& error) override;
  void Close() override;
  bool Execute(const std::string& sql, int32_t& count, std::string& error) override;
  bool BeginTrans(std::string& error) override;
  bool CommitTrans(std::string& error) override;
  bool RollbackTrans(std::string& error) override;
  bool InTransaction() const override;
  bool OpenRecordSet(const std::string& sql, std::unique_ptr<TRecordSet>& records, std::string& error) override;
  const char* ClassName() const override { return "TDatabaseCipher"; }

 private:
  // The one statement of `sql`, translated; false with the error text for a
  // syntax error, an empty text or a second statement after the first.
  bool Prepare(const std::string& sql, sqlite3_stmt*& stmt, std::string& error);
  // False, with the text to fail with, while no statement may run.
  bool MayRun(const std::string& sql, std::string& error) const;
  bool Run(const std::string& sql, std::string& error);
  // The end of a statement: true when `cause` is empty, else false with the
  // error text of `cause` and `sql`.
  bool Finish(const std::string& cause, const std::string& sql, std::string& error);
  // After a failure: the engine may have rolled back the caller's
  // transaction by itself.
  void NoteFailure(const std::string& cause);
  // After a success: the caller's own SQL may have ended its transaction.
  void SyncDepth();
  void EndTransaction();

  sqlite3* db_ = nullptr;
  TStatementCache statements_;
  // Why the engine ended the caller's transaction; empty while none is ended.
  std::string ended_;
};

// Opens an existing data file read-write (never creating it), keys it,
// proves the key by a read and finds the system's tables. False with the
// reason (EngineMessage, for a missing file as the engine words one it cannot
// open; a text naming an empty or foreign file); `db` is then null.
bool OpenKeyedFile(const std::string& file, const std::string& password, sqlite3*& db, std::string& error);

}  // namespace mirelo::bridge
