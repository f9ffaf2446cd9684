/*
 * Builds and runs the period-fix dialog. It holds a multi-select resource list that the form draws
 * itself, two day edits that each have a drop-down calendar, and buttons that apply one of three
 * kinds of fix. The constructor builds the controls and fills the list from the board's data. It
 * then seeds the edits from the period in Remembered(). Each edit is wired to its picker as a
 * pair, so one set of handlers serves both days. A fix button checks the selection and days with
 * CheckSpanFix and shows any refusal; otherwise it calls RunSpanFix, marks the result true and
 * closes the dialog.
 */
#include "frmspanfix.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>

#include "boardwidgets.h"
#include "components/activeedit.h"
#include "components/transcheck.h"
#include "core/noteboxcall.h"
#include "frmmain.h"
#include "model/databasedata.h"
#include "widgets/drawhelpers.h"
#include "widgets/formreplace.h"
#include "widgets/japaneseqt.h"
#include "widgets/paintbox.h"

namespace mirelo {

namespace {

// Turns the UTF-8 caption literals into QString.
QString Q(const char* text) { return QString::fromUtf8(text); }

// Four-digit year, two-digit month and day, slash-separated; the ten characters match the day
// edits' maximum length.
constexpr const char* kDay = "yyyy/MM/dd";

// The list's items as the form draws them, 28 px high.
class TResourceItemDelegate : public QStyledItemDelegate {
 public:
  // Holds the form by reference. The delegate is parented to the form's own list, so the form is
  // alive whenever the list paints.
  TResourceItemDelegate(TFrmSpanFix& form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Saving and restoring the painter keeps the pen, font and clip set by LBResourceDrawItem from
    // carrying over to the next item.
    painter->save();
    form_.LBResourceDrawItem(*painter, index.row(), option.rect, option.state.testFlag(QStyle::State_Selected),
                             option.state.testFlag(QStyle::State_Enabled));
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // Only the height is fixed; with uniform item sizes the list can size every row from this one
    // answer.
    return QSize(option.rect.width(), 28);
  }

