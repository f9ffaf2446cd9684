#include "model/undocontrol.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "model/linknodemanager.h"
#include "core/processtemp.h"
#include "core/textformat.h"

namespace mirelo {

TUndoControl::~TUndoControl() {
  for (const std::string& file : written_) ::unlink(file.c_str());
  for (const std::string& folder : folders_) ::rmdir(folder.c_str());  // only an empty folder goes
}

bool TUndoControl::SetDirectory(const std::string& path) {
  error_.clear();
  directory_.clear();
  // The snapshots written so far lie in the old folder: a new history starts.
  index_ = top_ = 0;
  hasBase_ = false;
  if (path.empty()) {
    error_ = "スナップショットのフォルダが指定されていません。";
    return false;
  }
  std::string folder = path.back() == '/' ? path : path + '/';
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    error_ = Format("フォルダ %s を作成できません。", {folder});
    return false;
  }
  // Copies half-written by a board that was killed would stay for good: its
  // clean-up never ran and ours removes only what this object wrote.
  RemoveStaleTempFiles(folder);
  directory_ = folder;
  return true;
}

std::string TUndoControl::FileName(int64_t n) const { return directory_ + std::to_string(n) + ".txt"; }

bool TUndoControl::Reset(const TLinkNodeManager& jobs) {
  index_ = 0;
  top_ = 0;
  hasBase_ = Write(jobs, 0);
  return hasBase_;
}

bool TUndoControl::Push(const TLinkNodeManager& jobs) {
  if (!Write(jobs, index_ + 1)) {
    top_ = index_;
    return false;
  }
  top_ = ++index_;
  return true;
}

bool TUndoControl::Undo(TLinkNodeManager& jobs) {
  error_.clear();
  if (index_ <= 0) return false;
  if (index_ == 1 && !hasBase_) {
    error_ = "読込直後の状態は保存されていないため、元に戻せません。";
    return false;
  }
  if (!Load(jobs, index_ - 1)) return false;
  --index_;
  return true;
}

bool TUndoControl::Redo(TLinkNodeManager& jobs) {
  error_.clear();
  if (index_ >= top_) return false;
  if (!Load(jobs, index_ + 1)) return false;
  ++index_;
  return true;
}

bool TUndoControl::Write(const TLinkNodeManager& jobs, int64_t n) {
  error_.clear();
  if (directory_.empty()) {
    error_ = "スナップショットのフォルダが指定されていません。";
    return false;
  }
  const std::string file = FileName(n);
  if (!jobs.SaveToFile(file, &error_)) return false;
  written_.insert(file);
  folders_.insert(directory_);
  return true;
}

bool TUndoControl::Load(TLinkNodeManager& jobs, int64_t n) {
  return jobs.LoadFromFile(FileName(n), &error_);
}

}  // namespace mirelo
