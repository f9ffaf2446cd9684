// A data file of a test's own: made by the real mkdata in a fresh folder
// t/<name>/ of the test program folder, so tests can run in parallel.
#pragma once
#include <string>
#include <vector>

namespace mirelo::test {

// Empties t/<name>/ and makes t/<name>/MIRELO.DAT there with mkdata; each
// text of `extraSql` (this engine's own SQL) is written to a file of that
// folder and run after the first rows. Returns the name to open it by
// (relative to the test program folder, as TDatabase::OpenDatabase takes it),
// or "" when mkdata failed, with its output in *error.
std::string MakeDataFile(const std::string& name, const std::vector<std::string>& extraSql = {},
                         std::string* error = nullptr);

// Runs a program of the test program folder with the arguments and waits
// for it; its exit code (-1 when it could not run), its output in *output.
int RunProgram(const std::string& program, const std::vector<std::string>& args, std::string* output = nullptr);

}  // namespace mirelo::test
