// The prepared change statements of one connection, kept by their shape
// (sqltranslator.h): saving a plan runs thousands of INSERTs that differ
// only in their values, and preparing each anew cost a third of the save.
// Invisible to callers: a statement runs with the same effect, count and
// error text as its text would.
#pragma once
#include <sqlite3.h>

#include <list>
#include <string>
#include <unordered_map>

#include "sqltranslator.h"

namespace mirelo::bridge {

class TStatementCache {
 public:
  static constexpr size_t kCapacity = 64;

  TStatementCache() = default;
  ~TStatementCache();  // Clear
  TStatementCache(const TStatementCache&) = delete;
  TStatementCache& operator=(const TStatementCache&) = delete;

  // The statement of the shape on `db`, prepared at its first use (the
  // least recently used one is finalized when the cache is full), with the
  // shape's values bound (not copied: the shape must outlive the run); null
  // when the shape does not prepare (the caller then runs the text as it
  // is, which reports the error).
  sqlite3_stmt* Take(sqlite3* db, const TStatementShape& shape);
  // After the statement ran: reset, its values unbound, ready for the next.
  static void GiveBack(sqlite3_stmt* stmt);
  // Finalizes every statement; needed before the connection closes.
  void Clear();

 private:
  struct TEntry {
    sqlite3_stmt* stmt;
    std::list<std::string>::iterator age;
  };
  std::unordered_map<std::string, TEntry> entries_;
  std::list<std::string> ages_;  // most recently used first
};

}  // namespace mirelo::bridge
