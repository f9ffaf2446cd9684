/*
 * Supplies the pieces that the hand-operation tests share. These are a plan store whose numbers
 * and lot answers are set by fields, the fixture shop and a job builder, and lookups of jobs by
 * key in loaded data. It also renders the job set as text (saved file bytes, links, a one-line
 * place) for comparing before and after an operation. Faults joins CheckJobSet's findings with the
 * differences in step totals.
 */
#include "handkit.h"

#include "core/commatext.h"
#include "model/linknode.h"
#include "model/linknodemanager.h"
#include "testsupport.h"

namespace mirelo::test {

TJobIDsResult TFakeStore::NewJobIDs(int count) {
  // The check is on the last number the draw would hand out. With drawn 0 and failAt 3, a draw of
  // 3 fails (0 + 3 >= 3) while a draw of 2 succeeds. A failed draw leaves drawn as it was.
  if (failAt != 0 && drawn + count >= failAt) return {{}, message};
  TJobIDsResult out;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(++drawn);
    // Padded to four digits, so 12 gives "25-H0012"; a number of five or more digits is neither
    // padded nor cut.
    out.ids.push_back("25-H" + std::string(4 - std::min<size_t>(4, n.size()), '0') + n);
  }
  return out;
}

bool TFakeStore::MaxStoredLot(std::string_view odrId, std::string_view drwId, int& lot, std::string& error) {
  // lotError overrides every listed lot.
  if (!lotError.empty()) {
    error = lotError;
    return false;
  }
  auto found = storedLots.find(std::string(odrId) + "," + std::string(drwId));
  // An unlisted line answers lot 0 and succeeds.
  lot = found == storedLots.end() ? 0 : found->second;
  return true;
}

bool TFakeStore::HeldLots(std::string_view odrId, std::string_view drwId, std::vector<int>& lots, std::string& error) {
  if (!lotError.empty()) {
    error = lotError;
    return false;
  }
  auto found = heldLots.find(std::string(odrId) + "," + std::string(drwId));
  lots = found == heldLots.end() ? std::vector<int>() : found->second;
  return true;
}

// Days count from 03-03, so At(11, 0, 0) is 03-14, the last day of HandShop's frames.
TDateTimeEx At(int day, int hh, int mm, int ss) { return TDateTimeEx::FromParts(2025, 3, 3 + day, hh, mm, ss); }

TShop HandShop() {
  TShop shop;
  shop.resources = {{"R1"}, {"R2"}, {"S1", 1}};
  shop.groups = {"G", "G1", "GS"};
  shop.members = {{"G", "R1", "1", 1}, {"G", "R2", "1", 2}, {"G1", "R1", "1", 1}, {"GS", "S1", "1", 1}};
  shop.lines = {{"O1", "D1", "20250314", ""}, {"O2", "D1", "20250314", ""}};
  const TDateTimeEx first = At(0, 0, 0), last = At(11, 0, 0);
  for (const std::string res : {"R1", "R2", "S1"}) shop.AddDayFrames(res, first, last, {{"0800", 240}, {"1300", 240}});
  // R1's night lane: 120 minutes from 22:00 each day, marked by the last argument 1.
  shop.AddDayFrames("R1", first, last, {{"2200", 120}}, 1);
  return shop;
}

TShop::Job Placed(int cnt, int mnf, int dtl, int tm, int ct, const std::string& grp, const std::string& res,
                  const std::string& st, const std::string& ed, const std::string& odr) {
  TShop::Job job = LineJob(odr, cnt, mnf, tm, grp);
  job.dtl = dtl;
  job.ct = ct;
  job.res = res;
  job.st = st;
  job.ed = ed;
  return job;
}

std::string SavedBytes(const TDatabaseData& data, const std::string& folder) {
  const std::string file = FreshFolder(folder) + "jobs.txt";
  std::string error;
  // A failed save returns a text naming the reason, so a byte comparison fails visibly instead of
  // stopping the test.
  if (!data.LinkNodeManager.SaveToFile(file, &error)) return "cannot save: " + error;
  return ReadFileBytes(file);
}

std::string LinkText(const TDatabaseData& data) {
  auto key = [](const TLinkNode* job) {
    if (!job) return std::string("-");
    // A chain head is recognised by LNK_ID "DUMMY" with no order number and printed as "head",
    // whatever the rest of its key holds.
    if (job->LNK_ID == "DUMMY" && job->ODR_ID.empty()) return std::string("head");
    return TLinkNodeManager::MakeKey(*job);
  };
  std::string text;
  for (const auto& [k, job] : data.LinkNodeManager.Jobs())
    text += k + " | " + key(job->Prev) + " " + key(job->Next) + " | " + key(job->FullPrev) + " " +
            key(job->FullNext) + " | " + key(job->ResPrev) + " " + key(job->ResNext) + "\n";
  data.LinkNodeManager.ResourceNodes.ForEachChain([&](const std::string& res, int dn, TLinkNode* head) {
    if (!head->ResNext) return;
    text += res + "/" + std::to_string(dn) + ":";
    for (TLinkNode* job = head->ResNext; job; job = job->ResNext) text += " " + key(job);
    text += "\n";
  });
  return text;
}

TLinkNode* FindJob(const TDatabaseData& data, int cnt, int mnf, int dtl, const std::string& odr) {
  TLinkNode probe;
  probe.ODR_ID = odr;
  probe.DRW_ID = "D1";
  probe.CNT_ID = cnt;
  probe.MNF_ID = mnf;
  probe.DTL_ID = dtl;
  auto found = data.LinkNodeManager.Jobs().find(TLinkNodeManager::MakeKey(probe));
  return found == data.LinkNodeManager.Jobs().end() ? nullptr : found->second.get();
}

std::string Show(const TDatabaseData& data, int cnt, int mnf, int dtl, const std::string& odr) {
  const TLinkNode* job = FindJob(data, cnt, mnf, dtl, odr);
  if (!job) return "none";
  // "-" for a job without a resource. The end shows its time only.
  std::string place = job->RES_ID.empty() ? std::string("-")
                                          : job->RES_ID + " " + job->ST_TM.FormatString("mm-dd hh:nn") + "-" +
                                                job->ED_TM.FormatString("hh:nn");
  return place + " " + std::to_string(job->MNF_TM) + "x" + std::to_string(job->MNF_CT);
}

std::vector<std::string> Faults(const TDatabaseData& data, const TStepTotals& before) {
  std::vector<std::string> faults = CheckJobSet(data.LinkNodeManager);
  // Totals differences are prefixed "totals " so that they read apart from CheckJobSet's findings.
  for (std::string& step : CompareStepTotals(before, StepTotals(data.LinkNodeManager)))
    faults.push_back("totals " + step);
  return faults;
}

}  // namespace mirelo::test
