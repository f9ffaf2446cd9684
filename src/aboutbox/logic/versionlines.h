// What the version page shows, without widgets: the running program's name
// and version, one line per library and per plug-in file of the program
// folder, and the change notes. Lines are padded in bytes of code page 932,
// which the page's fixed-pitch font shows as aligned columns.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/versioninfo.h"

namespace mirelo::aboutbox {

// The text followed by blanks up to `width` bytes of code page 932
// (Cp932Length); a longer text stays whole.
std::string PadCp932(const std::string& text, size_t width);

enum class TLineKind { Library, Plugin };

// The widths in bytes of a list's two padded columns.
struct TVersionColumns {
  size_t name = 16;
  size_t version = 12;
};

// Library: pad(file name, name width) "( " pad(FileVersion, version width)
// ")"; a plug-in line goes on with " / " and the FileDescription. The name
// without its folder; a name as long as its column or longer is still
// followed by a blank, so that it never touches the bracket.
std::string VersionLine(TLineKind kind, const std::string& fileName, const TVersionInfo& version,
                        TVersionColumns columns = {});

// The columns that keep a list's brackets one under the other: the longest
// name and a blank, the longest version; never less than the defaults.
TVersionColumns ColumnsFor(const std::vector<std::pair<std::string, TVersionInfo>>& files);

// One line per file of the folder that matches the mask, by name, each
// with the version record of that file alone (empty texts without one), in
// the columns of the whole list; the single line "( NONE )" when no file
// matches.
std::vector<std::string> VersionLines(const std::string& folder, const std::string& mask, TLineKind kind);

// The lines, each ended by a line break.
std::string JoinLines(const std::vector<std::string>& lines);

// The program's two texts: its FileDescription (the system's name) and
// OriginalFilename " ( " FileVersion " )".
struct TProgramTexts {
  std::string system;
  std::string mainExe;
};
TProgramTexts ProgramTexts(const TVersionInfo& program);

// Bytes of an outside text file as UTF-8: as they stand when they are
// well-formed UTF-8 (a leading byte-order mark dropped), else read as code
// page 932. Line breaks become LF.
std::string TextFromFileBytes(std::string_view bytes);

// The change notes: the text of the last "*.upd" file of the folder by
// name. False, with `text` empty, when there is none or it cannot be read.
bool ReadChangeNotes(const std::string& folder, std::string& text);

}  // namespace mirelo::aboutbox
