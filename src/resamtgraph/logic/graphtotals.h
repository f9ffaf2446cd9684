// The sums behind the amount graph by resource, without widgets: the grand
// total and the totals per aggregation group of the groups picked in the
// list, the totals per resource of the groups chosen in the total grid, the
// totals per order of the chosen resource, each level with its axis maxima
// on the three bases, and which rows each grid gets.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/cp932less.h"
#include "model/resourceprice.h"

namespace mirelo::resamtgraph {

// Which amounts the bars show: both bases, the charge basis or the
// input-value (budget) basis.
enum class TBasis { All, Charge, Budget };

// The largest value of a grid on each basis, at 60 x yen.
struct TAxisMaxima {
  double All = 0;
  double Charge = 0;
  double Budget = 0;
  double Of(TBasis basis) const;
  // Raised (never lowered) to the record's budgets and actuals in the period.
  void Raise(const TPriceData& record);
  // x 1.05, so that the longest bar ends short of the axis end.
  void Widen();
};

using TTotals = std::map<std::string, TPriceData, TCp932Less>;

// Whether a record shows actual work in the period (charge basis).
bool HasActual(const TPriceData& record);

enum TGridLevel { kTotalGrid = 0, kResourceGrid = 1, kOrderGrid = 2 };

struct TGraphTotals {
  TPriceData GrandTotal;
  TTotals GroupTotals;     // TTL_ID
  TTotals ResourceTotals;  // RES_ID
  TTotals OrderTotals;     // ODR_ID
  TAxisMaxima Maxima[3];   // by TGridLevel

  // Empties everything.
  void Clear();
  // The selected groups (in list order) into the grand total and the group
  // totals; the other levels are emptied.
  void SumGroups(const TPrice& price, const std::vector<std::string>& selected);
  // The groups of the total grid's rows that have actual work, in the order
  // of `selected`.
  std::vector<std::string> TotalRows(const std::vector<std::string>& selected) const;
  // Every resource of the chosen groups (a resource in two groups adds
  // both); the order level is emptied.
  void SumResources(const TPrice& price, const std::vector<std::string>& chosen);
  // The resources with actual work that are in-house, in display order.
  std::vector<std::string> ResourceRows(const std::vector<std::string>& inHouse) const;
  // Every order of the resource in the chosen groups.
  void SumOrders(const TPrice& price, const std::vector<std::string>& chosen, const std::string& resource);
  // Every order total, in key order, with or without work.
  std::vector<std::string> OrderRows() const;

  // The record of a row: the entry under the key, else zeros.
  static const TPriceData& Entry(const TTotals& totals, const std::string& key);
};

}  // namespace mirelo::resamtgraph
