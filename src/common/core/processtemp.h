// Temporary files named after the process that writes them. A killed
// process leaves its temporary files behind; their names say which process
// made them, so a later run removes those of a process that is gone and
// never those of one that is still writing.
#pragma once
#include <string>

namespace mirelo {

// Kinds of temporary copies beside a file: "compact" (compaction), "new"
// (a data file being made).
constexpr const char* kCompactTemp = "compact";
constexpr const char* kNewTemp = "new";

// path + "." + kind + "-" + this process's id: "MIRELO.DAT.compact-4711".
// The engine's journal of such a file adds "-journal".
std::string ProcessTempName(const std::string& path, const char* kind);

// The mkstemp pattern of a temporary copy of `path` in its own folder:
// "." + file name + "." + process id + ".XXXXXX".
std::string ProcessTempPattern(const std::string& path);

// Removes from `folder` (ending in '/', "" for the working folder) the files
// named as above whose process no longer runs. The number removed.
int RemoveStaleTempFiles(const std::string& folder);

}  // namespace mirelo
