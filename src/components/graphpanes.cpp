/*
 * Builds the Qt pieces the graph forms share, each made with the given pane, form or owner as its
 * parent so that Qt deletes it with that parent. LoadGraphPictures comes first, since GraphPane
 * takes the background picture it loads. The other helpers then fill the panes with captions,
 * count labels, self-drawn grids, the reload button, the exclusive basis buttons and legend
 * entries.
 */
#include "components/graphpanes.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <stdexcept>

#include "components/legendshape.h"
#include "components/speedbutton.h"
#include "components/stringgrid.h"
#include "core/glyphmodule.h"
#include "widgets/resourcebitmap.h"

namespace mirelo {

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// Throws before SetModule and any Get, so all four pixmaps are left untouched when the glyph
// module is missing.
void LoadGraphPictures(TResourceBitmap& bitmaps, QPixmap& back, QPixmap& normal, QPixmap& select, QPixmap& fixed) {
  void* glyphs = GetGlyphModule();
  if (glyphs == nullptr) throw std::runtime_error("glyphpack.so");
  bitmaps.SetModule(glyphs);
  bitmaps.Get(back, "TOP_BACK");
  bitmaps.Get(normal, "GRID_NORMAL");
  bitmaps.Get(select, "GRID_SELECT");
  bitmaps.Get(fixed, "GRID_FIXED");
}

// The picture becomes the Window brush, which Qt tiles over the pane; autoFillBackground makes Qt
// paint that brush. A null picture keeps the inherited palette.
QWidget* GraphPane(QWidget* form, const char* name, const QPixmap& back) {
  auto* pane = new QWidget(form);
  pane->setObjectName(name);
  pane->setAutoFillBackground(true);
  QPalette pal = pane->palette();
  if (!back.isNull()) pal.setBrush(QPalette::Window, QBrush(back));
  pane->setPalette(pal);
  return pane;
}

// Hidden at once: labels placed in it hold their texts without ever being shown.
QWidget* HiddenPane(QWidget* form) {
  auto* pane = new QWidget(form);
  pane->setObjectName("PnlDummy");
  pane->hide();
  return pane;
}

QLabel* HiddenCaption(QWidget* hidden, const char* name, const char* text) {
  auto* label = new QLabel(Q(text), hidden);
  label->setObjectName(name);
  return label;
}

// adjustSize sizes the label to its text now, since callers such as LegendEntry only move it by
// its top-left corner.
QLabel* PaneCaption(QWidget* pane, const char* name, const char* text) {
  auto* label = new QLabel(Q(text), pane);
  label->setObjectName(name);
  label->adjustSize();
  return label;
}

QLabel* UnderlinedCaption(QWidget* pane, const char* name, const char* text) {
  auto* label = new QLabel(Q(text), pane);
  label->setObjectName(name);
  QFont font = label->font();
  font.setUnderline(true);
  label->setFont(font);
  label->adjustSize();
  return label;
}

// Vertical centring is always added to the horizontal alignment the caller passes.
QLabel* CountLabel(QWidget* pane, const char* name, Qt::Alignment align) {
  auto* label = new QLabel(pane);
  label->setObjectName(name);
  label->setAlignment(align | Qt::AlignVCenter);
  return label;
}

// Two rows with one of them fixed leave a header row and one body row. Default drawing is off, so
// the cells show only what is painted for them. The filter goes on the viewport, not the grid, so
// it gets the viewport's events.
TStringGrid* GraphGrid(QWidget* pane, QObject* filter, const char* name, const char* hint, int cols, int colWidth,
                       int rowHeight) {
  auto* grid = new TStringGrid(pane);
  grid->setObjectName(name);
  grid->setToolTip(Q(hint));
  grid->SetColCount(cols);
  grid->SetRowCount(2);
  grid->SetFixedCols(0);
  grid->SetFixedRows(1);
  grid->SetDefaultColWidth(colWidth);
  grid->SetDefaultRowHeight(rowHeight);
  grid->SetDefaultDrawing(false);
  grid->SetOptions(goRowSelect | goThumbTracking);
  grid->viewport()->installEventFilter(filter);
  return grid;
}

QPushButton* ShowButton(QWidget* pane) {
  auto* button = new QPushButton(Q("再読込"), pane);
  button->setObjectName("BtnShow");
  button->setToolTip(Q("指定された条件で集計を表示します"));
  return button;
}

// The lambda captures by reference but runs only inside this call; connect keeps its own copy of
// `clicked`, which each of the three buttons calls when clicked.
TBasisButtons BasisButtons(QWidget* pane, QObject* owner, const std::function<void()>& clicked) {
  auto button = [&](const char* name, const char* caption, const char* hint) {
    QToolButton* b = SpeedButton(pane, name, caption, hint);
    QObject::connect(b, &QToolButton::clicked, owner, clicked);
    return b;
  };
  TBasisButtons buttons;
  buttons.All = button("SpbAll", "すべて", "すべての項目を表示します");
  buttons.Budget = button("SpbBudget", "予算", "入力された予算ベースでの表示を行います");
  buttons.Charge = button("SpbCharge", "チャージ", "チャージベースでの表示を行います");
  // The group is parented to `owner` and is exclusive by default; All is checked only after all
  // three buttons are in it.
  auto* group = new QButtonGroup(owner);
  for (QToolButton* b : {buttons.All, buttons.Budget, buttons.Charge}) group->addButton(b);
  buttons.All->setChecked(true);
  return buttons;
}

QFrame* LegendBox(QWidget* pane) {
  auto* box = new QFrame(pane);
  box->setObjectName("LegendFrame");
  box->setFrameShape(QFrame::Box);
  return box;
}

// The shape is 33 x 9 and 3 pixels below y; the caption starts 5 pixels past its right end. With x
// = 10 and y = 20 the shape covers 10..42 and 23..31, and the caption sits at (48, 20).
TLegendShape* LegendEntry(QWidget* box, const char* name, TColor color, const char* captionName, const char* caption,
                          int x, int y) {
  auto* shape = new TLegendShape(box, QBrush(ColorOf(color)));
  shape->setObjectName(name);
  shape->setGeometry(x, y + 3, 33, 9);
  PaneCaption(box, captionName, caption)->move(x + 38, y);
  return shape;
}

}  // namespace mirelo
