// What makes a file this system's data file: the engine takes an empty file
// (or any other database with the same key) for a database of its own, so
// the tables are looked for, and a copy is read through before it is trusted
// as a backup.
#pragma once
#include <string>

struct sqlite3;

namespace mirelo::bridge {

// True when the keyed connection `db` holds every table of the system.
// Else false and a text naming `file`: empty, or lacking a table (named).
bool HasSystemTables(sqlite3* db, const std::string& file, std::string& error);

// True when `file` opens with the key, holds the system's tables and the
// engine's quick check finds nothing wrong. Else false and the reason, which
// names `shownName`.
bool CheckDataFileCopy(const std::string& file, const std::string& shownName, const std::string& password,
                       std::string& error);

}  // namespace mirelo::bridge
