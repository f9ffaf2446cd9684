// The report's example written by code: two groups (A with R1 and R2, B
// with R3), five order lines (R1 two, R2 two, R3 one), every cell with a
// plan and work in the period; plus whatever a test adds. The cache holds
// the resources' display numbers and remarks and the orders' products.
#pragma once
#include <string>

#include "model/cachetables.h"
#include "model/databasedata.h"
#include "model/resourceprice.h"

namespace mirelo::test {

inline TM_RESOURCE_DATA SampleResource(const std::string& id, int dispId, const std::string& remark) {
  TM_RESOURCE_DATA r;
  r.RES_ID = id;
  r.DISP_ID = dispId;
  r.REMARK = remark;
  return r;
}

inline TT_ORDER_DATA SampleOrder(const std::string& id, const std::string& product) {
  TT_ORDER_DATA o;
  o.ODR_ID = id;
  o.PR_NM = product;
  return o;
}

// A cell with a plan in the period and actual work in it, in yen (x 60).
inline TPriceData SampleCell(double planYen, double actualYen) {
  TPriceData c;
  c.ChargeBudget.Total = c.ChargeBudget.InPeriod = planYen * 60;
  c.ChargeResult.Total = c.ChargeResult.InPeriod = actualYen * 60;
  c.InputBudget = c.ChargeBudget;
  c.InputResult = c.ChargeResult;
  return c;
}

inline void SampleCache(TCacheTables& tables) {
  tables.AddResource(SampleResource("R1", 1, "旋盤"));
  tables.AddResource(SampleResource("R2", 3, " "));
  tables.AddResource(SampleResource("R3", 10, "研削"));
  tables.AddOrder(SampleOrder("O1", "製品1"));
  tables.AddOrder(SampleOrder("O2", "製品2"));
  tables.AddOrder(SampleOrder("O3", ""));
  tables.AddOrder(SampleOrder("O4", "製品4"));
}

inline void SampleModel(TPriceControl& model) {
  auto& g = model.Price.Groups;
  g["A"]["R1"]["O1"] = SampleCell(9000, 10000);
  g["A"]["R1"]["O2"] = SampleCell(1000, 500);
  g["A"]["R2"]["O1"] = SampleCell(2000, 2000);
  g["A"]["R2"]["O3"] = SampleCell(3000, 1000);
  g["B"]["R3"]["O4"] = SampleCell(4000, 4500);
}

}  // namespace mirelo::test
