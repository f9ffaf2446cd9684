#include "board/planboard.h"

#include "core/database.h"
#include "model/databasedata.h"
#include "model/linknode.h"

namespace mirelo {

namespace {

// Reads everything the board shows into `data`; the first failing read
// stops it with the database's text.
bool ReadAll(TDatabase& database, const TGanttParams& params, TDatabaseData& data, std::string& error) {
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
  return data.LinkNodeManager.ReadPlan(database, &error);
}

}  // namespace

TPlanBoard::TPlanBoard(const TClock& clock) : clock_(clock), data_(std::make_unique<TDatabaseData>()) {}

TPlanBoard::~TPlanBoard() = default;

void TPlanBoard::ReadSettings(const std::function<std::string(const std::string&)>& value) {
  Params.ReadSettings(value, clock_.Now());
}

bool TPlanBoard::OpenUndoFolder(const std::vector<std::string>& bases, std::string& error) {
  error = "スナップショットを置くフォルダがありません。";
  for (const std::string& base : bases) {
    if (folder_.Create(base, error) && undo_.SetDirectory(folder_.Path())) return true;
    if (!folder_.Path().empty()) error = undo_.LastError();
  }
  folder_.Remove();
  return false;
}

TReloadOutcome TPlanBoard::Reload(TDatabase& database) {
  TReloadOutcome outcome;
  auto next = std::make_unique<TDatabaseData>();
  if (!ReadAll(database, Params, *next, outcome.error)) {
    if (outcome.error.empty()) outcome.error = "データを読み込めません。";
    loaded_ = false;
    return outcome;
  }
  Params.SelectJob(nullptr);
  data_ = std::move(next);
  loaded_ = outcome.loaded = true;
  if (!undo_.Reset(data_->LinkNodeManager)) outcome.snapshotError = undo_.LastError();
  return outcome;
}

bool TPlanBoard::Save(TDatabase& database, std::string& error) {
  error.clear();
  if (!loaded_ || !undo_.CanUndo()) return false;
  return data_->LinkNodeManager.Save(database, &error, clock_);
}

bool TPlanBoard::PushUndo(std::string& error) {
  const bool ok = undo_.Push(data_->LinkNodeManager);
  error = ok ? std::string() : undo_.LastError();
  return ok;
}

bool TPlanBoard::Undo(std::string& error) {
  const bool ok = undo_.Undo(data_->LinkNodeManager);
  error = ok ? std::string() : undo_.LastError();
  return ok;
}

bool TPlanBoard::Redo(std::string& error) {
  const bool ok = undo_.Redo(data_->LinkNodeManager);
  error = ok ? std::string() : undo_.LastError();
  return ok;
}

std::string TPlanBoard::ClearSelection() {
  const TLinkNode* job = Params.SelectedJob();
  std::string spcId = job != nullptr ? job->SPC_ID : std::string();
  Params.SelectJob(nullptr);
  return spcId;
}

bool TPlanBoard::Reselect(const std::string& spcId) {
  if (spcId.empty()) return false;
  TLinkNode* job = data_->LinkNodeManager.FindBySpcId(spcId);
  if (job == nullptr) return false;
  Params.SelectJob(job);
  return true;
}

}  // namespace mirelo
