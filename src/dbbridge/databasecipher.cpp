#include "databasecipher.h"

#include "schemaupgrade.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "core/datapages.h"
#include "datafilecheck.h"
#include "engineerror.h"
#include "pagecrypto.h"
#include "sqlfunctions.h"
#include "sqltranslator.h"
#include "valuetext.h"

namespace mirelo::bridge {

namespace {

const char kNotOpen[] = "データベースが開かれていません。";
const char kNoStatement[] = "実行する SQL 文がありません。";
const char kTwoStatements[] = "SQL 文は 1 つずつ実行してください。";
const char kNoMemory[] = "メモリが不足しています。";
const char kRowTooLong[] = "1 行のデータが大きすぎます。";

// Only blanks, comments and semicolons may follow the statement.
bool OnlyTrailer(std::string_view rest) {
  for (const Token& t : Tokenize(rest)) {
    if (t.kind == TokenKind::Space || t.kind == TokenKind::Comment) continue;
    if (t.kind == TokenKind::Symbol && t.text == ";") continue;
    return false;
  }
  return true;
}

// The page size a hot journal beside the file was written with, or 0. The
// first read plays such a journal back, and the engine crashes when it does
// so at another page size than the journal's; its header is not encrypted.
int JournalHeaderPageSize(const std::string& journalPath) {
  static const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  unsigned char header[28] = {};
  FILE* journal = std::fopen(journalPath.c_str(), "rb");
  if (journal == nullptr) return 0;
  const bool whole = std::fread(header, 1, sizeof header, journal) == sizeof header;
  std::fclose(journal);
  if (!whole || std::memcmp(header, kMagic, sizeof kMagic) != 0) return 0;
  return header[24] << 24 | header[25] << 16 | header[26] << 8 | header[27];
}

// The journal lies beside the path as given or beside the file it links to.
int JournalPageSize(const std::string& file) {
  if (int size = JournalHeaderPageSize(file + "-journal")) return size;
  int size = 0;
  if (char* real = realpath(file.c_str(), nullptr)) {
    size = JournalHeaderPageSize(std::string(real) + "-journal");
    free(real);
  }
  return size;
}

// The key and the page size are only tried by the first read: a wrong key
// fails here.
int TryPageSize(sqlite3* db, int pageSize) {
  const std::string pragma = "PRAGMA cipher_page_size = " + std::to_string(pageSize);
  int rc = sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  return rc;
}

}  // namespace

bool OpenKeyedFile(const std::string& file, const std::string& password, sqlite3*& db, std::string& error) {
  db = nullptr;
  struct stat st{};
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    // What the engine says of a file it cannot open, without asking it: a
    // folder or a device is no data file either.
    error = EngineErrorText(SQLITE_CANTOPEN, ENOENT, sqlite3_errstr(SQLITE_CANTOPEN));
    return false;
  }
  UsePageCrypto();
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_key(db, password.data(), static_cast<int>(password.size()));
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    const int first = JournalPageSize(file) == kOldDataPageSize ? kOldDataPageSize : kDataPageSize;
    rc = TryPageSize(db, first);
    // A file of the other page size reads as no database; the key is derived
    // once, so the second try costs no more than a read.
    if ((rc & 0xFF) == SQLITE_NOTADB) rc = TryPageSize(db, first == kDataPageSize ? kOldDataPageSize : kDataPageSize);
  }
  if (rc != SQLITE_OK) error = EngineMessage(db);
  if (rc != SQLITE_OK || !HasSystemTables(db, file, error)) {
    sqlite3_close(db);
    db = nullptr;
    return false;
  }
  return true;
}

TDatabaseCipher::~TDatabaseCipher() { Close(); }

