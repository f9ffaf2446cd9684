/*
 * Edits the per-date working hours of resources. The left grid lists the days of one month, the
 * middle grid the resources for the first picked date, and a TFrameEditor on the right holds the
 * time frames to write. Picking days (by row, weekday button, or all/none) goes through
 * SetDaySelected, which keeps the grid's column-0 flag and selectedDates_ in step; UpdateShownDate
 * reloads the resources when the first picked date changes. Resource picks go through selection_,
 * and EnableFrameEditor turns the editor on only while some resource is picked. Save and delete
 * write for every picked date and resource, publish the resource-calendar stamp and reload with
 * the same days picked, while stamps moved elsewhere reload through StampsMoved.
 */
#include "frmmain.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "components/activeedit.h"
#include "components/frameeditor.h"
#include "components/speedbutton.h"
#include "components/stringgrid.h"
#include "core/glyphmodule.h"
#include "core/noteboxcall.h"
#include "core/textformat.h"
#include "logic/savedates.h"
#include "model/entrytexts.h"
#include "widgets/dberrorbox.h"
#include "widgets/drawhelpers.h"
#include "widgets/formreplace.h"
#include "widgets/paintbox.h"

namespace mirelo::hoursentry {

namespace {

// The stamps this form follows. It writes kResCalendarStamp itself after every save or delete, and
// LoadMonth does too when pruning removed something.
constexpr const char* kResourceStamp = "M_RESOURCE_CHANGED";
constexpr const char* kCalendarStamp = "M_CALENDAR_CHANGED";
constexpr const char* kResCalendarStamp = "M_RESCALENDAR_CHANGED";
// Subject line of the database error box after a failed save or delete.
constexpr const char* kDbSubject = "リソース稼動時間";
// Sunday first, in the order of the weekday button names. SpbSunClick looks for these captions in
// the grid's weekday column.
const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};

QString Q(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The switch of a grid's hints, on at start.
QToolButton* InfoButton(QWidget* parent, const char* name) {
  QToolButton* button = SpeedButton(parent, name, "情報表示", "");
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  button->setChecked(true);
  return button;
}

}  // namespace

// Pictures come before the controls, which take the palette and the editor's pictures from them.
// The controls come before ApplyToForm, so the replacement reaches every caption. No data is read
// here: the month and resources are read in StampsMoved while month_.Days is still empty.
TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TPluginForm(parent, {kResourceStamp, kCalendarStamp, kResCalendarStamp}, TReadingRule::Ignore),
      clock_(clock),
      replace_(&Store()),
      unit_(clock),
      selection_(clock) {
  setObjectName("TFrmMain");
  setFont(FormFont("ＭＳ Ｐゴシック", 12));
  resize(1008, 454);
  killers_.SetKill(this);
  LoadPictures();
  BuildControls();
  ApplyToForm(replace_, this);
  SetMonth(clock_.Now());
  ClearResourceGrid();
  // The hidden date edit, set to today as YYYYMMDD, serves the editor as both typing date and
  // frame date.
  EdtAPP_DT->setText(Q(clock_.Now().YYYYMMDD()));
  EnableFrameEditor();
  ShowResourceInfo();
  SetActiveControl(SGDays);
}

// The editor goes first, as it works on this form's controls. The grids are deleted and nulled so
// the null checks in eventFilter and the Fit functions pass over them during the rest of the
// teardown.
TFrmMain::~TFrmMain() {
  killers_.ResetKill();
  editor_.reset();
  delete SGDays;
  SGDays = nullptr;
  delete SGRes;
  SGRes = nullptr;
}

void TFrmMain::LoadPictures() {
  void* glyphs = GetGlyphModule();
  if (glyphs == nullptr) throw std::runtime_error("glyphpack.so");
  bitmaps_.SetModule(glyphs);
  bitmaps_.Get(ImgBack, "TOP_BACK");
  bitmaps_.Get(ImgNormal, "GRID_NORMAL");
  bitmaps_.Get(ImgSelect, "GRID_SELECT");
  bitmaps_.Get(ImgFixed, "GRID_FIXED");
  bitmaps_.Get(ImgSunday, "GANTT_OUTRES");
  bitmaps_.Get(ImgSatday, "GANTT_SATDAY");
  bitmaps_.Get(ImgOutside, "ICON_ABULB");
  bitmaps_.Get(ImgLampOff, "ICON_FBULB");
  bitmaps_.Get(ImgDateSet, "ICON_BBULB");
}

void TFrmMain::BuildControls() {
  // Push button maker; only the weekday buttons are checkable.
  auto button = [this](const char* name, const char* caption, bool checkable = false) {
    auto* b = new QPushButton(Q(caption), this);
    b->setObjectName(name);
    b->setCheckable(checkable);
    // The style asks 80 pixels of every button: the three columns would not
    // fit the form's width. The caption itself stays whole.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
    return b;
  };
  auto label = [this](const char* name, const char* caption) {
    auto* l = new QLabel(Q(caption), this);
    l->setObjectName(name);
    return l;
  };
  setAutoFillBackground(true);
  QPalette pal = palette();
  // Without a background picture the palette's window colour stays.
  if (!ImgBack.isNull()) pal.setBrush(QPalette::Window, QBrush(ImgBack));
  setPalette(pal);

  // The month, the resources and the frames side by side; the selected
  // dates below the first two, as long as their note may grow.
  auto* root = new QGridLayout(this);
  root->setContentsMargins(8, 6, 8, 6);
  root->setColumnStretch(0, 6);
  root->setColumnStretch(1, 3);
  root->setColumnStretch(2, 4);
  root->setRowStretch(0, 1);
  auto* left = new QVBoxLayout;
  root->addLayout(left, 0, 0);

  auto* monthRow = new QHBoxLayout;
  auto* nav = new QHBoxLayout;
  LblMonth = label("LblMonth", "");
  LblMonth->setFont(FormFont("ＭＳ Ｐゴシック", 20));
  // Wide enough for any month caption, so the row does not shift between months.
  LblMonth->setMinimumWidth(QFontMetrics(LblMonth->font()).horizontalAdvance(Q("0000年00月")) + 8);
  monthRow->addWidget(LblMonth);
  monthRow->addStretch(1);
  monthRow->addWidget(label("LblBusiness", "営業日"));
  LblBusinessDayCount = label("LblBusinessDayCount", "-- 日");
  monthRow->addWidget(LblBusinessDayCount);
  monthRow->addSpacing(8);
  monthRow->addWidget(label("LblHoliday", "休業日"));
  LblHolidayCount = label("LblHolidayCount", "-- 日");
  for (QLabel* count : {LblBusinessDayCount, LblHolidayCount})
    count->setMinimumWidth(QFontMetrics(count->font()).horizontalAdvance(Q("00 日")) + 6);
  monthRow->addWidget(LblHolidayCount);
  left->addLayout(monthRow);
  BtnPrevYear = button("BtnPrevYear", "<< 前年");
  BtnPrevMonth = button("BtnPrevMonth", "< 前月");
  BtnThisMonth = button("BtnThisMonth", "今月");
  BtnNextMonth = button("BtnNextMonth", "次月 >");
  BtnNextYear = button("BtnNextYear", "次年 >>");
  for (QPushButton* b : {BtnPrevYear, BtnPrevMonth, BtnThisMonth, BtnNextMonth, BtnNextYear}) {
    nav->addWidget(b);
    // All five buttons share BtnPrevYearClick, which tells them apart by sender.
    connect(b, &QPushButton::clicked, this, [this, b] { BtnPrevYearClick(b); });
  }
  left->addLayout(nav);

  auto* days = new QHBoxLayout;
  days->setSpacing(3);
  SpbAllDays = button("SpbAllDays", "全選択");
  SpbNonDays = button("SpbNonDays", "全解除");
  connect(SpbAllDays, &QPushButton::clicked, this, [this] { SelectAllDays(true); });
  connect(SpbNonDays, &QPushButton::clicked, this, [this] { SelectAllDays(false); });
  days->addWidget(SpbAllDays);
  days->addWidget(SpbNonDays);
  const char* names[] = {"SpbSun", "SpbMon", "SpbTue", "SpbWed", "SpbThu", "SpbFri", "SpbSat"};
  for (int i = 0; i < 7; ++i) {
    QPushButton* b = button(names[i], kWeekdays[i], true);
    b->setFixedWidth(28);
    connect(b, &QPushButton::clicked, this, [this, b] { SpbSunClick(b); });
    weekdayButtons_.push_back(b);
    days->addWidget(b);
  }
  SpbDayInfo = InfoButton(this, "SpbDayInfo");
  connect(SpbDayInfo, &QToolButton::clicked, this, [this] { SpbDayInfoClick(); });
  ShowInfoLamp(SpbDayInfo);
  days->addStretch(1);
  days->addWidget(SpbDayInfo);
  left->addLayout(days);

  SGDays = new TStringGrid(this);
  SGDays->setObjectName("SGDays");
  // Column 0 holds the "0"/"1" pick flag, 1 the holiday flag, 2 the date, 3 the weekday, 4 the
  // resources and 5 the remark. FitDayColumns gives the first two width 0.
  SGDays->SetColCount(6);
  SGDays->SetRowCount(2);
  SGDays->SetFixedCols(4);
  SGDays->SetFixedRows(1);
  SGDays->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
  SGDays->SetScrollBars(TScrollStyle::ssVertical);
  // Default drawing is off: SGDaysDrawCell paints every cell.
  SGDays->SetDefaultDrawing(false);
  const char* titles[] = {"", "", "日付", "曜日", "リソース", "備考"};
  for (int c = 0; c < 6; ++c) SGDays->SetCell(c, 0, Text(titles[c]));
  // Every click toggles the row under the mouse, also the current one.
  SGDays->OnMouseUp = [this](TStringGrid& g, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    const int row = g.MouseToCell(QPoint(x, y)).row;
    // The title row and rows past the month's days are ignored. The row's flag decides whether the
    // click picks or drops it.
    if (button != Qt::LeftButton || row < 1 || row > static_cast<int>(month_.Days.size())) return;
    SetDaySelected(row, SGDays->Cell(0, row) == "0");
    UpdateShownDate();
    ShowDateInfo();
  };
  SGDays->viewport()->setMouseTracking(true);
  // The filter sees the viewport's resizes, which refit columns and rows.
  SGDays->viewport()->installEventFilter(this);
  // Every wheel turn is marked handled.
  SGDays->OnMouseWheel = [](TStringGrid&, int, bool& handled) { handled = true; };
  SGDays->OnMouseMove = [this](TStringGrid&, Qt::MouseButtons, Qt::KeyboardModifiers, int, int y) {
    SGDaysMouseMove(y);
  };
  SGDays->OnDrawCell = [this](TStringGrid&, QPainter& p, int col, int row, const QRect& rect, TGridDrawState state) {
    SGDaysDrawCell(p, col, row, rect, state);
  };
  left->addWidget(SGDays, 1);

  auto* dateInfo = new QHBoxLayout;
  dateInfo->addWidget(label("LblDateCaption", "選択日付："));
  LblSelectedDate = label("LblSelectedDate", "");
  dateInfo->addWidget(LblSelectedDate, 1);
  dateInfo->addWidget(label("LblRemark", "備考"));
  EdtDetailRemark = new TActiveEdit(this);
  EdtDetailRemark->setObjectName("EdtDetailRemark");
  // The remark is limited to 30 bytes.
  EdtDetailRemark->SetMaxBytes(30);
  dateInfo->addWidget(EdtDetailRemark, 1);
  // The selected-dates row spans the days and resources columns.
  root->addLayout(dateInfo, 1, 0, 1, 2);

  auto* middle = new QVBoxLayout;
  root->addLayout(middle, 0, 1);
  auto* resButtons = new QHBoxLayout;
  SpbAllRes = button("SpbAllRes", "全選択");
  SpbNonRes = button("SpbNonRes", "全解除");
  connect(SpbAllRes, &QPushButton::clicked, this, [this] { SelectAllResources(true); });
  connect(SpbNonRes, &QPushButton::clicked, this, [this] { SelectAllResources(false); });
  resButtons->addWidget(SpbAllRes);
  resButtons->addWidget(SpbNonRes);
  resButtons->addStretch(1);
  SpbResInfo = InfoButton(this, "SpbResInfo");
  connect(SpbResInfo, &QToolButton::clicked, this, [this] { SpbResInfoClick(); });
  ShowInfoLamp(SpbResInfo);
  resButtons->addWidget(SpbResInfo);
  middle->addLayout(resButtons);
  SGRes = new TStringGrid(this);
  SGRes->setObjectName("SGRes");
  // Columns 0 to 5 carry the row's data as text at width 0. Only column 6 shows, drawn from
  // resources_ rather than from cell texts; 28-px rows hold two 14-px lines.
  SGRes->SetColCount(7);
  SGRes->SetRowCount(1);
  SGRes->SetFixedCols(6);
  SGRes->SetFixedRows(0);
  SGRes->SetDefaultRowHeight(28);
  SGRes->SetOptions(goRowSelect);
  SGRes->SetScrollBars(TScrollStyle::ssVertical);
  SGRes->OnMouseUp = [this](TStringGrid& g, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    const int row = g.MouseToCell(QPoint(x, y)).row;
    // The toggle starts from resources_, not the cell flag. The final state is whatever selection_
    // sets in SetResourceSelected.
    if (button != Qt::LeftButton || row < 0 || row >= static_cast<int>(resources_.size())) return;
    SetResourceSelected(row, !resources_[static_cast<size_t>(row)].Selected);
    EnableFrameEditor();
  };
  SGRes->viewport()->setMouseTracking(true);
  SGRes->viewport()->installEventFilter(this);
  SGRes->OnMouseWheel = [](TStringGrid&, int, bool& handled) { handled = true; };
  SGRes->OnMouseMove = [this](TStringGrid&, Qt::MouseButtons, Qt::KeyboardModifiers, int, int y) {
    SGResMouseMove(y);
  };
  SGRes->OnDrawCell = [this](TStringGrid&, QPainter& p, int col, int row, const QRect& rect, TGridDrawState) {
    if (col != 6 || row < 0 || row >= static_cast<int>(resources_.size())) return;
    const TResourceRow& r = resources_[static_cast<size_t>(row)];
    const QPixmap& back = r.Selected ? ImgSelect : ImgNormal;
    if (!back.isNull()) FillRectWithImage(p, rect, back); else p.fillRect(rect, r.Selected ? Qt::cyan : Qt::white);
    const int h = rect.height();
    // A square as high as the row sits at the right edge. With h = 28, the ID fills the upper 14
    // px and the remark the lower 14 px, both ending 4 px before the square.
    const QRect mark(rect.right() - h + 1, rect.top(), h, h);
    const QRect text(rect.left() + 2, rect.top(), mark.left() - rect.left() - 4, h / 2);
    p.setPen(ColorOf(static_cast<TColor>(r.DispCl)));
    const QFontMetrics fm(p.font());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(Q(r.ResId), Qt::ElideRight, text.width()));
    p.drawText(text.translated(0, h / 2), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(Q("  " + r.Remark), Qt::ElideRight, text.width()));
    // The outside lamp is centred in the square for a nonzero OutFg. The date-set lamp is centred
    // 5 px left of the square's edge.
    if (r.OutFg != 0 && !ImgOutside.isNull())
      p.drawPixmap(mark.center().x() - ImgOutside.width() / 2, mark.center().y() - ImgOutside.height() / 2, ImgOutside);
    if (!r.DateSet.empty() && !ImgDateSet.isNull())
      p.drawPixmap(mark.left() - 5 - ImgDateSet.width() / 2, mark.center().y() - ImgDateSet.height() / 2, ImgDateSet);
    p.setPen(Qt::black);
    DrawCellLines(p, rect, Qt::SolidLine, Qt::SolidLine);
  };
  middle->addWidget(SGRes, 1);
  LblSelectedRes = label("LblSelectedRes", "");
  middle->addWidget(LblSelectedRes);
  // The legend of the marks in the resource list.
  auto legend = [&](const char* name, const QPixmap& lamp, const char* labelName, const char* caption) {
    auto* box = new TPaintBox(this);
    box->setObjectName(name);
    box->setFixedSize(20, 20);
    box->SetOnPaint([&lamp, box](QPainter& p, const QRect&) {
      p.drawPixmap((box->width() - lamp.width()) / 2, (box->height() - lamp.height()) / 2, lamp);
    });
    QLabel* text = label(labelName, caption);
    text->setWordWrap(true);
    auto* row = new QHBoxLayout;
    row->addWidget(box, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    middle->addLayout(row);
    return box;
  };
  PBFlg = legend("PBFlg", ImgOutside, "LblFlg", "外注もしくは倉庫に指定したもの");
  PBDFlg = legend("PBDFlg", ImgDateSet, "LblDFlg", "選択日に稼働時間を個別設定済のもの");

  auto* right = new QVBoxLayout;
  root->addLayout(right, 0, 2, 2, 1);
  right->addWidget(label("LblTimeTitle", "稼働時間(一日あたり)"));
  auto* input = new QHBoxLayout;
  CBKbn = new QComboBox(this);
  CBKbn->setObjectName("CBKbn");
  EdtST_TM = new TActiveEdit(this);
  EdtST_TM->setObjectName("EdtST_TM");
  EdtED_TM = new TActiveEdit(this);
  EdtED_TM->setObjectName("EdtED_TM");
  LblSTKbn = label("LblSTKbn", "");
  LblEDKbn = label("LblEDKbn", "");
  LblOpeHour = label("LblOpeHour", "");
  // A hidden label holding the hour format for the editor and the resource hints; as a label it
  // goes through the replacement too.
  LblHourFormat = label("LblHourFormat", "%.2f[H]");
  LblHourFormat->hide();
  EdtAPP_DT = new QLineEdit(this);
  EdtAPP_DT->setObjectName("EdtAPP_DT");
  EdtAPP_DT->hide();
  input->addWidget(CBKbn);
  input->addWidget(LblSTKbn);
  input->addWidget(EdtST_TM);
  input->addWidget(label("LblTilde", "～"));
  input->addWidget(LblEDKbn);
  input->addWidget(EdtED_TM);
  input->addWidget(LblOpeHour);
  right->addLayout(input);
  auto* timeButtons = new QHBoxLayout;
  BtnTimeStop = button("BtnTimeStop", "停止");
  BtnTimeAdd = button("BtnTimeAdd", "追加");
  BtnTimeMod = button("BtnTimeMod", "修正");
  BtnTimeDel = button("BtnTimeDel", "削除");
  BtnTimeCan = button("BtnTimeCan", "取消");
  for (QPushButton* b : {BtnTimeStop, BtnTimeAdd, BtnTimeMod, BtnTimeDel, BtnTimeCan}) timeButtons->addWidget(b);
  right->addLayout(timeButtons);
  SGTime = new TStringGrid(this);
  SGTime->setObjectName("SGTime");
  right->addWidget(SGTime, 1);
  auto* save = new QHBoxLayout;
  save->addStretch(1);
  BtnDetailSave = button("BtnDetailSave", "保存");
  BtnDetailDel = button("BtnDetailDel", "削除");
  BtnDetailCancel = button("BtnDetailCancel", "取消");
  connect(BtnDetailSave, &QPushButton::clicked, this, [this] { BtnDetailSaveClick(); });
  connect(BtnDetailDel, &QPushButton::clicked, this, [this] { BtnDetailDelClick(); });
  connect(BtnDetailCancel, &QPushButton::clicked, this, [this] { ReloadKeepingDays(); });
  save->addWidget(BtnDetailSave);
  save->addWidget(BtnDetailDel);
  save->addWidget(BtnDetailCancel);
  right->addLayout(save);

  TFrameEditorControls controls;
  controls.CBKbn = CBKbn;
  controls.EdtST_TM = EdtST_TM;
  controls.EdtED_TM = EdtED_TM;
  controls.LblSTKbn = LblSTKbn;
  controls.LblEDKbn = LblEDKbn;
  controls.LblOpeHour = LblOpeHour;
  controls.LblHourFormat = LblHourFormat;
  controls.SGTime = SGTime;
  controls.BtnTimeStop = BtnTimeStop;
  controls.BtnTimeAdd = BtnTimeAdd;
  controls.BtnTimeMod = BtnTimeMod;
  controls.BtnTimeDel = BtnTimeDel;
  controls.BtnTimeCan = BtnTimeCan;
  TFrameEditorOptions options;
  options.TypingDate = EdtAPP_DT;
  options.FrameDate = EdtAPP_DT;
  // Any change of frames marks the selection as edited and refreshes the note of picked resources.
  options.FramesChanged = [this] {
    selection_.Edited = true;
    ShowResourceInfo();
  };
  options.StopQuestion = [this] {
    // The question names the selected dates themselves, not the label's note.
    std::string dates;
    for (const std::string& d : selectedDates_) {
      // The length is checked before each date is added, so the text may pass 60 characters by one
      // date before " ..." ends it. Dates come in the order they were picked.
      if (dates.size() > 60) {
        dates += " ...";
        break;
      }
      dates += (dates.empty() ? "" : ", ") + TDateTimeEx::Parse(d).FormatString("m'/'d");
    }
    return TMessage{{Text("選択日付：") + dates, TNoteboxCall::clRed},
                    {Text("の稼動時間をすべて削除し、停止にします。"), TNoteboxCall::clBlack},
                    {Text("よろしいですか？"), TNoteboxCall::clBlack}};
  };
  options.ImgFixed = ImgFixed;
  options.ImgSelect = ImgSelect;
  options.ImgNormal = ImgNormal;
  // Built last, once every control and option it is given exists.
  editor_ = std::make_unique<TFrameEditor>(controls, options, unit_, replace_, selection_.Editing);
}

void TFrmMain::StampsMoved(const std::vector<std::string>& /*moved*/) {
  // Which stamps moved does not matter. An empty month means nothing has been read yet, so month
  // and resources are read fresh; otherwise the picked days are kept.
  if (month_.Days.empty()) {
    LoadMonth();
    LoadResources();
  } else {
    ReloadKeepingDays();
  }
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  TPluginForm::resizeEvent(event);
  // The same fitting runs from eventFilter when the grids' viewports change size.
  FitDayColumns();
  FitDayRows();
  FitResourceColumns();
}

// A hidden form's grids get their size only when shown, after the form's
// own resize: the columns and rows follow the grids' viewports.
bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (SGDays && watched == SGDays->viewport()) {
      FitDayColumns();
      FitDayRows();
    } else if (SGRes && watched == SGRes->viewport()) {
      FitResourceColumns();
    }
  }
  // The event is always passed on.
  return TPluginForm::eventFilter(watched, event);
}

