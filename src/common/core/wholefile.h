// Files read and written whole. A file is replaced through a temporary file
// in its own folder and a rename, so that a reader (or the next start after a
// crash) finds either the old content or the new one, never a part of it.
#pragma once
#include <string>
#include <string_view>

namespace mirelo {

// The whole content of the file. False, with `bytes` empty and `error` a
// text naming the file and the reason, when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Whether a replaced file reaches the disk before its rename: a file that
// must survive a crash of the machine is synced; a scratch file that only
// this run reads (the board's undo snapshots) need not wait for the disk.
enum class TFileSync { Disk, None };

// Writes `bytes` to a new temporary file beside `path` (owner read and write
// only; named by ProcessTempPattern, so that what a killed writer leaves can
// be removed later), flushes it to the disk (unless `sync` says None) and
// renames it to `path`, replacing what was there. False, with `error` set,
// when any step fails: the file at `path` is then untouched and the
// temporary file is gone.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& error,
                      TFileSync sync = TFileSync::Disk);

}  // namespace mirelo
