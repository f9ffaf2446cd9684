// The string grid driven as a user drives it (QTest on the offscreen
// platform): owner-drawn cells, row selection, dragging columns and rows,
// scrolling; and its hit-test called directly, without any event.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <map>
#include <set>

#include "components/stringgrid.h"
#include "testsupport.h"

using namespace mirelo;

namespace {

using Cell = std::pair<int, int>;

// The static local makes FreshFolder run once per process, so every screenshot goes to the same
// folder.
std::string Shots() {
  static const std::string dir = test::FreshFolder("stringgrid");
  return dir;
}

// Thirty rows of 20 and six columns of 60 overflow the 320 by 240 window, so there is room to
// scroll. Each cell holds "col,row", so a moved cell shows where it came from.
class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(320, 240);
    grid = new TStringGrid(&window);
    grid->setGeometry(0, 0, 320, 240);
    // Without a frame, the grid's geometry carries no frame width around the viewport.
    grid->setFrameShape(QFrame::NoFrame);
    grid->SetDefaultColWidth(60);
    grid->SetDefaultRowHeight(20);
    grid->SetColCount(6);
    grid->SetRowCount(30);
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int c = 0; c < grid->ColCount(); ++c) grid->SetCell(c, r, std::to_string(c) + "," + std::to_string(r));
    window.show();
    // Grabs and mouse events below need a window that is already shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // Mouse events, wheel events and grabs go to the viewport, whose coordinates are those of
  // CellRect.
  QWidget* Client() { return grid->viewport(); }
  QPoint Centre(int col, int row) { return grid->CellRect(col, row).center(); }

  // Press on one cell, move with the button held to another, release there.
  void Drag(Cell from, Cell to) {
    QPoint a = Centre(from.first, from.second), b = Centre(to.first, to.second);
    QTest::mousePress(Client(), Qt::LeftButton, {}, a);
    // The move is built by hand, so that it reports the left button as held, which a drag depends
    // on.
    QMouseEvent move(QEvent::MouseMove, b, Client()->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Client(), &move);
    QTest::mouseRelease(Client(), Qt::LeftButton, {}, b);
  }

  // This is the product of the visible rows and columns: fixed cells are in it, while hidden cells
  // and cells past the client are not.
  std::set<Cell> VisibleCells() {
    std::set<Cell> cells;
    for (const TAxisCell& r : grid->Layout().Rows().Visible())
      for (const TAxisCell& c : grid->Layout().Cols().Visible()) cells.insert({c.index, r.index});
    return cells;
  }

  QWidget window;
  TStringGrid* grid = nullptr;
};

}  // namespace

TEST_F(GridTest, OwnerDrawnCellsArePaintedOncePerPaint) {
  // With default drawing off, only OnDrawCell paints the cells, so the handler sees every painted
  // cell.
  grid->SetDefaultDrawing(false);
  grid->SetOptions(kDefaultGridOptions | goRowSelect);
  grid->SetRowHeight(3, 0);  // a hidden row is never painted
  // With goRowSelect, making row 4 current selects the whole of that row.
  grid->FocusCell(2, 4);
  std::map<Cell, int> seen;
  std::map<Cell, TGridDrawState> states;
  grid->OnDrawCell = [&](TStringGrid& g, QPainter& p, int c, int r, const QRect& rect, TGridDrawState state) {
    ++seen[{c, r}];
    states[{c, r}] = state;
    EXPECT_EQ(rect, g.CellRect(c, r));
    QColor back = (state & gdFixed) ? QColor(0xdd, 0xdd, 0xdd) : (state & gdSelected) ? QColor(0xb8, 0xd4, 0xf5) : Qt::white;
    p.fillRect(rect, back);
    p.drawText(rect.adjusted(3, 0, 0, 0), Qt::AlignVCenter, QString::fromStdString(g.Cell(c, r)));
  };

  // The grab paints the client and runs the handler during the call, so seen holds the counts of
  // this one paint.
  QPixmap shot = Client()->grab();
  shot.save(QString::fromStdString(Shots() + "owner_drawn.png"));
  std::set<Cell> painted;
  for (const auto& [cell, count] : seen) {
    painted.insert(cell);
    EXPECT_EQ(count, 1) << cell.first << "," << cell.second;
  }
  EXPECT_EQ(painted, VisibleCells());
  EXPECT_FALSE(seen.count(Cell{1, 3})) << "hidden row";
  auto state = [&](int c, int r) { return states[Cell{c, r}]; };
  // Fixed cells get exactly gdFixed, even in the selected row.
  EXPECT_EQ(state(0, 4), gdFixed);
  EXPECT_EQ(state(3, 0), gdFixed);
  EXPECT_TRUE(state(1, 4) & gdSelected);
  EXPECT_TRUE(state(5, 4) & gdSelected) << "the whole row";
  EXPECT_FALSE(state(2, 5) & gdSelected);
  // Sampling near the top of a selected cell checks that the handler's fill reached the image.
  EXPECT_EQ(shot.toImage().pixelColor(Centre(3, 4).x(), grid->CellRect(3, 4).top() + 2), QColor(0xb8, 0xd4, 0xf5));

  seen.clear();
  grid->SetTopRow(12);
  Client()->grab().save(QString::fromStdString(Shots() + "owner_drawn_scrolled.png"));
  for (const auto& [cell, count] : seen) EXPECT_EQ(count, 1);
  EXPECT_TRUE(seen.count(Cell{0, 0})) << "the fixed row stays";
  EXPECT_TRUE(seen.count(Cell{2, 12}));
  // Row 11 is the row just above the new top row of 12.
  EXPECT_FALSE(seen.count(Cell{2, 11})) << "scrolled out";
}