void TFrmMain::SetMonth(TDateTimeEx date) {
  // Sets only the caption and monthTag_; callers load the data.
  LblMonth->setText(Q(MonthCaption(date)));
  monthTag_ = MonthTag(date);
}

void TFrmMain::LoadMonth() {
  bool removed = false;
  std::string error;
  // The stamp goes out only when pruning succeeded and removed something.
  if (PruneResCalendar(database_, removed, error) && removed) PublishStamp(kResCalendarStamp, clock_.Now());
  month_ = LoadMonthDays(database_, MonthOfTag(monthTag_));
  const int rows = static_cast<int>(month_.Days.size());
  // One title row plus one row per day.
  SGDays->SetRowCount(rows + 1);
  for (int r = 1; r <= rows; ++r) {
    const TDayRow& d = month_.Days[static_cast<size_t>(r - 1)];
    // Flag "0": after a load no day is picked, and callers that keep days pick them again.
    SGDays->SetRowTexts(r, {"0", d.HolFg, d.Date, d.Weekday, d.Resources, d.Remark});
  }
  // A failed read shows its error with no subject; the rows read are still listed.
  if (!month_.CalendarRead || !month_.SettingsRead) ShowDbErrorText(this, month_.Error, replace_, "");
  // The counts change only when the calendar was read; otherwise they keep their former text.
  if (month_.CalendarRead) {
    LblHolidayCount->setText(Q(Format(Text("%2d 日"), {month_.Holidays})));
    LblBusinessDayCount->setText(Q(Format(Text("%2d 日"), {month_.BusinessDays()})));
  }
  // The hint row is forgotten, since the rows now hold new days.
  dayHintRow_ = -1;
  dayHint_.clear();
  SGDays->setToolTip({});
  FitDayColumns();
  FitDayRows();
  SGDays->viewport()->update();
  ShowDateInfo();
  MarkStampsSeen();
}

