// The functions of the original dialect that this engine lacks, registered
// on every connection: like() with the original wildcards, and the functions
// the translator renames (MRL_ISNULL, MRL_IIF, MRL_CDATE, MRL_FORMAT).
// Dates travel as "yyyy/mm/dd hh:nn:ss" texts, the form of the audit columns,
// so CDATE results compare with them as texts.
#pragma once
#include <string>
#include <string_view>

struct sqlite3;

namespace mirelo::bridge {

// SQLITE_OK, or the engine's error code when a function cannot be added.
int RegisterSqlFunctions(sqlite3* db);

// The matching of LIKE: "%" any run of characters, "_" one character,
// "[abc]", "[a-z]" and "[!abc]" one character of (not of) a class, an escape
// character (0 for none) making the next one literal; ASCII letters match
// without regard to case; characters are UTF-8 code points. False with
// `valid` false for a pattern with an unclosed "[" or a dangling escape.
bool LikeMatch(std::string_view pattern, std::string_view text, char32_t escape, bool& valid);

// A date-time text in the original's forms ("yyyy/m/d", "yyyy-m-d", either
// followed by "h:n" or "h:n:s", or a time alone on day 0, 1899/12/30) as
// "yyyy/mm/dd hh:nn:ss"; false when it is no valid date and time.
bool NormalizeDateText(std::string_view text, std::string& out);

// A "yyyy/mm/dd hh:nn:ss" text formatted by a date pattern of the original's
// Format: yyyy yy y(day of year) m mm d dd h hh n nn s ss (m after h is the
// minute), letters in any case, "\" and double quotes for literals.
std::string FormatDateText(std::string_view normalized, std::string_view pattern);

}  // namespace mirelo::bridge
