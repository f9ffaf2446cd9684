// Loading and saving of the job set: from and to T_MNFINFO (the save in one
// transaction) and from and to text files of one job per line, which the
// undo snapshots are. Kept apart from the indexes of linknodemanager.cpp.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/cp932.h"
#include "core/database.h"
#include "model/jobcolumns.h"
#include "model/linknodemanager.h"
#include "core/utf8.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "core/wholefile.h"

namespace mirelo {

namespace {

// The plan query, made from the column table when compiling: "A.X AS X" for
// every column, from the jobs of unfinished order lines that are not results.
constexpr std::string_view kPlanHead = "SELECT ";
constexpr std::string_view kPlanTail =
    " FROM T_MNFINFO A, T_ODRDETAIL B WHERE (B.STS_FG < 2) AND (A.ODR_ID = B.ODR_ID) AND (A.DRW_ID = B.DRW_ID) AND "
    "(A.RLT_FG = 0) ORDER BY A.ODR_ID, A.DRW_ID, CNT_ID, MNF_ID, DTL_ID";
// The same rows in the same order, driven from the open order lines: the
// engine would walk every job of the table in key order (years of finished
// orders included) and look each one's line up. Ordered by the line's own
// key columns (equal to the job's under the join), the lines are walked in
// key order and each line's jobs come in key order: no sort of the rows.
constexpr std::string_view kFastPlanTail =
    " FROM T_ODRDETAIL B CROSS JOIN T_MNFINFO A WHERE (B.STS_FG < 2) AND (A.ODR_ID = B.ODR_ID) AND "
    "(A.DRW_ID = B.DRW_ID) AND (A.RLT_FG = 0) ORDER BY B.ODR_ID, B.DRW_ID, A.CNT_ID, A.MNF_ID, A.DTL_ID";

template <std::string_view const& kTail, class Out>
constexpr void WritePlanQuery(Out out) {
  out(kPlanHead);
  for (size_t i = 0; i < kJobColumns.size(); ++i) {
    const std::string_view name = kJobColumns[i].name;
    if (i > 0) out(", ");
    out("A.");
    out(name);
    out(" AS ");
    out(name);
  }
  out(kTail);
}

template <std::string_view const& kTail>
constexpr size_t PlanQueryLength() {
  size_t n = 0;
  WritePlanQuery<kTail>([&n](std::string_view part) { n += part.size(); });
  return n;
}

template <std::string_view const& kTail>
constexpr auto PlanQueryText() {
  std::array<char, PlanQueryLength<kTail>() + 1> text{};
  size_t n = 0;
  WritePlanQuery<kTail>([&](std::string_view part) {
    for (char c : part) text[n++] = c;
  });
  return text;
}

constexpr auto kPlanQueryText = PlanQueryText<kPlanTail>();
constexpr auto kFastPlanQueryText = PlanQueryText<kFastPlanTail>();

}  // namespace

const char* const TLinkNodeManager::kPlanQuery = kPlanQueryText.data();
const char* const TLinkNodeManager::kFastPlanQuery = kFastPlanQueryText.data();

namespace {

const char kDeleteOrderLine[] = "DELETE FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (RLT_FG = 0)";

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The audit columns of the plan rows of one order line.
const char kStampOrderLine[] =
    "UPDATE T_MNFINFO SET CR_DT = <CR_DT>, CR_USR = <CR_USR>, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, "
    "UD_FNC = <UD_FNC>, UD_USR = <UD_USR> WHERE (ODR_ID = %s) AND (DRW_ID = %s) AND (RLT_FG = 0)";

// The key columns lead the column table.
static_assert(std::string_view(kJobColumns[0].name) == "ODR_ID" && std::string_view(kJobColumns[1].name) == "DRW_ID" &&
              std::string_view(kJobColumns[2].name) == "CNT_ID" && std::string_view(kJobColumns[3].name) == "MNF_ID" &&
              std::string_view(kJobColumns[4].name) == "DTL_ID");
constexpr size_t kKeyColumns = 5;

using TFieldReader = TStoredPlan::TFieldReader;

// A job's row key within its order line.
TStoredPlan::TRowKey RowKey(const TLinkNode& job) { return {job.CNT_ID, job.MNF_ID, job.DTL_ID}; }

// `sql` ended by the condition on one plan row's key. The values as the
// file holds them, each quoted (a number column compares with its text as
// a number), or the job's own.
std::string KeyedSql(std::string sql, std::string_view storedFields) {
  TFieldReader read(storedFields);
  for (size_t i = 0; i < kKeyColumns; ++i) {
    sql += i == 0 ? " WHERE (" : " AND (";
    sql += kJobColumns[i].name;
    sql += " = ";
    sql += QuoteSql(read.Next());
    sql += ')';
  }
  return sql + " AND (RLT_FG = 0)";
}

std::string KeyedSql(std::string sql, const TLinkNode& job) {
  for (size_t i = 0; i < kKeyColumns; ++i) {
    sql += i == 0 ? " WHERE (" : " AND (";
    sql += kJobColumns[i].name;
    sql += " = ";
    sql += JobColumnSql(job, kJobColumns[i]);
    sql += ')';
  }
  return sql + " AND (RLT_FG = 0)";
}

// One transaction of the save. Without it every statement would stand on
// its own and a failure midway would leave the table half rewritten.
class TSaveTransaction {
 public:
  explicit TSaveTransaction(TDatabase& db) : db_(db), query_(&db) {}
  TSaveTransaction(const TSaveTransaction&) = delete;
  TSaveTransaction& operator=(const TSaveTransaction&) = delete;

