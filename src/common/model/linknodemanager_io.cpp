// Loading and saving of the job set: from and to T_MNFINFO (the save in one
// transaction) and from and to text files of one job per line, which the
// undo snapshots are. Kept apart from the indexes of linknodemanager.cpp.
#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <string_view>
#include <unordered_map>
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
// orders included) and look each one's line up.
constexpr std::string_view kFastPlanTail =
    " FROM T_ODRDETAIL B CROSS JOIN T_MNFINFO A WHERE (B.STS_FG < 2) AND (A.ODR_ID = B.ODR_ID) AND "
    "(A.DRW_ID = B.DRW_ID) AND (A.RLT_FG = 0) ORDER BY A.ODR_ID, A.DRW_ID, CNT_ID, MNF_ID, DTL_ID";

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
        out += line[i++];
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

bool TLinkNodeManager::ReadPlan(TDatabase& db, std::string* error) { return Read(db, kFastPlanQuery, false, error); }

bool TLinkNodeManager::Read(TDatabase& db, const std::string& sql, bool clamp, std::string* error) {
  DeleteAll();
  TQuery query(&db);
  std::string text;
  const bool read = ReadRows(query, sql, text, [&](const TQuery& row) {
    auto job = std::make_unique<TLinkNode>();
    job->Fetch(row);
    if (clamp && job->STS_FG > STS_IN_PROGRESS) job->STS_FG = STS_IN_PROGRESS;
    static_cast<void>(Add(job));  // a row whose key is held already is dropped
  });
  if (!read) {
    SetError(error, text);
    return false;
  }
  Rebuild();
  return true;
}

bool TLinkNodeManager::Save(TDatabase& db, std::string* error, const TClock& clock) {
  const std::string insert = ReplaceAuditPlaceholders(
      JobInsertTemplate("%s"), TAuditInfo::Make("TLinkNodeManager::Save", "sclasses", clock.Now()));
  // Without a transaction every statement would stand on its own and a
  // failure midway would leave the table half rewritten: nothing runs.
  if (!db.BeginTrans()) {
    std::string text = db.GetLastError();
    SetError(error, text.empty() ? std::string("トランザクションを開始できません。") : text);
    return false;
  }
  bool ok = true;
  std::string failure;
  {
    TQuery query(&db);
    auto run = [&](const std::string& sql) {
      ok = query.ExecuteSQL(sql);
      if (!ok) failure = query.GetLastError();
    };
    try {
      std::vector<std::string> odrIds, drwIds;
      Orders.ListOrderLines(odrIds, drwIds);
      for (size_t i = 0; i < odrIds.size() && ok; ++i)
        run(Format(kDeleteOrderLine, {QuoteSql(odrIds[i]), QuoteSql(drwIds[i])}));
      for (auto it = jobs_.begin(); it != jobs_.end() && ok; ++it) run(InsertSql(insert, *it->second));
    } catch (const std::exception& e) {
      ok = false;
      failure = e.what();
    }
  }
  if (!ok) {
    db.RollbackTrans();
    SetError(error, failure.empty() ? std::string("保存できません。") : failure);
    return false;
  }
  // A commit that fails is undone by the library; the save is then not made.
  if (!db.CommitTrans()) {
    std::string text = db.GetLastError();
    db.RollbackTrans();
    SetError(error, text.empty() ? std::string("保存内容を確定できません。") : text);
    return false;
  }
  return true;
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
  lines.clear();
  lines.reserve(jobs_.size());
  TCp932LineWriter writer;
  for (const auto& [key, job] : jobs_) {
    TJobLine& line = lines.emplace_back();
    line.key = key;
    writer.Append(line.bytes, job->ToLine());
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
