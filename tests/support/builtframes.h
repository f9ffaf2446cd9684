// The operating time a cache built, as text: every frame of every resource
// and base day, so that two caches (one from a data file, one written by
// code) compare as two maps.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace mirelo {
class TDatabaseData;
}

namespace mirelo::test {

// Keyed by resource and base day ("M1 04-01"); the frames of a key in start
// order as "D 08:00+240 1000/T1": D day or N night frame, the start's day
// shown when it is not the base day.
std::map<std::string, std::string> BuiltFrames(TDatabaseData& data, const std::vector<std::string>& resources);

}  // namespace mirelo::test
