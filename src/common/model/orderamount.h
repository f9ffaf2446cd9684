// The order amount model: what each order was planned to cost (its jobs'
// minutes spread over their resource's operating time at each day's charge)
// and has cost (its actual results), on the charge basis and on the budget
// spread over the plan. Filled by TAmountManager::Calculate from a loaded
// TDatabaseData; read by the amount table and the amount graph by order.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/cp932less.h"
#include "core/datetimeex.h"
#include "model/framesearch.h"

namespace mirelo {

class TDatabase;
class TDatabaseData;
class TLinkNode;
class TTimeNode;

// Charge-minutes (minutes x hourly charge) become yen through this factor.
inline constexpr long double kPerMinute = 1.0L / 60.0L;

// The work record through which every amount enters the model.
struct TODRAmount {
  std::string ODR_ID, PR_NM;
  double BUD_CT = 0;
  int STS_FG = 0;
  std::string DRW_ID;
  std::string RES_ID, RES_REMARK;
  int DISP_ID = 0;
  std::string TTL_ID;
  double RES_CG = 0;
  int RLT_FG = 0;
  double BudgetChargeMin = 0, PlannedWorkChargeMin = 0, UnplannedWorkChargeMin = 0;
  void Clear() { *this = TODRAmount(); }
};

// One row of amounts. While filling, the three charges hold charge-minutes;
// ApplyRate (once) turns them into yen and derives the rest.
struct TAmount {
  std::string Key;
  double BudgetCharge = 0, PlannedWorkCharge = 0, UnplannedWorkCharge = 0, ResultCharge = 0;
  double BudgetInput = 0, ResultInput = 0, PlannedWorkInput = 0, UnplannedWorkInput = 0;

  explicit TAmount(std::string key = {}) : Key(std::move(key)) {}
  void Clear();
  void Assign(const TAmount& other);
  void AddWork(const TODRAmount& work);
  void ApplyRate(double rate);
};

// What the plan walk took for one job.
struct TSpcInfo {
  int RLT_FG = 0;
  std::string RES_ID;
};

using TAmountGroups = std::map<std::string, std::unique_ptr<TAmount>, TCp932Less>;

class TAmountResource {
 public:
  explicit TAmountResource(const TODRAmount& work);
  void Add(const TODRAmount& work);
  void ApplyRate(double rate);

  std::string FRES_ID, FREMARK;
  int FDISP_ID = 0;
  TAmount FTotal;
  TAmountGroups FGroups;

 private:
  TAmount* lastGroup_ = nullptr;  // the group of the last piece
};

class TAmountOrder {
 public:
  explicit TAmountOrder(const TODRAmount& work);
  // Display number first, so resources run in display order; the resource
  // number after it keeps two resources of one display number apart.
  static std::string ResourceKey(const TODRAmount& work);
  void Add(const TODRAmount& work);
  // Turns the order into yen with its budget rate, which it returns.
  double ApplyBudget();

  std::string FODR_ID, FPR_NM;
  double FBudget = 0;
  int FSTS_FG = 0;
  TAmount FTotal;
  std::map<std::string, std::unique_ptr<TAmountResource>, TCp932Less> FResources;
  TAmountGroups FGroups;

 private:
  // The resource and group of the last piece, and what its key was made of.
  TAmountResource* lastResource_ = nullptr;
  int lastDispId_ = 0;
  std::string lastResId_;
  TAmount* lastGroup_ = nullptr;
};

// One row handed to a report: its comma text and its amounts (owned by the
// model, valid until the next Clear or Calculate).
using TAmountRows = std::vector<std::pair<std::string, const TAmount*>>;

class TAmountManager {
 public:
  // Order numbers that may enter the model; the caller fills it.
  std::vector<std::string> FOrderFilter;

  void Clear();
  void Add(const TODRAmount& work);
  // Fills the model from `data` (loaded by the caller) and the actual
  // results on `database` of the jobs with a result starting in [from, to].
  // With addSelected the filter's order gets an entry even without amounts.
  bool Calculate(TDatabase& database, TDatabaseData& data, TDateTimeEx from, TDateTimeEx to, bool addSelected);

  const TAmountOrder* FindOrder(const std::string& odrId) const;
  size_t OrderCount() const { return FOrders.size(); }
  // The amount table's rows: every order's line, then per order its
  // resources and its groups.
  const TAmountRows& MakeRows();
  const TAmountRows& ResourceRows(const std::string& odrId);
  const TAmountRows& ResourceRowsOfGroup(const std::string& odrId, const std::string& ttlId);
  bool FindSpcInfo(const std::string& spcId, TSpcInfo& info) const;
  // The statement of the actual results read by Calculate: those of the
  // jobs with a result starting in [from, to]; of these orders alone when
  // they are a few, else of every order.
  static std::string ResultSql(const std::vector<std::string>& orders, TDateTimeEx from, TDateTimeEx to);
  // The statement of the jobs' result flags read by Calculate, likewise.
  static std::string RltFlagSql(const std::vector<std::string>& orders);

 private:
  void AddJob(const TLinkNode& job, TDateTimeEx& cursor);
  void SpreadForward(const TTimeNode* frame, TDateTimeEx t, int minutes);
  void SpreadBackward(const TTimeNode* frame, TDateTimeEx& t, int minutes);
  void AddResults(TDatabase& database, TDateTimeEx from, TDateTimeEx to);
  void ApplyBudgets();
  void SetCharge(const TTimeNode* frame, int piece);

  std::map<std::string, std::unique_ptr<TAmountOrder>, TCp932Less> FOrders;
  std::map<std::string, TSpcInfo, TCp932Less> FSpcInfo;
  TODRAmount FWork;
  TAmountRows FRows;
  // Working state of one Calculate.
  TDatabaseData* data_ = nullptr;
  std::set<std::string, std::less<>> filter_;
  std::unordered_map<std::string, int> rltFlags_;
  // The chains searched, each laid out once.
  std::unordered_map<const TTimeNode*, std::unique_ptr<TFrameIndex>> frameIndexes_;
  const TFrameIndex& FrameIndexOf(const TTimeNode* chain);
  // The order the last amount went to: the amounts of a job come one after
  // the other.
  TAmountOrder* lastOrder_ = nullptr;
};

}  // namespace mirelo