void TFrmMain::FitDayColumns() {
  if (!SGDays) return;
  const QFontMetrics fm(SGDays->font());
  // The widths come from sample texts: the remark column fits 30 characters, and the resources
  // title is padded with spaces.
  const char* measure[] = {"日付", "曜日", " リソース ", "123456789012345678901234567890"};
  SGDays->SetColWidth(0, 0);
  SGDays->SetColWidth(1, 0);
  int sum = 0;
  for (int c = 2; c < 6; ++c) {
    SGDays->SetColWidth(c, fm.horizontalAdvance(Q(measure[c - 2])) + 4);
    sum += SGDays->ColWidth(c) + SGDays->GridLineWidth();
  }
  const int client = SGDays->viewport()->width();
  // Leftover width goes to the resources column. With a 400-px viewport and sum 330, column 4
  // gains 70; a narrower viewport leaves the widths as measured.
  if (sum < client) SGDays->SetColWidth(4, SGDays->ColWidth(4) + client - sum);
}

void TFrmMain::FitDayRows() {
  if (!SGDays) return;
  // The title row of 16 and 31 days, each with its grid line, without a scroll bar.
  const int line = SGDays->GridLineWidth();
  // Example: a 560-px viewport with 1-px lines gives (560 - 16 - 1) / 31 - 1 = 16. The title and
  // 31 rows then fill 17 + 31 * 17 = 544 px, and rows never go below 15.
  SGDays->SetDefaultRowHeight(std::max(15, (SGDays->viewport()->height() - 16 - line) / 31 - line));
  SGDays->SetRowHeight(0, 16);
}

