// The host's start and end: one instance per program folder, the data file
// opened with the settings file's user and password, the login, the main
// window, and at every exit (also after a failed open or a cancelled login)
// a compacted backup of the data file, of which the newest ten are kept.
#pragma once
#include <string>
#include <vector>

#include "core/clock.h"
#include "hostplaces.h"

namespace mirelo {

// The name of the instance lock.
constexpr const char* kHostMutexName = "{7714533E-D56A-402E-907B-B54253113ECF}";
constexpr size_t kBackupsKept = 10;

// Runs the whole program over the places and returns its exit code, 0 in
// every case. Needs a QApplication. A second start while the lock is held
// shows "すでに起動されています。" and returns at once.
int RunHost(const THostPlaces& places, const TClock& clock = SystemClock());

// With the process-wide Database: closes the connection, compacts the data
// file into the backup folder as "yyyymmddhhnn.dat" (the data file gets the
// compacted content too), then deletes the oldest *.dat files by name while
// more than ten remain, stopping at one that cannot be deleted. Every failure
// is dropped: the program ends normally all the same.
void BackupDatabase(const THostPlaces& places, const TClock& clock);

// Appends folder + name of every file (not folder) of the folder whose name
// ends in ".dat", letter case ignored; folder ends with '/'.
void ListBackupFiles(const std::string& folder, std::vector<std::string>& list);

}  // namespace mirelo
