// The step input pane: editing a line's routing in append or modify mode,
// the time edits and their checks, moving and deleting steps, the routing
// patterns, and the save.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "components/activeedit.h"
#include "components/activeredit.h"
#include "components/flashlabel.h"
#include "components/ownerlistbox.h"
#include "components/transradio.h"
#include "core/commatext.h"
#include "core/noteboxcall.h"
#include "core/numbertext.h"
#include "core/query.h"
#include "core/textformat.h"
#include "frmmain.h"
#include "frmpattern.h"
#include "logic/saverouting.h"
#include "logic/stepinput.h"
#include "widgets/dberrorbox.h"
#include "widgets/drawhelpers.h"
#include "widgets/listselect.h"

namespace mirelo::routemaker {

namespace {

constexpr int kControlHeight = 26;
// Height of PnlInputPane. It must hold the group list, which is 28 × 5 + 4 = 144 pixels tall, and
// the button row at y 122 with height 24, which ends at 146.
constexpr int kPaneHeight = 150;
constexpr int kHeadingHeight = 20;  // the edited line's labels above the pane
constexpr int kCountHeight = 18;    // the group count below it
// Blue fading towards white (the system's integers, blue-green-red).
constexpr int kFlashColors[8] = {0xFF0000, 16719904, 16728128, 16736352, 16744576, 16752800, 16761024, 16769248};

// fromStdString reads the bytes as UTF-8. U does the same for the literal captions, so the
// Japanese text shows correctly.
QString Q(const std::string& text) { return QString::fromStdString(text); }
QString U(const char* text) { return QString::fromUtf8(text); }

// The label is sized to its text. Callers that pass empty text resize the label afterwards, so
// later read-outs have room.
QLabel* Caption(QWidget* parent, const char* text, int x, int y) {
  auto* label = new QLabel(U(text), parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

// The object name is not only cosmetic. ValidateStepInput finds the widget to focus with
// findChild, using the name StepCheckFocus returns.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, const QRect& geometry,
                    const char* hint = nullptr) {
  auto* button = new QPushButton(U(caption), parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  if (hint != nullptr) button->setToolTip(U(hint));
  return button;
}

// A right-aligned 44 × 20 field. Its object name is what the step check uses to move focus back to
// it.
TActiveREdit* TimeEdit(QWidget* parent, const char* name, const char* hint, int x, int y) {
  auto* edit = new TActiveREdit(parent);
  edit->setObjectName(name);
  edit->setToolTip(U(hint));
  // Four digits typed; a total worked out from the other pair is shown whole.
  edit->SetMaxBytes(4);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit->setGeometry(x, y, 44, 20);
  return edit;
}

// QLineEdit::setText emits textChanged, so filling a time edit from code also refreshes the
// LblMNF_SM and LblMNF_TM read-outs through the change handlers.
void SetText(QLineEdit* edit, const std::string& text) { edit->setText(Q(text)); }
std::string TextOf(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

void TFrmMain::BuildInputControl(QWidget* parent) {
  // PnlInputControl and LblModifyComment exist already; the pane goes in.
  (void)parent;
  // Each mode radio sits in the strip at the top of PnlInputControl at y 4 and is 17 high. Only x
  // and width differ between the two.
  auto radio = [this](const char* name, const char* caption, const char* hint, int x, int w) {
    auto* r = new TTransRadio(PnlInputControl);
    r->setObjectName(name);
    r->SetCaption(U(caption));
    r->setToolTip(U(hint));
    r->setGeometry(x, 4, w, 17);
    return r;
  };
  // The radios cover x 0 to 100 and 104 to 214. The move buttons start at 220, just to their
  // right, and LblUsePattern later uses the same place in append mode.
  TransAppend = radio("TransAppend", "工程追加", "新しく工程を追加する場合はチェックを入れてください", 0, 100);
  TransModify = radio("TransModify", "修正/削除",
                      "工順に追加した工程の情報を修正したり、工程を削除する場合はチェックをいれてください", 104, 110);
  BtnMovePrev = Button(PnlInputControl, "BtnMovePrev", "← 前へ移動", QRect(220, 0, 96, 24),
                       "選択している工程を一つ前へ移動します");
  BtnMoveNext = Button(PnlInputControl, "BtnMoveNext", "後へ移動 →", QRect(320, 0, 96, 24),
                       "選択している工程を一つ後へ移動します");
  // Save and cancel start at the origin. LayoutRight moves them to the right edge on every layout,
  // because their place depends on the panel width.
  BtnSave = Button(PnlInputControl, "BtnSave", "保存", QRect(0, 0, 64, 24), "入力内容を保存します");
  BtnCancel = Button(PnlInputControl, "BtnCancel", "取消", QRect(0, 0, 64, 24), "入力/選択を取り消します");
  // LblModifyComment is kept at zero size so it takes no room. LayoutRight repeats this on every
  // layout.
  LblModifyComment->setGeometry(0, 0, 0, 0);

  PnlInputPane = new QWidget(PnlInputControl);
  PnlInputPane->setObjectName("PnlInputPane");
  LBGroups = new TOwnerListBox(PnlInputPane);
  LBGroups->setObjectName("LBGroups");
  // A 28-pixel item lets LBPatternsDrawItem split each entry into two 14-pixel halves, with the
  // key above and the remark below. The list height shows five items.
  LBGroups->SetItemHeight(28);
  LBGroups->setFont(FormFont("ＭＳ ゴシック", 12));
  LBGroups->setToolTip(U("工順に含めるグループをクリックしてください"));
  LBGroups->setGeometry(0, 0, 150, 28 * 5 + 4);
  // Group items are "RESGRP_ID,REMARK" comma text, as LoadGroupList builds them, so the pattern
  // drawing routine serves this list too.
  LBGroups->OnDrawItem = [this](QPainter& p, int index, const QRect& r, bool selected, bool enabled) {
    LBPatternsDrawItem(p, LBGroups->item(index)->text().toStdString(), r, selected, enabled);
  };
  LBGroups->setAttribute(Qt::WA_InputMethodEnabled, false);

  // x0 is the caption column just right of the 150-wide group list. xe is where the edits start.
  // The hours edit sits at xe, its caption at +48, minutes at +92, and the approximate-hours
  // read-out at +180.
  const int x0 = 158, xe = 236;
  Caption(PnlInputPane, "総加工時間", x0, 6);
  EdtMNF_SMHour = TimeEdit(PnlInputPane, "EdtMNF_SMHour", "総加工時間(時間)を入力してください", xe, 2);
  Caption(PnlInputPane, "時間と", xe + 48, 6);
  EdtMNF_SMTime = TimeEdit(PnlInputPane, "EdtMNF_SMTime", "総加工時間(分)を入力してください", xe + 92, 2);
  Caption(PnlInputPane, "分  ≒", xe + 140, 6);
  LblMNF_SM = Caption(PnlInputPane, "", xe + 180, 6);
  LblMNF_SM->setObjectName("LblMNF_SM");
  LblMNF_SM->resize(90, 16);

  // The per-part time title flashes while the per-part time is zero or empty, as
  // EdtMNF_TMHourChange decides. It ticks every 100 ms.
  LblMNF_TMTitle = new TFlashLabel(PnlInputPane);
  LblMNF_TMTitle->setObjectName("LblMNF_TMTitle");
  LblMNF_TMTitle->setText(U("単加工時間"));
  LblMNF_TMTitle->move(x0, 32);
  LblMNF_TMTitle->adjustSize();
  LblMNF_TMTitle->SetInterval(100);
  // Each integer keeps red in its low byte, green in the middle byte and blue in the high byte, so
  // 0xFF0000 becomes QColor(0, 0, 255). The label numbers its colour slots from 1. kColorCount
  // must not exceed the eight entries of kFlashColors.
  for (int i = 0; i < TFlashLabel::kColorCount; ++i) {
    const int c = kFlashColors[i];
    LblMNF_TMTitle->SetFlashColor(i + 1, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  }
  // The title starts still. The first change to a per-part field decides whether it flashes.
  LblMNF_TMTitle->SetFlash(false);
  EdtMNF_TMHour =
      TimeEdit(PnlInputPane, "EdtMNF_TMHour", "部品1つ当たりの加工時間(時間)を入力してください", xe, 28);
  Caption(PnlInputPane, "時間と", xe + 48, 32);
  EdtMNF_TMTime = TimeEdit(PnlInputPane, "EdtMNF_TMTime", "部品1つ当たりの加工時間(分)を入力してください", xe + 92, 28);
  Caption(PnlInputPane, "分  ≒", xe + 140, 32);
  LblMNF_TM = Caption(PnlInputPane, "", xe + 180, 32);
  LblMNF_TM->setObjectName("LblMNF_TM");
  LblMNF_TM->resize(90, 16);
  Caption(PnlInputPane, "数量  1[個]あたり", x0, 50);

  Caption(PnlInputPane, "数量", x0, 72);
  LblQTY_CT3 = Caption(PnlInputPane, "", xe, 72);
  LblQTY_CT3->setObjectName("LblQTY_CT3");
  LblQTY_CT3->resize(90, 16);
  QLabel* note1 = Caption(PnlInputPane, "上記の工程ごとの", xe + 100, 66);
  QLabel* note2 = Caption(PnlInputPane, "総加工時間 または 単価工時間を入力してください。", xe + 100, 82);
  // Both instruction lines get red text through the palette's WindowText role, not through a style
  // sheet.
  for (QLabel* note : {note1, note2}) {
    QPalette red = note->palette();
    red.setColor(QPalette::WindowText, ColorOf(clRed));
    note->setPalette(red);
  }

  Caption(PnlInputPane, "備考", x0, 100);
  EdtREMARK = new TActiveEdit(PnlInputPane);
  EdtREMARK->setObjectName("EdtREMARK");
  // The remark is limited to 30 bytes, not characters, so multibyte text fits fewer characters.
  EdtREMARK->SetMaxBytes(30);
  EdtREMARK->setToolTip(U("覚え書きを入力してください"));
  EdtREMARK->setGeometry(xe, 96, 232, 20);

  BtnSaveDetail = Button(PnlInputPane, "BtnSaveDetail", "追加", QRect(x0, 122, 64, 24));
  BtnDelete = Button(PnlInputPane, "BtnDelete", "工程削除", QRect(x0 + 68, 122, 76, 24));
  BtnCancelDetail = Button(PnlInputPane, "BtnCancelDetail", "取消", QRect(x0 + 148, 122, 64, 24),
                           "入力した情報を取り消します");
  BtnAddPattern = Button(PnlInputPane, "BtnAddPattern", "パターン追加", QRect(x0 + 216, 122, 96, 24),
                         "登録済みの加工順序パターンを選択します");
  // The walk runs in append mode, where the move buttons' place is free.
  LblUsePattern = Caption(PnlInputControl, "", 222, 4);
  LblUsePattern->setObjectName("LblUsePattern");
  // Hidden until ShowPatternStep has pending groups to walk through.
  LblUsePattern->hide();

  // Either total field recomputes only the total read-out. The per-part fields and the remark all
  // run EdtMNF_TMHourChange, so a remark edit also re-evaluates the flash.
  for (TActiveREdit* e : {EdtMNF_SMHour, EdtMNF_SMTime})
    connect(e, &QLineEdit::textChanged, this, [this] { EdtMNF_SMHourChange(); });
  for (QLineEdit* e : {static_cast<QLineEdit*>(EdtMNF_TMHour), static_cast<QLineEdit*>(EdtMNF_TMTime),
                       static_cast<QLineEdit*>(EdtREMARK)})
    connect(e, &QLineEdit::textChanged, this, [this] { EdtMNF_TMHourChange(); });
  for (TActiveREdit* e : {EdtMNF_SMHour, EdtMNF_SMTime, EdtMNF_TMHour, EdtMNF_TMTime}) e->installEventFilter(this);
  connect(BtnSaveDetail, &QPushButton::clicked, this, [this] { BtnSaveDetailClick(); });
  connect(BtnCancelDetail, &QPushButton::clicked, this, [this] { BtnCancelDetailClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
  connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
  connect(BtnAddPattern, &QPushButton::clicked, this, [this] { BtnAddPatternClick(); });
  // Delete and both move buttons share one handler. It tells them apart by the button pointer
  // captured here.
  for (QPushButton* b : {BtnDelete, BtnMovePrev, BtnMoveNext})
    connect(b, &QPushButton::clicked, this, [this, b] { BtnDeleteClick(b); });

  // The form starts in append mode.
  TransAppend->SetChecked(true);
  // Both radios route to SwitchInputMode. When SwitchInputMode leaves editing, it detaches
  // TransAppend's handler while it resets the radio, so that change cannot re-enter it.
  for (TTransRadio* r : {TransAppend, TransModify}) r->OnClick = [this](TTransRadio&) { TransAppendClick(); };
}

void TFrmMain::LayoutRight() {
  const int rw = PnlRight->width(), rh = PnlRight->height();
  // While editing, the pane takes 26 + 20 + 150 + 18 + 4 = 218 pixels. With a 600-pixel panel, the
  // chart then gets 600 − 28 − 36 − 218 = 318 pixels. Outside editing, pane is 0 and the chart
  // gets 536. Each height has a floor of 40.
  const int pane = Editing() ? kControlHeight + kHeadingHeight + kPaneHeight + kCountHeight + 4 : 0;
  PnlGantt->setGeometry(8, 28, std::max(40, rw - 16), std::max(40, rh - 28 - 36 - pane));
  CGMain->setGeometry(PnlGantt->rect());
  // QRect::bottom is top + height − 1, so the input control starts 4 pixels below the chart's last
  // row.
  PnlInputControl->setGeometry(8, PnlGantt->geometry().bottom() + 4, std::max(40, rw - 16), pane);
  const int w = PnlInputControl->width();
  // Cancel is right-aligned and Save sits 68 pixels to its left. With w = 700, they land at 636
  // and 568.
  BtnCancel->move(w - 64, 0);
  BtnSave->move(w - 132, 0);
  // The two line labels split the width. The left one is 8 pixels short of the middle to leave a
  // gap.
  LblODR_ID_PR_NM->setGeometry(0, kControlHeight + 2, w / 2 - 8, 16);
  LblDRW_ID_PT_NM->setGeometry(w / 2, kControlHeight + 2, w - w / 2, 16);
  PnlInputPane->setGeometry(0, kControlHeight + kHeadingHeight, w, kPaneHeight);
  // The group count sits under the pane and is as wide as the group list it counts.
  LblGroupCount->setGeometry(0, PnlInputPane->geometry().bottom() + 2, LBGroups->width(), 16);
  LblModifyComment->setGeometry(0, 0, 0, 0);
  // The labels are cut to their width.
  ShowLineLabels();
}

// True only while editing with the append radio checked.
bool TFrmMain::AppendMode() const { return Editing() && TransAppend->Checked(); }

// ---- Modes

void TFrmMain::StartEditing() {
  // Nothing happens when already editing, or when the current list row has an empty first cell,
  // meaning no order line is under the cursor.
  if (Editing() || SGT_ODRDETAIL->Cell(0, SGT_ODRDETAIL->Row()).empty()) return;
  ReadCurrentLine(true);
  ShowLineLabels();
  PnlInputControl->show();
  LayoutRight();
  // A job already selected on the chart opens in modify mode, with its quantity shown. Otherwise
  // the pane opens for appending.
  if (selected_ != nullptr) {
    TransModify->SetChecked(true);
    ShowQuantity();
  } else {
    TransAppend->SetChecked(true);
  }
}

void TFrmMain::TransAppendClick() { SwitchInputMode(); }

void TFrmMain::SwitchInputMode() {
  // Switching mode abandons a pattern walk in progress. ShowPatternStep then restores the captions
  // and unlocks the group list.
  pendingGroups_.clear();
  ShowPatternStep();
  // Modify can be picked only while it is already checked or a job is selected on the chart.
  TransModify->setEnabled(TransModify->Checked() || selected_ != nullptr);
  const bool editing = Editing();
  const bool modify = editing && TransModify->Checked();
  const bool append = editing && TransAppend->Checked();
  PnlInputPane->setVisible(editing);
  BtnMovePrev->setVisible(modify);
  BtnMoveNext->setVisible(modify);
  BtnSave->setEnabled(editing && CanSaveRouting());
  BtnCancel->setEnabled(editing);
  const bool wasEnabled = SGT_ODRDETAIL->isEnabled();
  for (QWidget* w : {static_cast<QWidget*>(SGT_ODRDETAIL), static_cast<QWidget*>(EdtSearchWord),
                     static_cast<QWidget*>(BtnSearch)})
    w->setEnabled(!editing);
  // The owner-drawn list is repainted only when its enabled state actually flips, so its cells
  // redraw in the right look.
  if (wasEnabled != !editing) SGT_ODRDETAIL->viewport()->update();
  LblGridComment->setText(editing ? QString() : Q(replace_.Replace("(ダブルクリックで工程の追加/修正/削除ができます。)")));
  if (modify) BtnSaveDetail->setText(Q(replace_.Replace("変更")));
  if (append) BtnSaveDetail->setText(Q(replace_.Replace("追加")));
  CGMain->setToolTip(Q(replace_.Replace(!editing ? "ダブルクリックで工程の追加/修正/削除ができます"
                                        : modify ? "クリックで選択できます"
                                                 : "追加する工程の挿入位置を指定できます。")));
  BtnSave->setText(Q(replace_.Replace("保存")));
  BtnSave->setToolTip(Q(replace_.Replace("入力内容を保存します")));
  BtnCancel->setToolTip(Q(replace_.Replace("入力/選択を取り消します")));
  SGT_ODRDETAIL->setToolTip(Q(replace_.Replace("ダブルクリックで工程の追加/修正/削除ができます")));
  ShowMatrixComment();
  // Leaving editing resets the radios to append with TransAppend's handler moved out, so
  // SetChecked cannot call back into this method. The handler is moved back afterwards.
  if (!editing) {
    auto click = std::move(TransAppend->OnClick);
    TransAppend->OnClick = nullptr;
    TransAppend->SetChecked(true);
    TransAppend->OnClick = std::move(click);
    SGT_ODRDETAIL->setFocus();
  } else if (modify) {
    ShowEditedLine(false);
    RefreshInputPane();
    // Focus goes to the total hours only when the time edits are enabled. RefreshInputPane enables
    // them only when a job is selected.
    if (EdtMNF_TMHour->isEnabled()) {
      EdtMNF_SMHour->setFocus();
      EdtMNF_SMHour->selectAll();
    }
    ShowQuantity();
  } else if (append) {
    ShowEditedLine(false);
    ClearInputPane();
    RefreshInputPane();
    LBGroups->setFocus();
    ShowQuantity();
  } else {
    TransModify->SetChecked(true);
  }
  // The checked radio is drawn bold and underlined. The other loses both.
  for (TTransRadio* r : {TransAppend, TransModify}) {
    QFont f = r->font();
    f.setBold(r->Checked());
    f.setUnderline(r->Checked());
    r->setFont(f);
  }
}

void TFrmMain::RefreshInputPane() {
  if (!Editing()) return;
  if (TransModify->Checked()) {
    // In modify mode the inputs open only when a chart job is selected. Delete stays enabled
    // regardless, because BtnDeleteClick returns at once without a selection.
    const bool job = selected_ != nullptr;
    for (QWidget* w : {static_cast<QWidget*>(LBGroups), static_cast<QWidget*>(EdtMNF_SMHour),
                       static_cast<QWidget*>(EdtMNF_SMTime), static_cast<QWidget*>(EdtMNF_TMHour),
                       static_cast<QWidget*>(EdtMNF_TMTime), static_cast<QWidget*>(EdtREMARK),
                       static_cast<QWidget*>(BtnSaveDetail), static_cast<QWidget*>(BtnCancelDetail)})
      w->setEnabled(job);
    BtnAddPattern->hide();
    BtnDelete->setEnabled(true);
    BtnMovePrev->show();
    BtnMoveNext->show();
    // The pane is emptied before refilling, so a missing selection leaves it blank rather than
    // showing the previous job.
    ClearInputPane();
    if (job) {
      SelectListItemByKey(*LBGroups, selected_->RESGRP_ID);
      const THourMinute perPart = SplitMinutes(selected_->MNF_TM);
      SetText(EdtMNF_TMHour, perPart.Hours);
      SetText(EdtMNF_TMTime, perPart.Minutes);
      // The total is the job's MAN_CT times its per-part minutes, computed in long long. For
      // example, MAN_CT 3 with MNF_TM 50 gives 150 minutes, which SplitMinutes shows as hours and
      // minutes.
      const THourMinute total = SplitMinutes(static_cast<long long>(selected_->MAN_CT) * selected_->MNF_TM);
      SetText(EdtMNF_SMHour, total.Hours);
      SetText(EdtMNF_SMTime, total.Minutes);
      SetText(EdtREMARK, selected_->REMARK);
      ShowMatrixComment();
    }
  } else {
    // Append mode opens every input. The pattern button appears only when M_MNFPATTERN has rows.
    for (QWidget* w : {static_cast<QWidget*>(LBGroups), static_cast<QWidget*>(EdtMNF_SMHour),
                       static_cast<QWidget*>(EdtMNF_SMTime), static_cast<QWidget*>(EdtMNF_TMHour),
                       static_cast<QWidget*>(EdtMNF_TMTime), static_cast<QWidget*>(EdtREMARK),
                       static_cast<QWidget*>(BtnSaveDetail), static_cast<QWidget*>(BtnCancelDetail)})
      w->setEnabled(true);
    BtnAddPattern->setVisible(PatternsExist());
    BtnDelete->setEnabled(false);
    BtnMovePrev->hide();
    BtnMoveNext->hide();
  }
}

void TFrmMain::ClearInputPane() {
  // Both the current row and the selection are dropped. ValidateStepInput needs both to count a
  // group as chosen.
  LBGroups->setCurrentRow(-1);
  LBGroups->clearSelection();
  for (QLineEdit* e : {static_cast<QLineEdit*>(EdtMNF_SMHour), static_cast<QLineEdit*>(EdtMNF_SMTime),
                       static_cast<QLineEdit*>(EdtMNF_TMHour), static_cast<QLineEdit*>(EdtMNF_TMTime)})
    e->clear();
  LblMNF_TM->clear();
  EdtREMARK->clear();
}

// Remembers the key, the first comma field of the item at index, then reloads. The result is that
// key's new index, or −1 when index was out of range, the item had no key, or the key is no longer
// in M_RESGROUP.
int TFrmMain::LoadGroupList(QListWidget& list, int index) {
  std::string key;
  if (index >= 0 && index < list.count()) {
    const std::vector<std::string> fields = FromCommaText(list.item(index)->text().toStdString());
    if (!fields.empty()) key = fields[0];
  }
  // Updates are off during the fill so the list does not repaint once per row.
  list.setUpdatesEnabled(false);
  list.clear();
  TQuery query(&database_);
  if (query.OpenRecordSet("SELECT RESGRP_ID,REMARK FROM M_RESGROUP ORDER BY DISP_ID")) {
    for (; !query.IsEOF(); query.MoveNext())
      list.addItem(Q(ToCommaText({query.Fetch("RESGRP_ID"), query.Fetch("REMARK")})));
  }
  list.setUpdatesEnabled(true);
  // A database error is reported after the list is usable again. The list keeps whatever rows were
  // read before the failure.
  if (query.IsErrorFound()) ShowDbError(this, query, replace_, "");
  if (key.empty()) return -1;
  for (int i = 0; i < list.count(); ++i) {
    const std::vector<std::string> fields = FromCommaText(list.item(i)->text().toStdString());
    if (!fields.empty() && fields[0] == key) return i;
  }
  return -1;
}

void TFrmMain::ShowQuantity() {
  const std::string pieces = replace_.Replace("[個]");
  // The quantity is the selected job's MAN_CT in modify mode, otherwise the edited line's QTY_CT.
  // Text that is not a number gives 0. quantityTag_ is the count the exit handlers use to convert
  // between total and per-part times.
  if (Editing() && TransModify->Checked() && selected_ != nullptr) {
    LblQTY_CT3->setText(Q(std::to_string(selected_->MAN_CT) + pieces));
    quantityTag_ = selected_->MAN_CT;
  } else {
    LblQTY_CT3->setText(Q(editedLine_.QTY_CT + pieces));
    quantityTag_ = TextToIntDef(editedLine_.QTY_CT, 0);
  }
  LblQTY_CT3->setProperty("tag", quantityTag_);
}

// Saving needs an edit in progress and the manager's own check.
bool TFrmMain::CanSaveRouting() const { return Editing() && manager_.CanSave(); }

// ---- Times

void TFrmMain::EdtMNF_SMHourChange() {
  // The total is formatted in hours using the format carried by the hidden LblHourFormat. For
  // example, 2 hours 30 minutes gives 150 minutes and passes 2.5.
  const int total = MinutesOf(TextOf(EdtMNF_SMHour), TextOf(EdtMNF_SMTime));
  LblMNF_SM->setText(Q(Format(LblHourFormat->text().toStdString(), {total / 60.0})));
}

void TFrmMain::EdtMNF_TMHourChange() {
  const int perPart = MinutesOf(TextOf(EdtMNF_TMHour), TextOf(EdtMNF_TMTime));
  LblMNF_TM->setText(Q(Format(LblHourFormat->text().toStdString(), {perPart / 60.0})));
  // The title flashes while the per-part time is zero or negative, including when both fields are
  // empty.
  LblMNF_TMTitle->SetFlash(perPart <= 0);
}

void TFrmMain::EdtMNF_SMHourExit() {
  int perPart = 0;
  // Leaving the total fields rewrites the per-part fields from the total and quantityTag_. When
  // PerPartOfTotal reports failure, the per-part fields are left as typed.
  if (!PerPartOfTotal(MinutesOf(TextOf(EdtMNF_SMHour), TextOf(EdtMNF_SMTime)), quantityTag_, perPart)) return;
  const THourMinute time = SplitMinutes(perPart);
  SetText(EdtMNF_TMHour, time.Hours);
  SetText(EdtMNF_TMTime, time.Minutes);
}

void TFrmMain::EdtMNF_TMHourExit() {
  long long total = 0;
  // The reverse conversion is computed in long long, because per-part minutes times the quantity
  // can pass the int range.
  if (!TotalOfPerPart(MinutesOf(TextOf(EdtMNF_TMHour), TextOf(EdtMNF_TMTime)), quantityTag_, total)) return;
  const THourMinute time = SplitMinutes(total);
  SetText(EdtMNF_SMHour, time.Hours);
  SetText(EdtMNF_SMTime, time.Minutes);
}

void TFrmMain::ShowNote(const TMessage& message) {
  TNoteboxCall& box = NoteboxCall();
  // The box is cleared first, so lines from an earlier note do not carry over into this one.
  box.Clear();
  for (const TMessageLine& line : message) box.AddLine(line.Text, line.Color);
  box.InfoMessage(this, box.GetText());
}

bool TFrmMain::ValidateStepInput() {
  TStepInput input;
  // A group counts only when the current item is also selected. After ClearInputPane, neither
  // holds.
  input.GroupChosen = LBGroups->currentItem() != nullptr && LBGroups->currentItem()->isSelected();
  input.Hours = TextOf(EdtMNF_TMHour);
  input.Minutes = TextOf(EdtMNF_TMTime);
  // Append checks the total against the edited line's quantity. Modify with a selected job checks
  // it against that job's MNF_CT. Otherwise CheckTotal keeps its default.
  if (AppendMode()) {
    input.CheckTotal = true;
    input.Quantity = TextToIntDef(editedLine_.QTY_CT, 0);
  } else if (Editing() && TransModify->Checked() && selected_ != nullptr) {
    input.CheckTotal = true;
    input.Quantity = selected_->MNF_CT;
  }
  const TStepCheck check = CheckStepInput(input);
  if (check == TStepCheck::Ok) return true;
  ShowNote(StepCheckMessage(replace_, check));
  // Focus returns to the widget whose object name StepCheckFocus gives, as set in
  // BuildInputControl.
  if (auto* w = findChild<QWidget*>(StepCheckFocus(check)); w != nullptr) w->setFocus();
  return false;
}

// ---- Steps

void TFrmMain::ShowMatrixShape() {
  std::vector<std::string> rows;
  // There is one chart row per lot, named "0", "1" and so on, and one column per step. Both have
  // at least one, so an empty routing still shows row "0" and one column.
  for (int lot = 0; lot < std::max(1, manager_.LotCount()); ++lot) rows.push_back(std::to_string(lot));
  CGMain->SetGanttResources(rows);
  CGMain->SetColCount(std::max(1, manager_.StepCount()));
}

void TFrmMain::BtnSaveDetailClick() {
  if (!ValidateStepInput()) return;
  // The stored time is the per-part time. The total fields only feed it through the exit handlers.
  const int minutes = MinutesOf(TextOf(EdtMNF_TMHour), TextOf(EdtMNF_TMTime));
  std::string group;
  if (QListWidgetItem* item = LBGroups->currentItem(); item != nullptr) {
    const std::vector<std::string> fields = FromCommaText(item->text().toStdString());
    if (!fields.empty()) group = fields[0];
  }
  if (AppendMode()) {
    // A new step for lot 0 is created with the line's full quantity. MNF_ID −1 leaves its column
    // to AddStep. When AddStep fails, the error is shown and the pane keeps its input.
    auto job = std::make_unique<TLinkNode2>();
    job->ODR_ID = editedLine_.ODR_ID;
    job->DRW_ID = editedLine_.DRW_ID;
    job->CNT_ID = 0;
    job->Modified = true;
    job->MNF_ID = -1;
    job->MNF_CT = TextToIntDef(editedLine_.QTY_CT, 0);
    job->RESGRP_ID = group;
    job->MNF_TM = minutes;
    job->REMARK = TextOf(EdtREMARK);
    std::string error;
    if (!manager_.AddStep(database_, std::move(job), error)) {
      ShowDbErrorText(this, error, replace_, "");
      return;
    }
    // The new step is taken to be the last column. The selection becomes its first part in lot 0.
    selected_ = manager_.FindNode(0, manager_.StepCount() - 1, 0);
    SelectionChanged();
    ShowMatrixShape();
    // Chart columns are addressed as dates: the step index offset by kMatrixLeftDate, as a day
    // number. This scrolls the new step into view.
    if (selected_ != nullptr) CGMain->GanttPullCol(TDateTimeEx::FromDayNumber(selected_->MNF_ID + kMatrixLeftDate));
    ClearInputPane();
    // During a pattern walk, the step just added uses up the front pending group. ShowPatternStep
    // then preselects the next one.
    if (!pendingGroups_.empty()) {
      pendingGroups_.erase(pendingGroups_.begin());
      ShowPatternStep();
    }
    // Focus goes back to the group list only outside a walk, and only while the pane can take
    // focus.
    if (PnlInputPane->isVisible() && PnlInputPane->isEnabled() && pendingGroups_.empty()) LBGroups->setFocus();
    ShowCounts();
    TransModify->setEnabled(TransModify->Checked() || selected_ != nullptr);
    BtnSave->setEnabled(CanSaveRouting());
    CGMain->GanttRepaintAll();
  } else if (selected_ != nullptr) {
    TLinkNode2& job = *selected_;
    // A placeholder job must first be completed in the database. If that fails, the job is left
    // unchanged.
    if (job.Placeholder) {
      std::string error;
      if (!manager_.CompletePlaceholder(database_, job, error)) {
        ShowDbErrorText(this, error, replace_, "");
        return;
      }
    }
    // An empty group choice keeps the job's old group.
    if (!group.empty()) job.RESGRP_ID = group;
    job.MNF_TM = minutes;
    job.REMARK = TextOf(EdtREMARK);
    job.Modified = true;
    manager_.ModifyStep(job);
    SelectionChanged();
    CGMain->GanttRepaintMain();
    RefreshInputPane();
    BtnSave->setEnabled(CanSaveRouting());
    EdtMNF_SMHour->setFocus();
  }
}

void TFrmMain::BtnCancelDetailClick() {
  // Cancel also stops a pattern walk. Modify refills the pane from the selected job. Append just
  // empties it.
  pendingGroups_.clear();
  ShowPatternStep();
  if (TransModify->Checked()) {
    RefreshInputPane();
    EdtMNF_SMHour->setFocus();
    EdtMNF_SMHour->selectAll();
  } else {
    ClearInputPane();
    LBGroups->setFocus();
  }
}

void TFrmMain::BtnCancelClick() {
  ClearInputPane();
  // THoldonScope keeps the hold-on active for the reload. Reload(true) discards every unsaved step
  // and leaves edit mode.
  THoldonScope wait(holdon_);
  Reload(true);
}

void TFrmMain::BtnDeleteClick(QPushButton* sender) {
  if (selected_ == nullptr) return;
  // The selected job's position is captured first, so it can be found again after the manager
  // changes the routing.
  const int step = selected_->MNF_ID, lot = selected_->CNT_ID, part = selected_->DTL_ID;
  if (sender == BtnMovePrev || sender == BtnMoveNext) {
    const bool previous = sender == BtnMovePrev;
    if (!manager_.CanMoveStep(*selected_, previous)) {
      ShowNote({{replace_.Replace("工順変更"), TNoteboxCall::clRed},
                {"", TNoteboxCall::clBlack},
                {replace_.Replace("変更先が不備工程のため、順序変更できません。"), TNoteboxCall::clBlack}});
      return;
    }
    // The target is the neighbouring column. If nothing is found there after the move, the
    // selection falls back to the same part at the old column.
    const int to = previous ? step - 1 : step + 1;
    manager_.MoveStep(step, to, selected_);
    TLinkNode2* moved = manager_.FindNode(lot, to, part);
    selected_ = moved != nullptr ? moved : manager_.FindNode(lot, step, part);
  } else {
    if (!manager_.CanDeleteStep(step)) {
      ShowNote({{replace_.Replace("工順作成"), TNoteboxCall::clRed},
                {"", TNoteboxCall::clBlack},
                {replace_.Replace("実績が入力されているため削除できません。"), TNoteboxCall::clBlack}});
      return;
    }
    TNoteboxCall& box = NoteboxCall();
    box.Clear();
    box.AddLine(replace_.Replace("工順作成"), TNoteboxCall::clRed);
    box.AddLine(replace_.Replace("選択されている工程を削除します。"), TNoteboxCall::clBlack);
    box.AddLine(replace_.Replace("削除する工程が数量分割されている場合は、数量分割分も合わせて削除します。よろしいですか？"),
                TNoteboxCall::clBlack);
    // Any answer other than 6 leaves the routing untouched.
    if (box.SelMessage2(this, box.GetText()) != 6) return;
    manager_.DeleteStep(step);
    // After a delete, the selection tries the same position, first part. If nothing is there and
    // steps remain, it tries the previous step in the same lot, then the same step in the previous
    // lot. An empty routing returns to append.
    selected_ = manager_.FindNode(lot, step, 0);
    ShowMatrixShape();
    ShowCounts();
    if (manager_.StepCount() > 0 && selected_ == nullptr) {
      selected_ = manager_.FindNode(lot, step - 1, 0);
      if (selected_ == nullptr) selected_ = manager_.FindNode(lot - 1, step, 0);
    }
    if (manager_.StepCount() == 0) TransAppend->SetChecked(true);
  }
  // Every path that changed the routing ends here: the read-out, scroll, repaint, pane and save
  // button follow the new selection.
  SelectionChanged();
  if (selected_ != nullptr) CGMain->GanttPullCol(TDateTimeEx::FromDayNumber(selected_->MNF_ID + kMatrixLeftDate));
  CGMain->GanttRepaintMain();
  RefreshInputPane();
  BtnSave->setEnabled(CanSaveRouting());
}

// ---- The save

void TFrmMain::BtnSaveClick() {
  // On failure nothing is reloaded, so the edits stay. Statement failures are shown as database
  // errors, other outcomes as notes.
  if (!Editing()) return;
  const TRoutingSaveResult result = SaveRouting(database_, manager_, editedLine_.ODR_ID, editedLine_.DRW_ID);
  if (!result.Ok()) {
    if (result.Outcome == TSaveOutcome::StatementFailed)
      ShowDbErrorText(this, result.Error, replace_, "工順作成");
    else
      ShowNote(SaveMessage(replace_, result));
    return;
  }
  // The order stamp is published only when the save changed the order. The detail and
  // manufacturing stamps are always published with the clock's current time before the reload.
  if (result.OrderChanged) PublishStamp("T_ORDER_CHANGED", clock_.Now());
  PublishStamp("T_ODRDETAIL_CHANGED", clock_.Now());
  PublishStamp("T_MNFINFO_CHANGED", clock_.Now());
  THoldonScope wait(holdon_);
  Reload(true);
}

// ---- Patterns

bool TFrmMain::PatternsExist() {
  TQuery query(&database_);
  // Returns false when the query fails or returns no row. A count that is not a number gives 0.
  if (!query.OpenRecordSet("SELECT COUNT(*) AS DATA_CT FROM M_MNFPATTERN") || query.IsEOF()) return false;
  return TextToIntDef(query.Fetch("DATA_CT"), 0) > 0;
}

// Same scheme as LoadGroupList, but over a vector and ordered by MNFPTN_ID. An open failure is
// reported at once and leaves items empty.
int TFrmMain::LoadPatternList(std::vector<std::string>& items, int index) {
  std::string key;
  if (index >= 0 && index < static_cast<int>(items.size())) {
    const std::vector<std::string> fields = FromCommaText(items[static_cast<size_t>(index)]);
    if (!fields.empty()) key = fields[0];
  }
  items.clear();
  TQuery query(&database_);
  if (!query.OpenRecordSet("SELECT MNFPTN_ID,REMARK FROM M_MNFPATTERN ORDER BY MNFPTN_ID")) {
    ShowDbError(this, query, replace_, "");
  } else {
    for (; !query.IsEOF(); query.MoveNext()) items.push_back(ToCommaText({query.Fetch("MNFPTN_ID"), query.Fetch("REMARK")}));
  }
  if (key.empty()) return -1;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::vector<std::string> fields = FromCommaText(items[i]);
    if (!fields.empty() && fields[0] == key) return static_cast<int>(i);
  }
  return -1;
}

void TFrmMain::BtnAddPatternClick() {
  std::vector<std::string> patterns;
  // Index −1 keeps no key. Only the rows are wanted, to check that patterns exist before opening
  // the chooser.
  LoadPatternList(patterns, -1);
  if (patterns.empty()) {
    ShowNote(FieldMessage(replace_, "パターン情報", "登録されていません。"));
    return;
  }
  std::vector<std::string> groups;
  auto draw = [this](QPainter& p, const std::string& item, const QRect& r, bool selected, bool enabled) {
    LBPatternsDrawItem(p, item, r, selected, enabled);
  };
  // A cancelled chooser, or a pattern with no groups, leaves the pane as it was.
  if (!ShowPatternChooser(this, openChooser_, database_, replace_, ImgBack, draw, patterns, groups)) return;
  if (groups.empty()) return;
  pendingGroups_ = groups;
  LblUsePattern->setToolTip(Q(PatternContent(replace_, pendingGroups_)));
  // patternTag_ keeps the starting count, so the progress text can compare it with the shrinking
  // pendingGroups_.
  patternTag_ = static_cast<int>(pendingGroups_.size());
  ClearInputPane();
  ShowPatternStep();
}

void TFrmMain::ShowPatternStep() {
  // Loops because a pending group missing from the list is dropped and the next one tried. With
  // {A, B} pending and A gone, A is dropped and B is preselected. When the last one is missing,
  // the recursive call takes the empty branch.
  for (;;) {
    if (pendingGroups_.empty()) {
      LblUsePattern->clear();
      LblUsePattern->setToolTip(QString());
      LblUsePattern->hide();
      BtnCancelDetail->setText(Q(replace_.Replace("取消")));
      BtnCancelDetail->setToolTip(Q(replace_.Replace("入力した情報を取り消します")));
      LBGroups->setEnabled(true);
      LBGroups->viewport()->update();
      BtnAddPattern->setVisible(AppendMode() && PatternsExist());
      return;
    }
    LblUsePattern->setText(Q(PatternProgress(replace_, patternTag_, static_cast<int>(pendingGroups_.size()))));
    LblUsePattern->adjustSize();
    LblUsePattern->show();
    BtnCancelDetail->setText(Q(replace_.Replace("中断")));
    BtnCancelDetail->setToolTip(Q(replace_.Replace("パターンを使用した工程の追加を中断します")));
    SelectListItemByKey(*LBGroups, pendingGroups_.front());
    if (LBGroups->currentItem() == nullptr) {
      // The group is gone from the list: its step is skipped.
      pendingGroups_.erase(pendingGroups_.begin());
      if (pendingGroups_.empty()) {
        ShowPatternStep();
        LBGroups->setFocus();
        return;
      }
      continue;
    }
    // While walking, the group list is locked to the preselected group and focus goes to the total
    // time.
    LBGroups->setEnabled(false);
    LBGroups->viewport()->update();
    EdtMNF_SMHour->setFocus();
    return;
  }
}

void TFrmMain::LBPatternsDrawItem(QPainter& p, const std::string& item, const QRect& rect, bool selected,
                                  bool enabled) const {
  const std::vector<std::string> fields = FromCommaText(item);
  // bottom + 1 − top is the item height. A 28-pixel item gives a 14-pixel upper half for the key
  // and a 14-pixel lower half for the remark.
  const int half = (rect.bottom() + 1 - rect.top()) >> 1;
  const QRect upper(rect.left() + 2, rect.top(), rect.width() - 4, half);
  const QRect lower(rect.left() + 2, rect.top() + half, rect.width() - 4, rect.height() - half);
  p.save();
  // The background image follows the selection and the text turns gray when disabled. The second
  // field gets a fixed prefix, and a line under each item separates it from the next.
  FillRectWithImage(p, rect, selected ? ImgSelect : ImgNormal);
  const QColor ink = ColorOf(enabled ? clBlack : clGray);
  p.setPen(ink);
  const unsigned flags = DT_WORD_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
  if (!fields.empty()) DrawTextVCentered(p, upper, fields[0], {}, flags);
  if (fields.size() > 1) DrawTextVCentered(p, lower, "\xE3\x80\x80" + fields[1], {}, flags);
  p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
  p.restore();
}

}  // namespace mirelo::routemaker
