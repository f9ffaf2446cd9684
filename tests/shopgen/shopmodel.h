// The generated shop in memory, before it is written as SQL: orders, order
// lines, lots, jobs, link groups and actual results, with indexes between
// them. Texts that are SQL values are kept as UTF-8; instants as minutes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shopgen/shopframes.h"

namespace mirelo::shopgen {

inline constexpr int kNoGroup = -1;       // RESGRP_ID NULL (unplanned work)
inline constexpr int kRemovedGroup = -2;  // a group that no longer exists (routing deficient)
inline constexpr char kRemovedGroupId[] = "G-NC-OLD";

inline constexpr uint32_t kScFixed = 2;
inline constexpr uint32_t kScResFixed = 4;
inline constexpr uint32_t kScForward = 8;

struct TOrder {
  std::string id;
  std::string prNm, cstNm, remark;
  int32_t inc = 0, pay = 0;  // days
  int64_t bud = 0, amt = 0;
  int qty = 1;
  int sts = 0, rlt = 0;
  bool history = false;  // a finished past order, left out without history
  bool unplanned = false;  // made by the actual-results entry for work without a plan
  bool dropped = false;  // could not be finished before the recent past: not written
  TMinute created = 0, updated = 0;
  std::vector<int> lines;
};

struct TLine {
  int order = 0;
  std::string drw, ptNm, remark;
  int32_t pay = 0, com = 0;  // due date, earliest start (0: none)
  int qty = 0;
  int ind = 0, sts = 0, rlt = 0;
  std::vector<int> lots;
};

struct TLot {
  int line = 0;
  int cnt = 0;
  std::vector<int> jobs;  // in MNF_ID, DTL_ID order
  int32_t release = 0;    // day from which its work may start (past work only)
};

struct TJob {
  int lot = 0;
  int mnf = 0, dtl = 0;
  std::string spc;
  int link = -1;  // index into the link groups
  int ct = 1, tm = 1;
  int group = kNoGroup;
  int res = -1;
  TMinute st = 0, ed = 0;
  int dn = 0;
  uint32_t sc = 0;
  int sts = 0, rlt = 0;
  std::string remark, attRemark;
  int att = 0, man = 1;
  TMinute created = 0;  // when its number was drawn
  bool placed = false;  // given time by the generator (past, running or fixed work)
  int64_t Minutes() const { return int64_t(ct) * tm; }
};

struct TLinkGroup {
  std::string id;
  std::vector<int> jobs;
};

struct TActual {
  int job = 0;
  TMinute st = 0, ed = 0;  // ed 0: no end yet
  int res = 0;
  int ct = 1;
};

struct TShop {
  std::vector<TOrder> orders;
  std::vector<TLine> lines;
  std::vector<TLot> lots;
  std::vector<TJob> jobs;
  std::vector<TLinkGroup> links;
  std::vector<TActual> actuals;
  int NewLink(int job, std::string id) {
    links.push_back({std::move(id), {job}});
    return static_cast<int>(links.size()) - 1;
  }
};

}  // namespace mirelo::shopgen
