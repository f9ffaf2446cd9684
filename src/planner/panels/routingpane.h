// TFrmB: the routing pane under the board: every step of the selected
// job's lot as one column, with its resource, start, end, job number, fix
// state, direction and completion. Clicking a step that is not finished
// selects it on the board. The steps, captions and column widths come from
// board/routingsteps.h.
#pragma once
#include <vector>

#include "panels/sidepanel.h"
#include "widgets/imagelist.h"

class QLabel;

namespace mirelo {

class TStringGrid;

class TFrmB : public TSidePanel {
 public:
  explicit TFrmB(TFrmMain& main);

  void SelectJob(QWidget* sender, TLinkNode* job) override;
  void ReloadPanel() override {}
  void RepaintPanel() override;

  void ShowRouting(TLinkNode* job);
  const std::vector<TLinkNode*>& Jobs() const { return jobs_; }
  TStringGrid* Grid() const { return SGMain; }
  QLabel* OrderLabel() const { return LblODR; }
  QLabel* LineLabel() const { return LblDRW; }

  void SGMainClick();

 private:
  void ClearColumns();
  void LayoutColumns();
  void SGMainDrawCell(QPainter& p, int col, int row, const QRect& rect, unsigned state);
  void DrawStep(QPainter& p, int col, const QRect& rect, unsigned state);
  void DrawArrows(QPainter& p, int col, const QRect& rect);

  TStringGrid* SGMain = nullptr;
  QLabel* LblODR = nullptr;
  QLabel* LblDRW = nullptr;
  TImageList ILArrow;
  std::vector<TLinkNode*> jobs_;
  bool filling_ = false;
};

}  // namespace mirelo