TEST_F(GridTest, RowSelectByMouseAndKeyboard) {
  grid->SetOptions(kDefaultGridOptions | goRowSelect);
  int clicks = 0;
  std::vector<Cell> asked;
  grid->OnClick = [&](TStringGrid&) { ++clicks; };
  grid->OnSelectCell = [&](TStringGrid&, int c, int r, bool& allowed) {
    asked.push_back({c, r});
    // Row 7 is refused, which the keyboard and mouse steps below rely on.
    allowed = r != 7;
  };

  // The click lands in column 3, but row select keeps column 1 current and selects all the
  // scrolled columns of row 5.
  QTest::mouseClick(Client(), Qt::LeftButton, {}, Centre(3, 5));
  EXPECT_EQ(grid->Row(), 5);
  EXPECT_EQ(grid->Col(), grid->FixedCols()) << "row select keeps the first scrolled column current";
  EXPECT_EQ(grid->Selection(), (TGridRect{1, 5, 5, 5}));
  EXPECT_EQ(clicks, 1);
  ASSERT_FALSE(asked.empty());
  // OnSelectCell is asked with the column that was clicked, not with the column kept current.
  EXPECT_EQ(asked.back(), (Cell{3, 5}));

  QTest::mouseClick(Client(), Qt::LeftButton, {}, Centre(0, 8));
  EXPECT_EQ(grid->Row(), 5) << "a fixed cell is never current";
  EXPECT_EQ(clicks, 1);

  grid->setFocus();
  // A key that moves the current row fires OnClick, as a click does.
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(grid->Row(), 6);
  EXPECT_EQ(clicks, 2);
  // Row 7 is refused, and the grid does not skip past it to row 8.
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(grid->Row(), 6) << "row 7 refused";
  EXPECT_EQ(clicks, 2);
  QTest::mouseClick(Client(), Qt::LeftButton, {}, Centre(2, 7));
  EXPECT_EQ(grid->Row(), 6) << "refused by mouse as well";

  grid->SetRow(9);
  EXPECT_EQ(grid->Row(), 9);
  int before = clicks;
  grid->SetRow(9);
  EXPECT_EQ(clicks, before) << "no change, no click";
  grid->SetRow(0);
  EXPECT_EQ(grid->Row(), 9) << "code cannot make a fixed row current either";

  int doubles = 0;
  grid->OnDblClick = [&](TStringGrid& g) {
    ++doubles;
    EXPECT_EQ(g.Row(), 10) << "the first click of the two selected the row";
  };
  // A real double click: press and release, then the second press as a
  // double click.
  QTest::mouseClick(Client(), Qt::LeftButton, {}, Centre(2, 10));
  QTest::mouseDClick(Client(), Qt::LeftButton, {}, Centre(2, 10));
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(grid->Row(), 10);
}