bool TDatabaseCipher::Open(const std::string& file, const std::string& user, const std::string& password,
                           std::string& error) {
  if (open_) return true;
  file_ = file;
  user_ = user;
  sqlite3* db = nullptr;
  if (!OpenKeyedFile(file, password, db, error)) return false;
  // A page cache of up to 64 MiB holds the plan's pages of a large shop
  // (80,000 open jobs fill more than 16 MiB), so a save of the plan does not
  // spill pages in the middle of its transaction: each spill syncs the
  // journal and encrypts and writes pages early. The cache grows only with
  // the pages read.
  if (sqlite3_exec(db, "PRAGMA foreign_keys=ON; PRAGMA cache_size=-65536", nullptr, nullptr, nullptr) != SQLITE_OK ||
      RegisterSqlFunctions(db) != SQLITE_OK) {
    error = EngineMessage(db);
    sqlite3_close(db);
    return false;
  }
  UpgradeIndexes(db);
  db_ = db;
  open_ = true;
  EndTransaction();
  return true;
}

void TDatabaseCipher::Close() {
  statements_.Clear();
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
  open_ = false;
  EndTransaction();
}

bool TDatabaseCipher::Prepare(const std::string& sql, sqlite3_stmt*& stmt, std::string& error) {
  stmt = nullptr;
  std::string translated = TranslateSql(sql);
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db_, translated.c_str(), static_cast<int>(translated.size()), &stmt, &tail) !=
      SQLITE_OK) {
    error = MakeSqlErrorText(EngineMessage(db_), sql);
    sqlite3_finalize(stmt);
    stmt = nullptr;
    return false;
  }
  if (stmt == nullptr) {
    error = MakeSqlErrorText(kNoStatement, sql);
    return false;
  }
  size_t used = tail ? static_cast<size_t>(tail - translated.c_str()) : translated.size();
  if (!OnlyTrailer(std::string_view(translated).substr(used))) {
    error = MakeSqlErrorText(kTwoStatements, sql);
    sqlite3_finalize(stmt);
    stmt = nullptr;
    return false;
  }
  return true;
}

bool TDatabaseCipher::MayRun(const std::string& sql, std::string& error) const {
  error.clear();
  if (!open_)
    error = MakeSqlErrorText(kNotOpen, sql);
  else if (!ended_.empty())
    error = MakeSqlErrorText(ended_, sql);
  return error.empty();
}

bool TDatabaseCipher::Finish(const std::string& cause, const std::string& sql, std::string& error) {
  if (cause.empty()) {
    SyncDepth();
    return true;
  }
  error = MakeSqlErrorText(cause, sql);
  NoteFailure(cause);
  return false;
}

bool TDatabaseCipher::Execute(const std::string& sql, int32_t& count, std::string& error) {
  count = 0;
  if (!MayRun(sql, error)) return false;
  // A change statement runs as the prepared statement of its shape with
  // its values bound; any other, or a shape that does not prepare, as its
  // text.
  TStatementShape shape;
  sqlite3_stmt* cached = MakeShape(sql, shape) ? statements_.Take(db_, shape) : nullptr;
  sqlite3_stmt* stmt = cached;
  if (stmt == nullptr && !Prepare(sql, stmt, error)) return false;
  int before = sqlite3_total_changes(db_);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  std::string cause;
  if (rc != SQLITE_DONE) cause = EngineMessage(db_);
  // Statements that change nothing leave the engine's count of the last change as it was.
  else if (sqlite3_total_changes(db_) != before) count = sqlite3_changes(db_);
  if (cached != nullptr)
    TStatementCache::GiveBack(cached);
  else
    sqlite3_finalize(stmt);
  return Finish(cause, sql, error);
}

