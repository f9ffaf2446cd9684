// TScopedTransaction: one transaction on the process's connection that is
// always closed. Every module shares that one connection, so a transaction
// left open by an exception or an early return would take every later
// statement of every module into it; the guard rolls back in its destructor
// unless Commit succeeded.
#pragma once

namespace mirelo {

class TDatabase;

class TScopedTransaction {
 public:
  // Begins a transaction (a savepoint inside an open one); Begun() tells
  // whether that worked. The database must outlive the guard.
  explicit TScopedTransaction(TDatabase& database);
  // Rolls back unless committed or rolled back already.
  ~TScopedTransaction();
  TScopedTransaction(const TScopedTransaction&) = delete;
  TScopedTransaction& operator=(const TScopedTransaction&) = delete;

  bool Begun() const { return open_; }
  // True while the guard's transaction is open and the engine has not ended
  // it by itself (a full disk, an I/O error, a trigger's RAISE(ROLLBACK)).
  // A writer that goes on after a failed statement asks first: the
  // statements it would run next could not be part of the transaction.
  bool StillOpen() const;
  // True when committed. A failed commit leaves nothing behind: the library
  // undoes the whole transaction then, and the database's GetLastError
  // tells why (for a transaction the engine ended, its cause). Either way
  // the guard is closed.
  bool Commit();
  // Rolls back now; false when nothing was open or the library failed.
  bool Rollback();

 private:
  TDatabase& database_;
  bool open_ = false;
};

}  // namespace mirelo
