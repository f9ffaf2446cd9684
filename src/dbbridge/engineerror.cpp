#include "engineerror.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace mirelo::bridge {

namespace {

struct TCodeText {
  int code;  // an extended code is looked up before its primary code
  const char* sentence;
};

const char kDiskFull[] = "ディスクの空きが足りないため、データファイルに書き込めません。空き容量を確かめてください。";

// The engine's own messages are English and say nothing of where to look;
// each sentence says what failed and what the user can check.
constexpr TCodeText kTexts[] = {
    {SQLITE_CONSTRAINT_PRIMARYKEY, "インデックスまたは主キーで値が重複しているため、変更できませんでした。"},
    {SQLITE_CONSTRAINT_UNIQUE, "インデックスまたは主キーで値が重複しているため、変更できませんでした。"},
    {SQLITE_CONSTRAINT_FOREIGNKEY, "関連するデータがないか、関連するデータが残っているため、変更できませんでした。"},
    {SQLITE_CONSTRAINT_NOTNULL, "必要な値が入っていないため、変更できませんでした。"},
    {SQLITE_CONSTRAINT_CHECK, "値が入力規則に合わないため、変更できませんでした。"},
    {SQLITE_CONSTRAINT, "データの制約に合わないため、変更できませんでした。"},
    {SQLITE_NOTADB,
     "データファイルを読めません。暗号の鍵が違うか、データファイルではありません。mirelo.conf の "
     "DatabasePassword を確かめてください。"},
    {SQLITE_CANTOPEN, "データファイルが見つからないか、開けません。ファイルの場所と読み書きの権限を確かめてください。"},
    {SQLITE_BUSY, "データファイルはほかで使用中です。しばらくしてからやり直してください。"},
    {SQLITE_LOCKED, "データファイルの表は使用中です。しばらくしてからやり直してください。"},
    {SQLITE_FULL, kDiskFull},
    {SQLITE_READONLY, "データファイルに書き込めません。ファイルとフォルダーの書き込みの権限を確かめてください。"},
    {SQLITE_NOMEM, "メモリが不足しています。"},
    {SQLITE_ERROR, "SQL 文に誤りがあります。"},
    {SQLITE_IOERR, "データファイルの読み書きに失敗しました。"},
    {SQLITE_CORRUPT, "データファイルが壊れています。"},
    {SQLITE_INTERRUPT, "処理が中断されました。"},
};

const char* SentenceOf(int code, int systemErrno) {
  // A write refused for the size of the file (a file size limit) or of the
  // disk is reported as an I/O error with the system's number.
  if ((code & 0xff) == SQLITE_IOERR && (systemErrno == ENOSPC || systemErrno == EFBIG)) return kDiskFull;
  for (const TCodeText& t : kTexts)
    if (t.code == code) return t.sentence;
  for (const TCodeText& t : kTexts)
    if (t.code == (code & 0xff)) return t.sentence;
  return "データベースでエラーが発生しました。";
}

// A function of the engine (the export of the compaction) hands a failure on
// as a general error with the message of the real one: the code is found
// again by that message, so that a full disk still reads as one.
int CodeOfMessage(int code, const char* message) {
  if ((code & 0xff) != SQLITE_ERROR || message == nullptr) return code;
  for (const TCodeText& t : kTexts)
    if (t.code != SQLITE_ERROR && t.code == (t.code & 0xff) && std::strcmp(message, sqlite3_errstr(t.code)) == 0)
      return t.code;
  return code;
}

}  // namespace

std::string EngineErrorText(int code, int systemErrno, const std::string& message) {
  return std::string(SentenceOf(code, systemErrno)) + "(" + message + ")";
}

std::string EngineMessage(sqlite3* db) {
  if (db == nullptr) return EngineErrorText(SQLITE_NOMEM, 0, sqlite3_errstr(SQLITE_NOMEM));
  return EngineErrorText(sqlite3_extended_errcode(db), sqlite3_system_errno(db), sqlite3_errmsg(db));
}

std::string FunctionFailureText(sqlite3* db) {
  if (db == nullptr) return EngineMessage(db);
  const char* message = sqlite3_errmsg(db);
  return EngineErrorText(CodeOfMessage(sqlite3_extended_errcode(db), message), sqlite3_system_errno(db), message);
}

std::string TransactionEndedText(const std::string& cause) {
  return "トランザクションは中断され、その変更はすべて取り消されました。" + cause;
}

}  // namespace mirelo::bridge
