// The screen's modes, its fields and its buttons: what a click on a list
// row does, how a pane is filled, the date and amount fields, and the saves
// and deletes of logic/ordersave.h behind the five data buttons.
#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "components/activecombobox.h"
#include "components/activeedit.h"
#include "components/flashlabel.h"
#include "components/gridhelpers.h"
#include "core/noteboxcall.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "frmmain.h"
#include "model/entrytexts.h"
#include "model/flagtexts.h"
#include "widgets/dberrorbox.h"
#include "widgets/drawhelpers.h"

namespace mirelo::orderentry {

namespace {

// The display pattern of every date edit; both Reformat and DisplayDate produce it.
constexpr char kDisplayDate[] = "yyyy'/'mm'/'dd";

std::string S(const QString& text) { return text.toStdString(); }
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string DisplayDate(const std::string& stored) { return TDateTimeEx::Parse(stored).FormatStringOrEmpty(kDisplayDate); }

// These index tags_ and the button array in SetMode, so their order must match BtnSave, BtnDelete,
// BtnCancel, BtnDetailSave, BtnDetailDelete, BtnDetailCancel.
enum TButton { kSave, kDelete, kCancel, kDetailSave, kDetailDelete, kDetailCancel };

}  // namespace

void TFrmMain::ConnectEvents() {
  // Single clicks run only while quiet_ is clear, so rows selected from code load nothing. Double
  // clicks are not filtered.
  SGT_ORDER->OnClick = [this](TStringGrid&) {
    if (!quiet_) SGT_ORDERClick();
  };
  SGT_ORDER->OnDblClick = [this](TStringGrid&) { SGT_ORDERDblClick(); };
  SGT_ODRDETAIL->OnClick = [this](TStringGrid&) {
    if (!quiet_) SGT_ODRDETAILClick();
  };
  SGT_ODRDETAIL->OnDblClick = [this](TStringGrid&) { SGT_ODRDETAILDblClick(); };
  for (TStringGrid* grid : {SGT_ORDER, SGT_ODRDETAIL}) {
    // The viewports are watched for resizes, which refit the column widths in eventFilter.
    grid->viewport()->installEventFilter(this);
    const TGridTitles* titles = grid == SGT_ORDER ? &orderTitles_ : &detailTitles_;
    grid->OnDrawCell = [this, titles](TStringGrid& g, QPainter& p, int col, int row, const QRect& rect,
                                      TGridDrawState state) { DrawGridCell(g, *titles, p, col, row, rect, state); };
    grid->OnColumnMoved = [this](TStringGrid& g, int from, int to) { ColumnMoved(g, from, to); };
    grid->OnMouseDown = [this](TStringGrid& g, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
      GridMouseDown(g, x, y);
    };
    grid->OnMouseUp = [this](TStringGrid& g, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
      GridMouseUp(g, button, x, y);
    };
  }
  connect(BtnSearch, &QPushButton::clicked, this, [this] { BtnSearchClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
  connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
  connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
  connect(BtnDetailSave, &QPushButton::clicked, this, [this] { BtnDetailSaveClick(); });
  connect(BtnDetailDelete, &QPushButton::clicked, this, [this] { BtnDetailDeleteClick(); });
  connect(BtnDetailCancel, &QPushButton::clicked, this, [this] { BtnDetailCancelClick(); });

  // Focus changes on these edits and the CST_NM combo decide which side's buttons are live. The
  // amount and date edits also reformat on entry or exit.
  for (TActiveEdit* e : {EdtSearchWord, EdtODR_ID, EdtPR_NM, EdtPAY_DT, EdtBUD_CT, EdtINC_DT, EdtQTY_CT, EdtAMT_CT,
                         EdtREMARK, EdtDDRW_ID, EdtDPT_NM, EdtDPAY_DT, EdtDQTY_CT, EdtDCOM_DT, EdtDREMARK})
    e->installEventFilter(this);
  CmbCST_NM->installEventFilter(this);
  // Only these edits report text changes to FieldChanged. EdtQTY_CT, EdtAMT_CT, EdtREMARK and
  // EdtDREMARK are not connected.
  for (TActiveEdit* e : {EdtODR_ID, EdtPR_NM, EdtPAY_DT, EdtBUD_CT, EdtINC_DT, EdtDDRW_ID, EdtDPT_NM, EdtDPAY_DT,
                         EdtDQTY_CT, EdtDCOM_DT})
    connect(e, &QLineEdit::textChanged, this, [this, e] { FieldChanged(e); });
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    // A scroll bar that comes or goes after a load changes the room too.
    const auto* resize = static_cast<QResizeEvent*>(event);
    // Only a change of width refits; a change of height alone keeps the widths.
    if (resize->size().width() != resize->oldSize().width()) {
      if (watched == SGT_ORDER->viewport()) SetColWidthsT_ORDER();
      if (watched == SGT_ODRDETAIL->viewport()) SetColWidthsT_ODRDETAIL();
    }
  } else if (event->type() == QEvent::FocusIn) {
    if (auto* picker = qobject_cast<QDateEdit*>(watched)) {
      // A picker other than the three named ones is paired with EdtDCOM_DT.
      TActiveEdit* edit = picker == DtpPAY_DT    ? EdtPAY_DT
                          : picker == DtpINC_DT  ? EdtINC_DT
                          : picker == DtpDPAY_DT ? EdtDPAY_DT
                                                 : EdtDCOM_DT;
      const std::string text = S(edit->text());
      // The picker opens on the edit's date, or on the clock's current time when the edit is
      // empty. Its signals are blocked while it is set, so no handler of its date change runs.
      const TDateTimeEx date = text.empty() ? clock_.Now() : dateParser_.TextToDate(text, false);
      QSignalBlocker block(picker);
      int y = 0, mo = 0, dd = 0, h = 0, mi = 0, se = 0, ms = 0;
      date.Decode(y, mo, dd, h, mi, se, ms);
      picker->setDate(QDate(y, mo, dd));
    } else if (watched == CmbCST_NM) {
      // Focus on the CST_NM combo or any order-side edit, the search box included, turns on the
      // order buttons and turns off the line buttons. Focus in a line edit does the reverse.
      SetButtonState(true);
    } else if (watched == EdtBUD_CT || watched == EdtAMT_CT) {
      SetButtonState(true);
      auto* edit = static_cast<TActiveEdit*>(watched);
      QSignalBlocker block(edit);
      // While it is being edited, an amount loses its thousands separators and is selected whole;
      // on focus out it is grouped again. Signals are blocked both ways, so the reformat never
      // reaches FieldChanged.
      edit->setText(Q(RemoveCommas(S(edit->text()))));
      edit->selectAll();
    } else if (watched == EdtDDRW_ID || watched == EdtDPT_NM || watched == EdtDPAY_DT || watched == EdtDQTY_CT ||
               watched == EdtDCOM_DT || watched == EdtDREMARK) {
      SetButtonState(false);
    } else if (qobject_cast<TActiveEdit*>(watched) != nullptr) {
      SetButtonState(true);
    }
  } else if (event->type() == QEvent::FocusOut) {
    if (watched == EdtBUD_CT || watched == EdtAMT_CT) {
      auto* edit = static_cast<TActiveEdit*>(watched);
      QSignalBlocker block(edit);
      edit->setText(Q(FormatThousands(S(edit->text()))));
    } else if (watched == EdtPAY_DT || watched == EdtINC_DT || watched == EdtDPAY_DT || watched == EdtDCOM_DT) {
      EdtPAY_DTExit(static_cast<TActiveEdit*>(watched));
    }
  }
  // No event is consumed here; all go on to the base form's filter.
  return TPluginForm::eventFilter(watched, event);
}

void TFrmMain::StampsMoved(const std::vector<std::string>& /*moved*/) {
  THoldonScope wait(holdon_);
  // The window is raised when it is not active, and then the whole screen reloads inside the wait
  // scope.
  if (!isActiveWindow()) window()->raise();
  ReloadAll();
}

void TFrmMain::SetMode(int m, int d) {
  // Search is switched off first, and only the d 0 branch for modes 0 and 1 turns it back on. An
  // unknown mode pair returns here, leaving search off and everything else unchanged.
  EdtSearchWord->setEnabled(false);
  BtnSearch->setEnabled(false);
  bool search = false;
  std::string mode = "新規作成", save = "部品保存";
  TColor color = clBlue;
  // Modes 0 and 1 with d 0: both lists are usable, nothing can be deleted, and the line button
  // adds. With d 1 a line is open: both lists are locked and only the line can be deleted.
  if ((m == 0 || m == 1) && d == 0) {
    gridTag_[0] = gridTag_[1] = true;
    tags_[kDelete] = tags_[kDetailDelete] = 0;
    save = "部品追加";
    search = true;
  } else if ((m == 0 || m == 1) && d == 1) {
    gridTag_[0] = gridTag_[1] = false;
    tags_[kDelete] = 0;
    tags_[kDetailDelete] = 1;
    save = "部品変更";
  } else if (m == 2 && (d == 0 || d == 1)) {
    gridTag_[0] = false;
    gridTag_[1] = d == 0;
    tags_[kDelete] = 1;
    tags_[kDetailDelete] = d;
    mode = "修正/削除";
    color = clRed;
  } else {
    return;
  }
  LblMode->setText(Q(replace_.Replace(mode)));
  QPalette pal = LblMode->palette();
  pal.setColor(QPalette::WindowText, ColorOf(color));
  LblMode->setPalette(pal);
  BtnDetailSave->setText(Q(replace_.Replace(save)));
  EdtSearchWord->setEnabled(search);
  BtnSearch->setEnabled(search);
  tags_[kSave] = tags_[kCancel] = tags_[kDetailSave] = tags_[kDetailCancel] = 1;
  orderMode_ = m;
  detailMode_ = d;
  // A grid is touched only when its enabled state changes, and it is repainted because a disabled
  // grid draws its cells in gray.
  if (SGT_ORDER->isEnabled() != gridTag_[0]) {
    SGT_ORDER->setEnabled(gridTag_[0]);
    SGT_ORDER->viewport()->update();
  }
  if (SGT_ODRDETAIL->isEnabled() != gridTag_[1]) {
    SGT_ODRDETAIL->setEnabled(gridTag_[1]);
    SGT_ODRDETAIL->viewport()->update();
  }
  QPushButton* buttons[] = {BtnSave, BtnDelete, BtnCancel, BtnDetailSave, BtnDetailDelete, BtnDetailCancel};
  for (int i = 0; i < 6; ++i) buttons[i]->setEnabled(tags_[i] == 1);
}

void TFrmMain::SetButtonState(bool orderSide) {
  // On the order side, the order buttons follow their tags and every line button is off.
  if (orderSide) {
    BtnSave->setEnabled(tags_[kSave] == 1);
    BtnDelete->setEnabled(tags_[kDelete] == 1);
    BtnCancel->setEnabled(tags_[kCancel] == 1);
    BtnDetailSave->setEnabled(false);
    BtnDetailDelete->setEnabled(false);
    BtnDetailCancel->setEnabled(false);
    return;
  }
  // On the line side in mode 2, the order cannot be saved. In other modes it can be saved only
  // when the first data row holds an order number, meaning the list has at least one line.
  if (orderMode_ == 2) {
    BtnSave->setEnabled(false);
  } else {
    BtnSave->setEnabled(tags_[kSave] == 1 && !SGT_ODRDETAIL->Cell(0, 1).empty());
  }
  BtnDelete->setEnabled(false);
  BtnCancel->setEnabled(true);
  BtnDetailSave->setEnabled(tags_[kDetailSave] == 1);
  BtnDetailDelete->setEnabled(tags_[kDetailDelete] == 1);
  BtnDetailCancel->setEnabled(tags_[kDetailCancel] == 1);
}

std::string TFrmMain::GetStsFgCaption(int value, bool line) const {
  // Captions show only for a stored order: for the order itself, and for a line only when it is
  // open for change (d 1). Otherwise the label is blank.
  if (orderMode_ == 2 && (!line || detailMode_ == 1)) return GetStsFgText(value, replace_, true);
  return {};
}

std::string TFrmMain::GetIndFgCaption(int value, bool line) const {
  if (orderMode_ == 2 && (!line || detailMode_ == 1)) return GetIndFgText(value, replace_, true);
  return {};
}

bool TFrmMain::SelectToInputT_ORDER(bool lockKey) {
  const int row = SGT_ORDER->Row();
  // Outside mode 2, only PR_NM and CST_NM are copied from the list row, and the other fields keep
  // their contents.
  if (orderMode_ != 2) {
    EdtPR_NM->setText(Q(GetCellByTitle(*SGT_ORDER, orderTitles_.Of("PR_NM"), row)));
    CmbCST_NM->setEditText(Q(GetCellByTitle(*SGT_ORDER, orderTitles_.Of("CST_NM"), row)));
  } else {
    TQuery query(&database_);
    // Mode 2 rereads the order by the number in column 0 of the current row. A failed query or a
    // missing row returns false, which both callers answer with a full cancel.
    if (!query.OpenRecordSet(
            "SELECT O.ODR_ID AS ODR_ID, O.PR_NM AS PR_NM, O.PAY_DT AS PAY_DT, O.BUD_CT AS BUD_CT, O.CST_NM AS "
            "CST_NM, O.INC_DT AS INC_DT, O.QTY_CT AS QTY_CT, O.AMT_CT AS AMT_CT, O.STS_FG AS STS_FG, O.REMARK AS "
            "REMARK, O.RLT_FG AS RLT_FG, D.IND_FG AS IND_FG FROM T_ORDER O, (SELECT ODR_ID, MIN(IND_FG) AS IND_FG "
            "FROM T_ODRDETAIL GROUP BY ODR_ID) D WHERE (O.ODR_ID = D.ODR_ID) AND (O.ODR_ID = " +
            QuoteSql(SGT_ORDER->Cell(0, row)) + ")")) {
      ShowDbError(this, query, replace_, "");
      return false;
    }
    if (query.IsEOF()) return false;
    EdtODR_ID->setText(Q(query.Fetch("ODR_ID")));
    EdtPR_NM->setText(Q(query.Fetch("PR_NM")));
    EdtPAY_DT->setText(Q(DisplayDate(query.Fetch("PAY_DT"))));
    // Amounts are shown with thousands separators and dates in the display pattern. Flags become
    // texts from their integer codes, with 0 when the text is not a number.
    EdtBUD_CT->setText(Q(FormatThousands(query.Fetch("BUD_CT"))));
    CmbCST_NM->setEditText(Q(query.Fetch("CST_NM")));
    EdtINC_DT->setText(Q(DisplayDate(query.Fetch("INC_DT"))));
    EdtQTY_CT->setText(Q(query.Fetch("QTY_CT")));
    EdtAMT_CT->setText(Q(FormatThousands(query.Fetch("AMT_CT"))));
    EdtREMARK->setText(Q(query.Fetch("REMARK")));
    LblRLT_FG->setText(Q(GetRltFgText(TextToIntDef(query.Fetch("RLT_FG"), 0), replace_)));
    LblSTS_FG->setText(Q(GetStsFgCaption(TextToIntDef(query.Fetch("STS_FG"), 0), false)));
    LblD_IND_FG->setText(Q(GetIndFgCaption(TextToIntDef(query.Fetch("IND_FG"), 0), false)));
  }
  // lockKey disables the order number, as a double click does.
  EdtODR_ID->setEnabled(!lockKey);
  return true;
}

bool TFrmMain::SelectToInputT_ODRDETAIL(bool lockKey) {
  const int row = SGT_ODRDETAIL->Row();
  EdtDODR_ID->setText(EdtODR_ID->text());
  const auto cell = [&](const char* field) { return GetCellByTitle(*SGT_ODRDETAIL, detailTitles_.Of(field), row); };
  std::string rlt, sts, ind;
  // A stored line that is open for change is read from the table by the order and drawing numbers
  // in columns 0 and 1. Any other line is taken from the list cells, which can hold typed lines
  // not yet saved.
  if (orderMode_ == 2 && detailMode_ == 1) {
    TQuery query(&database_);
    if (!query.OpenRecordSet("SELECT ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, IND_FG, STS_FG, REMARK, RLT_FG "
                             "FROM T_ODRDETAIL WHERE (ODR_ID=" +
                             QuoteSql(SGT_ODRDETAIL->Cell(0, row)) + ") AND (DRW_ID=" +
                             QuoteSql(SGT_ODRDETAIL->Cell(1, row)) + ")")) {
      ShowDbError(this, query, replace_, "");
      return false;
    }
    if (query.IsEOF()) return false;
    EdtDDRW_ID->setText(Q(query.Fetch("DRW_ID")));
    EdtDPT_NM->setText(Q(query.Fetch("PT_NM")));
    EdtDQTY_CT->setText(Q(query.Fetch("QTY_CT")));
    EdtDREMARK->setText(Q(query.Fetch("REMARK")));
    EdtDPAY_DT->setText(Q(DisplayDate(query.Fetch("PAY_DT"))));
    EdtDCOM_DT->setText(Q(DisplayDate(query.Fetch("COM_DT"))));
    rlt = query.Fetch("RLT_FG");
    sts = query.Fetch("STS_FG");
    ind = query.Fetch("IND_FG");
  } else {
    EdtDDRW_ID->setText(Q(cell("DRW_ID")));
    EdtDPT_NM->setText(Q(cell("PT_NM")));
    EdtDQTY_CT->setText(Q(cell("QTY_CT")));
    EdtDREMARK->setText(Q(cell("REMARK")));
    EdtDPAY_DT->setText(Q(DisplayDate(cell("PAY_DT"))));
    EdtDCOM_DT->setText(Q(DisplayDate(cell("COM_DT"))));
    rlt = cell("RLT_FG");
    sts = cell("STS_FG");
    ind = cell("IND_FG");
  }
  // The flag labels are filled only for a line open for change, and the STS_FG and IND_FG captions
  // stay blank outside mode 2 anyway.
  if (detailMode_ == 1) {
    LblDRLT_FG->setText(Q(GetRltFgText(TextToIntDef(rlt, 0), replace_)));
    LblDSTS_FG->setText(Q(GetStsFgCaption(TextToIntDef(sts, 0), true)));
    LblDIND_FG->setText(Q(GetIndFgCaption(TextToIntDef(ind, 0), true)));
  }
  EdtDDRW_ID->setEnabled(!lockKey);
  return true;
}

void TFrmMain::CheckReverseDate() {
  LblReverseINC_DT->hide();
  LblReverseDPAY_DT->hide();
  LblReverseDCOM_DT->hide();
  // DayNumber gives 0 for an empty or unreadable date, and a 0 skips that comparison.
  const auto day = [](TActiveEdit* e) { return TDateTimeEx::Parse(S(e->text())).DayNumber(); };
  const int due = day(EdtPAY_DT);
  // Without due, nothing is compared. For example, with due on day 100, ordered on day 101 shows
  // its warning, deadline on day 102 shows one too, and start after that deadline shows the third.
  if (due == 0) return;
  const int ordered = day(EdtINC_DT);
  if (ordered != 0 && ordered > due) LblReverseINC_DT->show();
  const int deadline = day(EdtDPAY_DT);
  // start is compared with deadline, not with due, and is skipped when there is no deadline.
  if (deadline == 0) return;
  if (deadline > due) LblReverseDPAY_DT->show();
  const int start = day(EdtDCOM_DT);
  if (start != 0 && start > deadline) LblReverseDCOM_DT->show();
}

void TFrmMain::MovePanel(std::vector<QWidget*>& panels, int from, int to) {
  const int count = static_cast<int>(panels.size());
  // Out-of-range indexes change nothing. from and to are grid column positions, applied to the
  // panels in the same order.
  if (from < 0 || to < 0 || from >= count || to >= count) return;
  QWidget* panel = panels[static_cast<size_t>(from)];
  panels.erase(panels.begin() + from);
  panels.insert(panels.begin() + to, panel);
  // The layout is chosen by which vector was passed, and the panel is reinserted at its new index
  // so the pane's order matches the vector.
  QVBoxLayout* layout = &panels == &OrderPanels ? mainLayout_ : detailLayout_;
  layout->removeWidget(panel);
  layout->insertWidget(to, panel);
  // The tab order follows the panels from top to bottom.
  QWidget* previous = nullptr;
  for (QWidget* p : panels)
    // The panel's own controls only: an editable combo box's edit and its
    // pop-up list are not stops of their own.
    for (QWidget* child : p->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      // Only controls that take focus both by tab and by click join the chain, which runs across
      // panel boundaries.
      if (child->focusPolicy() != Qt::StrongFocus && child->focusPolicy() != Qt::WheelFocus) continue;
      if (previous != nullptr) setTabOrder(previous, child);
      previous = child;
    }
}

void TFrmMain::FieldChanged(QWidget* edit) {
  for (auto& [e, label] : required_)
    if (e == edit) label->SetFlash(e->text().isEmpty());
  if (edit == EdtODR_ID) EdtDODR_ID->setText(EdtODR_ID->text());
  if (edit == EdtPAY_DT || edit == EdtINC_DT || edit == EdtDPAY_DT || edit == EdtDCOM_DT) {
    const std::string text = S(static_cast<TActiveEdit*>(edit)->text());
    // The date warnings are rechecked only when a date is cleared or parses, so a half-typed date
    // leaves the earlier warnings standing.
    if (text.empty() || TDateTimeEx::Parse(text).DayNumber() != 0) CheckReverseDate();
  }
}

void TFrmMain::EdtPAY_DTExit(TActiveEdit* edit) {
  const bool roll = edit == EdtPAY_DT || edit == EdtDPAY_DT;
  // The text is normalised to the display pattern, with roll true for the two PAY_DT edits and
  // false for the others.
  edit->setText(Q(dateParser_.Reformat(S(edit->text()), roll, kDisplayDate)));
  // The rest runs only for the order's due date outside mode 2, when it holds a date and the
  // selected order row has one too. It moves the lines of the list by the same number of days.
  if (edit != EdtPAY_DT || edit->text().isEmpty() || orderMode_ == 2) return;
  const std::string copiedDue = GetCellByTitle(*SGT_ORDER, orderTitles_.Of("PAY_DT"), SGT_ORDER->Row());
  if (copiedDue.empty()) return;
  const TDateTimeEx due = TDateTimeEx::Parse(S(edit->text()));
  // For example, a row due date on day 500 and a new due on day 503 give shift 3, and each line's
  // PAY_DT and COM_DT move three days later.
  const int shift = due.DayNumber() - TDateTimeEx::Parse(copiedDue).DayNumber();
  const std::string idTitle = detailTitles_.Of("ODR_ID");
  const std::string payTitle = detailTitles_.Of("PAY_DT");
  const std::string comTitle = detailTitles_.Of("COM_DT");
  for (int r = 1; r < SGT_ODRDETAIL->RowCount(); ++r) {
    const std::string id = GetCellByTitle(*SGT_ODRDETAIL, idTitle, r);
    // The loop stops at the first row with no order number, which ends the filled lines.
    if (id.empty()) break;
    // Rows already marked as entered were typed or shifted before and are skipped, so each line
    // moves at most once.
    if (id == kEnteredLineMark) continue;
    const std::string pay = GetCellByTitle(*SGT_ODRDETAIL, payTitle, r);
    const TDateTimeEx newPay =
        pay.empty() ? due.DayStart() : TDateTimeEx::FromDayNumber(TDateTimeEx::Parse(pay).DayNumber() + shift);
    SetCellByTitle(*SGT_ODRDETAIL, payTitle, r, newPay.FormatStringOrEmpty("yyyymmddhhnn"));
    const TDateTimeEx com = TDateTimeEx::Parse(GetCellByTitle(*SGT_ODRDETAIL, comTitle, r));
    if (com.DayNumber() != 0)
      SetCellByTitle(*SGT_ODRDETAIL, comTitle, r,
                     TDateTimeEx::FromDayNumber(com.DayNumber() + shift).FormatStringOrEmpty("yyyymmddhhnn"));
    SetCellByTitle(*SGT_ODRDETAIL, idTitle, r, kEnteredLineMark);
  }
}

void TFrmMain::SGT_ORDERClick() {
  const std::string odrId = SGT_ORDER->Cell(0, SGT_ORDER->Row());
  // The selection is published to the shared store first, with the drawing number cleared, and an
  // empty row stops right after.
  Store().SetValue("MRL_SELECTED_ODR_ID", odrId);
  Store().SetValue("MRL_SELECTED_DRW_ID", "");
  if (odrId.empty()) return;
  // A single click enters mode 1 with the order number left editable, and a failed read falls back
  // to a full cancel.
  SetMode(1, 0);
  SetButtonState(true);
  if (!SelectToInputT_ORDER(false)) {
    BtnCancelClick();
    return;
  }
  ClearInputT_ODRDETAIL();
  SelectToGridT_ODRDETAIL();
  SetColWidthsT_ODRDETAIL();
  ShowRecordCount();
}

void TFrmMain::SGT_ORDERDblClick() {
  const std::string odrId = SGT_ORDER->Cell(0, SGT_ORDER->Row());
  Store().SetValue("MRL_SELECTED_ODR_ID", odrId);
  Store().SetValue("MRL_SELECTED_DRW_ID", "");
  if (odrId.empty()) return;
  // A double click opens the stored order in mode 2, locks its number, and then moves focus to the
  // order pane.
  SetMode(2, 0);
  SetButtonState(true);
  if (!SelectToInputT_ORDER(true)) {
    BtnCancelClick();
    return;
  }
  ClearInputT_ODRDETAIL();
  SelectToGridT_ODRDETAIL();
  SetColWidthsT_ODRDETAIL();
  ShowRecordCount();
  FocusPane(ScrMainInput);
}

void TFrmMain::SGT_ODRDETAILClick() {
  const int row = SGT_ODRDETAIL->Row();
  Store().SetValue("MRL_SELECTED_ODR_ID", SGT_ODRDETAIL->Cell(0, row));
  Store().SetValue("MRL_SELECTED_DRW_ID", SGT_ODRDETAIL->Cell(1, row));
  if (SGT_ODRDETAIL->Cell(0, row).empty()) return;
  // A line click keeps the order mode and opens no line (d 0), but moves the buttons to the line
  // side.
  SetMode(orderMode_, 0);
  SetButtonState(false);
  if (!SelectToInputT_ODRDETAIL(false)) BtnDetailCancelClick();
}

void TFrmMain::SGT_ODRDETAILDblClick() {
  const int row = SGT_ODRDETAIL->Row();
  Store().SetValue("MRL_SELECTED_ODR_ID", SGT_ODRDETAIL->Cell(0, row));
  Store().SetValue("MRL_SELECTED_DRW_ID", SGT_ODRDETAIL->Cell(1, row));
  if (SGT_ODRDETAIL->Cell(0, row).empty()) return;
  SetMode(orderMode_, 1);
  // In mode 2, a list holding only the header and one line leaves that last line undeletable.
  if (orderMode_ == 2 && SGT_ODRDETAIL->RowCount() == 2) tags_[kDetailDelete] = 0;
  SetButtonState(false);
  if (SelectToInputT_ODRDETAIL(true)) {
    FocusPane(ScrDetailInput);
  } else {
    BtnDetailCancelClick();
  }
}

void TFrmMain::FocusPane(QWidget* scroll) {
  const std::vector<QWidget*>& panels = scroll == ScrMainInput ? OrderPanels : DetailPanels;
  for (QWidget* p : panels)
    for (QWidget* child : p->findChildren<QWidget*>())
      if (child->isEnabled() && (child->focusPolicy() & Qt::TabFocus) && !qobject_cast<QDateEdit*>(child)) {
        child->setFocus(Qt::TabFocusReason);
        return;
      }
}

void TFrmMain::BtnSearchClick() {
  {
    THoldonScope wait(holdon_);
    ReloadAll();
  }
  // Focus is set only after the wait scope has ended.
  BtnSearch->setFocus(Qt::OtherFocusReason);
}

void TFrmMain::BtnCancelClick() {
  {
    THoldonScope wait(holdon_);
    ReloadAll();
  }
  FocusPane(ScrMainInput);
}

TOrderInput TFrmMain::OrderInput() const {
  // These are raw edit texts: amounts can still hold thousands separators, and dates are in the
  // display pattern.
  return {S(EdtODR_ID->text()), S(EdtPR_NM->text()),    S(EdtPAY_DT->text()),  S(EdtBUD_CT->text()),
          S(CmbCST_NM->currentText()), S(EdtINC_DT->text()), S(EdtQTY_CT->text()), S(EdtAMT_CT->text()),
          S(EdtREMARK->text())};
}

TDetailInput TFrmMain::DetailInput() const {
  return {S(EdtDODR_ID->text()), S(EdtDDRW_ID->text()), S(EdtDPT_NM->text()),  S(EdtDPAY_DT->text()),
          S(EdtDQTY_CT->text()), S(EdtDCOM_DT->text()), S(EdtDREMARK->text())};
}

std::vector<TGridLine> TFrmMain::GridLines() const {
  std::vector<TGridLine> lines;
  const auto cell = [&](int r, const char* f) { return GetCellByTitle(*SGT_ODRDETAIL, detailTitles_.Of(f), r); };
  // Every row after the header is passed, empty ones included, so the checks and the save see the
  // list as it stands.
  for (int r = 1; r < SGT_ODRDETAIL->RowCount(); ++r)
    lines.push_back({cell(r, "ODR_ID"), cell(r, "DRW_ID"), cell(r, "PT_NM"), cell(r, "PAY_DT"), cell(r, "QTY_CT"),
                     cell(r, "COM_DT"), cell(r, "REMARK")});
  return lines;
}

void TFrmMain::ShowMessage(const TMessage& message, bool warning) {
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  for (const TMessageLine& line : message) box.AddLine(line.Text, line.Color);
  if (warning)
    box.WarnMessage(this, box.GetText());
  else
    box.InfoMessage(this, box.GetText());
}

void TFrmMain::FocusFailed(const TInputError& error) {
  ShowMessage(CheckMessage(replace_, error), false);
  // A check that names a list row selects that row quietly, without loading it. The control named
  // by Focus gets focus when it is found and enabled.
  if (error.GridRow > 0) SelectRowQuietly(*SGT_ODRDETAIL, error.GridRow);
  if (auto* w = findChild<QWidget*>(Q(error.Focus)); w != nullptr && w->isEnabled())
    w->setFocus(Qt::OtherFocusReason);
}

void TFrmMain::Publish(const TOrderStamps& stamps) {
  // The stamps go through the store, and each key is published with the clock's current time.
  PublishStamps(stamps, Store(), [this](const std::string& key) { PublishStamp(key, clock_.Now()); });
}

void TFrmMain::BtnDetailSaveClick() {
  const TDetailInput input = DetailInput();
  // Outside mode 2, lines live only in the list until the order is saved, so a checked line is
  // written into a list row.
  if (orderMode_ != 2) {
    if (auto error = CheckInputT_ODRDETAIL(input)) {
      FocusFailed(*error);
      return;
    }
    int target = SGT_ODRDETAIL->Row();
    // Adding looks for a line with the same drawing number and overwrites the last one found. A
    // new row is appended only when none exists.
    if (detailMode_ == 0) {
      target = -1;
      for (int r = 1; r < SGT_ODRDETAIL->RowCount(); ++r)
        if (!SGT_ODRDETAIL->Cell(0, r).empty() &&
            GetCellByTitle(*SGT_ODRDETAIL, detailTitles_.Of("DRW_ID"), r) == input.DRW_ID)
          target = r;
      if (target < 0) target = AddGridRow(*SGT_ODRDETAIL);
    }
    SelectRowQuietly(*SGT_ODRDETAIL, target);
    // Values are placed by title, so dragged columns still get the right field. The line is marked
    // as entered, its dates are converted to storage form, a quantity that is not a positive
    // number becomes 0, and the flags start at 0.
    const auto set = [&](const char* f, const std::string& v) {
      SetCellByTitle(*SGT_ODRDETAIL, detailTitles_.Of(f), target, v);
    };
    set("ODR_ID", kEnteredLineMark);
    set("DRW_ID", input.DRW_ID);
    set("PT_NM", input.PT_NM);
    set("REMARK", input.REMARK);
    set("PAY_DT", StorageDate(input.PAY_DT));
    set("COM_DT", StorageDate(input.COM_DT));
    set("QTY_CT", std::to_string(PositiveNumber(input.QTY_CT).value_or(0)));
    set("RLT_FG", "0");
    set("STS_FG", "0");
    set("IND_FG", "0");
    // The line pane closes and the buttons return to the order side.
    SetMode(orderMode_, 0);
    SetButtonState(true);
    ClearInputT_ODRDETAIL();
    SetColWidthsT_ODRDETAIL();
    ShowRecordCount();
    FocusPane(ScrDetailInput);
    return;
  }
  if (auto error = CheckInputT_ODRDETAIL(input)) {
    FocusFailed(*error);
    return;
  }
  TSaveResult result;
  {
    THoldonScope wait(holdon_);
    // In mode 2 the line goes straight to the table, as a change when a line is open (d 1) and as
    // an addition otherwise.
    result = SaveDetail(database_, clock_, generator_, input,
                        detailMode_ == 1 ? TDetailMode::Change : TDetailMode::Add);
  }
  if (!result.Committed()) {
    // A refusal from the save's own input check is handled like a local check, with focus; any
    // other failure goes to the save result box.
    if (result.Outcome == TSaveOutcome::Refused && result.Refusal.Kind == TDetailRefusal::TKind::Check) {
      FocusFailed(result.Refusal.Input);
      return;
    }
    ShowSaveResult(NoteboxCall(), this, replace_, result);
    return;
  }
  Publish(result.Stamps);
  SetMode(orderMode_, 0);
  SetButtonState(true);
  ClearInputT_ODRDETAIL();
  // After a commit the lines are reread, and the saved drawing number is selected quietly.
  SelectToGridT_ODRDETAIL();
  SetColWidthsT_ODRDETAIL();
  ShowRecordCount();
  const std::string drwTitle = detailTitles_.Of("DRW_ID");
  for (int r = 1; r < SGT_ODRDETAIL->RowCount(); ++r)
    if (GetCellByTitle(*SGT_ODRDETAIL, drwTitle, r) == input.DRW_ID) {
      SelectRowQuietly(*SGT_ODRDETAIL, r);
      break;
    }
  FocusPane(ScrDetailInput);
}

void TFrmMain::BtnDetailDeleteClick() {
  if (orderMode_ != 2) {
    const int row = SGT_ODRDETAIL->Row();
    const int count = SGT_ODRDETAIL->RowCount();
    // For typed lines, rows below the current one move up one place and the last row is cleared,
    // while a list of the header and one line keeps its size. For example, with 3 rows, deleting
    // row 1 copies row 2 up and leaves 2 rows.
    for (int r = row; r + 1 < count; ++r) SGT_ODRDETAIL->SetRowTexts(r, SGT_ODRDETAIL->RowTexts(r + 1));
    SGT_ODRDETAIL->ClearRow(count - 1);
    if (count > 2) SGT_ODRDETAIL->SetRowCount(count - 1);
    quiet_ = true;
    // An empty last row means no line is left, and the list is then reset quietly.
    if (SGT_ODRDETAIL->Cell(0, SGT_ODRDETAIL->RowCount() - 1).empty()) GridReset(*SGT_ODRDETAIL);
    quiet_ = false;
  } else {
    const std::string odrId = S(EdtDODR_ID->text());
    const std::string drwId = S(EdtDDRW_ID->text());
    TNoteboxCall& box = NoteboxCall();
    box.Clear();
    box.AddLine(replace_.Replace("受注番号 : ") + odrId, clRed);
    box.AddLine(replace_.Replace("図面番号 : ") + drwId, clRed);
    box.AddLine(replace_.Replace("に関する全ての情報を削除します。よろしいですか？"), clBlack);
    // Nothing is deleted unless the confirmation box returns 6.
    if (box.SelMessage2(this, box.GetText()) != 6) return;
    TSaveResult result;
    {
      THoldonScope wait(holdon_);
      result = DeleteDetail(database_, clock_, odrId, drwId);
    }
    if (!result.Committed()) {
      ShowSaveResult(NoteboxCall(), this, replace_, result);
      return;
    }
    Publish(result.Stamps);
    SelectToGridT_ODRDETAIL();
  }
  SetMode(orderMode_, 0);
  SetButtonState(true);
  ClearInputT_ODRDETAIL();
  SetColWidthsT_ODRDETAIL();
  ShowRecordCount();
  FocusPane(ScrDetailInput);
}

void TFrmMain::BtnDetailCancelClick() {
  SetMode(orderMode_, 0);
  SetButtonState(true);
  ClearInputT_ODRDETAIL();
  // Only mode 2 rereads the lines from the table; typed lines stay as they are.
  if (orderMode_ == 2) {
    SelectToGridT_ODRDETAIL();
    SetColWidthsT_ODRDETAIL();
    ShowRecordCount();
  }
  FocusPane(ScrDetailInput);
}

void TFrmMain::BtnSaveClick() {
  const TOrderInput input = OrderInput();
  if (auto error = CheckInputT_ORDER(input)) {
    FocusFailed(*error);
    return;
  }
  if (orderMode_ != 2) {
    // Outside mode 2 the typed lines are checked too, because SaveNewOrder receives them with the
    // order.
    if (auto error = CheckGridT_ODRDETAIL(GridLines())) {
      FocusFailed(*error);
      return;
    }
  }
  TSaveResult result;
  {
    THoldonScope wait(holdon_);
    // Mode 2 saves only the order fields, while other modes save a new order together with every
    // list row.
    result = orderMode_ == 2 ? SaveStoredOrder(database_, clock_, input)
                             : SaveNewOrder(database_, clock_, input, GridLines());
  }
  if (!result.Committed()) {
    if (result.Outcome == TSaveOutcome::Refused && result.Refusal.Kind == TDetailRefusal::TKind::Check)
      FocusFailed(result.Refusal.Input);
    else
      ShowSaveResult(NoteboxCall(), this, replace_, result);
    FocusPane(ScrMainInput);
    return;
  }
  Publish(result.Stamps);
  {
    THoldonScope wait(holdon_);
    ReloadAll();
    // After the reload, the saved order is selected quietly by its number in column 0, if the
    // search still lists it.
    for (int r = 1; r < SGT_ORDER->RowCount(); ++r)
      if (SGT_ORDER->Cell(0, r) == input.ODR_ID) {
        SelectRowQuietly(*SGT_ORDER, r);
        break;
      }
  }
  FocusPane(ScrMainInput);
}

void TFrmMain::BtnDeleteClick() {
  const std::string odrId = S(EdtODR_ID->text());
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  box.AddLine(replace_.Replace("受注番号 : ") + odrId, clRed);
  box.AddLine(replace_.Replace("に関する全ての情報を削除します。よろしいですか？"), clBlack);
  // As with lines, only a return of 6 deletes. The delete covers the order number shown in the
  // order pane.
  if (box.SelMessage2(this, box.GetText()) != 6) return;
  TSaveResult result;
  {
    THoldonScope wait(holdon_);
    result = DeleteOrder(database_, clock_, odrId);
  }
  if (!result.Committed()) {
    ShowSaveResult(NoteboxCall(), this, replace_, result);
    return;
  }
  Publish(result.Stamps);
  {
    THoldonScope wait(holdon_);
    // A committed delete reloads the whole screen back to mode 0.
    ReloadAll();
  }
  FocusPane(ScrMainInput);
}

}  // namespace mirelo::orderentry
