// A small owner-drawn grid as the order and routing lists draw theirs: the
// pictures of glyphpack.so as cell textures, solid and dotted cell lines,
// a centred two-line header and product cell, status lamps. Kept as
// t/datahelpers/cells.png to look at; checked where the pixels tell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "components/gridhelpers.h"
#include "core/commatext.h"
#include "core/glyphmodule.h"
#include "testsupport.h"
#include "widgets/drawhelpers.h"
#include "widgets/imagelist.h"
#include "widgets/resourcebitmap.h"

namespace mirelo {
namespace {

// Header texts; SetCellByTitle below finds the columns by these same strings, so a change here
// must be made there too. The CRLF in the second title makes that header cell draw two lines.
const char* const kTitles[] = {"受注番号", "製品名\r\n　部品名", "数量", "状態"};

// Pictures for the draw callback. OnDrawCell captures this by reference, so it must outlive every
// paint of the grid; it is declared before the grid and so is destroyed after it.
struct TCellLook {
  QPixmap fixed, normal, select;
  TImageList lamps;
};

// The grid draws nothing of its own, because default drawing is turned off, so this is every
// cell's whole look. It fills the texture, sets the font, draws the column's content, and draws
// the lines last so the texture does not cover them.
void DrawCell(const TCellLook& look, TStringGrid& grid, QPainter& p, int col, int row, const QRect& rect,
              TGridDrawState state) {
  const bool header = row == 0;
  // Row 0 always takes the fixed texture, even when selected; other rows take the select texture
  // only when gdSelected is set.
  FillRectWithImage(p, rect, header ? look.fixed : (state & gdSelected) ? look.select : look.normal);
  p.setFont(FormFont(col == 1 && !header ? "ＭＳ Ｐゴシック" : "ＭＳ ゴシック", 12));
  p.setPen(Qt::black);
  // Text keeps a 2-pixel inset from each edge, so it does not touch the cell lines.
  const QRect text = rect.adjusted(2, 2, -2, -2);
  const std::string cell = grid.Cell(col, row);
  if (header) {
    DrawTextVCentered(p, text, cell, {}, DT_WORD_ELLIPSIS | DT_NOPREFIX | DT_CENTER);
  } else if (col == 1) {
    std::string lines;
    for (const std::string& item : FromCommaText(cell)) lines += (lines.empty() ? "" : "\r\n") + item;
    DrawTextVCentered(p, text, lines, {}, DT_WORD_ELLIPSIS | DT_NOPREFIX);
  } else if (col == 3) {
    // Empty becomes -1. Values 0 to 2 pick their own lamp; -1 or any other number, such as the "7"
    // of the fourth row, picks lamp 3. Non-numeric text would make std::stoi throw.
    const int value = cell.empty() ? -1 : std::stoi(cell);
    DrawFlagIcon(p, rect, look.lamps, value >= 0 && value <= 2 ? value : 3);
  } else {
    // Every other column is drawn on a single line; column 2, the quantity, is right-aligned.
    DrawTextVCentered(p, text, cell, {},
                      DT_WORD_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | (col == 2 ? unsigned(DT_RIGHT) : 0u));
  }
  const bool last = col == grid.ColCount() - 1;
  // Header cells and the last column get the second style solid; other data cells get it dotted,
  // which the test below sees as gaps in a cell's right edge.
  DrawCellLines(p, rect, Qt::SolidLine, header || last ? Qt::SolidLine : Qt::DotLine);
}

TEST(Cells, AnOwnerDrawnGridWithTexturesLinesTextsAndLamps) {
  TResourceBitmap glyphs;
  glyphs.SetModule(GetGlyphModule());
  TCellLook look;
  ASSERT_TRUE(glyphs.Get(look.fixed, "GRID_FIXED"));
  ASSERT_TRUE(glyphs.Get(look.normal, "GRID_NORMAL"));
  ASSERT_TRUE(glyphs.Get(look.select, "GRID_SELECT"));
  // The lamps are appended in status order, so index equals status. Each Get result is not
  // checked, so the count check below catches a lamp that failed to load.
  for (const char* lamp : {"ICON_SBULB", "ICON_YBULB", "ICON_GBULB", "ICON_RBULB"}) glyphs.Get(look.lamps, lamp);
  ASSERT_EQ(look.lamps.Count(), 4);

  TStringGrid grid;
  grid.SetColCount(4);
  grid.SetFixedCols(0);
  grid.SetDefaultRowHeight(28);
  // Row select makes gdSelected reach every cell of the focused row.
  grid.SetDefaultDrawing(false);
  grid.SetOptions(goRowSelect | goThumbTracking);
  grid.SetRowTexts(0, {std::begin(kTitles), std::end(kTitles)});
  grid.SetRowHeight(0, 36);
  const int widths[] = {90, 150, 50, 44};
  for (int c = 0; c < 4; ++c) grid.SetColWidth(c, widths[c]);
  grid.OnDrawCell = [&look](TStringGrid& g, QPainter& p, int col, int row, const QRect& rect, TGridDrawState s) {
    DrawCell(look, g, p, col, row, rect, s);
  };
  // The four-row check below holds only if GridReset leaves no data rows behind.
  GridReset(grid);
  const struct {
    const char *odr, *product, *qty, *sts;
  } rows[] = {{"A001", "軸受ユニット,　外輪", "1,200", "0"},
              {"A001", "軸受ユニット,　内輪", "600", "1"},
              {"B100", "シャフト,　本体", "35", "2"},
              {"C200", "ギア,　歯車", "8", "7"}};
  for (const auto& r : rows) {
    const int row = AddGridRow(grid);
    SetCellByTitle(grid, "受注番号", row, r.odr);
    SetCellByTitle(grid, "製品名\r\n　部品名", row, r.product);
    SetCellByTitle(grid, "数量", row, r.qty);
    SetCellByTitle(grid, "状態", row, r.sts);
  }
  ASSERT_EQ(GetGridDataRows(grid), 4);
  // This focuses row 2, which the texture check expects to be drawn selected and row 1 not.
  grid.FocusCell(0, 2);
  // Header 36 plus four rows of 28, plus 4 pixels, so every row is on screen.
  grid.resize(340, 36 + 4 * 28 + 4);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

  const QImage shot = grid.viewport()->grab().toImage();
  const std::string dir = test::FreshFolder("datahelpers");
  ASSERT_TRUE(shot.save(QString::fromStdString(dir + "cells.png")));

  // The selected row wears GRID_SELECT, the others GRID_NORMAL.
  const QImage select = look.select.toImage(), normal = look.normal.toImage();
  const QRect row1 = grid.CellRect(2, 1), row2 = grid.CellRect(2, 2);
  // The probe sits 3 pixels in, clear of the cell lines, and is compared with each texture's first
  // pixel.
  EXPECT_EQ(shot.pixelColor(row2.left() + 3, row2.top() + 3), select.pixelColor(0, 0));
  EXPECT_EQ(shot.pixelColor(row1.left() + 3, row1.top() + 3), normal.pixelColor(0, 0));
  // Dotted between data columns: the right line of a cell has gaps.
  const QRect product = grid.CellRect(1, 1);
  int dark = 0, light = 0;
  for (int y = product.top(); y < product.bottom(); ++y)
    (shot.pixelColor(product.right(), y).lightness() < 100 ? dark : light)++;
  EXPECT_GT(dark, 3);
  EXPECT_GT(light, 3);
  // Two lines in the product cell: ink in its upper and in its lower half.
  auto inkIn = [&shot](const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (shot.pixelColor(x, y).lightness() < 80) return true;
    return false;
  };
  // Shrunk past the lines and the text inset, so only text ink can be found.
  const QRect inner = product.adjusted(2, 2, -3, -3);
  EXPECT_TRUE(inkIn(QRect(inner.left(), inner.top(), inner.width(), inner.height() / 2)));
  EXPECT_TRUE(inkIn(QRect(inner.left(), inner.center().y(), inner.width(), inner.height() / 2)));
  // A lamp in every status cell, the unknown status with the fourth.
  for (int row = 1; row <= 4; ++row) {
    const QRect cell = grid.CellRect(3, row);
    // A drawn lamp makes the centre differ from the texture near the corner. Row 4, status 7,
    // checks the fourth lamp.
    EXPECT_NE(shot.pixelColor(cell.center()), shot.pixelColor(cell.left() + 2, cell.top() + 2)) << row;
  }
}

}  // namespace
}  // namespace mirelo
