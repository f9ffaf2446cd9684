// TFrm2: the board's "一覧" panel, shown first: one row per lot with open
// jobs, with lamps for its status, its allocation and its due date, and a
// search field for order and order-line numbers. Clicking a row (or finding
// one) selects the lot's first open job on the board. The rows are the
// model board/orderlist.h builds once per reload; the grid holds no text
// per row and paints from the model.
#pragma once
#include "board/orderlist.h"
#include "panels/sidepanel.h"

class QLabel;

namespace mirelo {

class TActiveEdit;
class TPaintBox;
class TStringGrid;

class TFrm2 : public TSidePanel {
 public:
  explicit TFrm2(TFrmMain& main);

  void SelectJob(QWidget* sender, TLinkNode* job) override;
  void ReloadPanel() override;
  void RepaintPanel() override;

  const TOrderList& List() const { return list_; }
  TStringGrid* Grid() const { return SGMain; }
  TActiveEdit* FindEdit() const { return EdtFind; }
  QLabel* CountLabel() const { return LblDetailCount; }

  void SGMainClick();
  void EdtFindChange();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildTop();
  void BuildLegend();
  void FitColumns();
  void SGMainDrawCell(QPainter& p, int col, int row, const QRect& rect, unsigned state);
  void DrawIdCell(QPainter& p, int col, int index, const QRect& rect, bool selected);
  // The row of the selected job's lot becomes current, quietly.
  void MoveToLotOf(TLinkNode* job);

  TStringGrid* SGMain = nullptr;
  TActiveEdit* EdtFind = nullptr;
  QLabel* LblDetailCount = nullptr;
  TOrderList list_;
  bool busy_ = false;
};

}  // namespace mirelo
