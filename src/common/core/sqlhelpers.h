// The helpers every writing module uses to build its SQL texts: quoting of
// text values, replace-all, the logged-in user, this module's name, and the
// audit columns (CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR) that the format
// texts name by placeholders such as "<UD_DT>".
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetimeex.h"
#include "core/textformat.h"

namespace mirelo {

// The SQL literal of a text value: "NULL" for the empty text, otherwise the
// text in single quotes with every single quote inside doubled.
std::string QuoteSql(std::string_view text);

// `text` with every occurrence of `from` replaced by `to`, ASCII letters
// compared without regard to case. An empty `from` changes nothing.
std::string ReplaceString(std::string_view text, std::string_view from, std::string_view to);

// The shared value USER_NAME (the logged-in user); "" before login.
std::string GetLoginUserName();

// File name, without folder, of the module that contains this code.
std::string ExtractModuleName();

// The time form of CR_DT and UD_DT: "yyyy/mm/dd hh:nn:ss".
std::string AuditTimeText(TDateTimeEx time);

// The values that fill the audit placeholders of one statement (unquoted).
struct TAuditInfo {
  std::string user;      // <CR_USR>, <UD_USR>
  std::string module;    // <UD_MOD>: module file name, "::", source unit
  std::string function;  // <UD_FNC>: "Class::Method"
  std::string crTime;    // <CR_DT>
  std::string udTime;    // <UD_DT>

  // The logged-in user, this module joined to `sourceUnit`, `function`, and
  // `now` (local time) for both times.
  static TAuditInfo Make(std::string_view function, std::string_view sourceUnit, TDateTimeEx now);
  // The same at the current local time.
  static TAuditInfo Now(std::string_view function, std::string_view sourceUnit);
};

// Replaces the six placeholders (letter case ignored) by their quoted values
// in one pass over `format`; each value's '%' is doubled, so the result is
// still a format text and no value is ever read as a directive or as
// another placeholder.
std::string ReplaceAuditPlaceholders(std::string_view format, const TAuditInfo& audit);

// ReplaceAuditPlaceholders, then Format with the statement's own values,
// which Format inserts without reading them again. Throws FormatError for a
// malformed format text or a wrong argument.
std::string FormatAuditSql(std::string_view format, const TAuditInfo& audit, std::initializer_list<FmtArg> args);
std::string FormatAuditSql(std::string_view format, const TAuditInfo& audit, const std::vector<FmtArg>& args);

}  // namespace mirelo
