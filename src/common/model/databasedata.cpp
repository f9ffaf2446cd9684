// TDatabaseData: the loaders of resources, resource groups and orders, the
// resource list and the hand-over of the lane scope. The calendars and the
// operating time are built in operatingtime.cpp.
#include "model/databasedata.h"

#include <exception>
#include <new>

#include "core/database.h"
#include "core/query.h"
#include "core/textformat.h"

namespace mirelo {

namespace {

const char kResourceSql[] = "SELECT RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK FROM M_RESOURCE ORDER BY DISP_ID, RES_ID";
const char kResGroupSql[] = "SELECT RESGRP_ID, REMARK FROM M_RESGROUP";
const char kResGrpDetailSql[] = "SELECT RESGRP_ID, RES_ID, RES_AV, RES_PR FROM M_RESGRPDETAIL";
const char kOrderSql[] =
    "SELECT ODR_ID, PR_NM, PAY_DT, BUD_CT, CST_NM, INC_DT, QTY_CT, AMT_CT, STS_FG, REMARK FROM T_ORDER WHERE "
    "(STS_FG < 2)";
const char kOdrDetailSql[] =
    "SELECT ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, IND_FG, STS_FG, REMARK FROM T_ODRDETAIL WHERE "
    "(STS_FG < 2)";

std::string PositionKey(int n) { return Format("%.4d", {n}); }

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

void TDatabaseData::ClearResources() {
  resources_.Clear();
  dispResources_.Clear();
  inHouseResources_.Clear();
}

void TDatabaseData::ClearResGroups() {
  resGroups_.Clear();
  resGrpDetails_.Clear();
  resGrpPriorities_.Clear();
}

void TDatabaseData::ClearOrders() {
  orders_.Clear();
  odrDetails_.Clear();
}

int TDatabaseData::ReadResource(TDatabase& database) {
  lastError_.clear();
  int result = Guarded(lastError_, [&] { return ReadResourceRows(database); }, [&] { ClearResources(); });
  // The lanes follow the resources also when they are gone.
  Guarded(lastError_, [&] { UpdateLaneScope(); return 1; }, [] {});
  return result;
}

int TDatabaseData::ReadResourceRows(TDatabase& database) {
  ClearResources();
  TQuery q(&database);
  if (!q.OpenRecordSet(kResourceSql)) {
    lastError_ = q.GetLastError();
    return 0;
  }
  for (int row = 0; !q.IsEOF(); q.MoveNext(), ++row) {
    TM_RESOURCE_DATA rec;
    rec.Fetch(q);
    const std::string key = PositionKey(row);
    resources_.Add(rec.RES_ID, rec);
    if (rec.OUT_FG == 0) inHouseResources_.Add(key, rec);
    dispResources_.Add(key, std::move(rec));
  }
  return 1;
}

int TDatabaseData::ReadResGroup(TDatabase& database) {
  lastError_.clear();
  return Guarded(lastError_, [&] { return ReadResGroupRows(database); }, [&] { ClearResGroups(); });
}

int TDatabaseData::ReadResGroupRows(TDatabase& database) {
  ClearResGroups();
  TQuery q(&database);
  if (!q.OpenRecordSet(kResGroupSql)) {
    lastError_ = q.GetLastError();
    return 0;
  }
  for (; !q.IsEOF(); q.MoveNext()) {
    TM_RESGROUP_DATA rec;
    rec.Fetch(q);
    const std::string key = rec.RESGRP_ID;
    resGroups_.Add(key, std::move(rec));
  }
  if (!q.OpenRecordSet(kResGrpDetailSql)) {
    lastError_ = q.GetLastError();
    ClearResGroups();
    return 0;
  }
  for (; !q.IsEOF(); q.MoveNext()) {
    TM_RESGRPDETAIL_DATA rec;
    if (!rec.Fetch(q)) {
      // A factor that cannot be read would make every time needed on this
      // resource wrong: no groups rather than a plan on a guessed factor.
      const std::string av = q.Fetch("RES_AV");
      lastError_ = av.empty() ? Format("資源グループ %s の資源 %s の RES_AV が空です。", {rec.RESGRP_ID, rec.RES_ID})
                              : Format("資源グループ %s の資源 %s の RES_AV「%s」は数値として読めません。",
                                       {rec.RESGRP_ID, rec.RES_ID, av});
      ClearResGroups();
      return 0;
    }
    resGrpPriorities_.Add(rec.RESGRP_ID, PositionKey(rec.RES_PR), rec);
    resGrpDetails_.Add(rec.RESGRP_ID, rec.RES_ID, rec);
  }
  return 1;
}

int TDatabaseData::ReadOrder(TDatabase& database) { return ReadOrder(database, kOrderSql, kOdrDetailSql); }

int TDatabaseData::ReadOrder(TDatabase& database, const std::string& orderSql, const std::string& lineSql) {
  lastError_.clear();
  return Guarded(lastError_, [&] { return ReadOrderRows(database, orderSql, lineSql); }, [&] { ClearOrders(); });
}

int TDatabaseData::ReadOrderRows(TDatabase& database, const std::string& orderSql, const std::string& lineSql) {
  ClearOrders();
  TQuery q(&database);
  if (!q.OpenRecordSet(orderSql)) {
    lastError_ = q.GetLastError();
    return 0;
  }
  for (; !q.IsEOF(); q.MoveNext()) {
    TT_ORDER_DATA rec;
    rec.Fetch(q);
    const std::string key = rec.ODR_ID;
    orders_.Add(key, std::move(rec));
  }
  if (!q.OpenRecordSet(lineSql)) {
    lastError_ = q.GetLastError();
    ClearOrders();
    return 0;
  }
  for (; !q.IsEOF(); q.MoveNext()) {
    TT_ODRDETAIL_DATA rec;
    rec.Fetch(q);
    const std::string odr = rec.ODR_ID, drw = rec.DRW_ID;
    odrDetails_.Add(odr, drw, std::move(rec));
  }
  return 1;
}

void TDatabaseData::GetResourceList(std::vector<std::string>& list) const {
  list.clear();
  list.reserve(dispResources_.Count());
  for (const auto& [key, rec] : dispResources_) list.push_back(rec.RES_ID);
}

void TDatabaseData::UpdateLaneScope() {
  std::vector<std::string> resources;
  GetResourceList(resources);
  LinkNodeManager.SetLaneScope(std::move(resources), firstDay_, lastDay_);
}

}  // namespace mirelo
