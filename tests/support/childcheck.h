// The check every kill trial's child starts with: the data file opened with
// the key and found sound by the engine's integrity check, then the child's
// own line of what the file holds.
#pragma once
#include <functional>
#include <string>

namespace mirelo {
class TDatabase;
}

namespace mirelo::test {

// Opens `file` (relative to the test program folder) on `db`, runs the
// integrity check and then `line` (which sets its `error` when it fails);
// writes that line, or what is wrong, on a line of the standard output.
// False when something was wrong.
bool WriteCheckLine(TDatabase& db, const std::string& file,
                    const std::function<std::string(std::string& error)>& line);

}  // namespace mirelo::test
