/*
 * Builds pieces of SQL text: quoted literals, audit values, and the placing of those values into
 * format texts before Format fills in the statement's own arguments. TAuditInfo::Now reads the
 * local clock, Make takes the user from the shared value store and the module from this module's
 * file name, and ReplaceAuditPlaceholders puts each value, quoted and with '%' doubled, where its
 * placeholder stands.
 */
#include "core/sqlhelpers.h"

#include <ctime>

#include "core/asciicase.h"
#include "core/modulepath.h"
#include "core/valstorecall.h"

namespace mirelo {

namespace {

// Doubles each '%': "5%" becomes "5%%", which keeps the result a format text.
std::string EscapePercent(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

void Put2(std::string& out, int v) {
  // Two digits from the last two decimal places: 7 gives "07", and 123 gives "23".
  out += static_cast<char>('0' + v / 10 % 10);
  out += static_cast<char>('0' + v % 10);
}

}  // namespace

std::string QuoteSql(std::string_view text) {
  if (text.empty()) return "NULL";
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  for (char c : text) {
    out += c;
    // A doubled quote stays inside the literal: it's becomes 'it''s'.
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

std::string ReplaceString(std::string_view text, std::string_view from, std::string_view to) {
  return ReplaceIgnoringCase(text, from, to);
}

std::string GetLoginUserName() {
  // Any client reaches the one map of the process; this one lives as long
  // as the module.
  static TValStoreCall store;
  return store.FindValue("USER_NAME");
}

std::string ExtractModuleName() { return FileNameOf(OwnModuleFile()); }

std::string AuditTimeText(TDateTimeEx time) {
  int y, mo, d, h, mi, s, ms;
  time.Decode(y, mo, d, h, mi, s, ms);
  std::string out = std::to_string(y);
  while (out.size() < 4) out.insert(out.begin(), '0');
  out += '/';
  Put2(out, mo);
  out += '/';
  Put2(out, d);
  out += ' ';
  Put2(out, h);
  out += ':';
  Put2(out, mi);
  out += ':';
  Put2(out, s);
  return out;
}

TAuditInfo TAuditInfo::Make(std::string_view function, std::string_view sourceUnit, TDateTimeEx now) {
  TAuditInfo a;
  a.user = GetLoginUserName();
  a.module = ExtractModuleName() + "::" + std::string(sourceUnit);
  a.function = std::string(function);
  a.crTime = AuditTimeText(now);
  a.udTime = a.crTime;
  return a;
}

TAuditInfo TAuditInfo::Now(std::string_view function, std::string_view sourceUnit) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return Make(function, sourceUnit,
              TDateTimeEx::FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                                     tm.tm_sec > 59 ? 59 : tm.tm_sec));
}

std::string ReplaceAuditPlaceholders(std::string_view format, const TAuditInfo& audit) {
  const std::pair<std::string_view, const std::string*> placeholders[] = {
      {"<CR_DT>", &audit.crTime},   {"<CR_USR>", &audit.user},     {"<UD_DT>", &audit.udTime},
      {"<UD_MOD>", &audit.module}, {"<UD_FNC>", &audit.function}, {"<UD_USR>", &audit.user},
  };
  std::string out;
  out.reserve(format.size() + 128);
  size_t i = 0;
  while (i < format.size()) {
    bool replaced = false;
    if (format[i] == '<') {
      for (const auto& [name, value] : placeholders) {
        // At each '<' the placeholders are tried in table order; text that matches none is copied
        // one character at a time.
        if (!EqualsIgnoringCaseAt(format, i, name)) continue;
        // An empty value becomes an unquoted NULL through QuoteSql.
        out += EscapePercent(QuoteSql(*value));
        // The scan resumes after the placeholder in `format`, never inside the inserted value, so
        // a value containing "<UD_USR>" stays as it is.
        i += name.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += format[i++];
  }
  return out;
}

std::string FormatAuditSql(std::string_view format, const TAuditInfo& audit, std::initializer_list<FmtArg> args) {
  return Format(ReplaceAuditPlaceholders(format, audit), args);
}

std::string FormatAuditSql(std::string_view format, const TAuditInfo& audit, const std::vector<FmtArg>& args) {
  return Format(ReplaceAuditPlaceholders(format, audit), args);
}

}  // namespace mirelo