  bool Begin(std::string& failure) {
    if (db_.BeginTrans()) return true;
    const std::string text = db_.GetLastError();
    failure = text.empty() ? std::string("トランザクションを開始できません。") : text;
    return false;
  }
  bool Ok() const { return ok_; }
  // Runs one statement, nothing after a failure; with `rows` 0 or more it
  // must change exactly that many rows.
  bool Run(const std::string& sql, int64_t rows = -1) {
    if (!ok_) return false;
    int32_t count = 0;
    std::string error;
    if (!query_.ExecuteSQLEx(sql, count, error)) {
      Fail(error);
      return false;
    }
    if (rows >= 0 && count != rows) Fail(Format("%s\n\n%d / %d", {sql, count, rows}));
    return ok_;
  }
  void Fail(std::string text) {
    ok_ = false;
    failure_ = std::move(text);
  }
  // Rolls back whatever ran.
  void Abandon() {
    query_.CheckIndex();
    db_.RollbackTrans();
  }
  // Commits what ran, or rolls it back after a failure. A commit that fails
  // is undone by the library; the save is then not made.
  bool Commit(std::string& failure) {
    query_.CheckIndex();
    if (!ok_) {
      db_.RollbackTrans();
      failure = failure_.empty() ? std::string("保存できません。") : failure_;
      return false;
    }
    if (!db_.CommitTrans()) {
      const std::string text = db_.GetLastError();
      db_.RollbackTrans();
      failure = text.empty() ? std::string("保存内容を確定できません。") : text;
      return false;
    }
    return true;
  }

