// The engine's failures in the user's language: one table from the engine's
// result codes to a Japanese sentence, which every error text of the library
// puts in front of the engine's own message.
#pragma once
#include <string>

struct sqlite3;

namespace mirelo::bridge {

// The sentence for a result code (extended or primary) and the operating
// system's error number of the failure, followed by the engine's message in
// parentheses. A duplicate key keeps the original engine's wording
// ("...値が重複している..."); a code the table does not know gets a general
// sentence.
std::string EngineErrorText(int code, int systemErrno, const std::string& message);

// The text of the connection's last failure; a null connection means that
// there was no memory to make one.
std::string EngineMessage(sqlite3* db);

// EngineMessage of a failure reported through an SQL function, which the
// engine gives the general error code: the code whose own message the
// failure carries ("database or disk is full") chooses the sentence.
std::string FunctionFailureText(sqlite3* db);

// What every statement of a transaction that the engine has rolled back by
// itself fails with: a sentence saying so, then `cause` (the EngineMessage
// of the failure that ended it).
std::string TransactionEndedText(const std::string& cause);

}  // namespace mirelo::bridge
