// The grids of the data screens: columns found by their header captions
// wherever the user moved them, the one empty state (one hidden data row)
// that resetting, adding rows and counting agree on, and list items picked
// by their key.
#include "components/gridhelpers.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include "widgets/listselect.h"

namespace mirelo {
namespace {

using Strings = std::vector<std::string>;

TEST(GridHelpers, IndexOfTextIsExactAndFindsTheFirst) {
  EXPECT_EQ(IndexOfText({}, "a"), -1);
  EXPECT_EQ(IndexOfText({"受注番号", "図面番号", "受注番号"}, "受注番号"), 0);
  EXPECT_EQ(IndexOfText({"abc", "ABC"}, "ABC"), 1);
  EXPECT_EQ(IndexOfText({"abc"}, "Abc"), -1);
  EXPECT_EQ(IndexOfText({"数量", ""}, ""), 1);
}

class TitledGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.SetColCount(4);
    grid.SetRowCount(2);
    grid.SetFixedCols(0);
    grid.SetDefaultRowHeight(28);
    grid.SetRowTexts(0, {"受注番号", "図面番号", "製品名\r\n　部品名", "数量"});
    grid.OnClick = [this](TStringGrid&) { ++clicks; };
  }
  TStringGrid grid;
  int clicks = 0;
};

TEST_F(TitledGrid, CellsAreAddressedByTheirColumnsCaption) {
  SetCellByTitle(grid, "図面番号", 1, "D-1");
  SetCellByTitle(grid, "製品名\r\n　部品名", 1, "軸,　外輪");
  EXPECT_EQ(grid.RowTexts(1), (Strings{"", "D-1", "軸,　外輪", ""}));
  // The user moves the drawing number to the end: the caption still finds it.
  grid.MoveColumn(1, 3);
  EXPECT_EQ(GetCellByTitle(grid, "図面番号", 1), "D-1");
  SetCellByTitle(grid, "図面番号", 1, "D-2");
  EXPECT_EQ(grid.Cell(3, 1), "D-2");
  // An unknown caption (letter case counts) reads "" and writes nothing.
  SetCellByTitle(grid, "図番", 1, "x");
  SetCellByTitle(grid, "数量 ", 1, "x");
  EXPECT_EQ(grid.RowTexts(1), (Strings{"", "軸,　外輪", "", "D-2"}));
  EXPECT_EQ(GetCellByTitle(grid, "図番", 1), "");
}

TEST_F(TitledGrid, ResetAddAndCountAgreeOnTheEmptyState) {
  // A grid never reset shows its one row: it counts.
  EXPECT_EQ(GetGridDataRows(grid), 1);
  grid.SetRowCount(4);
  grid.SetCell(0, 3, "O3");
  grid.SetObject(1, 2, &clicks);
  grid.FocusCell(2, 3);
  clicks = 0;

  GridReset(grid);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Col(), grid.FixedCols());
  EXPECT_EQ(grid.Row(), grid.FixedRows());
  EXPECT_EQ(clicks, 1);  // the current cell moved by code, as a click
  EXPECT_EQ(grid.RowTexts(1), (Strings{"", "", "", ""}));
  EXPECT_EQ(grid.Object(1, 1), nullptr);
  EXPECT_EQ(grid.RowHeight(1), 0);
  EXPECT_EQ(grid.Cell(3, 0), "数量");
  EXPECT_EQ(GetGridDataRows(grid), 0);

  // The first row shows the hidden one again, later rows are appended.
  EXPECT_EQ(AddGridRow(grid), 1);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.RowHeight(1), 28);
  EXPECT_EQ(GetGridDataRows(grid), 1);
  EXPECT_EQ(AddGridRow(grid), 2);
  EXPECT_EQ(AddGridRow(grid), 3);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.RowHeight(3), 28);
  EXPECT_EQ(GetGridDataRows(grid), 3);

  // Reset again from a longer grid, and once more when already empty.
  GridReset(grid);
  GridReset(grid);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(GetGridDataRows(grid), 0);
}

TEST(ListSelect, TheItemWhoseFirstFieldIsTheKey) {
  QListWidget box;
  box.addItems({"G1,旋盤", "G2,フライス", "\"G 3\",研削", "", "G2,second"});
  box.setCurrentRow(0);
  SelectListItemByKey(box, "G2");
  EXPECT_EQ(box.currentRow(), 1);
  EXPECT_TRUE(box.item(1)->isSelected());
  SelectListItemByKey(box, "G 3");
  EXPECT_EQ(box.currentRow(), 2);
  // No item starts with the key: none stays selected.
  for (const char* key : {"g2", "G", "旋盤", ""}) {
    SelectListItemByKey(box, key);
    EXPECT_EQ(box.currentRow(), -1) << key;
    EXPECT_TRUE(box.selectedItems().isEmpty()) << key;
  }
}

}  // namespace
}  // namespace mirelo
