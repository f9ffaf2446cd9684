// The data-retirement form as its description gives it: the criterion,
// the order grid, the legends and the buttons; its arrangement when resized.
#include "frmmain.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <stdexcept>

#include "components/activeedit.h"
#include "components/flashlabel.h"
#include "components/gridhelpers.h"
#include "components/transradio.h"
#include "core/glyphmodule.h"
#include "logic/orderlist.h"
#include "model/entrytexts.h"
#include "model/flagtexts.h"
#include "widgets/drawhelpers.h"
#include "widgets/formreplace.h"
#include "widgets/japaneseqt.h"
#include "widgets/paintbox.h"

namespace mirelo::retirer {

namespace {

// Height of the top panel in pixels. Arrange puts the grid's top edge at this offset and never
// lets the bottom panel rise above it.
constexpr int kTopHeight = 148;
// Height of the bottom panel. Arrange subtracts it and kTopHeight from the form's height to size
// the grid: the first 560-pixel form leaves 560 - 148 - 41 = 371 pixels of grid.
constexpr int kRampHeight = 41;
// Handed to the TPluginForm base at construction. StampsMoved answers a move with Refresh(true),
// whichever of these keys moved.
const std::vector<std::string> kStamps = {"T_ORDER_CHANGED", "T_ODRDETAIL_CHANGED", "T_MNFINFO_CHANGED",
                                          "T_MNFDATA_CHANGED"};
// Resource names loaded into ILSTS_FG in this order, so image indices follow the array.
// BuildBottom shows images 0 to 2 as legends, and a disabled grid draws every status lamp with the
// last image.
constexpr const char* kStatusLamps[] = {"ICON_SBULB", "ICON_YBULB", "ICON_BBULB", "ICON_GBULB", "ICON_FBULB"};
// Loaded in this order into ILIND_FG. The legends show images 0 and 1, and a disabled grid draws
// every routing lamp with the last image.
constexpr const char* kRoutingLamps[] = {"ICON_RBULB", "ICON_BBULB", "ICON_GBULB", "ICON_FBULB"};

// Captions are UTF-8 literals, so they are decoded as UTF-8 rather than as Latin-1.
QString Q(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Places the label at (x, y) and sizes it to its caption. A later setText needs another
// adjustSize, as BuildBottom and Label6 do.
QLabel* Label(QWidget* parent, const char* name, int x, int y, const char* caption) {
  auto* label = new QLabel(Q(caption), parent);
  label->setObjectName(name);
  label->move(x, y);
  label->adjustSize();
  return label;
}

// A null hint leaves the tooltip unset. LblLimitDate passes null.
TFlashLabel* FlashLabel(QWidget* parent, const char* name, int x, int y, const char* caption, const char* hint) {
  auto* label = new TFlashLabel(parent);
  label->setObjectName(name);
  label->setText(Q(caption));
  if (hint != nullptr) label->setToolTip(Q(hint));
  label->move(x, y);
  label->adjustSize();
  return label;
}

// Entry fields get a fixed-pitch font and no input method, so only direct keystrokes reach them.
// maxLength caps the typed characters: 10 for the date, 20 for an order number.
TActiveEdit* Edit(QWidget* parent, const char* name, const QRect& r, int maxLength, const char* hint) {
  auto* edit = new TActiveEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(r);
  edit->setFont(FormFont("ＭＳ ゴシック", 12));
  edit->setMaxLength(maxLength);
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  if (hint != nullptr) edit->setToolTip(Q(hint));
  return edit;
}

// Unlike Label and Edit, the hint is always converted, so callers must pass a non-null hint.
QPushButton* Button(QWidget* parent, const char* name, const QRect& r, const char* caption, const char* hint) {
  auto* button = new QPushButton(Q(caption), parent);
  button->setObjectName(name);
  button->setGeometry(r);
  button->setToolTip(Q(hint));
  return button;
}

// A 20×20 image, the same cell size as the two image lists.
QLabel* Lamp(QWidget* parent, const char* name, int x, int y, const QPixmap& picture) {
  auto* image = new QLabel(parent);
  image->setObjectName(name);
  image->setGeometry(x, y, 20, 20);
  image->setPixmap(picture);
  return image;
}

}  // namespace

// replace_ is built from Store() in the initializer list because BuildBottom, ApplyToForm and
// SetupGrid all read it. The calls below run in a fixed order, since each step uses what the one
// before made.
TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TPluginForm(parent, kStamps), clock_(clock), replace_(&Store()) {
  setObjectName("TFrmMain");
  setFont(FormFont("ＭＳ Ｐゴシック", 12));
  setAutoFillBackground(true);
  setPalette(QPalette(ColorOf(clBtnFace)));
  resize(800, 560);
  killers_.SetKill(this);
  // Must come before BuildTop and BuildBottom, which read ImgBack and the lamp images. It throws
  // before any control exists when the glyph module is missing.
  LoadPictures();
  BuildTop();
  // Created after the top panel and before the bottom one, so it sits between them in child order.
  // SetupGrid and ConnectEvents need it to exist.
  SGT_ORDER = new TStringGrid(this);
  SGT_ORDER->setObjectName("SGT_ORDER");
  BuildBottom();
  // Runs only after every control exists and before SetupGrid sets the grid's texts.
  ApplyToForm(replace_, this);
  SetupGrid();
  ConnectEvents();
  // The due-date criterion is the one checked at start, so its field takes the first focus.
  SetActiveControl(EdtLimitDate);
  // Lays the panels out once at the 800×560 size set above, before any resize event arrives.
  Arrange();
}

TFrmMain::~TFrmMain() {
  // Paired with SetKill in the constructor. It is undone before any control goes.
  killers_.ResetKill();
  // The controls go while the form is whole: none of their events (a focus
  // leaving an edit, a filter) may reach a form half destroyed.
  delete PnlTop;
  delete SGT_ORDER;
  delete PnlRamp;
}

void TFrmMain::LoadPictures() {
  void* glyphs = GetGlyphModule();
  // Thrown from the constructor, so the form is never built. The message names the library file.
  if (glyphs == nullptr) throw std::runtime_error("glyphpack.so");
  bitmaps_.SetModule(glyphs);
  bitmaps_.Get(ImgBack, "TOP_BACK");
  bitmaps_.Get(ImgNormal, "GRID_NORMAL");
  bitmaps_.Get(ImgSelect, "GRID_SELECT");
  bitmaps_.Get(ImgFixed, "GRID_FIXED");
  bitmaps_.Get(ImgGray, "GRID_GRAY");
  for (const char* name : kStatusLamps) bitmaps_.Get(ILSTS_FG, name);
  for (const char* name : kRoutingLamps) bitmaps_.Get(ILIND_FG, name);
}

void TFrmMain::BuildTop() {
  PnlTop = new QWidget(this);
  PnlTop->setObjectName("PnlTop");
  auto* box = new TPaintBox(PnlTop);
  box->setObjectName("PaintBox1");
  // Both panels paint through PBBackPaint, which tiles the same ImgBack.
  box->SetOnPaint([this](QPainter& p, const QRect& clip) { PBBackPaint(p, clip); });

  Label3 = Label(PnlTop, "Label3", 8, 8, "退役する受注情報を絞り込む条件を指定してください。");
  RbtnPAY_DT = new TTransRadio(PnlTop);
  RbtnPAY_DT->setObjectName("RbtnPAY_DT");
  RbtnPAY_DT->setGeometry(16, 28, 520, 17);
  RbtnPAY_DT->SetCaption(Q("納期を指定 (指定した日付を含んでそれ以前の納期の受注を抽出します)"));
  RbtnPAY_DT->setToolTip(Q("納期を検索条件とする場合にチェックしてください"));
  RbtnPAY_DT->SetBackBitmap(ImgBack);
  RbtnPAY_DT->SetChecked(true);
  LblLimitDate = FlashLabel(PnlTop, "LblLimitDate", 36, 53, "納入期日", nullptr);
  EdtLimitDate = Edit(PnlTop, "EdtLimitDate", QRect(108, 50, 84, 20), 10,
                      "納入期日を入力してください。(入力例) 2006年1月1日 ⇒ 060101、06/1/1、20060101、など");
  DtpLimitDate = new QDateEdit(PnlTop);
  DtpLimitDate->setObjectName("DtpLimitDate");
  // Starts where EdtLimitDate ends (108 + 84 = 192) and is only 18 pixels wide. The date itself
  // shows in the edit, which DtpLimitDateChange fills.
  DtpLimitDate->setGeometry(192, 50, 18, 20);
  SetCalendarPopup(DtpLimitDate);
  DtpLimitDate->setDisplayFormat("yyyy/MM/dd");
  // ClickFocus keeps the picker out of the tab order. Its FocusIn, caught in eventFilter, loads
  // the edit's date into it.
  DtpLimitDate->setFocusPolicy(Qt::ClickFocus);
  DtpLimitDate->setToolTip(Q("納期をカレンダーで選択できます"));

  RbtnODR_ID = new TTransRadio(PnlTop);
  RbtnODR_ID->setObjectName("RbtnODR_ID");
  RbtnODR_ID->setGeometry(16, 78, 520, 17);
  RbtnODR_ID->SetCaption(Q("受注番号を指定 (指定した番号に挟まれる受注番号を抽出します。)"));
  RbtnODR_ID->setToolTip(Q("受注番号を検索条件とする場合にチェックしてください"));
  RbtnODR_ID->SetBackBitmap(ImgBack);
  LblODR_ID1 = FlashLabel(PnlTop, "LblODR_ID1", 36, 103, "開始受注番号", "入力した受注番号以降の受注番号を検索します");
  EdtODR_ID1 = Edit(PnlTop, "EdtODR_ID1", QRect(108, 100, 150, 20), 20, "入力した受注番号以降の受注番号を検索します");
  Label5 = Label(PnlTop, "Label5", 264, 103, "～");
  LblODR_ID2 = FlashLabel(PnlTop, "LblODR_ID2", 286, 103, "終了受注番号", "入力した受注番号以前の受注番号を検索します");
  EdtODR_ID2 = Edit(PnlTop, "EdtODR_ID2", QRect(358, 100, 150, 20), 20, "入力した受注番号以前の受注番号を検索します");
  // These stay disabled until RbtnPAY_DTClick sees the order-number radio checked.
  for (QWidget* w : std::initializer_list<QWidget*>{LblODR_ID1, EdtODR_ID1, LblODR_ID2, EdtODR_ID2}) w->setEnabled(false);
  // Flashing starts off. The EdtODR_ID2Change call at the end of ConnectEvents sets the real
  // state.
  for (TFlashLabel* label : {LblLimitDate, LblODR_ID1, LblODR_ID2}) label->SetFlash(false);

  BtnSearch = Button(PnlTop, "BtnSearch", QRect(540, 96, 80, 26), "再読込", "指定された条件で受注一覧を表示します");
  Label6 = Label(PnlTop, "Label6", 8, 128,
                 "データの先頭にチェックの入っている受注情報を削除します。残す必要のある受注情報はチェックをはずしてください。");
  // The warning line is drawn bold and red. adjustSize runs again because the bolder font widens
  // the text.
  QFont bold = Label6->font();
  bold.setBold(true);
  Label6->setFont(bold);
  QPalette red = Label6->palette();
  red.setColor(QPalette::WindowText, ColorOf(clRed));
  Label6->setPalette(red);
  Label6->adjustSize();
  // Starts empty. ShowCount fills it, and Arrange gives it a 240×20 box at the right.
  LblCount = Label(PnlTop, "LblCount", 0, 128, "");
  LblCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TFrmMain::BuildBottom() {
  PnlRamp = new QWidget(this);
  PnlRamp->setObjectName("PnlRamp");
  auto* box = new TPaintBox(PnlRamp);
  box->setObjectName("PaintBox29");
  box->SetOnPaint([this](QPainter& p, const QRect& clip) { PBBackPaint(p, clip); });
  Label(PnlRamp, "Label7", 8, 13, "[状態]");
  // Legends advance 80 pixels each. Status lamps sit at 52, 132 and 212, leaving x = 292. Label8
  // goes at 308, and routing lamps at 382 and 462.
  int x = 52;
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    Lamp(PnlRamp, ("ImgSTS_FG" + n).c_str(), x, 10, ILSTS_FG.Image(i));
    QLabel* text = Label(PnlRamp, ("LblSTS_FG" + n).c_str(), x + 22, 13, "");
    // The legend text for index i matches lamp image i.
    text->setText(Q(GetStsFgText(i, replace_, true)));
    text->adjustSize();
    x += 80;
  }
  Label(PnlRamp, "Label8", x + 16, 13, "[工順作成]");
  x += 90;
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i);
    Lamp(PnlRamp, ("ImgIND_FG" + n).c_str(), x, 10, ILIND_FG.Image(i));
    QLabel* text = Label(PnlRamp, ("LblIND_FG" + n).c_str(), x + 22, 13, "");
    text->setText(Q(GetIndFgText(i, replace_, true)));
    text->adjustSize();
    x += 80;
  }
  // The x of 0 is temporary, since Arrange moves the button to the right edge. It stays disabled
  // until LoadOrders lists rows.
  BtnDelete = Button(PnlRamp, "BtnDelete", QRect(0, 8, 80, 26), "削除", "選択された受注情報を削除します");
  BtnDelete->setEnabled(false);
}

