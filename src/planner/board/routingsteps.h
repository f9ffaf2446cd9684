// The board's routing pane without its widgets: the steps of the selected
// job's lot, the captions of its order and order line, the width of the
// step columns and the texts of a step's cell.
#pragma once
#include <string>
#include <vector>

#include "core/datetimeex.h"

namespace mirelo {

class TDatabaseData;
class TLinkNode;

// Every job of the job's lot, finished ones included, in sequence order
// (from the first of the full sequence along its links); none for no job.
std::vector<TLinkNode*> RoutingJobs(TLinkNode* job);

// "受注番号 : " + ODR_ID, with "(" + PR_NM + ")" when the order has a
// product name; "図面番号 : " + DRW_ID likewise with the part name. The
// prefixes come in as the pane's labels give them.
struct TRoutingCaptions {
  std::string order;
  std::string line;
};
TRoutingCaptions RoutingCaptions(const TDatabaseData& data, const TLinkNode& job, const std::string& orderPrefix,
                                 const std::string& linePrefix);

// The step columns: 160 px while n of them fit the client width, else an
// equal share, but 100 px when that share is 100 or less (the grid
// scrolls). 0 for no step.
inline constexpr int kRoutingColumnWidth = 160;
inline constexpr int kRoutingMinColumnWidth = 100;
int RoutingColumnWidth(int steps, int clientWidth);

// A finished step is drawn in silver and cannot be selected.
bool RoutingStepSelectable(const TLinkNode& job);

struct TRoutingLabels {
  std::string noDispatch = "(未割付)";
  std::string start = "開始:";
  std::string end = "終了:";
  std::string spcId = "(%s)";
};
// The first line: RES_ID with "(" + REMARK + ")" when the resource has a
// remark, or the not-allocated wording; and its colour, the resource's
// display colour (black without a resource).
std::string RoutingResourceText(const TDatabaseData& data, const TLinkNode& job, const TRoutingLabels& labels);
int32_t RoutingResourceColor(const TDatabaseData& data, const TLinkNode& job);
// The body: start, end ("m月d日 hh:mm", the not-allocated wording when
// missing) and the job number, on three lines.
std::string RoutingBodyText(const TLinkNode& job, const TRoutingLabels& labels);

}  // namespace mirelo
