// Deleting a stored actual of the current work: the question, the deletion
// in one transaction, the stamps, and the grids rebuilt from the work list
// without a reload of the data model.
#include <QPushButton>
#include <algorithm>
#include <exception>

#include "core/noteboxcall.h"
#include "frmmain.h"
#include "inputpane.h"
#include "logic/deleteresult.h"
#include "logic/workselect.h"

namespace mirelo::actuals {

void TFrmMain::BtnDeleteClick() {
  const TResultData* result = SelectedResult();
  if (result == nullptr) return;
  TJissekiData record;
  record.ODR_ID = current_.ODR_ID;
  record.DRW_ID = current_.DRW_ID;
  record.SPC_ID = current_.SPC_ID;
  record.ST_TM = result->ST_TM;
  record.PreviousStart = result->ST_TM;
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  for (const TMessageLine& line : DeleteQuestion(replace_, record, *result)) box.AddLine(line.Text, line.Color);
  if (box.SelMessage2(this, box.GetText()) != 6) return;

  TDeleteOutcome outcome;
  {
    THoldonScope wait(holdon_);
    try {
      outcome = DeleteResult(database_, clock_, replace_, record);
    } catch (const std::exception& e) {
      outcome.Message = BuildQueryError(e.what(), "");
    }
  }
  if (!outcome.Ok) {
    ShowInfo(outcome.Message);
    return;
  }
  PublishStamps(outcome.Stamps);
  AfterDeletion(record);
}

void TFrmMain::AfterDeletion(const TJissekiData& record) {
  const int current = SGJob->Row();
  if (auto* lot = static_cast<TDrwData*>(SGJob->Object(0, current))) ApplyDeletion(*lot, record);
  RefreshDrawingStatus(database_, works_);
  // The grids let go of the rows and works before they are built again.
  jobGrid_->Clear(*SGJob);
  TJobGridControl::ClearRows(*SGData);
  const TCellPos wanted = jobGrid_->Fill(*SGJob, works_, record.SPC_ID);
  SGJob->viewport()->update();
  inputPane_->ClearInput();
  if (JobRowCount() <= 0) return;
  const int row = std::min(wanted.Row > 0 ? wanted.Row : current, SGJob->RowCount() - 1);
  FocusWork(row, record.SPC_ID);
  ShowCurrentWork();
}

void TFrmMain::ConnectDelete() {
  connect(inputPane_->DeleteButton(), &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
}

}  // namespace mirelo::actuals
