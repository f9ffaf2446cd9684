/*
 * Converts between a job's fields and their text, SQL and stored forms, one column of kJobColumns
 * at a time. Each function switches on the column's kind and reaches the field through that kind's
 * member pointer. AppendJobColumnText does the writing; JobColumnText and JobColumnSql are built
 * on it. SetJobColumn parses stored text back into the field, and CopyJobColumn moves one field
 * between two jobs. JobInsertTemplate builds the insert from the same table, so its column order
 * matches the text form.
 */
#include "model/jobcolumns.h"

#include <charconv>
#include <cstdint>

#include "core/commatext.h"
#include "core/numbertext.h"
#include "core/sqlhelpers.h"

namespace mirelo {

namespace {

// SC_FG is stored as a 64-bit number whose low 32 bits are the flags.
uint32_t FlagsOf(std::string_view text) {
  int64_t v = 0;
  // A failed read gives 0. Going through uint64_t keeps the low 32 bits, so "-1" becomes
  // 4294967295.
  return TextToInt64(text, v) ? static_cast<uint32_t>(static_cast<uint64_t>(v)) : 0u;
}

}  // namespace

void AppendJobColumnText(std::string& out, const TLinkNode& job, const TJobColumn& column, bool asItem) {
  // 24 chars hold any 64-bit decimal with its sign (at most 20). to_chars writes no terminator, so
  // the length is taken from the returned ptr.
  char digits[24];
  // A number never needs the quotes of a comma-text item.
  const auto number = [&](auto value) {
    out.append(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
  };
  const auto text = [&](std::string_view value) {
    // Only in item form can a text get the quoting of AppendCommaItem; otherwise it is appended
    // raw.
    if (asItem)
      AppendCommaItem(out, value);
    else
      out += value;
  };
  switch (column.kind) {
    case TJobColumn::kText:
      text(job.*column.text);
      return;
    case TJobColumn::kNumber:
      number(job.*column.number);
      return;
    case TJobColumn::kTime:
      // A time goes through `text`, not `number`, so in item form it is handled like any text
      // value.
      text((job.*column.time).YYYYMMDDHHNNOrEmpty());
      return;
    case TJobColumn::kFlags:
      number((job.*column.flags).Value());
      return;
  }
}

std::string JobColumnText(const TLinkNode& job, const TJobColumn& column) {
  std::string text;
  AppendJobColumnText(text, job, column);
  return text;
}

std::string JobColumnSql(const TLinkNode& job, const TJobColumn& column) {
  // JobColumnText is built in either branch; only text and time columns are passed through
  // QuoteSql, and numbers and flags go in bare.
  const bool quoted = column.kind == TJobColumn::kText || column.kind == TJobColumn::kTime;
  return quoted ? QuoteSql(JobColumnText(job, column)) : JobColumnText(job, column);
}

void SetJobColumn(TLinkNode& job, const TJobColumn& column, std::string_view text) {
  switch (column.kind) {
    case TJobColumn::kText:
      job.*column.text = text;
      break;
    case TJobColumn::kNumber:
      // The column's def fills in an empty or unreadable number: MAN_CT falls back to 1, every
      // other number to 0.
      job.*column.number = TextToIntDef(text, column.def);
      break;
    case TJobColumn::kTime:
      job.*column.time = TDateTimeEx::Parse(text);
      break;
    case TJobColumn::kFlags:
      (job.*column.flags).SetValue(FlagsOf(text));
      break;
  }
}

void CopyJobColumn(TLinkNode& to, const TLinkNode& from, const TJobColumn& column) {
  switch (column.kind) {
    case TJobColumn::kText:
      to.*column.text = from.*column.text;
      break;
    case TJobColumn::kNumber:
      to.*column.number = from.*column.number;
      break;
    case TJobColumn::kTime:
      to.*column.time = from.*column.time;
      break;
    case TJobColumn::kFlags:
      to.*column.flags = from.*column.flags;
      break;
  }
}

std::string JobInsertTemplate(std::string_view value) {
  std::string columns, values;
  for (const TJobColumn& c : kJobColumns) {
    // Every column and value ends in ", " so the audit columns follow directly. With "?" the
    // values part is 21 "?, " before the audit placeholders.
    columns += std::string(c.name) + ", ";
    values += std::string(value) + ", ";
  }
  return "INSERT INTO T_MNFINFO(" + columns + "CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR) VALUES (" + values +
         "<CR_DT>, <CR_USR>, <UD_DT>, <UD_MOD>, <UD_FNC>, <UD_USR>)";
}

}  // namespace mirelo
