// The process table's page drawing on the grid of gridgeometry.h: the
// column-header row, a resource row with its day and night bands, and the
// labelled job bars in their lanes.
#pragma once
#include <string>
#include <vector>

#include "procrep/gridgeometry.h"
#include "reportframe/listlayout.h"

namespace mirelo::procrep {

// One job's bar: where it starts and ends, how far its label may reach, and
// what the label says.
struct TBar {
  int startX = 0;
  int endX = 0;
  int limitX = kPageWidth;
  std::string odrId, drwId, partName;
  int qty = 0;  // the order line's QTY_CT
  std::string spcId;
  int mnfCt = 0;
  int minutes = 0;  // MNF_CT x MNF_TM
  std::string remark;
  int dnFg = 0;
};

// The bar record: the comma text of its seventeen fields, and back.
std::string BarRecord(const TBar& bar);
TBar ParseBarRecord(const std::string& record);

// The label's two lines: order and order line; job, remark, quantity and
// whole hours ("%dH" of the minutes / 60).
std::string BarLine1(const TBar& bar);
std::string BarLine2(const TBar& bar);

class TListLayout : public report::TListLayoutBase {
 public:
  TListLayout();

  TGridGeometry Grid;

  void DrawHeader(report::TPageCanvas& canvas) const;
  void DrawResourceRow(report::TPageCanvas& canvas, bool lastRow, const std::string& resId,
                       const std::string& remark) const;
  void DrawBars(report::TPageCanvas& canvas, const std::vector<std::string>& bars);
};

}  // namespace mirelo::procrep
