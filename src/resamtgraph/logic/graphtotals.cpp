/*
 * Sums the price model's group, resource and order cells into three levels for the graph's grids.
 * SumGroups empties everything, SumResources empties the resource and order levels, and SumOrders
 * empties only the order level, so the calls go top-down and each lower level is rebuilt whenever
 * a higher one is. After each sum, that level's axis maxima are raised over its records and then
 * widened. The row lists keep the group and resource records with actual work on the charge basis,
 * while every order is listed.
 */
#include "graphtotals.h"

#include <algorithm>

namespace mirelo::resamtgraph {

namespace {

// Adds the in-period and unplanned in-period amounts of one block; it is used for the actual
// blocks as well as the budgets.
double Budget(const TPriceBlock& block) { return block.InPeriod + block.UnplannedInPeriod; }

}  // namespace

// All is also the answer for any value outside the switch.
double TAxisMaxima::Of(TBasis basis) const {
  switch (basis) {
    case TBasis::Charge:
      return Charge;
    case TBasis::Budget:
      return Budget;
    case TBasis::All:
      break;
  }
  return All;
}

// For example, charge budget 100, charge result 80 + 40 = 120, input budget 90 and input result
// 110 give All 120, Charge 120 and Budget 110; the Budget basis holds the input values.
void TAxisMaxima::Raise(const TPriceData& record) {
  const double p = ::mirelo::resamtgraph::Budget(record.ChargeBudget);
  const double a = ::mirelo::resamtgraph::Budget(record.ChargeResult);
  const double pi = ::mirelo::resamtgraph::Budget(record.InputBudget);
  const double ai = ::mirelo::resamtgraph::Budget(record.InputResult);
  All = std::max({All, p, a, pi, ai});
  Charge = std::max({Charge, p, a});
  Budget = std::max({Budget, pi, ai});
}

void TAxisMaxima::Widen() {
  // Zero stays zero, and 120 becomes 126; for a negative value the product is smaller, so max
  // keeps the value as it is.
  for (double* m : {&All, &Charge, &Budget}) *m = std::max(*m, *m * 1.05);
}

bool HasActual(const TPriceData& record) {
  // Only the charge result is looked at, so a record with input-value actuals alone gets no row.
  return record.ChargeResult.InPeriod > 0 || record.ChargeResult.UnplannedInPeriod > 0;
}

void TGraphTotals::Clear() { *this = TGraphTotals{}; }

void TGraphTotals::SumGroups(const TPrice& price, const std::vector<std::string>& selected) {
  Clear();
  for (const std::string& group : selected) {
    const auto g = price.Groups.find(group);
    // A picked group that is missing from the model gets no entry.
    if (g == price.Groups.end()) continue;
    // operator[] creates a zero entry for every picked group that the model has, even one without
    // orders.
    TPriceData& total = GroupTotals[group];
    for (const auto& [resource, orders] : g->second)
      for (const auto& [order, cell] : orders) TPriceControl::AddToTotals(GrandTotal, total, cell);
  }
  // The total grid's axis comes from the grand total alone.
  Maxima[kTotalGrid].Raise(GrandTotal);
  Maxima[kTotalGrid].Widen();
}

std::vector<std::string> TGraphTotals::TotalRows(const std::vector<std::string>& selected) const {
  std::vector<std::string> rows;
  for (const std::string& group : selected) {
    const auto t = GroupTotals.find(group);
    if (t != GroupTotals.end() && HasActual(t->second)) rows.push_back(group);
  }
  return rows;
}

void TGraphTotals::SumResources(const TPrice& price, const std::vector<std::string>& chosen) {
  ResourceTotals.clear();
  OrderTotals.clear();
  Maxima[kResourceGrid] = {};
  Maxima[kOrderGrid] = {};
  for (const std::string& group : chosen) {
    const auto g = price.Groups.find(group);
    if (g == price.Groups.end()) continue;
    for (const auto& [resource, orders] : g->second) {
      TPriceData& total = ResourceTotals[resource];
      for (const auto& [order, cell] : orders) {
        // AddToTotals wants two totals; the second is discarded, so only the resource total grows.
        // A resource in two chosen groups adds up across both.
        TPriceData scratch;
        TPriceControl::AddToTotals(total, scratch, cell);
      }
      // This runs after each group's orders are added, so the maximum covers the resource's total
      // at that point.
      Maxima[kResourceGrid].Raise(total);
    }
  }
  Maxima[kResourceGrid].Widen();
}

std::vector<std::string> TGraphTotals::ResourceRows(const std::vector<std::string>& inHouse) const {
  std::vector<std::string> rows;
  // Rows follow the order of inHouse, and a resource missing from inHouse gets no row even when it
  // has work.
  for (const std::string& resource : inHouse) {
    const auto t = ResourceTotals.find(resource);
    if (t != ResourceTotals.end() && HasActual(t->second)) rows.push_back(resource);
  }
  return rows;
}

void TGraphTotals::SumOrders(const TPrice& price, const std::vector<std::string>& chosen,
                             const std::string& resource) {
  OrderTotals.clear();
  Maxima[kOrderGrid] = {};
  for (const std::string& group : chosen) {
    const auto g = price.Groups.find(group);
    if (g == price.Groups.end()) continue;
    const auto r = g->second.find(resource);
    if (r == g->second.end()) continue;
    for (const auto& [order, cell] : r->second) {
      TPriceData& total = OrderTotals[order];
      TPriceData scratch;
      TPriceControl::AddToTotals(total, scratch, cell);
      Maxima[kOrderGrid].Raise(total);
    }
  }
  Maxima[kOrderGrid].Widen();
}

std::vector<std::string> TGraphTotals::OrderRows() const {
  std::vector<std::string> rows;
  // The rows come in the key order of the map's comparator, TCp932Less.
  for (const auto& [order, total] : OrderTotals) rows.push_back(order);
  return rows;
}

const TPriceData& TGraphTotals::Entry(const TTotals& totals, const std::string& key) {
  // A static zero record lets a missing key still return a reference.
  static const TPriceData zero;
  const auto t = totals.find(key);
  return t == totals.end() ? zero : t->second;
}

}  // namespace mirelo::resamtgraph