 private:
  TFrmSpanFix& form_;
};

// One line, left-aligned and vertically centred, 2 px in from the sides,
// cut with an ellipsis.
void DrawItemLine(QPainter& p, const QRect& rect, TColor color, const std::string& text) {
  // For example, a 100 px wide rect gives a 96 px box starting 2 px further right.
  const QRect box = rect.adjusted(2, 0, -2, 0);
  // An empty text or a box with no width draws nothing and leaves the painter untouched.
  if (box.width() <= 0 || text.empty()) return;
  p.save();
  p.setPen(ColorOf(color));
  // The clip keeps glyphs that overhang the box out of the other half of the item and out of the
  // flag icon.
  p.setClipRect(box, Qt::IntersectClip);
  // Text wider than the box is cut at the right and ends in an ellipsis, so one line always fits.
  const QString shown = p.fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideRight, box.width());
  p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  p.restore();
}

QLabel* Label(QWidget* parent, const char* name, int x, int y, const char* caption) {
  auto* label = new QLabel(Q(caption), parent);
  label->setObjectName(name);
  label->move(x, y);
  // Sizes the label to its caption; only the position is given.
  label->adjustSize();
  return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QRect& geometry, const char* caption) {
  auto* button = new QPushButton(Q(caption), parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  // Enter in a day edit must not apply a fix.
  button->setAutoDefault(false);
  return button;
}

TActiveEdit* DayEdit(QWidget* parent, const char* name, int x, int y) {
  auto* edit = new TActiveEdit(parent);
  edit->setObjectName(name);
  // 84 px wide, next to the 18 px picker that Picker places at x + 84.
  edit->setGeometry(x, y, 84, 20);
  edit->setFont(FormFont("ＭＳ ゴシック", 12));
  edit->setMaxLength(10);
  // Input method off, so typed digits go straight into the edit without composition.
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  return edit;
}

QDateEdit* Picker(QWidget* parent, const char* name, int x, int y) {
  auto* picker = new QDateEdit(parent);
  picker->setObjectName(name);
  // Only its drop-down button shows beside the edit it serves.
  picker->setGeometry(x, y, 18, 20);
  SetCalendarPopup(picker);
  picker->setDisplayFormat(kDay);
  // With click-only focus, Tab passes over the picker. It takes focus only when clicked, and that
  // FocusIn is what eventFilter uses to sync its day from the edit.
  picker->setFocusPolicy(Qt::ClickFocus);
  return picker;
}

}  // namespace

// A function-local static, made on first use and shared by every dialog: the constructor reads it
// to seed the edits, and BtnFixClick passes it to RunSpanFix.
TSpanFixPeriod& TFrmSpanFix::Remembered() {
  static TSpanFixPeriod period;
  return period;
}

TFrmSpanFix::TFrmSpanFix(TFrmMain& owner) : QDialog(&owner), owner_(owner) {
  setObjectName("TFrmSpanFix");
  setWindowTitle(Q("期間指定固定"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(owner.font());
  setFixedSize(472, 333);
  // Loads the flag icons into ilFlag_; the legend's paint box and the list's outside-resource mark
  // both draw from it.
  owner.Bitmaps().Get(ilFlag_, "ICON_ABULB");
  // Controls must exist before killers_ and ApplyToForm act on the form, and before the list and
  // edits are filled.
  BuildControls();
  killers_.SetKill(this);
  ApplyToForm(owner.Replace(), this);
  FillResources();
  // The starting texts come from the remembered period and the board clock's current time.
  const TSpanFixTexts texts = InitialSpanFixTexts(Remembered(), owner.Board().Clock().Now());
  EdtST_TM->setText(QString::fromStdString(texts.first));
  EdtED_TM->setText(QString::fromStdString(texts.last));
  // Centres the dialog on the primary screen's available area; when there is no primary screen it
  // stays where Qt placed it.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// Pairs with the SetKill call in the constructor.
TFrmSpanFix::~TFrmSpanFix() { killers_.ResetKill(); }

void TFrmSpanFix::BuildControls() {
  // The back panel covers the whole fixed-size dialog, and every control is its child.
  auto* back = new TBackPanel(this, &owner_.Image(TBoardImage::Back));
  back->setObjectName("PBBack");
  back->setGeometry(rect());

  Label(back, "Label1", 8, 8, "リソース");
  LBResource = new QListWidget(back);
  LBResource->setObjectName("LBResource");
  LBResource->setGeometry(8, 24, 257, 258);
  // MultiSelection: each click toggles one item without needing Ctrl.
  LBResource->setSelectionMode(QAbstractItemView::MultiSelection);
  LBResource->setUniformItemSizes(true);
  LBResource->setItemDelegate(new TResourceItemDelegate(*this, LBResource));
  TCSelectAll = new TTransCheck(back);
  TCSelectAll->setObjectName("TCSelectAll");
  TCSelectAll->setGeometry(8, 288, 113, 17);
  TCSelectAll->SetCaption(Q("すべて選択"));
  QPixmap topBack;
  // The check box gets its background bitmap only when the bitmap is found.
  if (owner_.Bitmaps().Get(topBack, "TOP_BACK")) TCSelectAll->SetBackBitmap(topBack);

  Label(back, "Label2", 280, 24, "期間開始日");
  EdtST_TM = DayEdit(back, "EdtST_TM", 280, 40);
  DtpST_TM = Picker(back, "DtpST_TM", 364, 40);
  Label(back, "Label3", 280, 72, "期間終了日");
  EdtED_TM = DayEdit(back, "EdtED_TM", 280, 88);
  DtpED_TM = Picker(back, "DtpED_TM", 364, 88);

  BtnFix = Button(back, "BtnFix", QRect(280, 128, 184, 28), "固定");
  BtnResourceFix = Button(back, "BtnResourceFix", QRect(280, 164, 184, 28), "リソース固定");
  BtnFixOff = Button(back, "BtnFixOff", QRect(280, 200, 184, 28), "固定解除");
  BtnCancel = Button(back, "BtnCancel", QRect(280, 254, 184, 28), "キャンセル");

  auto* legend = new QFrame(back);
  legend->setObjectName("PnlFlag");
  legend->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  legend->setGeometry(8, 307, 456, 24);
  auto* flag = new TPaintBox(legend);
  flag->setObjectName("PBFlag1");
  flag->setGeometry(2, 2, 20, 20);
  // The lambda captures the paint box so the icon fills its current rect.
  flag->SetOnPaint([this, flag](QPainter& p, const QRect&) { DrawFlagIcon(p, flag->rect(), ilFlag_, 0); });
  Label(legend, "Label4", 26, 5, "外注もしくは倉庫などの無限負荷リソース");

  TCSelectAll->OnClick = [this](TTransCheck&) { TCSelectAllClick(); };
  // All three fix buttons share BtnFixClick and differ only in the TSpanFix kind they pass.
  const std::pair<QPushButton*, TSpanFix> fixes[] = {
      {BtnFix, TSpanFix::Fix}, {BtnResourceFix, TSpanFix::ResourceFix}, {BtnFixOff, TSpanFix::FixOff}};
  for (const auto& [button, kind] : fixes)
    connect(button, &QPushButton::clicked, this, [this, kind = kind] { BtnFixClick(kind); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
  // The start-day and end-day handlers are named after the start controls but serve both pairs,
  // because each connection captures its own picker and edit.
  for (auto [picker, edit] : {std::pair{DtpST_TM, EdtST_TM}, std::pair{DtpED_TM, EdtED_TM}}) {
    connect(edit, &TActiveEdit::editingFinished, this, [this, edit = edit] { EdtST_TMExit(edit); });
    connect(picker, &QDateEdit::dateChanged, this, [this, picker = picker, edit = edit] { DtpST_TMChange(picker, edit); });
    // Both a click and an activation in the calendar send focus back to the paired edit.
    connect(picker->calendarWidget(), &QCalendarWidget::clicked, this, [this, edit = edit] { DtpST_TMCloseUp(edit); });
    connect(picker->calendarWidget(), &QCalendarWidget::activated, this, [this, edit = edit] { DtpST_TMCloseUp(edit); });
    // The form watches each picker for FocusIn.
    picker->installEventFilter(this);
  }
}

void TFrmSpanFix::FillResources() {
  std::vector<std::string> resources;
  owner_.Board().Data().GetResourceList(resources);
  // Each item's text is a resource id; BtnFixClick and LBResourceDrawItem read the id back from
  // that text.
  for (const std::string& resId : resources) LBResource->addItem(QString::fromStdString(resId));
}

// On FocusIn the picker takes its day from its edit before the user opens it. Returning the base
// result lets the event go on as usual.
bool TFrmSpanFix::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == DtpST_TM) DtpST_TMEnter(DtpST_TM, EdtST_TM);
    if (watched == DtpED_TM) DtpST_TMEnter(DtpED_TM, EdtED_TM);
  }
  return QDialog::eventFilter(watched, event);
}

void TFrmSpanFix::TCSelectAllClick() {
  // Checking the box selects every resource; unchecking it clears the whole selection, including
  // items picked one by one.
  if (TCSelectAll->Checked())
    LBResource->selectAll();
  else
    LBResource->clearSelection();
}

void TFrmSpanFix::EdtST_TMExit(TActiveEdit* edit) {
  // When editing ends, ReformatSpanFixDay rewrites the typed text against the board clock.
  edit->setText(QString::fromStdString(ReformatSpanFixDay(edit->text().toStdString(), owner_.Board().Clock())));
}

// Writes the picker's day into the edit in the kDay format.
void TFrmSpanFix::DtpST_TMChange(QDateEdit* picker, TActiveEdit* edit) { edit->setText(picker->date().toString(kDay)); }

void TFrmSpanFix::DtpST_TMCloseUp(TActiveEdit* edit) { edit->setFocus(Qt::OtherFocusReason); }

void TFrmSpanFix::DtpST_TMEnter(QDateEdit* picker, TActiveEdit* edit) {
  // A text that does not parse gives an empty value, and the picker then shows the clock's current
  // day.
  const TDateTimeEx typed = TDateTimeEx::Parse(edit->text().toStdString());
  const TDateTimeEx day = typed.IsEmpty() ? owner_.Board().Clock().Now() : typed;
  // Blocking signals stops setDate from firing dateChanged. Without it, an empty edit would be
  // filled with the current day just by focusing the picker.
  const QSignalBlocker quiet(picker);
  picker->setDate(QDate(day.Parts().year, day.Parts().month, day.Parts().day));
}

void TFrmSpanFix::BtnFixClick(TSpanFix kind) {
  const QList<QListWidgetItem*> selected = LBResource->selectedItems();
  const std::string first = EdtST_TM->text().toStdString(), last = EdtED_TM->text().toStdString();
  // The selected-item count and both texts are checked before anything changes. A refusal leaves
  // the dialog open.
  if (const std::optional<TSpanFixRefusal> refusal =
          CheckSpanFix(static_cast<size_t>(selected.size()), first, last, owner_.Board().Clock())) {
    ShowRefusal(*refusal);
    return;
  }
  std::set<std::string> resIds;
  // The set drops any duplicate ids and passes them in sorted order.
  for (const QListWidgetItem* item : selected) resIds.insert(item->text().toStdString());
  RunSpanFix(owner_.Board().Data().LinkNodeManager, resIds, first, last, kind, owner_.Board().Clock(), Remembered());
  // The result is set before accept(), so Result() reads true once exec returns.
  result_ = true;
  accept();
}

void TFrmSpanFix::BtnCancelClick() {
  // Cancel leaves the result false and closes the dialog.
  result_ = false;
  reject();
}

void TFrmSpanFix::ShowRefusal(const TSpanFixRefusal& refusal) {
  const TReplaceStrings& replace = owner_.Replace();
  // A refusal about the resources keeps focus on the list and keeps the replaced title.
  QWidget* focus = LBResource;
  std::string title = replace.Replace(refusal.title);
  if (refusal.field != TSpanFixField::Resources) {
    const bool firstDay = refusal.field == TSpanFixField::FirstDay;
    focus = firstDay ? static_cast<QWidget*>(EdtST_TM) : EdtED_TM;
    // For a day field, the title becomes that day's label caption; if the label is not found, the
    // replaced title stays.
    if (const auto* label = findChild<QLabel*>(firstDay ? "Label2" : "Label3")) title = label->text().toStdString();
  }
  TNoteboxCall& note = NoteboxCall();
  // The note reads: a red title, a blank line, then the replaced message.
  note.Clear();
  note.AddLine(title, TNoteboxCall::clRed);
  note.AddLine("", TNoteboxCall::clBlack);
  note.AddLine(replace.Replace(refusal.message), TNoteboxCall::clBlack);
  note.InfoMessage(this, note.GetText());
  // Focus moves to the field the refusal names once the message is closed.
  focus->setFocus(Qt::OtherFocusReason);
}

void TFrmSpanFix::LBResourceDrawItem(QPainter& p, int index, const QRect& rect, bool selected, bool enabled) {
  // The background image depends on selection. The item's text is looked up as a resource id; an
  // index with no item gives an empty id.
  FillRectWithImage(p, rect, owner_.Image(selected ? TBoardImage::Select : TBoardImage::Normal));
  const QListWidgetItem* item = LBResource->item(index);
  const std::string resId = item != nullptr ? item->text().toStdString() : std::string();
  const TResourceItemLook look = ResourceItemLook(owner_.Board().Data(), resId);
  // A 28 px item splits into two 14 px halves; with an odd height such as 27, the upper half gets
  // 13 px and the lower 14.
  const int half = rect.height() / 2;
  const QRect upper(rect.x(), rect.y(), rect.width(), half);
  const QRect lower(rect.x(), rect.y() + half, rect.width(), rect.height() - half);
  DrawItemLine(p, upper, look.color, look.upper);
  DrawItemLine(p, lower, look.color, look.lower);
  if (look.outside)
    DrawFlagIcon(p, QRect(rect.right() + 1 - rect.height(), rect.y(), rect.height(), rect.height()), ilFlag_, 0);
  p.setPen(ColorOf(enabled ? clBlack : clGray));
  // The bottom line is black when the item is enabled and gray when it is not.
  p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

// Runs the dialog modally on the stack and reports whether a fix was applied before it closed.
bool ExecuteSpanFix(TFrmMain& owner) {
  TFrmSpanFix dialog(owner);
  dialog.exec();
  return dialog.Result();
}

}  // namespace mirelo
