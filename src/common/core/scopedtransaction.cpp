#include "core/scopedtransaction.h"

#include "core/database.h"

namespace mirelo {

TScopedTransaction::TScopedTransaction(TDatabase& database) : database_(database), open_(database.BeginTrans()) {}

TScopedTransaction::~TScopedTransaction() { Rollback(); }

bool TScopedTransaction::StillOpen() const { return open_ && database_.InTransaction(); }

bool TScopedTransaction::Commit() {
  if (!open_) return false;
  open_ = false;
  if (database_.CommitTrans()) return true;
  // A nested level whose release failed is still open: it goes.
  database_.RollbackTrans();
  return false;
}

bool TScopedTransaction::Rollback() {
  if (!open_) return false;
  open_ = false;
  return database_.RollbackTrans();
}

}  // namespace mirelo
