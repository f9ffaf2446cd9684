// TJobGridControl: fills and paints a string grid with the rows of a work
// list (one row per lot, a fixed column with the order information, one
// column per work) and shows the hint of the work under the mouse. The
// actual-results screen and its work-number dialog each own one and pass
// their grid's draw-cell and mouse-move events to it. What the cells hold
// and show is worked out by logic/jobgrid.h; this class puts it into the
// grid and paints it.
#pragma once
#include <QPixmap>
#include <map>
#include <string>
#include <string_view>

#include "components/stringgrid.h"
#include "logic/jobgrid.h"
#include "model/worklist.h"

class QPainter;
class QWidget;

namespace mirelo {
class TImageList;
class TReplaceStrings;
}  // namespace mirelo

namespace mirelo::actuals {

class TJobGridControl {
 public:
  // The grid's figures as both owners set them.
  static constexpr int kDefaultRowHeight = 70;
  static constexpr int kDefaultColWidth = 160;
  static constexpr int kInfoColWidth = 240;
  static constexpr int kHeaderHeight = 28;

  // The background tiles of a normal, a selected, a fixed and a marked
  // cell; the hour format and the hint's date-time format; the status lamps
  // (0 not started, 1 in progress, 2 finished); the owner's replacement and
  // filter (its RES_ID is read when painting). All must outlive the object.
  struct TPictures {
    QPixmap Normal, Select, Fixed, Current;
  };
  TJobGridControl(TPictures pictures, std::string hourFormat, std::string hintTimeFormat, const TImageList& lamps,
                  const TReplaceStrings& replace, const TJoken& filter);

  // Sets the grid's own figures: owner drawing, default cell sizes, one
  // fixed row and column, the order-information column and header row.
  static void Setup(TStringGrid& grid);

  // ClearRows, CellPos emptied, one work column of width 0, no hint.
  void Clear(TStringGrid& grid);
  // Every data row loses texts and objects; one data row is left, height 0.
  static void ClearRows(TStringGrid& grid);
  // The hidden placeholder row of an empty grid gets the default height;
  // otherwise one more row.
  static void AddRow(TStringGrid& grid);

  // Puts the work list into the grid (call Clear first): the rows and
  // works as cell objects, the marks as cell texts, CellPos. The cell of
  // the wanted work (see TJobGridFill::Wanted), (0, 0) when none.
  TCellPos Fill(TStringGrid& grid, const TWorkManager& works, std::string_view spcId);

  // Paints one cell. `active`: the owner's active control (a selected cell
  // of the grid that is active gets the focus frame); `selectionShown`:
  // whether the selected cell gets the selection picture.
  void DrawCell(TStringGrid& grid, QPainter& painter, int col, int row, const QRect& rect, TGridDrawState state,
                const QWidget* active, bool selectionShown) const;

  std::string StatusText(int status) const { return texts_.StatusText(status); }

  // With `shown`: the grid's hint becomes the hint of the work under the
  // client point (empty elsewhere) and is shown there at once; without,
  // nothing happens.
  void ShowWorkHint(TStringGrid& grid, int x, int y, bool shown) const;

  const std::map<std::string, TCellPos>& CellPos() const { return cellPos_; }
  const TJobGridTexts& Texts() const { return texts_; }

 private:
  void DrawOrderInfo(QPainter& p, const TDrwData& row, const QRect& rect, const QRect& text, bool enabled) const;
  void DrawWork(QPainter& p, const TSpcData& work, const QRect& rect, const QRect& text, bool enabled) const;

  TPictures pictures_;
  const TImageList& lamps_;
  const TJoken& filter_;
  TJobGridTexts texts_;
  std::map<std::string, TCellPos> cellPos_;
};

}  // namespace mirelo::actuals
