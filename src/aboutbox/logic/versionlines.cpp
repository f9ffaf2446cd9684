/*
 * Formats the version page's text. Each library or plug-in file in the folder becomes one line
 * with its name and version padded to shared column widths. Change notes are read from a notes
 * file and turned into text with LF line ends. VersionLines loads every file's version first,
 * ColumnsFor derives the widths from them, and VersionLine formats each line; ReadChangeNotes uses
 * TextFromFileBytes to strip a BOM, choose between UTF-8 and CP932, and normalize line breaks.
 */
#include "logic/versionlines.h"

#include <algorithm>

#include "core/cp932.h"
#include "core/findfiles.h"
#include "core/modulepath.h"
#include "core/utf8.h"
#include "core/wholefile.h"

namespace mirelo::aboutbox {

namespace {

// An empty string counts as UTF-8; Utf8CharLen returning 0 marks an invalid sequence.
bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    size_t n = Utf8CharLen(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Example: "a\r\nb\rc" becomes "a\nb\nc": a CR followed by LF is dropped and the LF is kept.
std::string UnixLineBreaks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r') {
      out += s[i];
    } else if (i + 1 >= s.size() || s[i + 1] != '\n') {
      out += '\n';  // a lone CR ends a line too
    }
  }
  return out;
}

}  // namespace

std::string PadCp932(const std::string& text, size_t width) {
  size_t length = Cp932Length(text);
  // Width is measured with Cp932Length rather than byte size; text already as wide or wider is
  // returned unchanged, and "ab" at width 5 gives "ab   ".
  return length >= width ? text : text + std::string(width - length, ' ');
}

std::string VersionLine(TLineKind kind, const std::string& fileName, const TVersionInfo& version,
                        TVersionColumns columns) {
  // The name column is at least one wider than this name, so a space always separates the name
  // from "(".
  const size_t nameWidth = std::max(columns.name, Cp932Length(fileName) + 1);
  std::string line =
      PadCp932(fileName, nameWidth) + "( " + PadCp932(version.FileVersion, columns.version) + ")";
  if (kind == TLineKind::Plugin) line += " / " + version.FileDescription;
  return line;
}

TVersionColumns ColumnsFor(const std::vector<std::pair<std::string, TVersionInfo>>& files) {
  TVersionColumns columns;
  for (const auto& [name, version] : files) {
    // Example: names "a.so" and "long.so" with versions "1.0" and "10.2.3" give a name column of 8
    // and a version column of 6.
    columns.name = std::max(columns.name, Cp932Length(name) + 1);
    columns.version = std::max(columns.version, Cp932Length(version.FileVersion));
  }
  return columns;
}

std::vector<std::string> VersionLines(const std::string& folder, const std::string& mask, TLineKind kind) {
  std::vector<std::pair<std::string, TVersionInfo>> files;
  for (const std::string& file : FindFilesByName(folder, mask)) {
    TVersionInfo version;  // a fresh record: no file shows another's values
    version.Load(file);
    files.emplace_back(FileNameOf(file), version);
  }
  const TVersionColumns columns = ColumnsFor(files);
  std::vector<std::string> lines;
  for (const auto& [name, version] : files) lines.push_back(VersionLine(kind, name, version, columns));
  // A folder with no matching files still yields one line, so the list is never blank.
  if (lines.empty()) lines.push_back("( NONE )");
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TProgramTexts ProgramTexts(const TVersionInfo& program) {
  return {program.FileDescription, program.OriginalFilename + " ( " + program.FileVersion + " )"};
}

std::string TextFromFileBytes(std::string_view bytes) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
  return UnixLineBreaks(IsUtf8(bytes) ? std::string(bytes) : FromCp932(bytes));
}

bool ReadChangeNotes(const std::string& folder, std::string& text) {
  text.clear();
  std::vector<std::string> notes = FindFilesByName(folder, "*.upd");
  if (notes.empty()) return false;
  std::string bytes, error;
  // When there are several notes files, only the last one FindFilesByName returns is read; a read
  // failure returns false with text left empty.
  if (!ReadWholeFile(notes.back(), bytes, error)) return false;
  text = TextFromFileBytes(bytes);
  return true;
}

}  // namespace mirelo::aboutbox
