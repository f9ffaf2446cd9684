// TWorkManager: the rows of the work list, built from the job set with one
// query for the actuals of all of them, and the work of the detail pane.
#include <algorithm>
#include <unordered_map>

#include "core/asciicase.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/sqlhelpers.h"
#include "model/actualsql.h"
#include "model/databasedata.h"
#include "model/linknode.h"
#include "model/worklist.h"
#include "model/worklistrows.h"

namespace mirelo {

using namespace actualsql;

namespace {

// Joins the quoted texts with ", " between them: the first goes onto the still empty list as it
// is, and each later one follows a ", ". An empty vector gives "", and {"A", "B"} gives
// QuoteSql("A") + ", " + QuoteSql("B").
std::string QuotedList(const std::vector<std::string>& texts) {
  std::string list;
  for (const std::string& text : texts) (list.empty() ? list : list += ", ") += QuoteSql(text);
  return list;
}

// Walks the FullNext chain from the head itself to its end and is true as soon as one job on it
// carries that SPC_ID.
bool HoldsWork(const TLinkNode& first, std::string_view spcId) {
  for (const TLinkNode* job = &first; job; job = job->FullNext)
    if (job->SPC_ID == spcId) return true;
  return false;
}

}  // namespace

TWorkManager::TWorkManager(TDatabase& database, const TDatabaseData& data) : database_(database), data_(data) {}

TWorkManager::~TWorkManager() = default;

// Each head of the full sequences becomes at most one row. A head is skipped when its order line
// is not in lines, when its order or detail is not found, or when TDrwData::Build fails. A kept
// row is found through RowKeys and owned by RowsByKey under its SortKey, and the actuals of all
// kept rows come from one query afterwards.
void TWorkManager::Build(const TJoken& filter, const TOrderLineSet& lines) {
  TLinkNodeList heads;
  data_.LinkNodeManager.FullSequences.GetHeads(heads);
  std::vector<TDrwData*> built;
  for (const TLinkNode* first : heads) {
    if (lines.find(OrderLineKey(first->ODR_ID, first->DRW_ID)) == lines.end()) continue;
    const TT_ORDER_DATA* order = data_.Orders().Find(first->ODR_ID);
    const TT_ODRDETAIL_DATA* line = data_.OdrDetails().Find(first->ODR_ID, first->DRW_ID);
    if (!order || !line) continue;
    auto row = std::make_unique<TDrwData>();
    if (!row->Build(filter, *order, *first, *line, data_)) continue;
    TDrwData* held = row.get();
    RowKeys.emplace(MakeRowKey(held->ODR_ID, held->DRW_ID, held->FirstSPC_ID), held);
    RowsByKey.emplace(held->SortKey, std::move(row));
    built.push_back(held);
  }
  // Sorting and std::unique name each order once in the list, so rows of orders B, A, B give A, B;
  // with no kept row, no query runs.
  std::vector<std::string> orders;
  for (const TDrwData* row : built) orders.push_back(row->ODR_ID);
  std::sort(orders.begin(), orders.end());
  orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
  if (!orders.empty()) LoadActualSums(built, Format(kOrdersActuals, {QuotedList(orders)}));
  // Rows is refilled from everything RowsByKey holds, in the multimap's SortKey order.
  Rows.clear();
  for (const auto& [key, row] : RowsByKey) Rows.push_back(row.get());
}

// Without a head that carries this order line and holds spcId on its chain, or without its order
// or detail, the result is null and nothing changes. A row known under the head's key keeps its
// object with its works cleared; otherwise a new one is made and created is set. Actuals load only
// when Build succeeds, but the row is stored either way, and Rows is left as it is.
TDrwData* TWorkManager::RebuildRow(const TJoken& filter, std::string_view spcId, std::string_view odrId,
                                   std::string_view drwId, bool& created) {
  created = false;
  TLinkNodeList heads;
  data_.LinkNodeManager.FullSequences.GetHeads(heads);
  const TLinkNode* first = nullptr;
  for (const TLinkNode* head : heads) {
    if (head->ODR_ID == odrId && head->DRW_ID == drwId && HoldsWork(*head, spcId)) {
      first = head;
      break;
    }
  }
  if (!first) return nullptr;
  const TT_ORDER_DATA* order = data_.Orders().Find(first->ODR_ID);
  const TT_ODRDETAIL_DATA* line = data_.OdrDetails().Find(first->ODR_ID, first->DRW_ID);
  if (!order || !line) return nullptr;

  const std::string rowKey = MakeRowKey(first->ODR_ID, first->DRW_ID, first->SPC_ID);
  // A known row is taken out and put back under the sort key of the new build.
  std::unique_ptr<TDrwData> row;
  auto known = RowKeys.find(rowKey);
  if (known != RowKeys.end()) row = TakeRow(known->second);
  if (row) {
    row->ClearWorks();
  } else {
    created = true;
    row = std::make_unique<TDrwData>();
  }
  if (row->Build(filter, *order, *first, *line, data_)) LoadActualSums(*row);
  TDrwData* held = row.get();
  RowKeys[rowKey] = held;
  RowsByKey.emplace(held->SortKey, std::move(row));
  return held;
}

// Looks first among the entries of the row's present SortKey, then over the whole multimap,
// because an entry stays under the key it was inserted with. The entry is erased and the row
// handed over; the result is null when RowsByKey does not hold the row. RowKeys is left pointing
// at the row.
std::unique_ptr<TDrwData> TWorkManager::TakeRow(const TDrwData* held) {
  auto owns = [held](const auto& item) { return item.second.get() == held; };
  auto [from, to] = RowsByKey.equal_range(held->SortKey);
  auto it = std::find_if(from, to, owns);
  if (it == to) it = std::find_if(RowsByKey.begin(), RowsByKey.end(), owns);  // its SortKey was changed
  if (it == RowsByKey.end()) return nullptr;
  std::unique_ptr<TDrwData> row = std::move(it->second);
  RowsByKey.erase(it);
  return row;
}

void TWorkManager::Clear() {
  RowKeys.clear();
  Rows.clear();
  RowsByKey.clear();
  Work.reset();
}

// Adds the most works of any row not marked Removed: 3 fixed columns and rows with 2 and 5 works
// give 8.
int TWorkManager::ColumnCount(int fixedColumns) const {
  size_t most = 0;
  for (const TDrwData* row : Rows)
    if (!row->Removed) most = std::max(most, row->Works.size());
  return fixedColumns + static_cast<int>(most);
}

void TWorkManager::LoadActualSums(TDrwData& row) {
  LoadActualSums({&row}, Format(kLineActuals, {QuoteSql(row.ODR_ID), QuoteSql(row.DRW_ID)}));
}

// An actual counts only when its SPC_ID is a work of the given rows and its order line matches
// that work's row. Works without a matching actual keep their earlier sums, and a failed read
// changes no work, not even for rows read before the failure.
void TWorkManager::LoadActualSums(const std::vector<TDrwData*>& rows, const std::string& sql) {
  // The first work with a job number within its row, as each row's own query would find it.
  struct TTarget {
    const TDrwData* row;
    TSpcData* work;
    TActualSums sums;
  };
  std::unordered_map<std::string, TTarget> bySpcId;
  for (const TDrwData* row : rows)
    for (const auto& work : row->Works) bySpcId.emplace(work->SPC_ID, TTarget{row, work.get(), {}});
  TQuery q(&database_);
  std::string error;
  const bool read = ReadRows(q, sql, error, [&](const TQuery& actual) {
    auto found = bySpcId.find(actual.Fetch("SPC_ID"));
    if (found == bySpcId.end()) return;
    TTarget& target = found->second;
    // The data file compares without ASCII letter case, so an actual may spell its order line otherwise.
    if (EqualsIgnoringCase(actual.Fetch("ODR_ID"), target.row->ODR_ID) &&
        EqualsIgnoringCase(actual.Fetch("DRW_ID"), target.row->DRW_ID))
      target.sums.Add(actual);
  });
  if (!read) return;
  for (const auto& [spcId, target] : bySpcId)
    if (target.sums.Count() > 0) target.sums.ApplyTo(*target.work);
}

// Work is emptied first and ends as a new TSpcData holding at least KeySPC_ID, even when kWork
// finds no job. The job and resource fields come only from a found job, and the actual sums only
// when kWorkSums also gives a row.
void TWorkManager::LoadWork(std::string_view spcId) {
  Work.reset();
  auto work = std::make_unique<TSpcData>();
  work->KeySPC_ID = spcId;
  const std::string spc = QuoteSql(spcId);
  TQuery q(&database_);
  if (q.OpenRecordSet(Format(kWork, {spc})) && !q.IsEOF()) {
    TLinkNode job;
    job.Fetch(q);
    work->Assign(job);
    SetResource(*work, data_);
    if (q.OpenRecordSet(Format(kWorkSums, {spc})) && !q.IsEOF()) {
      work->ActStart = ColumnTime(q, "ST_TM");
      work->ActEnd = ColumnTime(q, "ED_TM");
      work->ActMinutes = ColumnInt(q, "MNF_SM");
      work->ActCount = ColumnInt(q, "DATA_CNT");
      work->LoadLastActual(database_);
    }
  }
  Work = std::move(work);
}

// Results is emptied, then gets one TResultData per row of kWorkResults, in the order the rows are
// read.
void TWorkManager::LoadResults(std::string_view spcId) {
  Results.clear();
  TQuery q(&database_);
  std::string error;
  ReadRecords<TResultData>(q, Format(kWorkResults, {QuoteSql(spcId)}), error,
                           [this](TResultData&& result) { Results.push_back(std::move(result)); });
}

}  // namespace mirelo
