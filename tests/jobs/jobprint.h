// Makers and printers shared by the job tests: a job from one table row, and
// chains, lanes and instants as readable texts ("a2 a3", "c1 . d1",
// "2026-12-14 08:30"), so that a failure names the jobs.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/linknode.h"
#include "model/linknodelist.h"

namespace mirelo::test {

// An instant in December 2026 (the 14th is a Monday).
inline TDateTimeEx Dec(int day, int hour = 0, int minute = 0) {
  return TDateTimeEx::FromParts(2026, 12, day, hour, minute);
}

inline std::string Show(TDateTimeEx t) {
  if (t.IsEmpty()) return "-";
  std::string s = t.YYYYMMDDHHNN();
  return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(8, 2) + ":" + s.substr(10, 2);
}

struct JobRow {
  const char* label;  // becomes SPC_ID
  const char* odr;
  const char* drw;
  int cnt, mnf, dtl;
  int sts;
  const char* res;
  int dn;
  TDateTimeEx st, ed;
  const char* lnk;
  int tm, ct;
};

inline std::unique_ptr<TLinkNode> MakeJob(const JobRow& s) {
  auto job = std::make_unique<TLinkNode>();
  job->SPC_ID = s.label;
  job->ODR_ID = s.odr;
  job->DRW_ID = s.drw;
  job->CNT_ID = s.cnt;
  job->MNF_ID = s.mnf;
  job->DTL_ID = s.dtl;
  job->STS_FG = s.sts;
  job->RES_ID = s.res;
  job->DN_FG = s.dn;
  job->ST_TM = s.st;
  job->ED_TM = s.ed;
  job->LNK_ID = s.lnk;
  job->MNF_TM = s.tm;
  job->MNF_CT = s.ct;
  job->RESGRP_ID = "G1";
  return job;
}

inline std::string Labels(const std::vector<TLinkNode*>& jobs) {
  std::string out;
  for (const TLinkNode* job : jobs) {
    if (!out.empty()) out += ' ';
    out += job ? job->SPC_ID : ".";
  }
  return out;
}

inline std::string Labels(const TLinkNodeList& list) { return Labels(list.Items()); }

// A chain from `first` along the given link, as labels.
inline std::string Walk(TLinkNode* first, TLinkNode* TLinkNode::*next) {
  std::vector<TLinkNode*> jobs;
  for (TLinkNode* p = first; p; p = p->*next) jobs.push_back(p);
  return Labels(jobs);
}

}  // namespace mirelo::test