void TFrmMain::FitResourceColumns() {
  if (!SGRes) return;
  for (int c = 0; c < 6; ++c) SGRes->SetColWidth(c, 0);
  SGRes->SetColWidth(6, SGRes->viewport()->width());
}

void TFrmMain::SetDaySelected(int row, bool select) {
  const std::string date = SGDays->Cell(2, row);
  // Only a change of flag touches the list, so a date is never listed twice and the list keeps
  // pick order.
  if (select && SGDays->Cell(0, row) != "1") {
    SGDays->SetCell(0, row, "1");
    selectedDates_.push_back(date);
  } else if (!select && SGDays->Cell(0, row) != "0") {
    SGDays->SetCell(0, row, "0");
    auto it = std::find(selectedDates_.begin(), selectedDates_.end(), date);
    if (it != selectedDates_.end()) selectedDates_.erase(it);
  }
  SGDays->viewport()->update();
}

void TFrmMain::UpdateShownDate() {
  // Resources follow the first picked date and reload only when it changes, so picking more days
  // keeps the resource list and its selection.
  if (!selectedDates_.empty() && shownDate_ != selectedDates_.front()) {
    shownDate_ = selectedDates_.front();
    LoadResources();
  } else if (selectedDates_.empty() && !shownDate_.empty()) {
    shownDate_.clear();
    LoadResources();
  }
}

