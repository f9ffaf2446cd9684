// The resource amount model: for a period of whole days, the money the
// in-house resources were planned to earn and actually earned, per
// aggregation group (TTL_ID of the resource history), resource and order, on
// the charge basis (minutes x hourly charge) and on the input-value basis
// (the order's budget spread by the planned charge amounts). The amount
// table by resource, the amount graph by resource and the load graph read it.
//
// Amounts are doubles at 60 x yen (minutes x RES_CG): whoever prints or
// draws one divides by 60.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/cp932less.h"
#include "core/datetimeex.h"

namespace mirelo {

class TDatabase;
class TDatabaseData;
class TLinkNode;
class TLinkNodeManager;
class TQuery;

// Two halves of three: work on planned jobs, then unplanned work. Days
// after the period count in the totals only.
struct TPriceBlock {
  double Total = 0;
  double InPeriod = 0;
  double BeforePeriod = 0;
  double UnplannedTotal = 0;
  double UnplannedInPeriod = 0;
  double UnplannedBeforePeriod = 0;
  TPriceBlock& operator+=(const TPriceBlock& other);
  friend bool operator==(const TPriceBlock&, const TPriceBlock&) = default;
};

struct TPriceData {
  TPriceBlock ChargeBudget;  // planned minutes x the frames' charge
  TPriceBlock ChargeResult;  // actual minutes x the charge of the actual's day
  TPriceBlock InputBudget;   // ChargeBudget's share of the order's plan x its budget
  TPriceBlock InputResult;   // ChargeResult with the same share and budget
  TPriceData& operator+=(const TPriceData& other);
  friend bool operator==(const TPriceData&, const TPriceData&) = default;
};

class TPrice {
 public:
  using TOrderCells = std::map<std::string, TPriceData, TCp932Less>;     // ODR_ID
  using TResourceCells = std::map<std::string, TOrderCells, TCp932Less>;  // RES_ID
  using TGroupCells = std::map<std::string, TResourceCells, TCp932Less>;  // TTL_ID

  std::map<std::string, double, TCp932Less> Budgets;  // ODR_ID to BUD_CT
  TOrderCells Orders;  // what each order contributed (charge blocks only)
  TGroupCells Groups;
};

// The loaders the model is calculated after: the orders (and their lines and
// jobs) of every order with an actual result starting in [from, to], the
// bounds as "yyyymmddhhnn" texts (BETWEEN, both ends included).
std::string ResultOrderSql(TDateTimeEx from, TDateTimeEx to);
std::string ResultOrderLineSql(TDateTimeEx from, TDateTimeEx to);
std::string ResultJobSql(TDateTimeEx from, TDateTimeEx to);
// TDatabaseData::ReadOrder with the two statements above: 1, or 0 with
// LastError telling why.
int ReadResultOrder(TDatabaseData& data, TDatabase& database, TDateTimeEx from, TDateTimeEx to);
// TLinkNodeManager::Read with the job statement above and the status clamp
// on (a finished job counts in its link group's required minutes).
bool LoadResultOrders(TLinkNodeManager& jobs, TDatabase& database, TDateTimeEx from, TDateTimeEx to,
                      std::string* error = nullptr);
// The RES_ID of every in-house resource in load order (DISP_ID, RES_ID).
void GetInHouseResourceList(const TDatabaseData& data, std::vector<std::string>& list);

class TPriceControl {
 public:
  std::vector<std::string> Resources;               // in-house RES_ID in display order
  std::set<std::string, TCp932Less> UnplannedJobs;  // SPC_ID of jobs with RLT_FG 1 or 3
  TPrice Price;

  void Clear();
  // from: midnight of the first day; to: midnight after the last day. The
  // cache is loaded for the period already. Reads T_MNFINFO and T_MNFDATA;
  // a statement that cannot be opened leaves its part empty. Never throws
  // for bad rows; writes nothing.
  void Calculate(TDatabase& database, TDatabaseData& data, TDateTimeEx from, TDateTimeEx to);
  // The planned amounts of one job over the frames of its resource.
  void AddPlan(TDatabaseData& data, TLinkNode& job, TPriceData& out, TDateTimeEx from, TDateTimeEx to);
  // The amounts of the actual-result row the query stands on.
  void AddActual(const TDatabaseData& data, const TQuery& query, TPriceData& out, TDateTimeEx from,
                 TDateTimeEx to);
  // Fills the input-value blocks of every cell of Groups.
  void DistributeBudget();
  // Adds an adjusted copy of the cell to both totals (the cell is not
  // changed): the before-period plan raised toward the work done before
  // the period, the in-period plan toward the work done in it, never past
  // the plan; a planned cell without work in the period adds nothing; a
  // cell without plan shows its work as unplanned.
  static void AddToTotals(TPriceData& total1, TPriceData& total2, const TPriceData& cell);
};

}  // namespace mirelo
