// 削除: the marked orders deleted with their results and the old calendar
// rows pruned in one transaction (logic/retire.h); the stamps written after
// the commit, as this screen's own, and the list read again.
#include <QPushButton>
#include <exception>

#include "components/activeedit.h"
#include "components/gridhelpers.h"
#include "components/transradio.h"
#include "frmmain.h"
#include "logic/orderlist.h"
#include "logic/retire.h"
#include "widgets/dberrorbox.h"

namespace mirelo::retirer {

namespace {

constexpr char kBegin[] = "[BEGIN]TFrmMain::BtnDeleteClick()";
constexpr char kEndTrue[] = "[ END ]TFrmMain::BtnDeleteClick() => true";
constexpr char kEndFalse[] = "[ END ]TFrmMain::BtnDeleteClick() => false";

}  // namespace

std::vector<std::string> TFrmMain::MarkedOrders() const {
  std::vector<std::string> ids;
  for (int row = SGT_ORDER->FixedRows(); row < SGT_ORDER->RowCount(); ++row) {
    const std::string mark = GetCellByTitle(*SGT_ORDER, titles_[kMarkColumn], row);
    const std::string id = GetCellByTitle(*SGT_ORDER, titles_[kOdrIdColumn], row);
    if (!mark.empty() && !id.empty()) ids.push_back(id);
  }
  return ids;
}

void TFrmMain::BtnDeleteClick() {
  log_.Write(std::string(75, '='));
  log_.Write(kBegin);
  if (AskMessage(RetireQuestion(replace_)) != 6) return;

  const std::vector<std::string> ids = MarkedOrders();
  if (ids.empty()) {
    ShowMessage(NothingMarkedMessage(replace_));
    log_.Write(kEndTrue);
    return;
  }
  TRetireOutcome outcome;
  {
    THoldonScope wait(holdon_);
    try {
      outcome = RetireOrders(database_, clock_, ids, log_);
    } catch (const std::exception& e) {
      outcome = TRetireOutcome();
      outcome.Error = e.what();
    }
  }
  if (!outcome.Ok) {
    // Rolled back: no stamp, the list and its marks as they were.
    ShowDbErrorText(this, outcome.Error, replace_, "データ退役");
    log_.Write(kEndFalse);
    return;
  }
  const TDateTimeEx now = clock_.Now();
  for (const std::string& key : outcome.Stamps) PublishStamp(key, now);
  Refresh(true);
  if (RbtnPAY_DT->Checked())
    EdtLimitDate->setFocus(Qt::OtherFocusReason);
  else
    EdtODR_ID1->setFocus(Qt::OtherFocusReason);
  log_.Write(kEndTrue);
}

}  // namespace mirelo::retirer