 private:
  TDatabase& db_;
  TQuery query_;
  bool ok_ = true;
  std::string failure_;
};

// Whether a column as read holds what the job would write there.
bool SameColumn(std::string_view stored, const TLinkNode& job, const TJobColumn& column) {
  char digits[24];
  switch (column.kind) {
    case TJobColumn::kText:
      return stored == job.*column.text;
    case TJobColumn::kNumber: {
      const auto end = std::to_chars(digits, digits + sizeof digits, job.*column.number).ptr;
      return stored == std::string_view(digits, static_cast<size_t>(end - digits));
    }
    case TJobColumn::kFlags: {
      const auto end = std::to_chars(digits, digits + sizeof digits, (job.*column.flags).Value()).ptr;
      return stored == std::string_view(digits, static_cast<size_t>(end - digits));
    }
    case TJobColumn::kTime:
      return stored == (job.*column.time).YYYYMMDDHHNNOrEmpty();
  }
  return false;
}

// The insert of one job: the template with its audit values already in place.
std::string InsertSql(const std::string& insert, const TLinkNode& job) {
  std::vector<std::string> values;
  values.reserve(kJobColumns.size());
  for (const TJobColumn& c : kJobColumns) values.push_back(JobColumnSql(job, c));
  return Format(insert, std::vector<FmtArg>(values.begin(), values.end()));
}

// ---- Lines of a job text file

void AppendEscape(std::string& out, uint32_t cp) { out += Format("\\u{%x}", {cp}); }

void AppendByteEscape(std::string& out, unsigned char byte) { out += Format("\\x{%02x}", {byte}); }

// Writes lines in code page 932. The code page folds some characters into
// others (U+301C and U+FF5E are both 0x8160, U+00A5 is 0x5C), so a job read
// back from a plain conversion would come back with other texts; such a
// character, one without any form there, and NUL are written as "\u{hex}",
// and a byte that is no UTF-8 as "\x{hh}", so that every text reads back as
// it was. The lines are ToLine's, in which every backslash starts a pair, so
// the escapes cannot be confused with a text. Each character is looked at
// once per file.
class TCp932LineWriter {
 public:
  void Append(std::string& out, std::string_view line) {
    size_t i = 0;
    while (i < line.size()) {
      if (line[i] == '\0') {
        AppendEscape(out, 0);
        ++i;
        continue;
      }
      if (static_cast<unsigned char>(line[i]) < 0x80) {
        // A run of ASCII at once: most of a line is.
        size_t end = i + 1;
        while (end < line.size() && line[end] != '\0' && static_cast<unsigned char>(line[end]) < 0x80) ++end;
        out.append(line, i, end - i);
        i = end;
        continue;
      }
      size_t len = Utf8CharLen(line, i);
      if (len == 0) {
        AppendByteEscape(out, static_cast<unsigned char>(line[i++]));
        continue;
      }
      std::string_view ch = line.substr(i, len);
      const Form& form = Lookup(ch);
      if (form.size == 0)
        AppendEscape(out, Utf8Decode(ch));
      else
        out.append(form.bytes, form.size);
      i += len;
    }
    out += "\r\n";
  }

 private:
  struct Form {
    uint8_t size = 0;  // 0: no form that reads back as the character
    char bytes[2] = {};
  };

  const Form& Lookup(std::string_view ch) {
    uint32_t key = 0;
    for (char c : ch) key = key << 8 | static_cast<unsigned char>(c);
    auto [it, added] = forms_.try_emplace(key);
    if (added) {
      std::string bytes = ToCp932(ch);
      if (bytes.size() <= 2 && FromCp932(bytes) == ch) {
        it->second.size = static_cast<uint8_t>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), it->second.bytes);
      }
    }
    return it->second;
  }

  std::unordered_map<uint32_t, Form> forms_;
};

// The value of the hex digits text[from, to); false for none, too many or
// a character that is no lower-case hex digit.
bool HexValue(std::string_view text, size_t from, size_t to, size_t maxDigits, uint32_t& value) {
  if (to <= from || to - from > maxDigits) return false;
  value = 0;
  for (size_t k = from; k < to; ++k) {
    char c = text[k];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return true;
}

// Turns the writer's escapes of a line ("\u{hex}" a character, "\x{hh}" a
// byte) back into what they stand for and leaves ToLine's own pairs for
// FromLine. False for a malformed escape.
bool DecodeEscapes(std::string& line) {
  if (line.find("\\u") == std::string::npos && line.find("\\x") == std::string::npos) return true;
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\' || i + 1 == line.size()) {
      out += line[i];
      continue;
    }
    const char kind = line[i + 1];
    if (kind != 'u' && kind != 'x') {
      out.append(line, i, 2);
      ++i;
      continue;
    }
    size_t close = line.find('}', i);
    uint32_t value = 0;
    if (i + 2 >= line.size() || line[i + 2] != '{' || close == std::string::npos ||
        !HexValue(line, i + 3, close, kind == 'u' ? 6 : 2, value))
      return false;
    if (kind == 'x') {
      if (close - i - 3 != 2) return false;
      out += static_cast<char>(value);
    } else {
      if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
      Utf8Append(out, value);
    }
    i = close;
  }
  line = std::move(out);
  return true;
}

