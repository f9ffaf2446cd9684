/*
 * Caches prepared statements keyed by the shape's text, and evicts the least recently used one
 * once kCapacity are held. Each entry keeps an iterator into ages_, so a hit moves its key to the
 * front in constant time, and eviction finds the map entry from the list's back. The expected
 * cycle is Take, then the caller's step, then GiveBack.
 */
#include "statementcache.h"

namespace mirelo::bridge {

namespace {

// What may follow the one statement: blanks and semicolons.
bool OnlyBlanks(const char* tail) {
  for (; tail != nullptr && *tail != '\0'; ++tail)
    if (*tail != ' ' && *tail != '\t' && *tail != '\r' && *tail != '\n' && *tail != ';') return false;
  return true;
}

}  // namespace

TStatementCache::~TStatementCache() { Clear(); }

void TStatementCache::Clear() {
  for (auto& [shape, entry] : entries_) sqlite3_finalize(entry.stmt);
  entries_.clear();
  ages_.clear();
}

sqlite3_stmt* TStatementCache::Take(sqlite3* db, const TStatementShape& shape) {
  sqlite3_stmt* stmt = nullptr;
  auto found = entries_.find(shape.text);
  if (found != entries_.end()) {
    // splice relinks the node, so the iterator stored in the entry stays valid.
    ages_.splice(ages_.begin(), ages_, found->second.age);
    stmt = found->second.stmt;
  } else {
    const char* tail = nullptr;
    // A text holding a second statement, or whose placeholder count differs from the number of
    // values, is not cached.
    if (sqlite3_prepare_v2(db, shape.text.c_str(), static_cast<int>(shape.text.size()), &stmt, &tail) != SQLITE_OK ||
        stmt == nullptr || !OnlyBlanks(tail) ||
        sqlite3_bind_parameter_count(stmt) != static_cast<int>(shape.values.size())) {
      sqlite3_finalize(stmt);
      return nullptr;
    }
    if (entries_.size() >= kCapacity) {
      auto oldest = entries_.find(ages_.back());
      sqlite3_finalize(oldest->second.stmt);
      entries_.erase(oldest);
      ages_.pop_back();
    }
    ages_.push_front(shape.text);
    entries_.emplace(shape.text, TEntry{stmt, ages_.begin()});
  }
  for (size_t i = 0; i < shape.values.size(); ++i) {
    const TBoundValue& v = shape.values[i];
    // SQLite numbers parameters from 1.
    const int at = static_cast<int>(i) + 1;
    const int rc = v.isText ? sqlite3_bind_text(stmt, at, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC)
                            : sqlite3_bind_int64(stmt, at, v.number);
    if (rc != SQLITE_OK) {
      GiveBack(stmt);
      return nullptr;
    }
  }
  return stmt;
}

void TStatementCache::GiveBack(sqlite3_stmt* stmt) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

}  // namespace mirelo::bridge