// FormShow: the titles, the first sort and the limit date a year back.
void TFrmMain::SetupGrid() {
  SGT_ORDER->setFont(FormFont("ＭＳ ゴシック", 12));
  SGT_ORDER->setToolTip(Q(replace_.Replace("クリックで削除する/しないを切り替えられます")));
  // One grid column per kOrderColumns entry, and two rows, so one data row sits below the fixed
  // title row.
  SGT_ORDER->SetColCount(static_cast<int>(kOrderColumns.size()));
  SGT_ORDER->SetRowCount(2);
  SGT_ORDER->SetFixedRows(1);
  SGT_ORDER->SetFixedCols(2);
  // Column moving lets the user reorder columns. This is why every lookup goes through titles_
  // instead of a fixed index.
  SGT_ORDER->SetOptions(SGT_ORDER->Options() | goColMoving);
  // Turns default drawing off, so SGT_ORDERDrawCell paints every cell, titles included.
  SGT_ORDER->SetDefaultDrawing(false);
  titles_ = OrderTitles(replace_);
  SGT_ORDER->SetRowTexts(0, titles_);
  // Two lines of the routing title.
  SGT_ORDER->SetRowHeight(0, 2 * QFontMetrics(SGT_ORDER->font()).height() + 4);
  // Sorts by order number, ascending, until a header click changes it. sortTitle_ is the header
  // text DrawCell compares to place the arrow.
  sortField_ = kOrderColumns[kOdrIdColumn].SortField;
  sortTitle_ = titles_[kOdrIdColumn];
  ascending_ = true;
  GridReset(*SGT_ORDER);
  const QSignalBlocker quiet(DtpLimitDate);
  // Twelve months before the clock's now, written as yyyy/mm/dd, the form LimitDateOf parses
  // directly.
  const TDateTimeEx limit = IncMonth(clock_.Now(), -12);
  EdtLimitDate->setText(Q(limit.FormatString("yyyy'/'mm'/'dd")));
}

