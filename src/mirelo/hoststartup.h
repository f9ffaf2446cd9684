// The host's start and end: one instance per program folder and one per data
// file (by whatever path it is reached), the data file opened with the
// settings file's user and password, the login, the main window, and at
// every exit after a successful open a compacted and checked backup of the
// data file, of which the newest ten are kept.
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
// every case. Needs a QApplication. Qt's own dialogs speak Japanese and the
// locale is Japan's from the start (UseJapaneseQt). A second start in the
// same program folder, or on the same data file from another, shows
// "すでに起動されています。" and returns at once, touching nothing; an instance
// lock or a data file lock whose file cannot be made is refused with the
// start-up stop message, which names the folder or file and why.
// The settings file is read once, for the open and the backup. A failed open
// (a missing, empty or foreign data file among others) shows the start-up
// stop message and ends without a backup; a backup that fails is shown as a
// warning.
int RunHost(const THostPlaces& places, const TClock& clock = SystemClock());

// With the process-wide Database: closes the connection, compacts the data
// file into the backup folder (made owner-only when missing) as
// "yyyymmddhhnn.dat" (the data file gets the compacted content too), then
// deletes the oldest *.dat files by name while more than ten remain, stopping
// at one that cannot be deleted. "" when the backup was made, else why not;
// nothing is then pruned and the data file is as it was.
std::string BackupDatabase(const THostPlaces& places, const TClock& clock, const std::string& password);

// Removes the temporary files that killed runs of this system left in the
// folders of the data file (and of the file a link names), the ini file
// and the backups; those of a process that still runs stay.
void RemoveStaleTempFiles(const THostPlaces& places);

// Appends folder + name of every file (not folder) of the folder whose name
// ends in ".dat", letter case ignored; folder ends with '/'.
void ListBackupFiles(const std::string& folder, std::vector<std::string>& list);

// Deletes the oldest backups of the folder (ending with '/') by name while
// more than ten remain. One that cannot be deleted ends the pruning; the next
// exit tries again.
void PruneBackups(const std::string& folder);

}  // namespace mirelo