bool TDatabaseCipher::OpenRecordSet(const std::string& sql, std::unique_ptr<TRecordSet>& records,
                                    std::string& error) {
  records.reset();
  if (!MayRun(sql, error)) return false;
  sqlite3_stmt* stmt = nullptr;
  if (!Prepare(sql, stmt, error)) return false;
  std::string cause;
  try {
    auto rs = std::make_unique<TRecordSet>();
    int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c) {
      const char* name = sqlite3_column_name(stmt, c);
      rs->AddColumn(name ? name : "");
    }
    std::vector<std::string_view> values(static_cast<size_t>(columns));
    std::vector<std::string> floats(static_cast<size_t>(columns));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) {
        std::string_view& value = values[static_cast<size_t>(c)];
        switch (sqlite3_column_type(stmt, c)) {
          case SQLITE_NULL:
          case SQLITE_BLOB:  // binary data has no text: the reader gets ""
            value = std::string_view();
            break;
          case SQLITE_FLOAT: {
            std::string& text = floats[static_cast<size_t>(c)];
            text = FloatText(sqlite3_column_double(stmt, c));
            value = text;
            break;
          }
          default: {
            // Valid until the next step: AddRow copies it before that.
            const unsigned char* text = sqlite3_column_text(stmt, c);
            value = std::string_view(reinterpret_cast<const char*>(text),
                                     text ? static_cast<size_t>(sqlite3_column_bytes(stmt, c)) : 0);
          }
        }
      }
      rs->AddRow(values.data());
    }
    if (rc == SQLITE_DONE) {
      rs->Finish();
      records = std::move(rs);
    } else {
      cause = EngineMessage(db_);
    }
  } catch (const std::bad_alloc&) {
    cause = kNoMemory;
  } catch (const std::length_error&) {
    cause = kRowTooLong;
  }
  sqlite3_finalize(stmt);
  return Finish(cause, sql, error);
}

bool TDatabaseCipher::Run(const std::string& sql, std::string& error) {
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  error = EngineMessage(db_);
  NoteFailure(error);
  return false;
}

void TDatabaseCipher::NoteFailure(const std::string& cause) {
  if (depth_ == 0 || !ended_.empty() || !sqlite3_get_autocommit(db_)) return;
  ended_ = TransactionEndedText(cause);
}

void TDatabaseCipher::SyncDepth() {
  if (depth_ > 0 && ended_.empty() && sqlite3_get_autocommit(db_)) depth_ = 0;
}

void TDatabaseCipher::EndTransaction() {
  depth_ = 0;
  ended_.clear();
}

bool TDatabaseCipher::BeginTrans(std::string& error) {
  if (!MayRun("", error)) return false;
  SyncDepth();
  if (!Run(depth_ == 0 ? std::string("BEGIN IMMEDIATE") : "SAVEPOINT mrl_sp" + std::to_string(depth_), error))
    return false;
  ++depth_;
  return true;
}

bool TDatabaseCipher::CommitTrans(std::string& error) {
  error.clear();
  if (!open_) return MayRun("", error);
  SyncDepth();
  if (depth_ == 0) return false;
  if (!ended_.empty()) {
    error = ended_;
    if (depth_ == 1) EndTransaction();
    return false;
  }
  if (depth_ == 1) {
    depth_ = 0;
    if (Run("COMMIT", error)) return true;
    // A commit that fails leaves nothing half-done behind: all is undone.
    std::string ignored;
    if (!sqlite3_get_autocommit(db_)) Run("ROLLBACK", ignored);
    return false;
  }
  if (!Run("RELEASE mrl_sp" + std::to_string(depth_ - 1), error)) return false;
  --depth_;
  return true;
}

bool TDatabaseCipher::InTransaction() const {
  return open_ && depth_ > 0 && ended_.empty() && !sqlite3_get_autocommit(db_);
}

bool TDatabaseCipher::RollbackTrans(std::string& error) {
  error.clear();
  if (!open_) return MayRun("", error);
  SyncDepth();
  if (depth_ == 0) return false;
  if (!ended_.empty()) {  // the engine has undone it already
    if (--depth_ == 0) ended_.clear();
    return true;
  }
  if (depth_ == 1) {
    if (!Run("ROLLBACK", error)) return false;
    depth_ = 0;
    return true;
  }
  std::string name = "mrl_sp" + std::to_string(depth_ - 1);
  if (!Run("ROLLBACK TO " + name, error) || !Run("RELEASE " + name, error)) return false;
  --depth_;
  return true;
}

}  // namespace mirelo::bridge
