/*
 * Shows and edits the company calendar one month at a time on a grid. The constructor loads the
 * pictures, builds the controls and sets up the grid's paint and mouse handlers. ShowMonth is the
 * one refresh path: it runs after navigation, after each save and when the calendar stamp moves,
 * and it fills table_ through calentry::LoadMonth. The cell paint handler draws each day's circle
 * and remark from table_. A save collects the selected days' REC_DT values from table_, plans the
 * statements with PlanSave, runs them with RunSave, and publishes kStamp only when they commit.
 */
#include "frmmain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

#include "components/activeedit.h"
#include "core/cp932.h"
#include "core/glyphmodule.h"
#include "core/textformat.h"
#include "widgets/dberrorbox.h"
#include "widgets/drawhelpers.h"
#include "widgets/formreplace.h"
#include "widgets/paintbox.h"

namespace mirelo::calentry {

namespace {

// The one stamp the form watches (through the TPluginForm base) and publishes after a committed
// save.
constexpr const char* kStamp = "M_CALENDAR_CHANGED";
// The remark field's limit in bytes, not characters; MemRemarkExit cuts text to this kind of
// limit.
constexpr int kRemarkBytes = 50;
// Font sizes are pixels; a point is 4/3 pixel on the screens' 96 dpi.
constexpr int kTwoPoints = 3;
// Three points are exactly 4 pixels; two points are 2.67 pixels, rounded up to 3.
constexpr int kThreePoints = 4;

// Both overloads give Qt text; literals are read as UTF-8.
QString Q(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The default QColor is invalid, so the label keeps its palette's text color unless a color is
// passed.
QLabel* NewLabel(QWidget* parent, const char* name, const char* caption, const QColor& color = QColor(),
                 bool bold = false) {
  auto* label = new QLabel(Q(caption), parent);
  label->setObjectName(name);
  if (color.isValid()) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
  }
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

// MRL_STARTOFWEEK as a whole number; 0 when missing or not a number.
int StartOfWeekValue(const std::string& text) {
  try {
    size_t used = 0;
    const int value = std::stoi(text, &used);
    // The number must use the whole text: "3x" parses 3 but gives 0, and so does "3 ". Empty or
    // out-of-range text throws inside stoi and also gives 0.
    return used == text.size() ? value : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

TFrmMain::TFrmMain(QWidget* parent, const TClock& clock)
    : TPluginForm(parent, {kStamp}, TReadingRule::Ignore), clock_(clock), replace_(&Store()) {
  setObjectName("TFrmMain");
  setFont(FormFont("ＭＳ Ｐゴシック", 12));
  resize(800, 600);
  killers_.SetKill(this);
  // Pictures load before the controls because SetupGrid hands these pixmaps to the grid. A missing
  // glyph library throws here and aborts the construction.
  LoadPictures();
  BuildControls();
  // ApplyToForm sees every control that BuildControls made. The month caption, set later in
  // SetupGrid, goes through Text instead.
  ApplyToForm(replace_, this);
  SetupGrid();
  SetActiveControl(SGCalendar);
}

TFrmMain::~TFrmMain() {
  // Undoes the SetKill made in the constructor, before any child is deleted.
  killers_.ResetKill();
  // The grid's handlers read the month table: the grid goes first.
  delete SGCalendar;
  SGCalendar = nullptr;
}

void TFrmMain::LoadPictures() {
  void* glyphs = GetGlyphModule();
  // The exception's message names the missing library.
  if (glyphs == nullptr) throw std::runtime_error("glyphpack.so");
  bitmaps_.SetModule(glyphs);
  bitmaps_.Get(ImgBack, "TOP_BACK");
  bitmaps_.Get(ImgNormal, "GRID_NORMAL");
  bitmaps_.Get(ImgSelect, "GRID_SELECT");
  bitmaps_.Get(ImgSunday, "GANTT_OUTRES");
  bitmaps_.Get(ImgSatday, "GANTT_SATDAY");
}

QPushButton* TFrmMain::Button(const char* name, const char* caption, const char* hint) {
  // Parented to the form; the caller adds the button to a layout.
  auto* button = new QPushButton(Q(caption), this);
  button->setObjectName(name);
  button->setToolTip(Q(hint));
  return button;
}

void TFrmMain::BuildControls() {
  // The background box is the form's first child: every control lies above it.
  PBBack = new TPaintBox(this);
  PBBack->setObjectName("PBBack");
  // Tiles ImgBack over the area being repainted. The box is kept out of the layouts and sized by
  // resizeEvent.
  PBBack->SetOnPaint([this](QPainter& p, const QRect& clip) { TileBitmap(p, clip, ImgBack); });

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(10, 8, 10, 8);
  root->setSpacing(6);

  auto* header = NewLabel(this, "Label4",
                          "貴社の休業日を登録します。行事予定や覚え書きなども登録することができます。"
                          "登録した内容は計画立案画面に反映されます。");
  header->setWordWrap(true);
  root->addWidget(header);

  auto* top = new QHBoxLayout;
  top->setSpacing(4);
  auto* monthBar = new QFrame(this);
  monthBar->setObjectName("PnlMonthBar");
  monthBar->setAutoFillBackground(true);
  monthBar->setPalette(QPalette(Qt::white, Qt::white));
  monthBar->setFrameShape(QFrame::Panel);
  monthBar->setFrameShadow(QFrame::Sunken);
  auto* bar = new QHBoxLayout(monthBar);
  bar->setContentsMargins(10, 4, 10, 4);
  bar->setSpacing(16);
  PnlSelectedMonth = new QLabel(monthBar);
  PnlSelectedMonth->setObjectName("PnlSelectedMonth");
  PnlSelectedMonth->setFont(FormFont("ＭＳ Ｐゴシック", 24));
  bar->addWidget(PnlSelectedMonth);
  auto* guide = new QVBoxLayout;
  guide->setSpacing(2);
  guide->addWidget(
      NewLabel(monthBar, "Label3", "日にちを選択（クリック）し、右下の休業日または営業日ボタンを押してください。"));
  guide->addWidget(
      NewLabel(monthBar, "Label5", "ドラッグで複数の日付を同時に選択することができます。", ColorOf(clRed)));
  bar->addLayout(guide);
  bar->addStretch(1);
  top->addWidget(monthBar, 1);
  BtnPrevYear = Button("BtnPrevYear", "<< 前年", "前年の同月を表示します");
  BtnPrevMonth = Button("BtnPrevMonth", "<< 前月", "前月を表示します");
  BtnThisMonth = Button("BtnThisMonth", "今日", "今日を表示します");
  BtnNextMonth = Button("BtnNextMonth", "次月 >>", "次月を表示します");
  BtnNextYear = Button("BtnNextYear", "次年 >>", "次年の同月を表示します");
  for (QPushButton* b : {BtnPrevYear, BtnPrevMonth, BtnThisMonth, BtnNextMonth, BtnNextYear}) {
    // Narrow enough to leave the month bar its guidance whole.
    b->setFixedSize(70, 30);
    top->addWidget(b, 0, Qt::AlignBottom);
    // Each of the five buttons passes itself, and BtnPrevYearClick tells them apart by pointer.
    QObject::connect(b, &QPushButton::clicked, this, [this, b] { BtnPrevYearClick(b); });
  }
  root->addLayout(top);

  SGCalendar = new TCalendarGrid(this, clock_);
  SGCalendar->setObjectName("SGCalendar");
  SGCalendar->setToolTip(Q("休業日や営業日に設定する日または覚え書きを書き込みたい日を選択してください"));
  // A stretch of 1 gives the grid all the spare height.
  root->addWidget(SGCalendar, 1);

  auto* info = new QHBoxLayout;
  info->setSpacing(6);
  LblSelectedDate = NewLabel(this, "LblSelectedDate", "", QColor(), true);
  info->addWidget(LblSelectedDate, 1);
  info->addWidget(NewLabel(this, "Label1", "月間営業日"));
  // The "--" placeholders stay until the first successful LoadMonth; a failed load keeps whatever
  // the labels last showed.
  LblBusinessDayCount = NewLabel(this, "LblBusinessDayCount", "-- 日", ColorOf(clBlue), true);
  LblBusinessDayCount->setMinimumWidth(50);
  info->addWidget(LblBusinessDayCount);
  info->addSpacing(12);
  info->addWidget(NewLabel(this, "Label2", "月間休業日"));
  LblHolidayCount = NewLabel(this, "LblHolidayCount", "-- 日", ColorOf(clRed), true);
  LblHolidayCount->setMinimumWidth(50);
  info->addWidget(LblHolidayCount);
  root->addLayout(info);

  auto* input = new QHBoxLayout;
  input->setSpacing(6);
  input->addWidget(NewLabel(this, "LblRemark", "備考"));
  EdtRemark = new TActiveEdit(this);
  EdtRemark->setObjectName("EdtRemark");
  EdtRemark->SetMaxBytes(kRemarkBytes);
  EdtRemark->SetActiveColor(ColorOf(clInfoBk));
  EdtRemark->SetActiveFontColor(ColorOf(clBlack));
  EdtRemark->setToolTip(Q("行事や予定などを覚え書きとして入力してください"));
  input->addWidget(EdtRemark, 1);
  BtnHoliday = Button("BtnHoliday", "休業日", "選択されている日を休業日に設定します");
  BtnBusinessDay = Button("BtnBusinessDay", "営業日", "選択されている日を営業日に設定します");
  BtnSave = Button("BtnSave", "保存", "入力内容を保存します");
  // Hidden, but still connected: its handler saves the remark alone.
  BtnSave->setVisible(false);
  for (QPushButton* b : {BtnHoliday, BtnBusinessDay}) {
    b->setMinimumSize(90, 30);
    input->addWidget(b);
    // Both buttons share BtnHolidayClick, which sets HOL_FG from the sender.
    QObject::connect(b, &QPushButton::clicked, this, [this, b] { BtnHolidayClick(b); });
  }
  input->addWidget(BtnSave);
  QObject::connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
  root->addLayout(input);
  PBBack->lower();
}

void TFrmMain::SetupGrid() {
  TCalendarGrid& g = *SGCalendar;
  g.setFont(FormFont("ＭＳ ゴシック", 12));
  g.SetDayNameKind(dnkJapaneseShort);
  g.SetRowZeroHeight(24);
  g.CalDoubleBuffered = true;
  g.CalStopDrawCellCellText = true;
  g.CalVerticalTitleLineStyle = g.CalHorizontalTitleLineStyle = Qt::SolidLine;
  g.CalVerticalCellLineStyle = g.CalHorizontalCellLineStyle = Qt::DotLine;
  g.ColSelectedBackColor = ColorOf(clInfoBk);
  g.ColSelectedOutOfMonthBackColor = QColor(151, 230, 204);
  // A missing or non-numeric MRL_STARTOFWEEK value gives 0.
  g.SetStartOfWeek(StartOfWeekValue(Store().FindValue("MRL_STARTOFWEEK")));
  g.SetWeekdayCellBackBitmap(ImgNormal);
  g.SetWeekdayTitleBackBitmap(ImgNormal);
  g.SetSelectedBackBitmap(ImgSelect);
  g.SetSelectedOutOfMonthBackBitmap(ImgSelect);
  g.SetOutOfMonthBackBitmap(ImgBack);
  g.SetSaturdayTitleBackBitmap(ImgSatday);
  g.SetSaturdayCellBackBitmap(ImgSatday);
  g.SetSundayTitleBackBitmap(ImgSunday);
  g.SetSundayCellBackBitmap(ImgSunday);
  g.OnDrawCellCell = [this](TStringGrid&, QPainter& p, TDateTimeEx date, int col, int row, QRect& rect,
                            TGridDrawState state) { SGCalendarDrawCellCell(p, date, col, row, rect, state); };
  // A press shows the cached remark only, so a press or drag never reads the database. The read
  // happens once, on the click.
  g.OnMouseDown = [this](TStringGrid&, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    dragging_ = true;
    ShowRemark(true);
  };
  // The selection text follows the mouse only while the button is held.
  g.OnMouseMove = [this](TStringGrid&, Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {
    if (dragging_) ShowSelection();
  };
  g.OnMouseUp = [this](TStringGrid&, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { dragging_ = false; };
  g.OnClick = [this](TStringGrid&) {
    ShowSelection();
    ShowRemark(false);
  };
  // Today is selected here, but its data is read only when ShowMonth first runs, on the stamp
  // check.
  g.SetSelectedDate(clock_.Now());
  PnlSelectedMonth->setText(Q(g.CalDate().FormatString(Text("yyyy'年'm'月'"))));
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  TPluginForm::resizeEvent(event);
  PBBack->setGeometry(rect());
}

// The list of moved stamps is not looked at; any move reloads the whole month.
void TFrmMain::StampsMoved(const std::vector<std::string>& /*moved*/) { ShowMonth(); }

// The table loads before the grid is invalidated, so the repaint draws the new data. The stamp is
// marked seen only after every step.
void TFrmMain::ShowMonth() {
  PnlSelectedMonth->setText(Q(SGCalendar->CalDate().FormatString(Text("yyyy'年'm'月'"))));
  LoadMonth();
  SGCalendar->InvalidateGrid();
  ShowSelection();
  ShowRemark(false);
  MarkStampsSeen();
}

void TFrmMain::LoadMonth() {
  const TCalendarGrid& g = *SGCalendar;
  const TDateTimeEx month = g.CalDate();
  TMonthCounts counts;
  std::string error;
  // The table spans 42 days starting at the grid's cell in column 0, row 1. Holidays are counted
  // only between the month's first and last day, given as day numbers.
  if (!calentry::LoadMonth(database_, g.GetDate(0, 1).DayNumber(), g.FirstOfMonth(month).DayNumber(),
                           g.LastOfMonth(month).DayNumber(), table_, counts, error)) {
    // The counts keep what they showed: the box says that this month failed.
    ShowDbErrorText(this, error, replace_, "");
    return;
  }
  // %2d pads the count to two characters, so 8 shows as " 8 日".
  LblHolidayCount->setText(Q(Format(Text("%2d 日"), {counts.holidays})));
  LblBusinessDayCount->setText(Q(Format(Text("%2d 日"), {counts.BusinessDays()})));
}

void TFrmMain::ShowSelection() {
  const std::string day = SGCalendar->GetSelectedDate().FormatString(Text("yyyy'年'm'月'd'日 ('aaa')'"));
  // With several days selected, the label also says which day's remark the field shows.
  LblSelectedDate->setText(Q(SGCalendar->SelectMultiDay()
                                 ? Format(Text("複数選択 (表示している備考は %s のものです)"), {day})
                                 : day));
}

void TFrmMain::ShowRemark(bool cachedOnly) {
  const int col = SGCalendar->Col(), row = SGCalendar->Row();
  // Starts from the cached record. After a database read, only a found row replaces the table
  // entry.
  TMCalendarRecord record = table_.Get(col, row);
  if (!cachedOnly) {
    std::string holFg, error;
    const TDayRead read = ReadDay(database_, record.RecDt, record, holFg, error);
    // A failed read shows the error, but the field still gets the cached remark.
    if (read == TDayRead::Failed) ShowDbErrorText(this, error, replace_, "");
    if (read == TDayRead::Row) table_.Set(col, row, record);
  }
  EdtRemark->setText(Q(record.Remark));
}

void TFrmMain::UpdateRecord(bool remarkOnly, int holFg, const std::string& remark) {
  std::vector<std::string> days;
  const TGridRect s = SGCalendar->Selection();
  for (int r = s.top; r <= s.bottom; ++r)
    for (int c = s.left; c <= s.right; ++c) days.push_back(table_.Get(c, r).RecDt);
  try {
    const TAuditInfo audit = TAuditInfo::Make("TFrmMain::UpdateRecord", "MainUnit", clock_.Now());
    std::vector<std::string> statements;
    std::string error;
    // PlanSave reads every day before anything is written, so a failed read runs no statement at
    // all.
    if (!PlanSave(database_, days, remarkOnly, holFg, remark, audit, statements, error)) {
      ShowDbErrorText(this, error, replace_, "");
    } else if (!RunSave(database_, statements, error)) {
      ShowDbErrorText(this, error, replace_, "指定された日");
    } else {
      // The stamp is published only after the commit, which lets other modules and this form's
      // StampsMoved reload.
      PublishStamp(kStamp, clock_.Now());
    }
  } catch (const std::exception& e) {
    ShowDbErrorText(this, e.what(), replace_, "");
  }
  // Reloads the month from the database, so the grid shows what is actually stored, even after a
  // failure.
  ShowMonth();
  SGCalendar->setFocus();
}

void TFrmMain::BtnHolidayClick(QPushButton* sender) {
  // Holiday gives HOL_FG 1 and business day gives 0. The remark field's text is written too,
  // replacing the remark of every selected day.
  UpdateRecord(false, sender == BtnHoliday ? 1 : 0, EdtRemark->text().toStdString());
}

// The 0 passed here reaches only days that have no row yet. Such a day gets a new row with HOL_FG
// 0 when the remark is not empty.
void TFrmMain::BtnSaveClick() { UpdateRecord(true, 0, EdtRemark->text().toStdString()); }

void TFrmMain::BtnPrevYearClick(QPushButton* sender) {
  TCalendarGrid& g = *SGCalendar;
  if (sender == BtnPrevYear) {
    g.PrevYear();
  } else if (sender == BtnPrevMonth) {
    g.PrevMonth();
  } else if (sender == BtnThisMonth) {
    g.SetSelectedDate(clock_.Now());
  } else if (sender == BtnNextMonth) {
    g.NextMonth();
  } else if (sender == BtnNextYear) {
    g.NextYear();
  } else {
    // An unknown sender returns without reloading.
    return;
  }
  ShowMonth();
}

void TFrmMain::MemRemarkExit(TActiveEdit* edit) {
  // A MaxBytes of 0 means no byte limit is set, and the edit's character limit is used instead.
  const int limit = edit->MaxBytes() > 0 ? edit->MaxBytes() : edit->maxLength();
  edit->setText(Q(CutTextBytes(edit->text().toStdString(), limit)));
}

void TFrmMain::SGCalendarDrawCellCell(QPainter& p, TDateTimeEx date, int col, int row, const QRect& rect,
                                      TGridDrawState state) {
  const QColor textColor = p.pen().color();
  // Layout of a cell: a 2 px inset, a 22x20 day number box at its top left, and the remark below.
  // For a cell at (0,0) sized 100x80, the inner rect ends at (97,77) and the number box bottom is
  // 21. The remark box then starts at row 24 and is 54 high, which ends it at row 77.
  const QRect inner = rect.adjusted(2, 2, -2, -2);
  const QRect numberBox(inner.left(), inner.top(), 22, 20);
  const QRect remarkBox(inner.left(), numberBox.bottom() + 1 + 2, inner.width(),
                        inner.bottom() - (numberBox.bottom() + 2));

  // The dotted focus frame is drawn only while the grid itself has focus, and it stops 2 px short
  // of the right and bottom edges.
  if ((state & gdFocused) != 0 && SGCalendar->hasFocus()) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(textColor, 1, Qt::DotLine));
    p.drawRect(QRect(rect.left(), rect.top(), rect.width() - 2, rect.height() - 2));
    p.restore();
  }

  const TMCalendarRecord& record = table_.Get(col, row);
  const bool inMonth = SGCalendar->InThisMonth(date);
  if (record.HolFg == 1) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // Circle color: gray when the grid is disabled, red for days of this month, and dark red for
    // the days of neighbouring months.
    const QColor circle = !SGCalendar->isEnabled() ? ColorOf(clGray) : inMonth ? ColorOf(clRed) : QColor(150, 50, 50);
    p.setPen(QPen(circle, p.pen().widthF() + 1));
    // The circle goes around the number box grown by 1 px. The half-pixel inset keeps the
    // antialiased stroke inside that square.
    p.drawEllipse(QRectF(numberBox.adjusted(-1, -1, 1, 1)).adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
  }

  p.save();
  QFont number = SGCalendar->font();
  const bool today = date.DayNumber() == clock_.Now().DayNumber();
  // Today's number is 4 px larger, italic and underlined; other days are 3 px larger.
  number.setPixelSize(number.pixelSize() + (today ? kThreePoints : kTwoPoints));
  number.setBold(true);
  number.setItalic(today);
  number.setUnderline(today);
  p.setFont(number);
  p.setPen(textColor);
  p.drawText(numberBox, Qt::AlignCenter | Qt::TextSingleLine, Q(Format("%2d", {date.Parts().day})));
  p.restore();

  // Nothing is drawn when there is no remark or no room below the number. Clipping keeps wrapped
  // text inside the remark box.
  if (record.Remark.empty() || remarkBox.height() <= 0) return;
  p.save();
  p.setFont(FormFont("ＭＳ Ｐゴシック", SGCalendar->font().pixelSize()));
  p.setPen(textColor);
  p.setClipRect(remarkBox, Qt::IntersectClip);
  p.drawText(remarkBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Q(record.Remark));
  p.restore();
}

}  // namespace mirelo::calentry