void TFrmMain::SpbSunClick(QPushButton* sender) {
  const std::string caption = sender->text().toStdString();
  for (int r = 1; r <= static_cast<int>(month_.Days.size()); ++r) {
    // The button caption is compared with the weekday column. From the first matching row, every
    // seventh row is the same weekday.
    if (SGDays->Cell(3, r) != caption) continue;
    // Each of those days follows the button's checked state.
    for (int x = r; x <= static_cast<int>(month_.Days.size()); x += 7) SetDaySelected(x, sender->isChecked());
    break;
  }
  UpdateShownDate();
  ShowDateInfo();
}

void TFrmMain::SelectAllDays(bool select) {
  for (QPushButton* b : weekdayButtons_) b->setChecked(select);
  for (int r = 1; r <= static_cast<int>(month_.Days.size()); ++r) SetDaySelected(r, select);
  // Also drops any listed date that no grid row holds.
  if (!select) selectedDates_.clear();
  UpdateShownDate();
  ShowDateInfo();
}

void TFrmMain::ShowDateInfo() {
  std::string text = "日付が選択されていません。";
  std::string remark;
  if (!selectedDates_.empty()) {
    const std::string& first = selectedDates_.front();
    text = TDateTimeEx::Parse(first).FormatString(Text("yyyy'年'm'月'd'日 ('aaa')'"));
    for (const TDayRow& d : month_.Days)
      if (d.Date == first) remark = d.Remark;
  }
  // With several dates picked, the note tells that the contents shown belong to the first.
  if (selectedDates_.size() > 1) text = Format(Text("複数選択 (表示している登録内容は %s のものです)"), {text});
  LblSelectedDate->setText(Q(text));
  // The remark edit is refilled with the first day's remark, or emptied when no day is picked.
  EdtDetailRemark->setText(Q(remark));
}

