// TDatabaseData: the loaders guarded so that nothing they throw reaches a
// plug-in entry point, the operating-time build over the tables, the
// resource list and the hand-over of the resources to the lanes.
#include "model/databasedata.h"

#include <exception>
#include <new>
#include <utility>

#include "model/cacheloaders.h"
#include "model/operatingtime.h"

namespace mirelo {

namespace {

// Runs a loader so that nothing it throws (memory running out) reaches the
// caller, which may be a plug-in entry point: the failure becomes 0 and a
// text, with the loader's tables cleared by `clear`.
template <class Load, class Clear>
int Guarded(std::string& error, Load load, Clear clear) {
  try {
    return load();
  } catch (const std::bad_alloc&) {
    error = "メモリが不足しています。";
  } catch (const std::exception& e) {
    error = e.what();
  }
  clear();
  return 0;
}

}  // namespace

TDatabaseData::TDatabaseData() = default;
TDatabaseData::~TDatabaseData() = default;

int TDatabaseData::ReadResource(TDatabase& database) {
  lastError_.clear();
  int result = Guarded(
      lastError_, [&] { return LoadResources(database, tables_, lastError_); }, [&] { tables_.ClearResources(); });
  // The lanes follow the resources also when they are gone.
  Guarded(lastError_, [&] { UpdateLaneResources(); return 1; }, [] {});
  return result;
}

int TDatabaseData::ReadResGroup(TDatabase& database) {
  lastError_.clear();
  return Guarded(
      lastError_, [&] { return LoadResGroups(database, tables_, lastError_); }, [&] { tables_.ClearResGroups(); });
}

int TDatabaseData::ReadOrder(TDatabase& database) { return ReadOrder(database, kOpenOrderSql, kOpenOrderLineSql); }

int TDatabaseData::ReadOrder(TDatabase& database, const std::string& orderSql, const std::string& lineSql) {
  lastError_.clear();
  return Guarded(
      lastError_, [&] { return LoadOrders(database, tables_, orderSql, lineSql, lastError_); },
      [&] { tables_.ClearOrders(); });
}

int TDatabaseData::ReadOrder(TDatabase& database, const std::string& orderSql,
                             std::vector<TT_ODRDETAIL_DATA>&& lines) {
  lastError_.clear();
  return Guarded(
      lastError_, [&] { return LoadOrders(database, tables_, orderSql, std::move(lines), lastError_); },
      [&] { tables_.ClearOrders(); });
}

int TDatabaseData::Build(TDatabase* database, TDateTimeEx from, TDateTimeEx to,
                         const std::set<std::string, std::less<>>* only) {
  lastError_.clear();
  // What a failure leaves: no chains, and none of the tables read for them.
  auto clear = [&] {
    TimeManager.Clear();
    if (database)
      tables_.ClearTime();
    else
      tables_.ClearDayResDetails();
  };
  try {
    clear();
    if (from.IsEmpty() || to.IsEmpty()) {
      lastError_ = "稼働時間を作る期間の日付がありません。";
      return 0;
    }
    firstDay_ = from.DayNumber();
    lastDay_ = to.DayNumber();
    if (!database || LoadTime(*database, tables_, from.YYYYMMDD(), to.YYYYMMDD(), lastError_)) {
      BuildOperatingTime(tables_, firstDay_, lastDay_, TimeManager, only);
      return 1;
    }
  } catch (const std::bad_alloc&) {
    lastError_ = "メモリが不足しています。";
  } catch (const std::exception& e) {
    lastError_ = e.what();
  }
  clear();
  return 0;
}

int TDatabaseData::BuildTime(TDatabase& database, TDateTimeEx from, TDateTimeEx to) {
  return Build(&database, from, to);
}

int TDatabaseData::BuildTime(TDateTimeEx from, TDateTimeEx to) { return Build(nullptr, from, to); }

int TDatabaseData::BuildTime(TDatabase& database, TDateTimeEx from, TDateTimeEx to,
                             const std::set<std::string, std::less<>>& only) {
  return Build(&database, from, to, &only);
}

void TDatabaseData::SetTables(TCacheTables tables) {
  tables_ = std::move(tables);
  UpdateLaneResources();
}

void TDatabaseData::GetResourceList(std::vector<std::string>& list) const {
  list.clear();
  list.reserve(DispResources().Count());
  for (const auto& [key, rec] : DispResources()) list.push_back(rec.RES_ID);
}

void TDatabaseData::UpdateLaneResources() {
  std::vector<std::string> resources;
  GetResourceList(resources);
  LinkNodeManager.SetLaneResources(std::move(resources));
}

}  // namespace mirelo
