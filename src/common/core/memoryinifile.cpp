/*
 * Keeps each section as its name plus its raw "name=value" lines, in a vector, so order and
 * duplicates survive. Every lookup goes through Find for the section and LineOf for the key, both
 * ASCII case-blind and first match wins. The typed readers parse what ReadString returns.
 * GetStrings and SetStrings turn the sections into text lines and back.
 */
#include "core/memoryinifile.h"

#include <charconv>
#include <cstdint>

#include "core/asciicase.h"

namespace mirelo {

namespace {

std::string NameOf(const std::string& line) {
  size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

// Index of the first line named `name`, or lines.size().
size_t LineOf(const std::vector<std::string>& lines, const std::string& name) {
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t eq = lines[i].find('=');
    // Lines without '=' never match, not even an empty name. The name ends at the first '=', so
    // "a=b=c" has name "a" and value "b=c".
    if (eq != std::string::npos && EqualsIgnoringCase(std::string_view(lines[i]).substr(0, eq), name)) return i;
  }
  return lines.size();
}

// Accepts an optional sign, then "$" or "0x" for hex. Hex runs up to UINT32_MAX and wraps into
// int: "$FFFFFFFF" gives 4294967295, which the uint32-to-int32 cast turns into -1.
bool ParseInt(const std::string& s, int& out) {
  std::string_view v(s);
  bool negative = !v.empty() && v[0] == '-';
  if (negative || (!v.empty() && v[0] == '+')) v.remove_prefix(1);
  int base = 10;
  if (!v.empty() && v[0] == '$') {
    v.remove_prefix(1);
    base = 16;
  } else if (v.size() > 1 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
    v.remove_prefix(2);
    base = 16;
  }
  long long value = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value, base);
  // Rejects empty digits (such as "$" alone) and any trailing text (such as "12ab").
  if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return false;
  if (negative) value = -value;
  // Decimal must fit int32. "-$FFFFFFFF" gives -4294967295, below INT32_MIN, so it is rejected.
  if (value < INT32_MIN || value > (base == 16 ? int64_t{UINT32_MAX} : INT32_MAX)) return false;
  out = static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(value)));
  return true;
}

}  // namespace

const TMemoryIniFile::Section* TMemoryIniFile::Find(const std::string& section) const {
  for (const Section& s : sections_)
    if (EqualsIgnoringCase(s.name, section)) return &s;
  return nullptr;
}

TMemoryIniFile::Section* TMemoryIniFile::Find(const std::string& section) {
  // The object is non-const here, so casting the const search's result back gives a writable
  // pointer without a second loop.
  return const_cast<Section*>(static_cast<const TMemoryIniFile*>(this)->Find(section));
}

std::string TMemoryIniFile::ReadString(const std::string& section, const std::string& name,
                                       const std::string& def) const {
  const Section* s = Find(section);
  if (!s) return def;
  size_t i = LineOf(s->lines, name);
  // LineOf only returns lines holding '=', so find succeeds. The value is everything after the
  // first '='.
  return i < s->lines.size() ? s->lines[i].substr(s->lines[i].find('=') + 1) : def;
}

void TMemoryIniFile::WriteString(const std::string& section, const std::string& name, const std::string& value) {
  Section* s = Find(section);
  std::vector<std::string>& lines = s ? s->lines : AddSection(section);
  size_t i = LineOf(lines, name);
  // The line is rewritten with the caller's spelling of the name, so "KEY" can replace "key".
  if (i < lines.size()) lines[i] = name + "=" + value;
  else lines.push_back(name + "=" + value);
}

void TMemoryIniFile::ReadSection(const std::string& section, std::vector<std::string>& list) const {
  list.clear();
  if (const Section* s = Find(section))
    for (const std::string& line : s->lines) list.push_back(NameOf(line));
}

void TMemoryIniFile::ReadSections(std::vector<std::string>& list) const {
  list.clear();
  for (const Section& s : sections_) list.push_back(s.name);
}

void TMemoryIniFile::ReadSectionValues(const std::string& section, std::vector<std::string>& list) const {
  list.clear();
  if (const Section* s = Find(section)) list = s->lines;
}

void TMemoryIniFile::EraseSection(const std::string& section) {
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    if (EqualsIgnoringCase(it->name, section)) {
      // Only the first section of that name goes. A duplicate made by AddSection becomes the one
      // Find sees. Returning at once avoids using the iterator after erase.
      sections_.erase(it);
      return;
    }
  }
}

void TMemoryIniFile::DeleteKey(const std::string& section, const std::string& name) {
  Section* s = Find(section);
  if (!s) return;
  size_t i = LineOf(s->lines, name);
  // Only the first line of that name is removed.
  if (i < s->lines.size()) s->lines.erase(s->lines.begin() + static_cast<std::ptrdiff_t>(i));
}

bool TMemoryIniFile::SectionExists(const std::string& section) const { return Find(section) != nullptr; }

bool TMemoryIniFile::ValueExists(const std::string& section, const std::string& name) const {
  const Section* s = Find(section);
  return s && LineOf(s->lines, name) < s->lines.size();
}

int TMemoryIniFile::ReadInteger(const std::string& section, const std::string& name, int def) const {
  int value;
  // The empty default makes a missing key fail ParseInt, so it also yields def.
  return ParseInt(ReadString(section, name, ""), value) ? value : def;
}

void TMemoryIniFile::WriteInteger(const std::string& section, const std::string& name, int value) {
  WriteString(section, name, std::to_string(value));
}

bool TMemoryIniFile::ReadBool(const std::string& section, const std::string& name, bool def) const {
  return ReadInteger(section, name, def ? 1 : 0) != 0;
}

void TMemoryIniFile::WriteBool(const std::string& section, const std::string& name, bool value) {
  WriteString(section, name, value ? "1" : "0");
}

double TMemoryIniFile::ReadFloat(const std::string& section, const std::string& name, double def) const {
  std::string s = ReadString(section, name, "");
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars ignores the locale: "1.5" and "1e3" parse, "1,5" gives def.
  return s.empty() || ec != std::errc() || end != s.data() + s.size() ? def : value;
}

void TMemoryIniFile::WriteFloat(const std::string& section, const std::string& name, double value) {
  char buf[64];
  // to_chars writes the shortest text that reads back to the same double; "0" is written only if
  // it fails.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  WriteString(section, name, ec == std::errc() ? std::string(buf, end) : "0");
}

std::vector<std::string>& TMemoryIniFile::AddSection(const std::string& name) {
  // push_back may move every Section, which invalidates pointers or references from earlier Find
  // or AddSection calls.
  sections_.push_back(Section{name, {}});
  return sections_.back().lines;
}

void TMemoryIniFile::GetStrings(std::vector<std::string>& list) const {
  for (const Section& s : sections_) {
    list.push_back("[" + s.name + "]");
    list.insert(list.end(), s.lines.begin(), s.lines.end());
    // SetStrings skips these blank lines, so a GetStrings/SetStrings round trip gives back the
    // same sections.
    list.emplace_back();
  }
}

void TMemoryIniFile::SetStrings(const std::vector<std::string>& list) {
  Clear();
  std::vector<std::string>* current = nullptr;
  for (const std::string& line : list) {
    if (line.empty() || line[0] == ';') continue;
    // Lines are not trimmed, so " [x]" is an ordinary line. "[]" opens a section with an empty
    // name.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      current = &AddSection(line.substr(1, line.size() - 2));
      continue;
    }
    if (current) current->push_back(line);
  }
}

}  // namespace mirelo
