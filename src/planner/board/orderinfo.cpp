/*
 * Builds the text values of the information panel's order rows and order-line rows from the cached
 * records of the selected job. JobInfo finds the order by ODR_ID and the line by ODR_ID and
 * DRW_ID, and fills both vectors only when both records are found, so the panel shows both grids
 * or neither. Amounts go through AmountText and counts through ThousandsText, and StatusWording
 * turns a status number into the caller's wording for the lamp rows.
 */
#include "board/orderinfo.h"

#include "core/textformat.h"
#include "model/databasedata.h"
#include "model/linknode.h"

namespace mirelo {

const char kOrderInfoCodes[] = "LLLRLLRRLF";
const char kDetailInfoCodes[] = "LLLLRLF";

std::string ThousandsText(int64_t value) { return Format("%.0n", {static_cast<long long>(value)}); }

std::string AmountText(int64_t value) { return "¥" + ThousandsText(value); }

std::vector<std::string> OrderInfoValues(const TT_ORDER_DATA& o) {
  // An order with QTY_CT 0 shows empty quantity and amount rows instead of a zero count and a zero
  // amount.
  const bool counted = o.QTY_CT != 0;
  return {o.ODR_ID,
          o.PR_NM,
          o.PAY_DT.YYYYMMDDSep(),
          AmountText(o.BUD_CT),
          o.CST_NM,
          o.INC_DT.YYYYMMDDSep(),
          counted ? ThousandsText(o.QTY_CT) : std::string(),
          counted ? AmountText(o.AMT_CT) : std::string(),
          o.REMARK,
          std::to_string(o.STS_FG)};
}

std::vector<std::string> DetailInfoValues(const TT_ODRDETAIL_DATA& d, int linkedCount) {
  return {d.DRW_ID,
          d.PT_NM,
          d.PAY_DT.YYYYMMDDSep(),
          d.COM_DT.YYYYMMDDSep(),
          ThousandsText(linkedCount) + "/" + ThousandsText(d.QTY_CT),
          d.REMARK,
          std::to_string(d.STS_FG)};
}

TJobInfo JobInfo(const TDatabaseData& data, TLinkNode* job) {
  TJobInfo info;
  if (job == nullptr) return info;
  const TT_ORDER_DATA* order = data.Orders().Find(job->ODR_ID);
  const TT_ODRDETAIL_DATA* line = data.OdrDetails().Find(job->ODR_ID, job->DRW_ID);
  // Without either record both parts stay empty, the order too.
  if (order == nullptr || line == nullptr) return info;
  info.order = OrderInfoValues(*order);
  // The count row reads "linked/ordered": a link group of 40 pieces on a line of 1200 gives
  // "40/1,200".
  info.detail = DetailInfoValues(*line, data.LinkNodeManager.Linker.TotalCount(job));
  return info;
}

std::string StatusWording(int status, const std::string& none, const std::string& inTrans, const std::string& over,
                          const std::string& number) {
  // Any value other than 0, 1 or 2, negatives included, returns the caller's `number` text as
  // given.
  switch (status) {
    case 0:
      return none;
    case 1:
      return inTrans;
    case 2:
      return over;
    default:
      return number;
  }
}

}  // namespace mirelo
