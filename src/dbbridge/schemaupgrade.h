// What a data file made by an earlier version lacks, added at open: the
// indexes the screens' statements were made fast with. Its own unit so that
// the list of changes to older files stays in one place.
#pragma once

struct sqlite3;

namespace mirelo::bridge {

// Makes the keyed connection's file hold the indexes of the current schema
// (and drops those they replace), in one transaction, once: a file that has
// them is not written. A file that cannot be written (read only, full)
// stays as it is and still opens; its statements are only slower.
void UpgradeIndexes(sqlite3* db);

}  // namespace mirelo::bridge