// Reads the jobs of a file's text (already UTF-8) into `jobs`. The writer
// ends every line, and writes no byte that reads back as U+FFFD, so a
// missing last line end or a replacement character means a cut or
// overwritten file.
bool ReadJobLines(const std::string& path, std::string_view text, TLinkNodeManager::TKeyMap& jobs,
                  std::string& error) {
  if (!text.empty() && text.back() != '\n') {
    error = Format("ファイル %s は途中で切れています。", {path});
    return false;
  }
  int lineNo = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    ++lineNo;
    size_t end = text.find('\n', pos);
    std::string line(text.substr(pos, end - pos));
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto job = std::make_unique<TLinkNode>();
    if (line.find("\xEF\xBF\xBD") != std::string::npos || !DecodeEscapes(line) || !job->FromLine(line)) {
      error = Format("ファイル %s の %d 行目が壊れています。", {path, lineNo});
      return false;
    }
    std::string key = TLinkNodeManager::MakeKey(*job);
    jobs.try_emplace(std::move(key), std::move(job));  // a key held already: the line is dropped
  }
  return true;
}

}  // namespace

bool TLinkNodeManager::ReadPlan(TDatabase& db, std::string* error) {
  if (!Read(db, kFastPlanQuery, false, error)) return false;
  storedKnown_ = true;
  return true;
}

bool TLinkNodeManager::Read(TDatabase& db, const std::string& sql, bool clamp, std::string* error) {
  const size_t before = jobs_.size();
  DeleteAll();
  storedKnown_ = false;
  stored_.Clear();
  const bool keep = sql == kFastPlanQuery && !clamp;
  // Room as for the plan read before, which the next one is like.
  if (keep) stored_.Reserve(before, 256);
  TQuery query(&db);
  std::string text;
  // Scratch of every row: its texts are written once into the stored rows.
  std::string value, fields, lineOdrId, lineDrwId;
  uint32_t line = TStoredPlan::kNone;
  const bool read = ReadRows(query, sql, text, [&](const TQuery& row) {
    auto job = std::make_unique<TLinkNode>();
    if (keep) {
      fields.clear();
      job->FetchColumns([&](const char* column) -> std::string_view {
        row.FetchInto(column, value);
        TStoredPlan::AppendField(fields, value);
        return value;
      });
    } else {
      job->FetchColumns([&](const char* column) -> std::string_view {
        row.FetchInto(column, value);
        return value;
      });
    }
    if (clamp && job->STS_FG > STS_IN_PROGRESS) job->STS_FG = STS_IN_PROGRESS;
    std::string key = MakeKey(*job);
    if (keep) {
      // The rows come by order line: one look-up serves a line's rows.
      if (line == TStoredPlan::kNone || job->ODR_ID != lineOdrId || job->DRW_ID != lineDrwId) {
        lineOdrId = job->ODR_ID;
        lineDrwId = job->DRW_ID;
        line = stored_.Line(lineOdrId, lineDrwId);
      }
      stored_.PutRow(line, RowKey(*job), fields);
    }
    // A row whose key is held already is dropped.
    if (auto [it, added] = jobs_.try_emplace(std::move(key)); added) it->second = std::move(job);
  });
  if (!read) {
    stored_.Clear();
    SetError(error, text);
    return false;
  }
  Rebuild();
  return true;
}

bool TLinkNodeManager::Save(TDatabase& db, std::string* error, const TClock& clock) {
  const TAuditInfo audit = TAuditInfo::Make("TLinkNodeManager::Save", "sclasses", clock.Now());
  std::string failure;
  TSaveResult result = TSaveResult::kRetry;
  if (storedKnown_) {
    result = SaveChanges(db, audit, failure);
    // What was known of the file did not hold: from here on only the whole
    // set is written, until the next ReadPlan.
    if (result == TSaveResult::kRetry) {
      storedKnown_ = false;
      stored_.Clear();
    }
  }
  if (result == TSaveResult::kRetry) result = SaveWhole(db, audit, failure);
  if (result == TSaveResult::kSaved) return true;
  SetError(error, failure);
  return false;
}

TLinkNodeManager::TSaveResult TLinkNodeManager::SaveWhole(TDatabase& db, const TAuditInfo& audit,
                                                          std::string& failure) {
  const std::string insert = ReplaceAuditPlaceholders(JobInsertTemplate("%s"), audit);
  TSaveTransaction save(db);
  if (!save.Begin(failure)) return TSaveResult::kFailed;
  try {
    std::vector<std::string> odrIds, drwIds;
    Orders.ListOrderLines(odrIds, drwIds);
    for (size_t i = 0; i < odrIds.size(); ++i)
      if (!save.Run(Format(kDeleteOrderLine, {QuoteSql(odrIds[i]), QuoteSql(drwIds[i])}))) break;
    for (auto it = jobs_.begin(); it != jobs_.end() && save.Ok(); ++it) save.Run(InsertSql(insert, *it->second));
  } catch (const std::exception& e) {
    save.Fail(e.what());
  }
  return save.Commit(failure) ? TSaveResult::kSaved : TSaveResult::kFailed;
}