void TFrmMain::ReloadKeepingDays() {
  // The wait indicator stays up for the whole reload.
  THoldonScope wait(holdon_);
  ResetInput();
  // Copied first, since LoadMonth resets every flag.
  const std::vector<std::string> keep = selectedDates_;
  LoadMonth();
  // The days are picked again in kept order, so the first stays first; dates no longer in the
  // month drop out.
  selectedDates_.clear();
  for (const std::string& d : keep)
    for (int r = 1; r <= static_cast<int>(month_.Days.size()); ++r)
      if (SGDays->Cell(2, r) == d) SetDaySelected(r, true);
  // Set directly, and the resources always reload, unlike in UpdateShownDate.
  shownDate_ = selectedDates_.empty() ? std::string() : selectedDates_.front();
  LoadResources();
  ShowDateInfo();
  SGDays->viewport()->update();
}

void TFrmMain::ClearResourceGrid() {
  resources_.clear();
  // With no resources, the grid keeps one emptied row of height 0.
  SGRes->SetRowCount(1);
  SGRes->ClearRow(0);
  SGRes->SetRowHeight(0, 0);
  resHintRow_ = -1;
  resHint_.clear();
  SGRes->setToolTip({});
}

void TFrmMain::LoadResources() {
  ClearResourceGrid();
  // Selection, frames and input are reset before anything is read, so an empty or failed load
  // leaves the editor empty.
  selection_.Reset();
  editor_->ClearFrames();
  ResetInput();
  ShowResourceInfo();
  if (shownDate_.empty()) return;
  std::string error;
  if (!LoadResourceRows(database_, shownDate_, clock_, resources_, error)) ShowDbErrorText(this, error, replace_, "");
  // At least one row, as in ClearResourceGrid.
  SGRes->SetRowCount(std::max<int>(1, static_cast<int>(resources_.size())));
  for (int r = 0; r < static_cast<int>(resources_.size()); ++r) {
    const TResourceRow& x = resources_[static_cast<size_t>(r)];
    SGRes->SetRowHeight(r, 28);
    SGRes->SetRowTexts(r, {"0", x.ResId, x.Remark, std::to_string(x.OutFg), std::to_string(x.DispCl), x.AppDt,
                           x.DateSet});
  }
  FitResourceColumns();
  ShowResourceInfo();
}

void TFrmMain::ResetInput() {
  EdtDetailRemark->clear();
  // Cancels the editor's input; EnableFrameEditor then sets what may be used.
  editor_->BtnTimeCanClick();
  EnableFrameEditor();
  SGDays->setFocus();
}

void TFrmMain::SetResourceSelected(int row, bool select) {
  std::string error;
  // The selection is keyed by the first picked date, or by the shown date when none is picked.
  const std::string first = selectedDates_.empty() ? shownDate_ : selectedDates_.front();
  selection_.SetSelected(database_, resources_, static_cast<size_t>(row), select, first, error);
  // The flag follows Selected as selection_ left it, which need not be the value asked.
  SGRes->SetCell(0, row, resources_[static_cast<size_t>(row)].Selected ? "1" : "0");
  SGRes->viewport()->update();
  editor_->RefreshTimeGrid("");
  ShowResourceInfo();
}

void TFrmMain::SelectAllResources(bool select) {
  if (resources_.empty()) return;
  for (int r = 0; r < static_cast<int>(resources_.size()); ++r) SetResourceSelected(r, select);
  // The editor's state is set once, after all rows.
  EnableFrameEditor();
}