void TFrmMain::ConnectEvents() {
  connect(BtnSearch, &QPushButton::clicked, this, [this] { BtnSearchClick(); });
  connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDeleteClick(); });
  // Both radios call the same handler, which reads RbtnPAY_DT's state, so either click leaves the
  // same layout.
  for (TTransRadio* radio : {RbtnPAY_DT, RbtnODR_ID}) radio->OnClick = [this](TTransRadio&) { RbtnPAY_DTClick(); };
  // Every text change in the three criterion fields recomputes which labels flash.
  for (TActiveEdit* edit : {EdtLimitDate, EdtODR_ID1, EdtODR_ID2})
    connect(edit, &TActiveEdit::textChanged, this, [this] { EdtODR_ID2Change(); });
  // Leaving the field rewrites a short typed date as yyyy/mm/dd.
  connect(EdtLimitDate, &TActiveEdit::editingFinished, this, [this] { EdtLimitDateExit(); });
  connect(DtpLimitDate, &QDateEdit::dateChanged, this, [this] { DtpLimitDateChange(); });
  // Both a click and an activation in the calendar send focus back to the edit.
  connect(DtpLimitDate->calendarWidget(), &QCalendarWidget::clicked, this, [this] { DtpLimitDateCloseUp(); });
  connect(DtpLimitDate->calendarWidget(), &QCalendarWidget::activated, this, [this] { DtpLimitDateCloseUp(); });
  DtpLimitDate->installEventFilter(this);
  // Watched after the shared Enter rule, so these filters see Enter first.
  EdtLimitDate->installEventFilter(this);
  EdtODR_ID2->installEventFilter(this);

  SGT_ORDER->OnDrawCell = [this](TStringGrid&, QPainter& p, int col, int row, const QRect& rect,
                                 TGridDrawState state) { SGT_ORDERDrawCell(p, col, row, rect, state); };
  // Only the left button marks rows or sorts, and only the left button's press and release are
  // paired.
  SGT_ORDER->OnMouseDown = [this](TStringGrid&, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    if (button == Qt::LeftButton) SGT_ORDERMouseDown(x, y);
  };
  SGT_ORDER->OnMouseUp = [this](TStringGrid&, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    if (button == Qt::LeftButton) SGT_ORDERMouseUp(x, y);
  };
  SGT_ORDER->OnSelectCell = [](TStringGrid& grid, int, int row, bool&) { RepaintCurrentRows(grid, row); };
  // The date text was set before textChanged was connected, so the flash state is computed once by
  // hand.
  EdtODR_ID2Change();
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  // Enter in these two edits moves focus to BtnSearch and is consumed, so neither the edit nor the
  // base filter sees it. It does not click the button.
  if (event->type() == QEvent::KeyPress && (watched == EdtLimitDate || watched == EdtODR_ID2)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      BtnSearch->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  // Picker focus only triggers a refresh of its date. The event still goes on to the base filter.
  if (watched == DtpLimitDate && event->type() == QEvent::FocusIn) DtpLimitDateEnter();
  return TPluginForm::eventFilter(watched, event);
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  TPluginForm::resizeEvent(event);
  // Arrange must run first: SetColumnWidths reads the grid's viewport width, which Arrange sets.
  Arrange();
  SetColumnWidths();
}

