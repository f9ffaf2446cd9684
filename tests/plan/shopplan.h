// A shop's plan of 20,000 jobs for the kill trials, the same in the test and
// in the child that saves it: 500 orders of four order lines, two lots of
// five steps each. Plan number v differs from every other in its resources,
// times and remarks, so that a table holding rows of two plans shows.
#pragma once
#include <string>

#include "model/linknodemanager.h"

namespace mirelo::test {

constexpr int kShopJobs = 20000;

// The orders and order lines the jobs belong to (this engine's SQL).
std::string ShopOrderSql();

// Replaces the jobs by plan number v.
void MakeShopPlan(TLinkNodeManager& jobs, int v);

// Job n (0 to kShopJobs - 1) of plan number v.
void FillShopJob(TLinkNode& job, int n, int v);

// The n of a job of MakeShopPlan (from its SPC_ID); -1 for another job.
int ShopJobOf(const TLinkNode& job);

// The plan number a job of MakeShopPlan carries; -1 for another job.
int ShopPlanOf(const TLinkNode& job);

}  // namespace mirelo::test
