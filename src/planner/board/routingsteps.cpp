/*
 * Builds what the routing pane shows for a selected job: the jobs of its lot, captions with
 * looked-up names, a column width fitted to the client width, and each step's resource and time
 * texts. Each function stands alone, and a failed lookup falls back to the bare identifier or the
 * not-allocated wording.
 */
#include "board/routingsteps.h"

#include "core/textformat.h"
#include "model/databasedata.h"
#include "model/linknode.h"

namespace mirelo {

std::vector<TLinkNode*> RoutingJobs(TLinkNode* job) {
  std::vector<TLinkNode*> jobs;
  if (job == nullptr) return jobs;
  // Starting at FullSequenceHead and following FullNext is why finished jobs are listed too.
  for (TLinkNode* p = job->FullSequenceHead(); p != nullptr; p = p->FullNext) jobs.push_back(p);
  // A job outside every full sequence shows itself alone.
  if (jobs.empty()) jobs.push_back(job);
  return jobs;
}

TRoutingCaptions RoutingCaptions(const TDatabaseData& data, const TLinkNode& job, const std::string& orderPrefix,
                                 const std::string& linePrefix) {
  TRoutingCaptions c{orderPrefix + job.ODR_ID, linePrefix + job.DRW_ID};
  const TT_ORDER_DATA* order = data.Orders().Find(job.ODR_ID);
  if (order != nullptr && !order->PR_NM.empty()) c.order += "(" + order->PR_NM + ")";
  const TT_ODRDETAIL_DATA* line = data.OdrDetails().Find(job.ODR_ID, job.DRW_ID);
  if (line != nullptr && !line->PT_NM.empty()) c.line += "(" + line->PT_NM + ")";
  return c;
}

int RoutingColumnWidth(int steps, int clientWidth) {
  if (steps <= 0) return 0;
  // The test is strict: 4 steps at width 640 skip this return, but the share is 160 anyway. With 5
  // steps at width 700 the share is 140; with 8 steps it would be 87, so it becomes 100 and the
  // grid outgrows the client.
  if (steps * kRoutingColumnWidth < clientWidth) return kRoutingColumnWidth;
  const int share = clientWidth / steps;
  return share <= kRoutingMinColumnWidth ? kRoutingMinColumnWidth : share;
}

// This relies on status values rising with progress, so finished and later states are not
// selectable.
bool RoutingStepSelectable(const TLinkNode& job) { return job.STS_FG < STS_FINISHED; }

std::string RoutingResourceText(const TDatabaseData& data, const TLinkNode& job, const TRoutingLabels& labels) {
  if (job.RES_ID.empty()) return labels.noDispatch;
  const TM_RESOURCE_DATA* resource = data.Resources().Find(job.RES_ID);
  if (resource != nullptr && !resource->REMARK.empty()) return job.RES_ID + "(" + resource->REMARK + ")";
  return job.RES_ID;
}

int32_t RoutingResourceColor(const TDatabaseData& data, const TLinkNode& job) {
  if (job.RES_ID.empty()) return 0;
  const TM_RESOURCE_DATA* resource = data.Resources().Find(job.RES_ID);
  // An unknown RES_ID gives 0, the same as no resource.
  return resource != nullptr ? resource->DISP_CL : 0;
}

std::string RoutingBodyText(const TLinkNode& job, const TRoutingLabels& labels) {
  const char* pattern = "m'月'd'日 'hh':'mm";
  const std::string start = job.ST_TM.IsEmpty() ? labels.noDispatch : job.ST_TM.FormatString(pattern);
  const std::string end = job.ED_TM.IsEmpty() ? labels.noDispatch : job.ED_TM.FormatString(pattern);
  std::string spc;
  try {
    spc = Format(labels.spcId, {job.SPC_ID});
  } catch (const FormatError&) {
    spc = job.SPC_ID;
  }
  // The three lines are joined with CR LF.
  return labels.start + start + "\r\n" + labels.end + end + "\r\n" + spc;
}

}  // namespace mirelo