void TFrmMain::Arrange() {
  const int w = width(), h = height();
  PnlTop->setGeometry(0, 0, w, kTopHeight);
  // The max keeps the bottom panel below the top one on short forms: h = 150 gives max(109, 148) =
  // 148.
  PnlRamp->setGeometry(0, std::max(h - kRampHeight, kTopHeight), w, kRampHeight);
  // The first direct TPaintBox child of each panel is the one BuildTop or BuildBottom made. It is
  // stretched to cover the panel.
  for (QWidget* panel : {PnlTop, PnlRamp})
    if (auto* box = panel->findChild<TPaintBox*>(QString(), Qt::FindDirectChildrenOnly))
      box->setGeometry(panel->rect());
  // The grid fills the space between the panels with 8-pixel side margins. The max calls keep
  // width and height from going negative.
  SGT_ORDER->setGeometry(8, kTopHeight, std::max(w - 16, 0), std::max(h - kTopHeight - kRampHeight, 0));
  // Right-aligned with its right edge 8 pixels from the form's edge (w - 248 + 240 = w - 8).
  // BtnDelete ends 16 pixels in (w - 96 + 80).
  LblCount->setGeometry(std::max(w - 248, 0), 124, 240, 20);
  BtnDelete->move(std::max(w - 96, 0), 8);
}

// Tiles ImgBack over the clip only, so a partial repaint still lines up with the rest of the
// tiling.
void TFrmMain::PBBackPaint(QPainter& p, const QRect& clip) { TileBitmap(p, clip, ImgBack); }

}  // namespace mirelo::retirer
