/*
 * Holds the board's cache, engine, plan store, undo history and three flags, and carries out the
 * toolbar's operations on them. Reload reads into a new cache and swaps it in only when every read
 * succeeds; it then binds a new plan store to the engine and restarts the undo history. loaded_,
 * changed_ and snapshotsOk_ decide whether Save, AutoAllocate, MoveJob, Undo and Redo act at all.
 * Callers clear the selection with ClearSelection before an undo or redo and bring it back
 * afterwards with Reselect. AllocFailureMessage turns an allocation report into the message lines.
 */
#include "board/planboard.h"

#include "core/database.h"
#include "engine/planstore.h"
#include "model/databasedata.h"
#include "model/linknode.h"

namespace mirelo {

namespace {

// Reads everything the board shows into `data`; the first failing read
// stops it with the database's text.
bool ReadAll(TDatabase& database, const TGanttParams& params, TDatabaseData& data, std::string& error) {
  // The reads short-circuit in order: resources, then resource groups, then orders.
  if (!data.ReadResource(database) || !data.ReadResGroup(database) || !data.ReadOrder(database)) {
    error = data.LastError();
    return false;
  }
  // Without its basic frames the operating time is built on but wrong: a
  // failure like any other.
  if (!data.BuildTime(database, params.SpanStart, params.SpanEnd) || !data.LastError().empty()) {
    error = data.LastError();
    return false;
  }
  // ReadPlan writes its own error text.
  return data.LinkNodeManager.ReadPlan(database, &error);
}

}  // namespace

TPlanBoard::TPlanBoard(const TClock& clock)
    : clock_(clock), engine_(clock), data_(std::make_unique<TDatabaseData>()) {}

TPlanBoard::~TPlanBoard() = default;

void TPlanBoard::ReadSettings(const std::function<std::string(const std::string&)>& value) {
  Params.ReadSettings(value, clock_.Now());
}

bool TPlanBoard::OpenUndoFolder(const std::vector<std::string>& bases, std::string& error) {
  error.clear();
  for (const std::string& base : bases) {
    std::string why;
    // A base counts only when the folder is made and the history accepts it as its directory. The
    // first base that passes wins and clears the errors of the bases before it.
    if (folder_.Create(base, why) && undo_.SetDirectory(folder_.Path())) {
      error.clear();
      folderError_.clear();
      return true;
    }
    // When the folder was made but the history refused it, the history's reason replaces the
    // folder's.
    if (!folder_.Path().empty()) why = undo_.LastError();
    error += (error.empty() ? "" : "\n") + why;
  }
  // An empty `bases` list fails with this fixed text.
  if (error.empty()) error = "スナップショットを置くフォルダがありません。";
  folder_.Remove();
  // Kept so that SnapshotError can report it while there is no folder.
  folderError_ = error;
  return false;
}

TReloadOutcome TPlanBoard::Reload(TDatabase& database) {
  TReloadOutcome outcome;
  auto next = std::make_unique<TDatabaseData>();
  // Reading into `next` leaves the current cache untouched when a read fails.
  if (!ReadAll(database, Params, *next, outcome.error)) {
    if (outcome.error.empty()) outcome.error = "データを読み込めません。";
    // The old cache stays, but the board counts as not loaded, so nothing is saved or allocated
    // from it.
    loaded_ = false;
    return outcome;
  }
  // The selection points into the old cache, so it is cleared before that cache is destroyed.
  Params.SelectJob(nullptr);
  data_ = std::move(next);
  store_ = std::make_unique<TDataFilePlanStore>(database, clock_);
  engine_.SetPlanStore(store_.get());
  loaded_ = outcome.loaded = true;
  changed_ = false;
  // Writes snapshot 0 from the loaded plan; if that fails, undo and redo stay off.
  snapshotsOk_ = undo_.Reset(data_->LinkNodeManager);
  if (!snapshotsOk_) outcome.snapshotError = SnapshotError();
  return outcome;
}

std::string TPlanBoard::SnapshotError() const {
  // The folder's reason is used only when no folder exists; otherwise the history's last error is
  // used.
  return folder_.Path().empty() && !folderError_.empty() ? folderError_ : undo_.LastError();
}

bool TPlanBoard::Save(TDatabase& database, std::string& error) {
  error.clear();
  // Nothing to save returns false with an empty error, which is how it differs from a failed
  // write.
  if (!loaded_ || !changed_) return false;
  if (!data_->LinkNodeManager.Save(database, &error, clock_)) return false;
  changed_ = false;
  return true;
}

TAllocOutcome TPlanBoard::AutoAllocate(void* owner) {
  TAllocOutcome outcome;
  if (!loaded_) return outcome;
  // The plan is marked changed before the run, even when the run breaks off or places nothing.
  changed_ = true;
  outcome.completed = engine_.AutoAllocate(owner, *data_, &outcome.report);
  if (!outcome.completed) outcome.error = engine_.LastError();
  return outcome;
}

bool TPlanBoard::MoveJob(void* owner, TLinkNode* job, const std::string& resId, int dnFg, TDateTimeEx start) {
  // When the board is not loaded, the engine is not called at all.
  const bool moved = loaded_ && engine_.MoveJob(owner, *data_, false, dnFg, start, resId, job);
  changed_ = changed_ || moved;
  return moved;
}

bool TPlanBoard::PushUndo(std::string& error) {
  // A failed push switches undo and redo off until a later push succeeds.
  snapshotsOk_ = undo_.Push(data_->LinkNodeManager);
  error = snapshotsOk_ ? std::string() : SnapshotError();
  return snapshotsOk_;
}

bool TPlanBoard::Undo(std::string& error) {
  error.clear();
  if (!CanUndo()) return false;
  const bool ok = undo_.Undo(data_->LinkNodeManager);
  if (!ok) error = undo_.LastError();
  // Snapshot 0 is the plan as loaded.
  if (ok && undo_.Index() == 0) changed_ = false;
  return ok;
}

bool TPlanBoard::Redo(std::string& error) {
  error.clear();
  if (!CanRedo()) return false;
  const bool ok = undo_.Redo(data_->LinkNodeManager);
  if (!ok) error = undo_.LastError();
  changed_ = changed_ || ok;
  return ok;
}

std::string TPlanBoard::ClearSelection() {
  const TLinkNode* job = Params.SelectedJob();
  // The SPC_ID is copied before the selection is dropped, because an undo or redo removes the job
  // it came from.
  std::string spcId = job != nullptr ? job->SPC_ID : std::string();
  Params.SelectJob(nullptr);
  return spcId;
}

bool TPlanBoard::Reselect(const std::string& spcId) {
  if (spcId.empty()) return false;
  // Looked up in the current cache, which is the plan after the undo or redo.
  TLinkNode* job = data_->LinkNodeManager.FindBySpcId(spcId);
  if (job == nullptr) return false;
  Params.SelectJob(job);
  return true;
}

TMessage AllocFailureMessage(const TAllocReport& report, size_t listed) {
  constexpr int32_t kRed = 0x0000FF, kBlack = 0x000000, kBlue = 0xFF0000;
  TMessage lines;
  if (report.Failures.empty()) return lines;
  size_t fixed = 0;
  // With 7 failures of which 2 are fixed jobs, the lines read 5 lots and 2 fixed jobs.
  for (const TAllocFailure& f : report.Failures) fixed += f.FixedJob ? 1 : 0;
  lines.push_back({"割付できなかった作業があります。", kRed});
  lines.push_back({"", kBlack});
  lines.push_back({"割付できなかったロット：" + std::to_string(report.Failures.size() - fixed) + " 件", kBlack});
  if (fixed > 0) lines.push_back({"時間を保てなかった固定作業：" + std::to_string(fixed) + " 件", kBlack});
  lines.push_back({"", kBlack});
  // The failures are listed in report order, up to `listed` of them; with `listed` 0 none are
  // listed.
  for (size_t i = 0; i < report.Failures.size() && i < listed; ++i) {
    const TAllocFailure& f = report.Failures[i];
    lines.push_back({"[" + f.ODR_ID + "]" + f.DRW_ID + " ロット" + std::to_string(f.CNT_ID) + " 工程" +
                         std::to_string(f.MNF_ID) + "-" + std::to_string(f.DTL_ID) + (f.FixedJob ? "（固定作業）" : "") +
                         "：" + AllocFailReasonText(f.Reason),
                     kBlack});
  }
  // With 13 failures and `listed` 10, a blue line counts the 3 that are not listed.
  if (report.Failures.size() > listed)
    lines.push_back({"ほか " + std::to_string(report.Failures.size() - listed) + " 件", kBlue});
  return lines;
}

}  // namespace mirelo
