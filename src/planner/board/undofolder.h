// TUndoFolder: the private folder of one planning board's undo snapshots.
// It is made afresh (mkdtemp, readable by its user only) under the user's
// cache folder, holds nothing but that board's snapshot files, is locked
// while the board lives and removed when the board closes. Folders that a
// board left behind when it ended without closing are removed the next
// time a board starts: only this program's snapshot folders of the same
// user, holding nothing but snapshot files, that no running board holds.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mirelo {

class TUndoFolder {
 public:
  // Folder names: the prefix and six characters of mkdtemp.
  static constexpr std::string_view kPrefix = "mirelo-board-";

  TUndoFolder() = default;
  ~TUndoFolder();  // Remove
  TUndoFolder(const TUndoFolder&) = delete;
  TUndoFolder& operator=(const TUndoFolder&) = delete;

  // Where boards keep their folders, to be tried in this order: "mirelo" in
  // $XDG_CACHE_HOME (or ~/.cache when it is not an absolute path), then in
  // $XDG_RUNTIME_DIR; those whose variables are not set are left out.
  static std::vector<std::string> DefaultBases();

  // Makes `base` (mode 0700) when it is missing, removes the stale folders
  // in it, then makes this board's folder there and locks it. False, with
  // `error` telling why and no folder, when `base` is no folder of this user
  // or the folder cannot be made. Any folder made before is removed first.
  bool Create(const std::string& base, std::string& error);
  // The folder, ending in '/'; "" when there is none.
  const std::string& Path() const { return path_; }
  // Removes the snapshot files left in the folder, then the folder itself
  // (a folder holding anything else stays), and unlocks it.
  void Remove();

 private:
  std::string path_;
  int fd_ = -1;  // the open folder: its lock says the board runs
};

// A snapshot file's name: "<n>.txt", or the temporary name
// ".<n>.txt.<process id>.XXXXXX" under which a snapshot is being written.
bool IsSnapshotFileName(std::string_view name);

// Removes the folders of `base` that a board left behind: named kPrefix and
// six characters, real folders (no links) of this user, holding only
// snapshot files, and not locked. Each is locked while it is emptied, so a
// starting board never loses its folder. The number removed.
int RemoveStaleUndoFolders(const std::string& base);

}  // namespace mirelo
