// The pieces the graph forms build alike: panes on the "TOP_BACK" picture,
// the grid pictures, hidden caption labels whose texts the cells draw,
// underlined titles and count labels over the grids, the bar grids, the
// "再読込" button, the basis buttons and the legend entries.
#pragma once
#include <QPixmap>
#include <functional>

#include "widgets/drawhelpers.h"

class QFrame;
class QLabel;
class QObject;
class QPushButton;
class QToolButton;
class QWidget;

namespace mirelo {

class TLegendShape;
class TResourceBitmap;
class TStringGrid;

// The pane background and the grid cells' pictures, from the glyph module;
// throws when the module is missing.
void LoadGraphPictures(TResourceBitmap& bitmaps, QPixmap& back, QPixmap& normal, QPixmap& select, QPixmap& fixed);

// A pane of the form filled with its background picture.
QWidget* GraphPane(QWidget* form, const char* name, const QPixmap& back);
// The hidden pane that holds the captions the cells draw (replaceable texts).
QWidget* HiddenPane(QWidget* form);
QLabel* HiddenCaption(QWidget* hidden, const char* name, const char* text);

// A label sized to its text; underlined as a grid's title.
QLabel* PaneCaption(QWidget* pane, const char* name, const char* text);
QLabel* UnderlinedCaption(QWidget* pane, const char* name, const char* text);
// An empty label for "n 件" counts.
QLabel* CountLabel(QWidget* pane, const char* name, Qt::Alignment align);

// A grid that draws itself: one fixed row, rows selected whole; its viewport
// reports its resizes to `filter`.
TStringGrid* GraphGrid(QWidget* pane, QObject* filter, const char* name, const char* hint, int cols, int colWidth,
                       int rowHeight);

// "再読込" with the graphs' hint.
QPushButton* ShowButton(QWidget* pane);

// "すべて", "予算", "チャージ": exclusive, "すべて" down.
struct TBasisButtons {
  QToolButton* All = nullptr;
  QToolButton* Budget = nullptr;
  QToolButton* Charge = nullptr;
};
TBasisButtons BasisButtons(QWidget* pane, QObject* owner, const std::function<void()>& clicked);

// The boxed legend and one entry of it: the shape at (x, y + 3), its
// caption 38 pixels to the right.
QFrame* LegendBox(QWidget* pane);
TLegendShape* LegendEntry(QWidget* box, const char* name, TColor color, const char* captionName, const char* caption,
                          int x, int y);

}  // namespace mirelo
