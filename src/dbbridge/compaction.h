// Compaction of the data file: the compacted copy is written beside the
// destination under a temporary name, synced, read through and renamed to
// the destination; the data file then gets the same content through a synced
// temporary file of its own and a rename. Nothing is ever written over the
// data file, so any failure leaves it exactly as it was.
#pragma once
#include <string>

namespace mirelo::bridge {

// Compacts `source` (closed, keyed with `password`; a symbolic link is
// followed and the file it names is replaced in its own folder) into
// `destination` (a different file, replaced only by a copy that opened with
// the key, passed the engine's quick check and holds the system's tables)
// and puts the compacted content in place of `source`. While it works it
// holds the engine's write lock on the source; a source another connection
// is writing is "in use". The new files are readable by their owner only.
// False with the reason in `error`; the source is then unchanged and no
// temporary file is left (the destination may already hold the copy when
// only the source's replacement failed).
bool CompactDatabase(const std::string& source, const std::string& destination, const std::string& password,
                     std::string& error);

}  // namespace mirelo::bridge
