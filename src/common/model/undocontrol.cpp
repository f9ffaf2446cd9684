#include "model/undocontrol.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/linknodemanager.h"
#include "core/compress.h"
#include "core/cp932less.h"
#include "core/processtemp.h"
#include "core/systemerror.h"
#include "core/textformat.h"
#include "core/wholefile.h"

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
  current_.clear();
  spare_.clear();
  if (path.empty()) {
    error_ = "スナップショットのフォルダが指定されていません。";
    return false;
  }
  std::string folder = path.back() == '/' ? path : path + '/';
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    error_ = Format("フォルダ %s を作成できません。", {folder}) + SystemErrorText(ec ? ec.value() : ENOTDIR);
    return false;
  }
  // Copies half-written by a board that was killed would stay for good: its
  // clean-up never ran and ours removes only what this object wrote.
  RemoveStaleTempFiles(folder);
  directory_ = folder;
  return true;
}

std::string TUndoControl::FileName(int64_t n) const { return directory_ + std::to_string(n) + ".txt"; }

namespace {

constexpr std::string_view kMagic = "MRLUNDO1";

// One job of a snapshot: its line before and after (empty: no such job).
struct TChange {
  std::string_view key, before, after;
};

void PutText(std::string& out, std::string_view text) {
  const uint32_t n = static_cast<uint32_t>(text.size());
  out.append(reinterpret_cast<const char*>(&n), sizeof n);
  out.append(text);
}

bool GetText(std::string_view& in, std::string_view& text) {
  uint32_t n = 0;
  if (in.size() < sizeof n) return false;
  std::memcpy(&n, in.data(), sizeof n);
  in.remove_prefix(sizeof n);
  if (in.size() < n) return false;
  text = in.substr(0, n);
  in.remove_prefix(n);
  return true;
}

void PutChange(std::string& out, std::string_view key, std::string_view before, std::string_view after) {
  PutText(out, key);
  PutText(out, before);
  PutText(out, after);
}

// The jobs whose lines differ between two states, both in key order.
void PutDifferences(std::string& out, const std::vector<TLinkNodeManager::TJobLine>& from,
                    const std::vector<TLinkNodeManager::TJobLine>& to) {
  const TCp932Less less;
  size_t i = 0, j = 0;
  while (i < from.size() || j < to.size()) {
    if (j == to.size() || (i < from.size() && less(from[i].key, to[j].key))) {
      PutChange(out, from[i].key, from[i].bytes, {});
      ++i;
    } else if (i == from.size() || less(to[j].key, from[i].key)) {
      PutChange(out, to[j].key, {}, to[j].bytes);
      ++j;
    } else {
      if (from[i].bytes != to[j].bytes) PutChange(out, from[i].key, from[i].bytes, to[j].bytes);
      ++i;
      ++j;
    }
  }
}

bool ReadChanges(std::string_view payload, std::vector<TChange>& changes) {
  while (!payload.empty()) {
    TChange& c = changes.emplace_back();
    if (!GetText(payload, c.key) || !GetText(payload, c.before) || !GetText(payload, c.after)) return false;
  }
  return true;
}

// The state on the other side of `changes` from `lines` (forward: from the
// lines before to those after); false when `lines` is not the state the
// changes start from.
bool ApplyChanges(const std::vector<TLinkNodeManager::TJobLine>& lines, const std::vector<TChange>& changes,
                  bool forward, std::vector<TLinkNodeManager::TJobLine>& out) {
  const TCp932Less less;
  out.clear();
  out.reserve(lines.size() + changes.size());
  size_t i = 0;
  for (const TChange& c : changes) {
    const std::string_view from = forward ? c.before : c.after, to = forward ? c.after : c.before;
    while (i < lines.size() && less(lines[i].key, c.key)) out.push_back(lines[i++]);
    const bool held = i < lines.size() && lines[i].key == c.key;
    if (held != !from.empty() || (held && lines[i].bytes != from)) return false;
    if (held) ++i;
    if (!to.empty()) out.push_back({std::string(c.key), std::string(to)});
  }
  while (i < lines.size()) out.push_back(lines[i++]);
  return true;
}

}  // namespace

