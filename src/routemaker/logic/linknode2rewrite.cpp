// The statements that rewrite the order line's job rows, after the check
// against the statuses stored now.
#include "logic/linknode2manager.h"

#include <unordered_map>

#include "core/query.h"
#include "core/readrows.h"
#include "core/replacestrings.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "core/valstorecall.h"
#include "model/dberrormessage.h"

namespace mirelo::routemaker {

namespace {

constexpr char kSelectStatuses[] =
    "SELECT ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, STS_FG FROM T_MNFINFO WHERE (ODR_ID = %s) AND (DRW_ID = %s) "
    "ORDER BY ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID";
constexpr char kDeleteJobs[] = "DELETE FROM T_MNFINFO WHERE (ODR_ID=%s) AND (DRW_ID=%s)";
constexpr char kSubject[] = "工順作成";
constexpr char kStartedLine1[] = "削除しようとしている工程に実績が入力されています。";
constexpr char kStartedLine2[] = "実績入力済みの工程を削除することはできません。";

}  // namespace

bool TLinkNode2Manager::BuildUpdateQuery(TDatabase& database, const std::string& odrId, std::string& error,
                                         std::vector<std::string>& statements, const std::string& drwId) {
  TValStoreCall store;
  const TReplaceStrings replace(&store);

  // Every node under its stored key, not only the heads of link groups: a
  // linked job started meanwhile would otherwise be written back with its
  // old status, and a removed one escape the check below.
  std::unordered_map<std::string, TLinkNode2*> byKey;
  for (const auto* list : {&nodes_, &removed_})
    for (const auto& node : *list) byKey.try_emplace(node->KeyText(), node.get());

  const std::string odr = QuoteSql(odrId), drw = QuoteSql(drwId);
  TQuery q(&database);
  std::string readError;
  const bool read = ReadRows(q, Format(kSelectStatuses, {odr, drw}), readError, [&](const TQuery& row) {
    const std::string key =
        Format("%4.4d%4.4d%4.4d", {ColumnInt(row, "CNT_ID"), ColumnInt(row, "MNF_ID"), ColumnInt(row, "DTL_ID")});
    const auto found = byKey.find(key);
    if (found != byKey.end()) found->second->STS_FG = ColumnInt(row, "STS_FG");
  });
  if (!read) {
    error = DbErrorMessage(readError, replace.Replace(kSubject));
    return false;
  }
  for (const auto& node : removed_) {
    if (node->STS_FG > 0) {
      error = replace.Replace(kStartedLine1) + "\r\n" + replace.Replace(kStartedLine2);
      return false;
    }
  }
  const TAuditInfo audit = TAuditInfo::Make("TLinkNode2::BuildInsertQuery", "mclasses", clock_.Now());
  statements.push_back(Format(kDeleteJobs, {odr, drw}));
  for (const auto& node : nodes_) node->BuildInsertQuery(statements, SavedLots, audit);
  return true;
}

}  // namespace mirelo::routemaker