TEST_F(GridTest, DraggedColumnMovesWithItsContents) {
  // goColMoving lets a title be dragged to move its column; goFixedHorzLine is left out here.
  grid->SetOptions(goFixedVertLine | goColMoving | goRowSelect | goThumbTracking);
  grid->SetRowTexts(0, {"#", "A", "B", "C", "D", "E"});
  int marker = 0;
  // The marker and the width of 80 check that a column's objects and width travel with it.
  grid->SetObject(1, 2, &marker);
  grid->SetColWidth(1, 80);
  std::vector<std::string> events;
  Cell moved{-1, -1};
  grid->OnMouseDown = [&](TStringGrid&, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { events.push_back("down"); };
  grid->OnMouseUp = [&](TStringGrid&, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { events.push_back("up"); };
  grid->OnColumnMoved = [&](TStringGrid&, int from, int to) {
    events.push_back("moved");
    moved = {from, to};
  };

  // Column 1 is taken out and inserted at 3, so B and C shift left one place.
  Drag({1, 0}, {3, 0});
  EXPECT_EQ(events, (std::vector<std::string>{"down", "moved", "up"})) << "the mouse-up handler sees the move";
  EXPECT_EQ(moved, (Cell{1, 3}));
  EXPECT_EQ(grid->RowTexts(0), (std::vector<std::string>{"#", "B", "C", "A", "D", "E"}));
  EXPECT_EQ(grid->Cell(3, 5), "1,5");
  EXPECT_EQ(grid->Object(3, 2), &marker);
  EXPECT_EQ(grid->ColWidth(3), 80);
  EXPECT_EQ(grid->ColWidth(1), 60);

  events.clear();
  // A press and release on the same title, with no move between them, does not fire OnColumnMoved.
  QTest::mouseClick(Client(), Qt::LeftButton, {}, Centre(2, 0));
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"})) << "a click on a title moves nothing";

  grid->SetOptions(goFixedVertLine | goRowSelect);
  events.clear();
  Drag({1, 0}, {4, 0});
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"})) << "without column moving";
}

TEST_F(GridTest, DraggedRowMovesAndTheCurrentRowFollows) {
  grid->SetOptions(goFixedHorzLine | goRowMoving | goRowSelect);
  grid->FocusCell(1, 2);
  Cell moved{-1, -1};
  grid->OnRowMoved = [&](TStringGrid&, int from, int to) { moved = {from, to}; };
  // The drag starts on the fixed column of row 2, where a row is picked up for moving.
  Drag({0, 2}, {0, 4});
  EXPECT_EQ(moved, (Cell{2, 4}));
  EXPECT_EQ(grid->Cell(0, 4), "0,2");
  // Row 3 shifted up into the place that row 2 left.
  EXPECT_EQ(grid->Cell(0, 2), "0,3");
  EXPECT_EQ(grid->Row(), 4) << "the current row moved with its contents";
}

TEST_F(GridTest, HitTestingIsAPureFunction) {
  // Four columns of 60 with their lines end at x 243, so x 250 lies past the last column.
  grid->SetColCount(4);  // narrower than the client
  int events = 0;
  grid->OnClick = [&](TStringGrid&) { ++events; };
  grid->OnSelectCell = [&](TStringGrid&, int, int, bool&) { ++events; };
  grid->OnTopLeftChanged = [&](TStringGrid&) { ++events; };
  struct {
    QPoint at;
    TGridCoord cell;
  } cases[] = {
      {{10, 5}, {0, 0}},    {{65, 25}, {1, 1}},  {{60, 25}, {0, 1}},    // the line after a column is its own
      {{250, 25}, {-1, 1}}, {{-3, 25}, {-1, 1}}, {{65, 2000}, {1, -1}},  // past the cells
  };
  for (const auto& c : cases) EXPECT_EQ(grid->MouseToCell(c.at), c.cell) << c.at.x() << "," << c.at.y();
  EXPECT_EQ(grid->CellRect(1, 1), QRect(61, 21, 60, 20));
  // Neither MouseToCell nor CellRect fires any handler.
  EXPECT_EQ(events, 0);

  // The handler is cleared so that scrolling from code below does not add to the count.
  grid->OnTopLeftChanged = nullptr;
  grid->SetTopRow(10);
  grid->SetRowHeight(11, 0);
  EXPECT_EQ(grid->MouseToCell({65, 25}), (TGridCoord{1, 10}));
  // Row 10 spans 21..40 and its line is at 41. Hidden row 11 takes no space, so row 12 starts at
  // 42 and y 45 hits it.
  EXPECT_EQ(grid->MouseToCell({65, 45}), (TGridCoord{1, 12})) << "a hidden row is never hit";
  EXPECT_TRUE(grid->CellRect(1, 5).isNull()) << "scrolled out";
  EXPECT_TRUE(grid->CellRect(1, 11).isNull()) << "hidden";
  EXPECT_EQ(events, 0);
}

TEST_F(GridTest, ScrollingFollowsTheThumbOnlyWithThumbTracking) {
  int changes = 0;
  grid->OnTopLeftChanged = [&](TStringGrid&) { ++changes; };
  QScrollBar* bar = grid->verticalScrollBar();
  grid->SetOptions(kDefaultGridOptions);
  // Without goThumbTracking, moving the slider while it is held down does not scroll. Releasing it
  // then scrolls once, to the slider's position.
  bar->setSliderDown(true);
  bar->setSliderPosition(10);
  EXPECT_EQ(grid->TopRow(), 1) << "not while the thumb is dragged";
  bar->setSliderDown(false);
  EXPECT_EQ(grid->TopRow(), 10);
  EXPECT_EQ(changes, 1);

  grid->SetOptions(kDefaultGridOptions | goThumbTracking);
  bar->setSliderDown(true);
  // With goThumbTracking, the top row follows the thumb at once. The release then adds no change,
  // because the row is already 5.
  bar->setSliderPosition(5);
  EXPECT_EQ(grid->TopRow(), 5);
  bar->setSliderDown(false);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(grid->TopRow(), bar->value());
  // The bar's range is kept equal to the layout's scroll limit.
  EXPECT_EQ(bar->maximum(), grid->Layout().Rows().MaxFirst());
}

TEST_F(GridTest, WheelScrollsTheViewNotTheCurrentRow) {
  grid->FocusCell(1, 2);
  auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(50, 50), Client()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Client(), &e);
  };
  // One notch down (-120) moves the top row from 1 to 4 and leaves the current row alone.
  wheel(-120);
  EXPECT_EQ(grid->TopRow(), 4);
  EXPECT_EQ(grid->Row(), 2);
  // A handler that sets handled takes the wheel away from the grid.
  grid->OnMouseWheel = [](TStringGrid&, int, bool& handled) { handled = true; };
  wheel(-120);
  EXPECT_EQ(grid->TopRow(), 4) << "the screen took the wheel";
}