TLinkNodeManager::TSaveResult TLinkNodeManager::SaveChanges(TDatabase& db, const TAuditInfo& audit,
                                                            std::string& failure) {
  // The order lines the whole write would rewrite of which the file holds
  // rows (it writes the others' jobs as new rows).
  std::vector<std::string> odrIds, drwIds;
  Orders.ListOrderLines(odrIds, drwIds);
  struct TLine {
    size_t index;
    uint32_t stored;
    std::vector<uint32_t> matched;  // the rows a job of the set stands for
  };
  std::vector<TLine> lines;
  lines.reserve(odrIds.size());
  std::unordered_map<uint32_t, size_t> lineOfStored;  // stored line -> lines
  lineOfStored.reserve(odrIds.size());
  for (size_t i = 0; i < odrIds.size(); ++i) {
    const uint32_t stored = stored_.FindLine(odrIds[i], drwIds[i]);
    if (stored == TStoredPlan::kNone || !lineOfStored.emplace(stored, lines.size()).second) continue;
    lines.push_back(TLine{i, stored, {}});
  }

  // Each job against its row: the same, changed, or new (so also every job
  // of a line the whole write would not delete: it inserts them). The set
  // runs by order line, so one look-up serves a line's jobs.
  struct TChange {
    const TLinkNode* job;
    uint32_t row;                 // kNone: a new row
    std::vector<size_t> columns;  // changed; none: a new row
  };
  std::vector<TChange> changes;
  TLine* line = nullptr;
  const TLinkNode* lineJob = nullptr;
  for (const auto& [key, job] : jobs_) {
    if (lineJob == nullptr || job->ODR_ID != lineJob->ODR_ID || job->DRW_ID != lineJob->DRW_ID) {
      const uint32_t stored = stored_.FindLine(job->ODR_ID, job->DRW_ID);
      auto it = stored == TStoredPlan::kNone ? lineOfStored.end() : lineOfStored.find(stored);
      line = it == lineOfStored.end() ? nullptr : &lines[it->second];
      lineJob = job.get();
    }
    const uint32_t row = line ? stored_.FindRow(line->stored, RowKey(*job)) : TStoredPlan::kNone;
    if (row == TStoredPlan::kNone) {
      changes.push_back({job.get(), TStoredPlan::kNone, {}});
      continue;
    }
    line->matched.push_back(row);
    std::vector<size_t> columns;
    TFieldReader was(stored_.Fields(row));
    for (size_t i = 0; i < kJobColumns.size(); ++i)
      if (!SameColumn(was.Next(), *job, kJobColumns[i])) columns.push_back(i);
    if (!columns.empty()) changes.push_back({job.get(), row, std::move(columns)});
  }

  TSaveTransaction save(db);
  if (!save.Begin(failure)) return TSaveResult::kFailed;
  bool held = true;  // the file holds the rows known
  std::vector<uint32_t> deleted;
  try {
    const std::string stamp = ReplaceAuditPlaceholders(kStampOrderLine, audit);
    for (auto it = lines.begin(); it != lines.end() && held; ++it) {
      const TLine& l = *it;
      if (stored_.RowCount(l.stored) == 0) continue;
      const size_t count = stored_.RowCount(l.stored);
      held = save.Run(Format(stamp, {QuoteSql(odrIds[l.index]), QuoteSql(drwIds[l.index])}),
                      static_cast<int64_t>(count));
      if (!held || l.matched.size() == count) continue;
      // Rows no job stands for any more.
      std::vector<uint32_t> matched = l.matched;
      std::sort(matched.begin(), matched.end());
      stored_.ForEachRow(l.stored, [&](uint32_t row) {
        if (!held || std::binary_search(matched.begin(), matched.end(), row)) return;
        held = save.Run(KeyedSql("DELETE FROM T_MNFINFO", stored_.Fields(row)), 1);
        deleted.push_back(row);
      });
    }
    const std::string insert = ReplaceAuditPlaceholders(JobInsertTemplate("%s"), audit);
    for (auto it = changes.begin(); it != changes.end() && held; ++it) {
      if (it->columns.empty()) {
        held = save.Run(InsertSql(insert, *it->job));
        continue;
      }
      std::string sql = "UPDATE T_MNFINFO SET ";
      for (size_t k = 0; k < it->columns.size(); ++k) {
        const TJobColumn& c = kJobColumns[it->columns[k]];
        if (k > 0) sql += ", ";
        sql += c.name;
        sql += " = ";
        sql += JobColumnSql(*it->job, c);
      }
      held = save.Run(KeyedSql(sql, *it->job), 1);
    }
  } catch (const std::exception& e) {
    save.Fail(e.what());
    held = false;
  }
  if (!held) {
    save.Abandon();
    return TSaveResult::kRetry;
  }
  if (!save.Commit(failure)) return TSaveResult::kFailed;

  // The file now holds what was written; the rest as before.
  for (uint32_t row : deleted) stored_.RemoveRow(row);
  // A changed row's other columns hold what the job holds already.
  std::string fields;
  for (const TChange& c : changes) {
    fields.clear();
    TFieldReader was(c.row == TStoredPlan::kNone ? std::string_view() : stored_.Fields(c.row));
    auto changed = c.columns.begin();
    for (size_t i = 0; i < kJobColumns.size(); ++i) {
      const std::string_view old = was.Next();
      const bool write = c.row == TStoredPlan::kNone || (changed != c.columns.end() && *changed == i);
      if (changed != c.columns.end() && *changed == i) ++changed;
      if (write)
        TStoredPlan::AppendField(fields, JobColumnText(*c.job, kJobColumns[i]));
      else
        TStoredPlan::AppendField(fields, old);
    }
    stored_.PutRow(stored_.Line(c.job->ODR_ID, c.job->DRW_ID), RowKey(*c.job), fields);
  }
  return TSaveResult::kSaved;
}

