// TStringGrid: the one string grid of every screen. Cells hold texts (UTF-8)
// and an object pointer each; leading rows and columns can be fixed (never
// scrolled, never current); the screens draw cells themselves through
// OnDrawCell, select whole rows, move columns and rows by dragging their
// fixed cells, and hide a row by giving it the height 0. Geometry (layout and
// hit-testing) lives in TGridLayout; this class keeps the contents, the
// current cell and the user's input, and paints.
//
// Coordinates are those of the grid's client area, viewport(). Scrolling goes
// by whole columns and rows: LeftCol and TopRow are the first scrolled cells
// shown after the fixed ones.
#pragma once
#include <QAbstractScrollArea>
#include <functional>
#include <string>
#include <vector>

#include "components/gridlayout.h"

class QPainter;

namespace mirelo {

enum TGridOption : unsigned {
  goFixedVertLine = 1u << 0,  // lines between fixed columns
  goFixedHorzLine = 1u << 1,  // lines between fixed rows
  goVertLine = 1u << 2,       // lines between scrolled columns
  goHorzLine = 1u << 3,       // lines between scrolled rows
  goRangeSelect = 1u << 4,    // a block of cells can be selected (shift, dragging)
  goRowSelect = 1u << 5,      // the whole row is selected; Col stays FixedCols
  goRowMoving = 1u << 6,      // rows are moved by dragging their fixed cell
  goColMoving = 1u << 7,      // columns are moved by dragging their fixed cell
  goThumbTracking = 1u << 8,  // the view follows the scroll bar's thumb while it is dragged
};
using TGridOptions = unsigned;
constexpr TGridOptions kDefaultGridOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;

enum TGridDrawStateFlag : unsigned {
  gdSelected = 1u << 0,  // in the selection (never a fixed cell)
  gdFocused = 1u << 1,   // the current cell while the grid has the focus
  gdFixed = 1u << 2,     // in a fixed row or column
};
using TGridDrawState = unsigned;

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TStringGrid : public QAbstractScrollArea {
  Q_OBJECT
  // Read through the meta-object system, since our classes do not cross a
  // module boundary: a test or a tool beside the module that made the grid
  // reads it by name.
  Q_PROPERTY(int colCount READ ColCount)
  Q_PROPERTY(int rowCount READ RowCount)
  Q_PROPERTY(int fixedCols READ FixedCols)
  Q_PROPERTY(int fixedRows READ FixedRows)
  Q_PROPERTY(int col READ Col)
  Q_PROPERTY(int row READ Row)
  Q_PROPERTY(int topRow READ TopRow)
  Q_PROPERTY(int leftCol READ LeftCol)

 public:
  // 5 x 5 cells, one fixed column and row, cells 64 x 24, lines 1 pixel,
  // kDefaultGridOptions, default drawing on, both scroll bars as needed.
  explicit TStringGrid(QWidget* parent = nullptr);

  // ---- Size and layout
  int ColCount() const { return layout_.Cols().Count(); }
  int RowCount() const { return layout_.Rows().Count(); }
  // At least 1. Columns or rows added get the default extent and empty cells;
  // those dropped lose their texts and objects. When the count does not
  // exceed the fixed count, the fixed count becomes count - 1. The current
  // cell moves back into the grid silently.
  void SetColCount(int count);
  void SetRowCount(int count);
  int FixedCols() const { return layout_.Cols().Fixed(); }
  int FixedRows() const { return layout_.Rows().Fixed(); }
  // False, nothing changed, unless 0 <= fixed < count.
  bool SetFixedCols(int fixed);
  bool SetFixedRows(int fixed);
  int DefaultColWidth() const { return defaultColWidth_; }
  int DefaultRowHeight() const { return defaultRowHeight_; }
  // Sets every column's width (every row's height) to the new default.
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  int ColWidth(int col) const { return layout_.Cols().Extent(col); }
  int RowHeight(int row) const { return layout_.Rows().Extent(row); }
  // A width or height of 0 hides the column or row (negative counts as 0).
  void SetColWidth(int col, int width);
  void SetRowHeight(int row, int height);
  int GridLineWidth() const { return lineWidth_; }
  void SetGridLineWidth(int width);
  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions options);
  // With default drawing the grid fills each cell and writes its text before
  // OnDrawCell runs; without it, OnDrawCell alone paints the cell.
  bool DefaultDrawing() const { return defaultDrawing_; }
  void SetDefaultDrawing(bool on);
  void SetScrollBars(TScrollStyle style);

