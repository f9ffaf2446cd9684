/*
 * Every field of a job follows from its index n and plan number v alone, so the saver child and
 * the test build the very same plan apart. ShopJobOf and ShopPlanOf read n back from SPC_ID and v
 * from REMARK, so a loaded job can be set against a fresh FillShopJob of the same n and v.
 */
#include "shopplan.h"

#include <memory>

#include "core/numbertext.h"

namespace mirelo::test {

namespace {

constexpr int kLines = 4, kLots = 2, kSteps = 5;
// 20000 / (4 × 2 × 5) = 500 orders, each taking 40 consecutive jobs.
constexpr int kOrders = kShopJobs / (kLines * kLots * kSteps);
const char kRemark[] = "計画 ";

}  // namespace

std::string ShopOrderSql() {
  return "INSERT INTO T_ORDER (ODR_ID, STS_FG) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
         "WHERE i < " + std::to_string(kOrders) + ") SELECT printf('26-%05d', i), 0 FROM n;\n"
         "INSERT INTO T_ODRDETAIL (ODR_ID, DRW_ID, STS_FG) WITH RECURSIVE n(j) AS (SELECT 1 UNION ALL SELECT j + 1 "
         "FROM n WHERE j < " + std::to_string(kLines) + ") SELECT ODR_ID, 'DRW-' || j, 0 FROM T_ORDER, n;\n";
}

void FillShopJob(TLinkNode& job, int n, int v) {
  const int step = n % kSteps + 1, lot = n / kSteps % kLots + 1, line = n / (kSteps * kLots) % kLines + 1;
  const int order = n / (kSteps * kLots * kLines) + 1;
  const std::string number = std::to_string(order);
  // Zero-padded to five digits to match printf('26-%05d') in ShopOrderSql, so order 2 gives
  // 26-00002.
  job.ODR_ID = "26-" + std::string(5 - number.size(), '0') + number;
  job.DRW_ID = "DRW-" + std::to_string(line);
  job.CNT_ID = lot;
  job.MNF_ID = step * 10;
  job.SPC_ID = "26-J" + std::to_string(n);
  job.LNK_ID = "L" + std::to_string(n);
  job.MNF_CT = 1 + n % 7;
  job.MNF_TM = 5 + n % 30;
  job.RESGRP_ID = "G" + std::to_string(n % 10);
  // Resource and start both shift with v, so rows of two plans differ.
  job.RES_ID = "R" + std::to_string((n + v) % 30);
  job.ST_TM = TDateTimeEx::FromParts(2026, 10, 1, 8, 0).AddMinutes(n * 3 + v * 60);
  job.ED_TM = job.ST_TM.AddMinutes(45 + v % 15);
  job.REMARK = kRemark + std::to_string(v) + " 工程" + std::to_string(step);
}

void MakeShopPlan(TLinkNodeManager& jobs, int v) {
  jobs.DeleteAll();
  for (int n = 0; n < kShopJobs; ++n) {
    auto job = std::make_unique<TLinkNode>();
    FillShopJob(*job, n, v);
    static_cast<void>(jobs.Add(job));
  }
  jobs.Rebuild();
}

int ShopJobOf(const TLinkNode& job) {
  if (job.SPC_ID.rfind("26-J", 0) != 0) return -1;
  int n = TextToIntDef(job.SPC_ID.substr(4), -1);
  return n >= 0 && n < kShopJobs ? n : -1;
}

int ShopPlanOf(const TLinkNode& job) {
  const std::string prefix = kRemark;
  if (job.REMARK.rfind(prefix, 0) != 0) return -1;
  // With no blank after the number, find yields npos and substr takes the rest of the remark.
  size_t end = job.REMARK.find(' ', prefix.size());
  return TextToIntDef(job.REMARK.substr(prefix.size(), end - prefix.size()), -1);
}

}  // namespace mirelo::test