void TFrmMain::ShowResourceInfo() { LblSelectedRes->setText(Q(Text(selection_.Label()))); }

void TFrmMain::EnableFrameEditor() {
  // Any input in progress is cancelled on every change of selection.
  editor_->BtnTimeCanClick();
  const bool on = !selection_.Selected.empty();
  if (!on) editor_->ClearFrames();
  for (QWidget* w : std::initializer_list<QWidget*>{SGTime, CBKbn, EdtST_TM, EdtED_TM}) w->setEnabled(on);
  editor_->SetColWidthsTime();
  SGTime->viewport()->update();
  if (on) {
    // With resources picked, the editor decides its own buttons; without any, all five are off.
    editor_->UpdateEditorButtons();
  } else {
    for (QPushButton* b : {BtnTimeStop, BtnTimeAdd, BtnTimeMod, BtnTimeDel, BtnTimeCan}) b->setEnabled(false);
  }
}

void TFrmMain::BtnPrevYearClick(QPushButton* sender) {
  TDateTimeEx date;
  // Moves are counted from the first day of the shown month; BtnThisMonth uses the clock's present
  // instead.
  const TDateTimeEx first = MonthOfTag(monthTag_);
  if (sender == BtnThisMonth) date = clock_.Now();
  else if (sender == BtnPrevYear) date = IncMonth(first, -12);
  else if (sender == BtnPrevMonth) date = IncMonth(first, -1);
  else if (sender == BtnNextMonth) date = IncMonth(first, 1);
  else if (sender == BtnNextYear) date = IncMonth(first, 12);
  else return;
  SetMonth(date);
  // A new month starts with no day picked and the weekday buttons released.
  for (QPushButton* b : weekdayButtons_) b->setChecked(false);
  selectedDates_.clear();
  shownDate_.clear();
  LoadMonth();
  LoadResources();
}

void TFrmMain::ShowInfoLamp(QToolButton* button) {
  // The lamp is lit (ImgOutside) while the button is checked and unlit (ImgLampOff) otherwise.
  const QPixmap& lamp = button->isChecked() ? ImgOutside : ImgLampOff;
  button->setIcon(QIcon(lamp));
  button->setIconSize(lamp.size());
}

void TFrmMain::SpbDayInfoClick() {
  ShowInfoLamp(SpbDayInfo);
  // Turning hints off clears the tooltip and hides any open one.
  SGDays->setToolTip(SpbDayInfo->isChecked() ? Q(dayHint_) : QString());
  if (!SpbDayInfo->isChecked()) QToolTip::hideText();
}

void TFrmMain::SpbResInfoClick() {
  ShowInfoLamp(SpbResInfo);
  SGRes->setToolTip(SpbResInfo->isChecked() ? Q(resHint_) : QString());
  if (!SpbResInfo->isChecked()) QToolTip::hideText();
}

