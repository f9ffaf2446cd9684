// Where the module that runs this code lives on disk. Every module carries
// its own copy of this code, so the answer is the module's own file: the
// plug-in's .qmx, a library's .so, or the program itself.
#pragma once
#include <string>

namespace mirelo {

// Full path of the module containing this code; "" only if the system
// cannot tell (never seen in practice).
std::string OwnModuleFile();

// Folder of OwnModuleFile(), with a trailing '/'.
std::string OwnModuleFolder();

// The running program's file (/proc/self/exe) and its folder, with '/':
// the program folder, whichever module asks.
std::string ProgramFile();
std::string ProgramFolder();

// Folder part of a path, with a trailing '/'; "" when the path has none.
std::string FolderOf(const std::string& path);

// File name part of a path.
std::string FileNameOf(const std::string& path);

}  // namespace mirelo
