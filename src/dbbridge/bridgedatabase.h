// TDatabase of the library (named apart from the client's database.h): the
// operations a connection to the data file offers, and the generic ones built
// on them. The exports speak only to this class; TDatabaseCipher is the one
// connection class. Every failure is a false result and a text, never an
// exception.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "recordset.h"

namespace mirelo::bridge {

class TDatabase {
 public:
  virtual ~TDatabase() = default;

  // True when the connection is (already) open; else false and the reason.
  virtual bool Open(const std::string& file, const std::string& user, const std::string& password,
                    std::string& error) = 0;
  // Closes when open; an open transaction is rolled back.
  virtual void Close() = 0;
  // Runs one statement; count = rows it changed (0 for any other statement).
  // The error text is MakeSqlErrorText of the engine's message and the SQL.
  virtual bool Execute(const std::string& sql, int32_t& count, std::string& error) = 0;
  // A begin inside a transaction opens a savepoint, which the matching
  // commit releases and the matching rollback undoes. False with the reason
  // in `error`; a commit or rollback with nothing open is false with no
  // reason. A commit that fails at the outer level leaves nothing behind:
  // the whole transaction is undone and closed.
  //
  // A transaction the engine ended: after a full disk, an I/O error, a
  // trigger's RAISE(ROLLBACK) or an interrupt the engine rolls the whole
  // transaction back by itself. Every later statement would then stand on
  // its own and a writer that goes on would commit half its work, so from
  // that failed statement on every statement, begin and commit fails with
  // TransactionEndedText of its cause, until the caller lets go: each
  // rollback succeeds and the outermost one clears the state; a commit of
  // an inner level fails and leaves it; a commit of the outer level fails
  // and ends the transaction too, as any failed outer commit does, so a
  // caller that gives up after its commit is not held in it.
  virtual bool BeginTrans(std::string& error) = 0;
  virtual bool CommitTrans(std::string& error) = 0;
  virtual bool RollbackTrans(std::string& error) = 0;
  // True while a transaction of the caller is open and still the engine's:
  // false with none open and after the engine ended it by itself.
  virtual bool InTransaction() const { return open_ && depth_ > 0; }
  // Runs a query and reads all its rows into `records`.
  virtual bool OpenRecordSet(const std::string& sql, std::unique_ptr<TRecordSet>& records,
                             std::string& error) = 0;
  // Name in the not-implemented text.
  virtual const char* ClassName() const = 0;

  // Not implemented by any connection class: the not-implemented text.
  virtual bool SetFileToBlob(TRecordSet* records, const std::string& field, const std::string& file,
                             std::string& error);
  virtual bool GetFileFromBlob(TRecordSet* records, const std::string& field, const std::string& file,
                               std::string& error);

  bool IsOpen() const { return open_; }
  int TransactionDepth() const { return depth_; }

  // "THIS METHOD IS NOT IMPLEMENTED IN %s CLASS" with the class name in upper
  // case; always false.
  bool GetNotImplementedText(std::string& error) const;
  // The message alone when sql is empty, else the message, two line breaks
  // (CR LF) and the SQL.
  static std::string MakeSqlErrorText(const std::string& message, const std::string& sql);

 protected:
  std::string file_;
  std::string user_;
  bool open_ = false;
  int depth_ = 0;
};

}  // namespace mirelo::bridge
