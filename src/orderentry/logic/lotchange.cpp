// The change of a stored order line and what it does to the lots of its
// routing: a new lot for an increase, lots shrunk or deleted for a
// decrease, unscheduled jobs for a moved date.
#include <algorithm>

#include "core/database.h"
#include "core/guid.h"
#include "core/noteboxcall.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/sqlhelpers.h"
#include "logic/orderstatements.h"
#include "model/statusrollup.h"

namespace mirelo::orderentry {

namespace {

// Passed to TAuditInfo::Make, so each audited statement of a line change records this name.
constexpr const char* kFunction = "TFrmMain::UpdateFromInputT_ODRDETAIL";

using TKind = TDetailRefusal::TKind;

// Builds a refusal with an empty check failure, for every kind except Check.
TDetailRefusal Refuse(TKind kind, std::string error = {}) { return {kind, {}, std::move(error)}; }

// One step of a line's highest lot: its number, the step, the time summed over the step's rows and
// the lowest resource group.
struct TStep {
  int CNT_ID = 0;
  int MNF_ID = 0;
  int MNF_TM = 0;
  std::string RESGRP_ID;
};

// A lot whose highest STS_FG is 0, with the largest quantity among its rows.
struct TOpenLot {
  int CNT_ID = 0;
  int MNF_CT = 0;
};

// Stored dates compared by day: the line may hold "yyyymmdd" or
// "yyyymmddhhnn", and the same day must not count as a change.
bool SameDay(const std::string& stored, const std::string& typed) {
  // Compares day numbers only, so a stored value with a time and a typed value without one still
  // match when they fall on the same day.
  return TDateTimeEx::Parse(stored).DayNumber() == TDateTimeEx::Parse(typed).DayNumber();
}

}  // namespace

// One row per step of the highest CNT_ID of the line, ordered by MNF_ID so that the k-th row pairs
// with the k-th id the caller passes.
std::string LastLotStepsSql(const std::string& odrId, const std::string& drwId) {
  const std::string odr = QuoteSql(odrId), drw = QuoteSql(drwId);
  return Format(
      "SELECT ODR_ID,DRW_ID,CNT_ID,MNF_ID,MIN(DTL_ID),SUM(MNF_TM) AS MNF_TM,MIN(RESGRP_ID) AS RESGRP_ID FROM T_MNFINFO "
      "WHERE (ODR_ID=%s) AND (DRW_ID=%s) AND (CNT_ID=(SELECT MAX(CNT_ID) FROM T_MNFINFO WHERE (ODR_ID=%s) AND "
      "(DRW_ID=%s))) GROUP BY ODR_ID,DRW_ID,CNT_ID,MNF_ID ORDER BY ODR_ID,DRW_ID,CNT_ID,MNF_ID",
      {odr, drw, odr, drw});
}

// Validates the input, reads the stored line, then derives lot statements from the quantity
// change. An increase adds a new lot, a decrease shrinks or deletes open lots, and an unchanged
// quantity adds none. It then clears SC_FG on a changed date and rewrites the line. Only reads run
// here: statements are appended to out, and only when no refusal occurs. nullopt means success.
std::optional<TDetailRefusal> UpdateFromInputT_ODRDETAIL(TDatabase& database, const TDetailInput& input,
                                                         const std::vector<std::string>& ids, TDateTimeEx now,
                                                         TStatements& out) {
  // A passed check means QTY_CT went through PositiveNumber, so the dereference below always has a
  // value.
  if (auto error = CheckInputT_ODRDETAIL(input)) return TDetailRefusal{TKind::Check, *error, {}};
  const std::string odr = QuoteSql(input.ODR_ID), drw = QuoteSql(input.DRW_ID);
  const std::string newPay = StorageDate(input.PAY_DT), newCom = StorageDate(input.COM_DT);
  const int quantity = *PositiveNumber(input.QTY_CT);
  const TAuditInfo audit = TAuditInfo::Make(kFunction, kSourceUnit, now);

  TQuery q(&database);
  std::string error;
  bool found = false;
  std::string storedPay, storedCom;
  int stored = 0;
  if (!ReadRows(q, Format("SELECT PAY_DT,COM_DT,QTY_CT FROM T_ODRDETAIL WHERE (ODR_ID=%s) AND (DRW_ID=%s)", {odr, drw}),
                error, [&](const TQuery& row) {
                  found = true;
                  storedPay = row.Fetch("PAY_DT");
                  storedCom = row.Fetch("COM_DT");
                  stored = ColumnInt(row, "QTY_CT");
                }))
    return Refuse(TKind::Query, error);
  // No stored row: the line is gone since the screen loaded it.
  if (!found) return Refuse(TKind::Vanished);

  // Lot statements collect here first, so a refusal in the middle of the loops leaves out
  // unchanged.
  TStatements lots;
  if (quantity > stored) {
    std::vector<TStep> steps;
    if (!ReadRows(q, LastLotStepsSql(input.ODR_ID, input.DRW_ID), error, [&](const TQuery& row) {
          steps.push_back({ColumnInt(row, "CNT_ID"), ColumnInt(row, "MNF_ID"), ColumnInt(row, "MNF_TM"),
                           row.Fetch("RESGRP_ID")});
        }))
      return Refuse(TKind::Query, error);
    // ids holds one SPC_ID per step of the last lot. A different count means the routing or
    // quantity changed since the screen read it, so the change is refused.
    if (steps.size() != ids.size()) return Refuse(TKind::Concurrent);
    for (size_t k = 0; k < steps.size(); ++k) {
      const TStep& step = steps[k];
      // The new lot numbers one past the last, copies each step's time and group, and holds only
      // the difference. For example, stored 10 and typed 14 give a lot of 4. It gets a fresh
      // LNK_ID, no schedule and zero flags.
      lots.push_back(
          {FormatAuditSql("INSERT INTO T_MNFINFO (ODR_ID,DRW_ID,CNT_ID,MNF_ID,DTL_ID,SPC_ID,LNK_ID,MNF_CT,MNF_TM,"
                          "RESGRP_ID,RES_ID,ST_TM,ED_TM,DN_FG,SC_FG,STS_FG,REMARK,CR_DT,CR_USR,UD_DT,UD_MOD,UD_FNC,"
                          "UD_USR) VALUES(%s,%s,%d,%d,%d,%s,%s,%d,%d,%s,%s,%s,%s,%d,%d,%d,%s,<CR_DT>,<CR_USR>,"
                          "<UD_DT>,<UD_MOD>,<UD_FNC>,<UD_USR>)",
                          audit,
                          {odr, drw, step.CNT_ID + 1, step.MNF_ID, 0, QuoteSql(ids[k]), QuoteSql(NewGuidText()),
                           quantity - stored, step.MNF_TM, QuoteSql(step.RESGRP_ID), "NULL", "NULL", "NULL", 0, 0, 0,
                           "NULL"}),
           true});
    }
  } else if (quantity < stored) {
    // A decrease takes no ids, so any ids mean the screen saw an increase.
    if (!ids.empty()) return Refuse(TKind::Concurrent);
    std::vector<TOpenLot> open;
    // Newest lot first. Deleting from the top means the renumbering below only moves lots above
    // the deleted one, so the CNT_IDs still to be visited in open stay valid.
    if (!ReadRows(q,
                  Format("SELECT ODR_ID,DRW_ID,CNT_ID,MAX(MNF_CT) AS MNF_CT,MAX(STS_FG) FROM T_MNFINFO WHERE "
                         "(ODR_ID=%s) AND (DRW_ID=%s) GROUP BY ODR_ID,DRW_ID,CNT_ID HAVING (MAX(STS_FG)=0) ORDER BY "
                         "CNT_ID DESC",
                         {odr, drw}),
                  error, [&](const TQuery& row) { open.push_back({ColumnInt(row, "CNT_ID"), ColumnInt(row, "MNF_CT")}); }))
      return Refuse(TKind::Query, error);
    // Every lot number of the line as it stands after the statements so
    // far; read at the first deletion only.
    std::vector<int> numbers;
    bool numbersRead = false;
    // The quantity still to remove, taken lot by lot from the newest open lot down.
    int cut = stored - quantity;
    for (const TOpenLot& lot : open) {
      if (cut <= 0) break;
      // The cut fits inside this lot: it keeps the rest and loses its schedule. For example, a cut
      // of 3 from a lot of 5 leaves 2. A cut equal to the lot's quantity deletes it instead.
      if (cut < lot.MNF_CT) {
        lots.push_back({FormatAuditSql("UPDATE T_MNFINFO SET MNF_CT=%d,RES_ID=NULL,ST_TM=NULL,ED_TM=NULL,DN_FG=0,"
                                       "SC_FG=0,UD_DT=<UD_DT>,UD_MOD=<UD_MOD>,UD_FNC=<UD_FNC>,UD_USR=<UD_USR> WHERE "
                                       "(ODR_ID=%s) AND (DRW_ID=%s) AND (CNT_ID=%d)",
                                       audit, {lot.MNF_CT - cut, odr, drw, lot.CNT_ID}),
                        true});
        cut = 0;
        break;
      }
      // Read once, then kept in step with the renumbering, because the table does not change until
      // the statements run.
      if (!numbersRead) {
        if (!ReadRows(q,
                      Format("SELECT DISTINCT CNT_ID FROM T_MNFINFO WHERE (ODR_ID=%s) AND (DRW_ID=%s) ORDER BY CNT_ID",
                             {odr, drw}),
                      error, [&](const TQuery& row) { numbers.push_back(ColumnInt(row, "CNT_ID")); }))
          return Refuse(TKind::Query, error);
        numbersRead = true;
      }
      lots.push_back({Format("DELETE FROM T_MNFINFO WHERE (ODR_ID=%s) AND (DRW_ID=%s) AND (CNT_ID=%d)",
                             {odr, drw, lot.CNT_ID}),
                      true});
      // The engine checks the key row by row, so one UPDATE over all
      // higher lots works only when it happens to visit them upwards:
      // move them one lot at a time, lowest first.
      numbers.erase(std::remove(numbers.begin(), numbers.end(), lot.CNT_ID), numbers.end());
      // numbers is ascending, so lots move down in order. After deleting lot 2 of 1..4, lot 3
      // becomes 2 and then lot 4 becomes 3, and numbers holds the new values.
      for (int& number : numbers) {
        if (number <= lot.CNT_ID) continue;
        lots.push_back({Format("UPDATE T_MNFINFO SET CNT_ID=%d WHERE (ODR_ID=%s) AND (DRW_ID=%s) AND (CNT_ID=%d)",
                               {number - 1, odr, drw, number}),
                        true});
        --number;
      }
      cut -= lot.MNF_CT;
    }
    // Open lots too small for the cut: the rest would touch started lots. With no open lot at all,
    // no lot statement is made and the reduction goes through.
    if (!open.empty() && cut > 0) return Refuse(TKind::Reduction);
  } else if (!ids.empty()) {
    return Refuse(TKind::Concurrent);
  }

  // Lot changes come before the date reset and the line update.
  out.insert(out.end(), lots.begin(), lots.end());
  // A changed due or completion day clears SC_FG on every lot of the line.
  if (!SameDay(storedPay, newPay) || !SameDay(storedCom, newCom))
    out.push_back({FormatAuditSql("UPDATE T_MNFINFO SET SC_FG=0, UD_DT=<UD_DT>,UD_MOD=<UD_MOD>,UD_FNC=<UD_FNC>,"
                                  "UD_USR=<UD_USR> WHERE (ODR_ID=%s) AND (DRW_ID=%s)",
                                  audit, {odr, drw}),
                   true});
  out.push_back({FormatAuditSql("UPDATE T_ODRDETAIL SET PT_NM = %s, PAY_DT = %s, QTY_CT = %d, COM_DT = %s, "
                                "REMARK = %s, RLT_FG = %d, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, "
                                "UD_USR = <UD_USR> WHERE (ODR_ID = %s) AND (DRW_ID = %s)",
                                audit,
                                {QuoteSql(input.PT_NM), QuoteSql(newPay), quantity, QuoteSql(newCom),
                                 QuoteSql(input.REMARK), TRltFlgControl::NoDeficiencyFlag(0), odr, drw})});
  return std::nullopt;
}

// Turns each refusal kind into the information box the form shows. Labels and texts pass through
// the replacement, and labels are quoted in red.
TMessage RefusalMessage(const TReplaceStrings& replace, const TDetailRefusal& refusal) {
  const auto red = [&](const char* label) {
    return TMessageLine{replace.Replace(std::string("\"") + label + "\""), TNoteboxCall::clRed};
  };
  const auto black = [&](const char* text) { return TMessageLine{replace.Replace(text), TNoteboxCall::clBlack}; };
  const TMessageLine empty{"", TNoteboxCall::clBlack};
  switch (refusal.Kind) {
    case TKind::Check:
      return CheckMessage(replace, refusal.Input);
    case TKind::Query:
      return QueryErrorMessage(replace, refusal.Error, "");
    case TKind::Vanished:
      return {red("受注情報明細"), empty, black("この受注明細は他のユーザーによって削除されている可能性があります。"),
              empty};
    case TKind::Concurrent:
      return {red("受注情報明細"), empty, black("この受注明細は他のユーザーによって数量変更されています。"),
              black("同時に複数のユーザーから数量変更を行うことはできません。"), empty};
    case TKind::Reduction:
      return FieldMessage(replace, "受注数量変更", "着手済みの工程があるため数量を減らせません。");
  }
  // Reached only for a value outside the enumerators, giving an empty message.
  return {};
}

}  // namespace mirelo::orderentry