bool TLinkNodeManager::SaveToFile(const std::string& path, std::string* error) const {
  std::string bytes;
  bytes.reserve(jobs_.size() * 160);
  TCp932LineWriter writer;
  for (const auto& [key, job] : jobs_) writer.Append(bytes, job->ToLine());
  std::string text;
  if (!ReplaceWholeFile(path, bytes, text)) {
    SetError(error, text);
    return false;
  }
  return true;
}

bool TLinkNodeManager::LoadFromFile(const std::string& path, std::string* error) {
  std::string bytes, text;
  if (!ReadWholeFile(path, bytes, text)) {
    SetError(error, text);
    return false;
  }
  return LoadFromBytes(bytes, path, error);
}

bool TLinkNodeManager::LoadFromBytes(const std::string& bytes, const std::string& name, std::string* error) {
  TKeyMap read;
  std::string text;
  if (!ReadJobLines(name, FromCp932(bytes), read, text)) {
    SetError(error, text);
    return false;
  }
  DeleteAll();
  jobs_ = std::move(read);
  Rebuild();
  return true;
}

void TLinkNodeManager::SnapshotLines(std::vector<TJobLine>& lines) const {
  // Lines already there are written over: their strings keep their room, so
  // a snapshot into the lines of an earlier one allocates next to nothing.
  lines.resize(jobs_.size());
  TCp932LineWriter writer;
  auto line = lines.begin();
  for (const auto& [key, job] : jobs_) {
    line->key.assign(key);
    const std::string text = job->ToLine();
    line->bytes.clear();
    line->bytes.reserve(text.size() + 2);  // as a rule the line's bytes are its text and the line end
    writer.Append(line->bytes, text);
    ++line;
  }
}

bool TLinkNodeManager::LoadFromLines(const std::vector<TJobLine>& lines, const std::string& name,
                                     std::string* error) {
  size_t size = 0;
  for (const TJobLine& line : lines) size += line.bytes.size();
  std::string bytes;
  bytes.reserve(size);
  for (const TJobLine& line : lines) bytes += line.bytes;
  return LoadFromBytes(bytes, name, error);
}

}  // namespace mirelo
