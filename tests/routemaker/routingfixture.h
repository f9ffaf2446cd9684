// The data file of the routing tests (fixture.sql on a fresh file opened
// through the real library), a logged-in user, a clock that stands still,
// and printers that make the manager's matrix and the stored rows readable.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clock.h"
#include "core/valstorecall.h"
#include "dbtest.h"
#include "logic/linknode2manager.h"
#include "testsupport.h"

namespace mirelo::test {

using routemaker::TLinkNode2;
using routemaker::TLinkNode2Manager;

class RoutingDb : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    store.SetValue("USER_NAME", "CLERK");
    OpenOwnFile({ReadFileBytes(ROUTING_FIXTURE)});
  }
  void TearDown() override {
    store.DeleteValue("USER_NAME");
    DbTest::TearDown();
  }

  // Closes the data file and opens a fresh one of the fixture (for a table
  // whose every row needs its own).
  void Reopen(const std::string& suffix) {
    db.ForceCloseDatabase();
    std::string error;
    file = MakeDataFile(FolderName() + "-" + suffix, {ReadFileBytes(ROUTING_FIXTURE)}, &error);
    ASSERT_FALSE(file.empty()) << error;
    ASSERT_EQ(db.OpenDatabase(file), "");
  }

  // The job rows of a line in key order: "cnt.mnf.dtl SPC_ID LNK_ID
  // MNF_CT MNF_TM RESGRP_ID STS_FG RLT_FG".
  std::vector<std::string> Jobs(const std::string& odr, const std::string& drw) {
    return Rows(db,
                "SELECT CNT_ID||'.'||MNF_ID||'.'||DTL_ID||' '||IFNULL(SPC_ID,'-')||' '||IFNULL(LNK_ID,'-')||' '||"
                "MNF_CT||' '||MNF_TM||' '||IFNULL(RESGRP_ID,'-')||' '||STS_FG||' '||RLT_FG AS R FROM T_MNFINFO "
                "WHERE ODR_ID = '" + odr + "' AND DRW_ID = '" + drw + "' ORDER BY CNT_ID, MNF_ID, DTL_ID",
                {"R"});
  }

  // Every row the save may touch, every column, for comparison before and
  // after a save that must change nothing.
  std::vector<std::string> Dump() {
    std::vector<std::string> all;
    auto add = [&](const std::string& table, const std::vector<std::string>& columns, const std::string& order) {
      std::string list;
      for (const std::string& c : columns) list += (list.empty() ? "" : ",") + c;
      for (std::string& row : Rows(db, "SELECT " + list + " FROM " + table + " ORDER BY " + order, columns))
        all.push_back(table + ": " + row);
    };
    const std::vector<std::string> audit = {"CR_DT", "CR_USR", "UD_DT", "UD_MOD", "UD_FNC", "UD_USR"};
    auto with = [&](std::vector<std::string> columns) {
      columns.insert(columns.end(), audit.begin(), audit.end());
      return columns;
    };
    add("T_ORDER", with({"ODR_ID", "STS_FG", "RLT_FG"}), "ODR_ID");
    add("T_ODRDETAIL", with({"ODR_ID", "DRW_ID", "IND_FG", "STS_FG", "RLT_FG"}), "ODR_ID, DRW_ID");
    add("T_MNFINFO",
        with({"ODR_ID", "DRW_ID", "CNT_ID", "MNF_ID", "DTL_ID", "SPC_ID", "LNK_ID", "MNF_CT", "MNF_TM", "RESGRP_ID",
              "RES_ID", "ST_TM", "ED_TM", "DN_FG", "SC_FG", "STS_FG", "RLT_FG", "REMARK", "ARV_FG", "MAN_CT",
              "ATT_FG", "ATT_RMK"}),
        "ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID");
    add("M_SYSTEM", {"SYS_ID", "REC_CT", "REMARK"}, "SYS_ID");
    return all;
  }

  TValStoreCall store;
  TFixedClock clock{TDateTimeEx::FromParts(2026, 12, 14, 9, 30, 15)};
};

// The matrix as lots of steps: "SPC_ID" for a job (with "/part" after the
// first part of a step), "_" for a placeholder; lots joined by " | ".
inline std::string Matrix(const TLinkNode2Manager& m) {
  std::string out;
  for (const auto& lot : m.Lots()) {
    if (!out.empty()) out += " | ";
    std::string row;
    for (const TLinkNode2* n : lot) {
      if (!row.empty()) row += " ";
      row += n->Placeholder ? std::string("_") : n->SPC_ID;
      if (n->DTL_ID > 0) row += "/" + std::to_string(n->DTL_ID);
    }
    out += row;
  }
  return out;
}

// The manager's invariants, as a list of what is broken (empty when none).
inline std::vector<std::string> Broken(const TLinkNode2Manager& m) {
  std::vector<std::string> broken;
  auto name = [](const TLinkNode2* n) {
    return (n->Placeholder ? std::string("_") : n->SPC_ID) + "@" + std::to_string(n->CNT_ID) + "." +
           std::to_string(n->MNF_ID) + "." + std::to_string(n->DTL_ID);
  };
  auto contains = [](const TLinkNode2Manager::TNodeList& list, const TLinkNode2* n) {
    return std::find(list.begin(), list.end(), n) != list.end();
  };
  size_t inColumns = 0, inLots = 0, inGroups = 0;
  for (const auto& column : m.Steps()) inColumns += column.size();
  for (const auto& lot : m.Lots()) inLots += lot.size();
  for (const auto& [id, group] : m.Links()) inGroups += group.size();
  if (inColumns != m.Nodes().size() || inLots != m.Nodes().size() || inGroups != m.Nodes().size())
    broken.push_back("lists hold other nodes than Nodes");
  for (const auto& owned : m.Nodes()) {
    const TLinkNode2* n = owned.get();
    if (n->MNF_ID < 0 || n->MNF_ID >= m.StepCount() || !contains(m.Steps()[n->MNF_ID], n))
      broken.push_back(name(n) + " not in its column");
    if (n->CNT_ID < 0 || n->CNT_ID >= static_cast<int>(m.Lots().size()) || !contains(m.Lots()[n->CNT_ID], n))
      broken.push_back(name(n) + " not in its lot");
    const auto group = m.Links().find(n->LNK_ID);
    if (group == m.Links().end() || !contains(group->second, n))
      broken.push_back(name(n) + " not in its group");
    else if (n->Head != group->second.front())
      broken.push_back(name(n) + " has another head than its group's first");
  }
  for (const auto& lot : m.Lots()) {
    for (size_t i = 0; i < lot.size(); ++i) {
      const TLinkNode2* prev = i ? lot[i - 1] : nullptr;
      const TLinkNode2* next = i + 1 < lot.size() ? lot[i + 1] : nullptr;
      if (lot[i]->Prev != prev || lot[i]->Next != next) broken.push_back(name(lot[i]) + " chained out of order");
      if (prev && (prev->MNF_ID > lot[i]->MNF_ID ||
                   (prev->MNF_ID == lot[i]->MNF_ID && prev->DTL_ID >= lot[i]->DTL_ID)))
        broken.push_back(name(lot[i]) + " sorted after " + name(prev));
    }
  }
  return broken;
}

}  // namespace mirelo::test
