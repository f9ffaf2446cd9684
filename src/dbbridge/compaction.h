// Compaction of the data file: the compacted copy is written beside the
// destination under a temporary name, synced and renamed to the destination;
// the data file then gets the same content through a synced temporary file of
// its own and a rename. Nothing is ever written over the data file, so any
// failure leaves it exactly as it was.
#pragma once
#include <string>

namespace mirelo::bridge {

// Compacts `source` (closed, keyed with `password`) into `destination` (a
// different file, replaced when present) and puts the compacted content in
// place of `source`. False with the reason in `error`; the source is then
// unchanged and no temporary file is left.
bool CompactDatabase(const std::string& source, const std::string& destination, const std::string& password,
                     std::string& error);

}  // namespace mirelo::bridge