  // ---- Contents. Outside the grid reads give "" and nullptr, writes do
  // nothing. Objects are not owned.
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, const std::string& text);  // repaints the cell, also for the same text
  void* Object(int col, int row) const;
  void SetObject(int col, int row, void* object);
  // The texts of a row from column 0; setting puts `texts` from column 0,
  // empties the cells after them and drops texts past the last column.
  // Objects stay as they are.
  std::vector<std::string> RowTexts(int row) const;
  void SetRowTexts(int row, const std::vector<std::string>& texts);
  // Empties the texts and objects of a row.
  void ClearRow(int row);

  // ---- The current cell, always a cell outside the fixed rows and columns
  int Col() const { return current_.col; }
  int Row() const { return current_.row; }
  // Moves the current cell when the value differs (see FocusCell).
  void SetCol(int col);
  void SetRow(int row);
  // Makes the cell current unless it is fixed, outside the grid or refused by
  // OnSelectCell; scrolls it into view; collapses the selection onto it. With
  // goRowSelect the column becomes FixedCols. OnClick runs when the current
  // cell changed. True when the cell is current afterwards.
  bool FocusCell(int col, int row);
  // The selected block: the current cell, with goRowSelect its whole row
  // from FixedCols, with goRangeSelect the block up to the anchor cell.
  TGridRect Selection() const;
  // Selects a block: its top-left cell becomes the anchor, its bottom-right
  // cell current (without goRangeSelect only that cell). No events.
  void SetSelection(const TGridRect& block);

  // ---- Scrolling (OnTopLeftChanged runs on every change)
  int TopRow() const { return layout_.Rows().First(); }
  int LeftCol() const { return layout_.Cols().First(); }
  void SetTopRow(int row);  // clamped to what can be scrolled
  void SetLeftCol(int col);
  // Scrolled rows (columns) from TopRow (LeftCol) that show completely.
  int VisibleRowCount() const { return layout_.Rows().FullyVisibleCount(); }
  int VisibleColCount() const { return layout_.Cols().FullyVisibleCount(); }

  // ---- Geometry, pure: no events
  // The client rectangle of a cell; a null rectangle when it is not visible.
  QRect CellRect(int col, int row) const { return layout_.CellRect(col, row); }
  // The cell under a client point, each axis -1 where no cell is.
  TGridCoord MouseToCell(const QPoint& point) const { return layout_.CellAt(point); }
  const TGridLayout& Layout() const { return layout_; }

  // The same for the meta-object system: a cell's text, its rectangle, a
  // column's width and a row's height.
  Q_INVOKABLE QString cellText(int col, int row) const { return QString::fromStdString(Cell(col, row)); }
  Q_INVOKABLE QRect cellRect(int col, int row) const { return CellRect(col, row); }
  Q_INVOKABLE int colWidth(int col) const { return ColWidth(col); }
  Q_INVOKABLE int rowHeight(int row) const { return RowHeight(row); }

  // ---- Moving (what a drag does): texts, objects and the extent move with
  // the column (row); the current cell follows its contents. Then
  // OnColumnMoved (OnRowMoved) runs.
  void MoveColumn(int from, int to);
  void MoveRow(int from, int to);

  // ---- Repainting
  void InvalidateCell(int col, int row);
  void InvalidateRow(int row);
  void InvalidateGrid();

  // ---- Events. Each runs after the grid's own handling of the input.
  // Paints one cell: the painter has the grid's font, a black pen and a brush
  // of the grid's background colour; its state is restored after each cell.
  std::function<void(TStringGrid&, QPainter&, int col, int row, const QRect&, TGridDrawState)> OnDrawCell;
  // Asked before a cell becomes current; set `allowed` to false to refuse.
  std::function<void(TStringGrid&, int col, int row, bool& allowed)> OnSelectCell;
  // A click on a scrolled cell (at the release of the button), or a change of
  // the current cell by keyboard or code.
  std::function<void(TStringGrid&)> OnClick;
  std::function<void(TStringGrid&)> OnDblClick;
  std::function<void(TStringGrid&, int from, int to)> OnColumnMoved;
  std::function<void(TStringGrid&, int from, int to)> OnRowMoved;
  std::function<void(TStringGrid&)> OnTopLeftChanged;
  std::function<void(TStringGrid&)> OnEnter;
  std::function<void(TStringGrid&)> OnExit;
  std::function<void(TStringGrid&, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseDown;
  std::function<void(TStringGrid&, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseUp;
  std::function<void(TStringGrid&, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)> OnMouseMove;
  // Runs first; setting `handled` stops the grid from scrolling (by three
  // rows per notch; the wheel never changes the current cell).
  std::function<void(TStringGrid&, int delta, bool& handled)> OnMouseWheel;
  // Runs first; setting `key` to 0 stops the grid's own handling.
  std::function<void(TStringGrid&, int& key, Qt::KeyboardModifiers)> OnKeyDown;

 protected:
  // Paints one cell (default drawing, then OnDrawCell); a component built on
  // the grid overrides it.
  virtual void DrawCell(QPainter& painter, int col, int row, const QRect& rect, TGridDrawState state);
  // Whether the cell may become current (asks OnSelectCell).
  virtual bool SelectCell(int col, int row);

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  enum class Drag { None, Selecting, ColMoving, RowMoving };

  bool MoveCurrent(int col, int row, bool moveAnchor);
  void Click();
  void Relayout();
  void SyncScrollBars();
  void ScrollTo(int left, int top);
  void PaintLines(QPainter& p, const std::vector<TAxisCell>& cols, const std::vector<TAxisCell>& rows);
  void PaintMoveMark(QPainter& p);
  void DefaultDraw(QPainter& p, int col, int row, const QRect& rect, TGridDrawState state);
  TGridDrawState StateOf(int col, int row) const;
  TGridCoord CellForDrag(const QPoint& pos) const;
  void HandlePress(QMouseEvent* event);
  bool MoveByKey(int key, Qt::KeyboardModifiers modifiers);
  void ClampCurrent();

  TGridLayout layout_;
  std::vector<std::vector<std::string>> texts_;  // [row][col]
  std::vector<std::vector<void*>> objects_;      // [row][col]
  TGridOptions options_ = kDefaultGridOptions;
  bool defaultDrawing_ = true;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  int lineWidth_ = 1;
  TGridCoord current_{1, 1};
  TGridCoord anchor_{1, 1};
  Drag drag_ = Drag::None;
  int moveFrom_ = -1;
  int moveTo_ = -1;
  bool syncing_ = false;
};

// Empties every row after the fixed ones (texts and objects), leaves
// FixedRows + 1 rows and makes (FixedCols, FixedRows) current.
void GridClear(TStringGrid& grid);

// Row 0 gets the titles of the comma text from column 0; the columns get the
// widths of the comma text of whole numbers, in order. Items past the last
// column are ignored; cells of row 0 past the titles become empty. False at
// the first width that is not a whole number, the widths before it applied.
bool SetGridWidth(TStringGrid& grid, const std::string& titles, const std::string& widths);

}  // namespace mirelo
