// The page size of the encrypted data file. New files and every file the
// exit compaction writes take 4 KiB pages: for the same rows a quarter of the
// pages to decrypt, encrypt and journal of the first files' 1 KiB ones.
// Files of the old size keep opening: the size is found when the key is
// tried, and such a file moves to the new size at its next compaction.
#pragma once

namespace mirelo {

inline constexpr int kDataPageSize = 4096;
inline constexpr int kOldDataPageSize = 1024;

}  // namespace mirelo
