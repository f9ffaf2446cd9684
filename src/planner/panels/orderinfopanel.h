// TFrm1: the board's "情報" panel: the order and the order line of the
// selected job, from the cache, in two owner-drawn grids. It changes
// nothing. What it shows is worked out by board/orderinfo.h.
#pragma once
#include "panels/sidepanel.h"

namespace mirelo {

class TStringGrid;

class TFrm1 : public TSidePanel {
 public:
  explicit TFrm1(TFrmMain& main);

  void SelectJob(QWidget* sender, TLinkNode* job) override;
  void ReloadPanel() override {}
  void RepaintPanel() override;

  void ShowJob(TLinkNode* job);
  TStringGrid* Grid() const { return SGMain; }
  TStringGrid* DetailGrid() const { return SGDetail; }

 private:
  TStringGrid* BuildGrid(QWidget* parent, const char* name, int rows, const char* hint);
  void FillTitles(TStringGrid& grid, const std::vector<const char*>& items, const char* codes);
  void FitColumns(TStringGrid& grid);
  void SGMainDrawCell(TStringGrid& grid, QPainter& p, int col, int row, const QRect& rect, unsigned state);
  void ClearValues();

  TStringGrid* SGMain = nullptr;
  TStringGrid* SGDetail = nullptr;
  bool busy_ = false;
};

}  // namespace mirelo
