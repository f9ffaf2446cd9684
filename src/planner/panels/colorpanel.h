// TFrm3: the board's "色" panel: the thirteen colours the board paints
// with, each with a button that opens a colour dialog. A chosen colour is
// stored at once in its settings row (board/ganttcolors.h), in the shared
// value the board reads at its start, and in the board's colours, and the
// board is repainted.
#pragma once
#include <QRect>
#include <functional>

#include "panels/sidepanel.h"

namespace mirelo {

class TStringGrid;

class TFrm3 : public TSidePanel {
 public:
  explicit TFrm3(TFrmMain& main);

  void SelectJob(QWidget*, TLinkNode*) override {}
  void ReloadPanel() override {}
  void RepaintPanel() override;

  // The colour of item `row` (1 to 13) as the board paints it.
  int32_t ItemColor(int row) const;
  // Stores the colour of item `row` and puts it into the board's colours;
  // a failure keeps the previous colour and says why. True when stored.
  bool UpdateColor(int row, int32_t color);
  // The button of a colour cell.
  static QRect ButtonRect(const QRect& cell);
  TStringGrid* Grid() const { return SGMain; }

 private:
  void FitColumns();
  void SGMainDrawCell(QPainter& p, int col, int row, const QRect& rect, unsigned state);
  void SGMainMouseDown(int x, int y);
  void SGMainMouseUp(int x, int y);

  TStringGrid* SGMain = nullptr;
  int held_ = 0;  // the row whose button is held down
  QRect heldRect_;
};

}  // namespace mirelo