TEST_F(GridTest, CountsFixedCellsAndTheCurrentCellStayConsistent) {
  grid->FocusCell(4, 20);
  // Shrinking below the current row clamps it to the last row left, row 2.
  grid->SetRowCount(3);
  EXPECT_EQ(grid->Row(), 2) << "moved back into the grid";
  grid->SetRowCount(5);
  EXPECT_EQ(grid->Cell(1, 3), "") << "dropped rows come back empty";
  EXPECT_EQ(grid->Cell(1, 2), "1,2");
  // Five fixed rows in a grid of five rows are refused, and the count stays at 1.
  EXPECT_FALSE(grid->SetFixedRows(5));
  EXPECT_EQ(grid->FixedRows(), 1);
  grid->SetRowCount(1);
  EXPECT_EQ(grid->FixedRows(), 0) << "at least one scrolled row";
  // A column count of 0 is raised to 1, and the fixed columns drop to 0.
  grid->SetColCount(0);
  EXPECT_EQ(grid->ColCount(), 1);
  EXPECT_EQ(grid->FixedCols(), 0);
  EXPECT_EQ(grid->Cell(9, 9), "");
  // Reads outside the grid give an empty text or null, and writes outside it are ignored.
  grid->SetCell(9, 9, "x");  // outside: ignored
  EXPECT_EQ(grid->Object(9, 9), nullptr);
}

TEST_F(GridTest, DefaultDrawingShowsTextsAndTheSelection) {
  grid->SetOptions(kDefaultGridOptions | goRowSelect);
  grid->FocusCell(1, 3);
  QImage shot = Client()->grab().toImage();
  shot.save(QString::fromStdString(Shots() + "default_drawing.png"));
  const QRect selected = grid->CellRect(4, 3);
  // The sample is taken 2 pixels in from the bottom right, away from the grid lines and the
  // left-aligned text. The selected fill is the palette's Highlight, and fixed cells use Button.
  EXPECT_EQ(shot.pixelColor(selected.right() - 2, selected.bottom() - 2), grid->palette().color(QPalette::Highlight));
  const QRect fixed = grid->CellRect(0, 3);
  EXPECT_EQ(shot.pixelColor(fixed.right() - 2, fixed.bottom() - 2), grid->palette().color(QPalette::Button));
}