bool TUndoControl::Reset(const TLinkNodeManager& jobs) {
  index_ = 0;
  top_ = 0;
  jobs.SnapshotLines(current_);
  return Write(current_, 0);
}

bool TUndoControl::Push(const TLinkNodeManager& jobs) {
  TLines lines = std::move(spare_);
  jobs.SnapshotLines(lines);
  if (!Write(lines, index_ + 1)) {
    spare_ = std::move(lines);
    top_ = index_;
    return false;
  }
  current_.swap(lines);
  spare_ = std::move(lines);
  top_ = ++index_;
  return true;
}

bool TUndoControl::Undo(TLinkNodeManager& jobs) {
  error_.clear();
  if (index_ <= 0) return false;
  return Step(jobs, -1);
}

bool TUndoControl::Redo(TLinkNodeManager& jobs) {
  error_.clear();
  if (index_ >= top_) return false;
  return Step(jobs, +1);
}

bool TUndoControl::Write(const TLines& lines, int64_t n) {
  error_.clear();
  if (directory_.empty()) {
    error_ = "スナップショットのフォルダが指定されていません。";
    return false;
  }
  std::string payload;
  if (n == 0) {
    size_t size = 0;
    for (const TLinkNodeManager::TJobLine& line : lines) size += 3 * sizeof(uint32_t) + line.key.size() + line.bytes.size();
    payload.reserve(size);
    for (const TLinkNodeManager::TJobLine& line : lines) PutChange(payload, line.key, {}, line.bytes);
  } else {
    PutDifferences(payload, current_, lines);
  }
  // The file names its own number: a file from elsewhere in the history
  // would otherwise apply wherever its lines happen to match.
  std::string bytes(kMagic);
  const uint64_t number = static_cast<uint64_t>(n);
  bytes.append(reinterpret_cast<const char*>(&number), sizeof number);
  CompressBytes(payload, bytes);
  const std::string file = FileName(n);
  // Scratch files of this run: no wait for the disk.
  if (!ReplaceWholeFile(file, bytes, error_, TFileSync::None)) return false;
  written_.insert(file);
  folders_.insert(directory_);
  return true;
}

// The state across the snapshot file from `lines` (forward or back).
bool TUndoControl::Cross(const std::string& directory, int64_t n, const TLines& lines, bool forward, TLines& out,
                         std::string& error) {
  const std::string file = directory + std::to_string(n) + ".txt";
  std::string bytes, payload, why;
  if (!ReadWholeFile(file, bytes, error)) return false;
  std::vector<TChange> changes;
  uint64_t number = 0;
  const size_t head = kMagic.size() + sizeof number;
  if (bytes.size() >= head) std::memcpy(&number, bytes.data() + kMagic.size(), sizeof number);
  if (bytes.size() < head || bytes.compare(0, kMagic.size(), kMagic) != 0 || number != static_cast<uint64_t>(n) ||
      !DecompressBytes(std::string_view(bytes).substr(head), payload, why) ||
      !ReadChanges(payload, changes) || !ApplyChanges(lines, changes, forward, out)) {
    error = Format("スナップショット %s が壊れています。", {file});
    return false;
  }
  return true;
}

bool TUndoControl::Step(TLinkNodeManager& jobs, int step) {
  const int64_t n = step > 0 ? index_ + 1 : index_;
  TLines lines;
  if (!Cross(directory_, n, current_, step > 0, lines, error_) || !jobs.LoadFromLines(lines, FileName(n), &error_))
    return false;
  current_ = std::move(lines);
  index_ += step;
  return true;
}

bool TUndoControl::LoadSnapshot(const std::string& directory, int64_t n, TLinkNodeManager& jobs,
                                std::string& error) {
  const std::string folder = directory.empty() || directory.back() == '/' ? directory : directory + '/';
  TLines lines, next;
  for (int64_t k = 0; k <= n; ++k) {
    if (!Cross(folder, k, lines, true, next, error)) return false;
    lines.swap(next);
  }
  return jobs.LoadFromLines(lines, folder + std::to_string(n) + ".txt", &error);
}

}  // namespace mirelo
