// Easy mode of the actual-results form: a click on a work toggles its
// status, 保存 stores every toggle at once, 取消 throws them away.
#include <QPushButton>
#include <QToolButton>
#include <exception>

#include "frmmain.h"
#include "logic/easymode.h"
#include "logic/jobgrid.h"

namespace mirelo::actuals {

std::vector<TSpcData*> TFrmMain::GridWorks() const {
  std::vector<TSpcData*> works;
  for (int row = 1; row < SGJob->RowCount(); ++row)
    for (int col = 1; col < SGJob->ColCount(); ++col)
      if (IsWorkText(SGJob->Cell(col, row)))
        if (auto* work = static_cast<TSpcData*>(SGJob->Object(col, row))) works.push_back(work);
  return works;
}

void TFrmMain::ToggleWork(int col, int row) {
  auto* work = static_cast<TSpcData*>(SGJob->Object(col, row));
  ToggleStatus(*work);
  MarkPending(work->SPC_ID, work->Changed);
  // Written back so that the cell is drawn again with the new status.
  SGJob->SetCell(col, row, SGJob->Cell(col, row));
  UpdateEasyButtons();
}

void TFrmMain::UpdateEasyButtons() {
  const bool none = pending_.empty();
  SpbDetail->setEnabled(none);
  BtnSave->setEnabled(!none);
  BtnCancel->setEnabled(!none);
}

void TFrmMain::BtnSaveClick() {
  const std::vector<TSpcData*> works = GridWorks();
  const TStatusSave save = MakeStatusSave({works.begin(), works.end()}, clock_.Now());
  if (!save.Statements.empty()) {
    TStatusSaveResult result;
    {
      THoldonScope wait(holdon_);
      try {
        result = SaveStatusChanges(database_, clock_, replace_, save);
      } catch (const std::exception& e) {
        result.Message = BuildQueryError(e.what(), "");
      }
    }
    if (!result.Ok) {
      ShowInfo(result.Message);
      return;
    }
    PublishStamps(result.Stamps);
  }
  AcceptToggles(works);
  EndToggles();
}

void TFrmMain::BtnCancelClick() {
  DiscardToggles(GridWorks());
  EndToggles();
}

void TFrmMain::EndToggles() {
  pending_.clear();
  SGJob->viewport()->update();
  SGJob->setFocus(Qt::OtherFocusReason);
  UpdateEasyButtons();
}

}  // namespace mirelo::actuals