// The day column and the weekday as fixed cells in the weekend colours, the
// company holiday circled; the resources and the remark on the selection's
// picture.
void TFrmMain::SGDaysDrawCell(QPainter& p, int col, int row, const QRect& rect, unsigned state) {
  const TInset inset(2, 0);
  // The data columns, 4 and 5, of day rows.
  if (col >= 4 && row > 0) {
    FillRectWithImage(p, rect, SGDays->Cell(0, row) == "1" ? ImgSelect : ImgNormal);
    // A dotted frame marks the focused cell, or the selected row while the days grid is the active
    // control.
    if ((state & gdFocused) != 0 || ((state & gdSelected) != 0 && ActiveControl() == SGDays)) {
      p.setPen(QPen(ColorOf(clBlack), 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(rect.adjusted(0, 0, -2, -2));
    }
    DrawTextMiddleLeft(p, rect, clBlack, SGDays->Cell(col, row), inset);
    p.setPen(ColorOf(clBlack));
    // The vertical line is solid only after the last column.
    DrawCellLines(p, rect, Qt::SolidLine, col == SGDays->ColCount() - 1 ? Qt::SolidLine : Qt::DotLine);
    return;
  }
  const std::string& weekday = SGDays->Cell(3, row);
  const bool dayColumn = col == 2 || col == 3;
  // The title row and the hidden columns use the fixed picture. Weekend colours apply only to the
  // date and weekday columns.
  const QPixmap* back = row == 0 || !dayColumn ? &ImgFixed : &ImgNormal;
  TColor ink = clBlack;
  if (dayColumn && weekday == "土") {
    back = &ImgSatday;
    ink = clBlue;
  } else if (dayColumn && weekday == "日") {
    back = &ImgSunday;
    ink = clRed;
  }
  FillRectWithImage(p, rect, *back);
  std::string text = SGDays->Cell(col, row);
  if (col == 2 && row > 0) {
    // A holiday flag of "1" circles the date in red within the 2-px inset.
    if (SGDays->Cell(1, row) == "1") {
      p.setPen(QPen(ColorOf(clRed), 2));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(inset.Inside(rect));
    }
    // Only the day number is shown.
    if (!text.empty()) text = TDateTimeEx::Parse(text).FormatString("d");
  }
  DrawTextMiddleCenter(p, rect, ink, text, inset);
  p.setPen(ColorOf(clBlack));
  // Vertical lines are dotted up to the date column and solid after it.
  DrawCellLines(p, rect, Qt::SolidLine, col <= 2 ? Qt::DotLine : Qt::SolidLine);
}

void TFrmMain::SGDaysMouseMove(int y) {
  if (!SpbDayInfo->isChecked()) return;
  // 0 means no row, since day rows start at 1.
  int hit = 0;
  for (int r = 1; r <= static_cast<int>(month_.Days.size()); ++r) {
    const QRect rect = SGDays->CellRect(2, r);
    if (rect.isEmpty()) continue;  // scrolled away
    // Rows run downward, so the first row starting below y ends the search.
    if (rect.top() > y) break;
    if (y <= rect.bottom()) {
      hit = r;
      break;
    }
  }
  // The hint is rebuilt only when the row under the mouse changes; dayHintBuilds_ counts those
  // rebuilds.
  if (hit != dayHintRow_) {
    dayHint_ = hit == 0 ? std::string() : DayHint(month_.Days[static_cast<size_t>(hit - 1)], Text("  <休業日>"));
    if (hit != 0) ++dayHintBuilds_;
    dayHintRow_ = hit;
    SGDays->setToolTip(Q(dayHint_));
  }
  // On every move the hint is shown at the cursor, or hidden off any row.
  if (dayHint_.empty()) QToolTip::hideText();
  else QToolTip::showText(QCursor::pos(), Q(dayHint_), SGDays);
}

void TFrmMain::SGResMouseMove(int y) {
  if (!SpbResInfo->isChecked() || resources_.empty()) return;
  int hit = -1;
  for (int r = 0; r < static_cast<int>(resources_.size()); ++r) {
    const QRect rect = SGRes->CellRect(6, r);
    // Every row is checked, and the last one containing y wins.
    if (!rect.isEmpty() && y >= rect.top() && y <= rect.bottom()) hit = r;
  }
  if (hit != resHintRow_) {
    resHint_ = hit < 0 ? std::string()
                       : ResourceHint(resources_[static_cast<size_t>(hit)], replace_,
                                      LblHourFormat->text().toStdString());
    SGRes->setToolTip(Q(resHint_));
    resHintRow_ = hit;
  }
  if (resHint_.empty()) QToolTip::hideText();
  else QToolTip::showText(QCursor::pos(), Q(resHint_), SGRes);
}

void TFrmMain::ShowInfo(const std::string& subject, const std::vector<std::string>& lines, QWidget* focus) {
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  // The subject is quoted in red, the lines follow in black, and focus moves afterwards.
  box.AddLine("\"" + Text(subject) + "\"", TNoteboxCall::clRed);
  for (const std::string& l : lines) box.AddLine(Text(l), TNoteboxCall::clBlack);
  box.InfoMessage(window(), box.GetText());
  if (focus) focus->setFocus(Qt::OtherFocusReason);
}

bool TFrmMain::Ask(const std::string& subject, const std::string& line) {
  TNoteboxCall& box = NoteboxCall();
  box.Clear();
  box.AddLine("\"" + Text(subject) + "\"", TNoteboxCall::clRed);
  box.AddLine(Text(line), TNoteboxCall::clBlack);
  // True only when the two-choice box returns 6.
  return box.SelMessage2(window(), box.GetText()) == 6;
}

void TFrmMain::BtnDetailSaveClick() {
  // CheckSave judges the counts of picked dates and resources and the editor's state. A refusal
  // names the control to focus.
  const auto refusal = CheckSave(selectedDates_.size(), selection_.Selected.size(), selection_.Editing);
  if (refusal) {
    QWidget* focus = refusal->FocusOn == TSaveRefusal::Focus::Days        ? static_cast<QWidget*>(SGDays)
                     : refusal->FocusOn == TSaveRefusal::Focus::Resources ? static_cast<QWidget*>(SGRes)
                                                                          : static_cast<QWidget*>(EdtST_TM);
    ShowInfo(refusal->Subject, refusal->Lines, focus);
    return;
  }
  std::vector<std::string> resIds;
  for (const TResourceRow& r : resources_)
    if (r.Selected) resIds.push_back(r.ResId);
  std::string error;
  bool saved = false;
  {
    // The scope ends before any error box, so the wait indicator is gone when it shows.
    THoldonScope wait(holdon_);
    saved = SaveDates(database_, selectedDates_, resIds, EdtDetailRemark->text().toStdString(), selection_.Editing,
                      clock_, error);
  }
  if (!saved) {
    ShowDbErrorText(this, error, replace_, kDbSubject);
    return;
  }
  // The stamp goes out before the reload, and the same days stay picked.
  PublishStamp(kResCalendarStamp, clock_.Now());
  ReloadKeepingDays();
}

void TFrmMain::BtnDetailDelClick() {
  if (selectedDates_.empty()) {
    const TSaveRefusal r = NoDateSelected();
    ShowInfo(r.Subject, r.Lines, SGDays);
    return;
  }
  std::vector<std::string> resIds;
  for (const TResourceRow& r : resources_)
    if (r.Selected) resIds.push_back(r.ResId);
  // With resources picked, the question is about them. With none, resIds stays empty and the
  // question names every resource of the picked dates.
  if (!resIds.empty()) {
    if (!Ask("選択日、選択リソースの稼働時間", "を削除します。よろしいですか？")) return;
  } else if (!Ask("選択日の全リソース稼働時間", "を削除します。よろしいですか？")) {
    // Only declining the all-resources question moves focus to the resource grid.
    SGRes->setFocus();
    return;
  }
  std::string error;
  if (!DeleteDates(database_, selectedDates_, resIds, error)) {
    ShowDbErrorText(this, error, replace_, kDbSubject);
    return;
  }
  PublishStamp(kResCalendarStamp, clock_.Now());
  ReloadKeepingDays();
}

}  // namespace mirelo::hoursentry
