// Saving and deleting orders and order lines: the database work behind the
// order screen's buttons. Each operation runs one transaction on the
// process's connection and returns its outcome as a value: committed, with
// the change stamps and selection keys to write after the commit, or
// nothing written and the reason to show. Job numbers for a new lot are
// drawn before that transaction, in one draw of their own.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/noteboxcall.h"
#include "logic/orderinput.h"
#include "logic/orderstatements.h"

namespace mirelo {
class TDatabase;
class TJobIDGenerator;
class TValStoreCall;
}  // namespace mirelo

namespace mirelo::orderentry {

// What a committed save calls for: the change stamps of the tables its
// transaction changed, and the selection keys the routing screen reads.
struct TOrderStamps {
  bool Order = false;      // T_ORDER_CHANGED
  bool OdrDetail = false;  // T_ODRDETAIL_CHANGED
  bool MnfInfo = false;    // T_MNFINFO_CHANGED: job rows inserted, changed or deleted
  bool MnfData = false;    // T_MNFDATA_CHANGED
  bool Select = false;     // write MRL_SELECTED_ODR_ID / MRL_SELECTED_DRW_ID
  std::string SelectedOdr;
  std::string SelectedDrw;  // "" for the order as a whole

  // The change keys asked for, in that order.
  std::vector<std::string> Keys() const;
  bool operator==(const TOrderStamps&) const = default;
};

enum class TSaveOutcome {
  Committed,
  Refused,          // a check or the line's lots refused it: Refusal
  StatementFailed,  // a statement, a read, the begin or the commit failed: Error, Subject
  RollUpFailed,     // a roll-up failed after the statements: Error
  DrawFailed,       // no job number could be drawn: Error
};

struct TSaveResult {
  TSaveOutcome Outcome = TSaveOutcome::Committed;
  TOrderStamps Stamps;     // Committed only
  TDetailRefusal Refusal;  // Refused only
  std::string Error;
  std::string Subject;  // of a failed statement: "受注情報", "受注情報明細" or ""

  bool Committed() const { return Outcome == TSaveOutcome::Committed; }
};

// How the line pane saves: a new line of a stored order, or a change of the
// selected one (DetailMode 0 and 1).
enum class TDetailMode { Add, Change };

// 保存 of a new order: the order row and one row per used grid line, in one
// transaction. Stamps T_ORDER_CHANGED, T_ODRDETAIL_CHANGED; selects the
// order.
TSaveResult SaveNewOrder(TDatabase& database, const TClock& clock, const TOrderInput& order,
                         const std::vector<TGridLine>& lines);

// 保存 of a stored order: its row, then the release of its held lines.
// A failing release is reported (RollUpFailed), not passed over.
TSaveResult SaveStoredOrder(TDatabase& database, const TClock& clock, const TOrderInput& order);

// The job numbers a change of a stored line needs: none unless the typed
// quantity is above the stored one, then one per step of the line's last
// lot, drawn in one draw of their own before any transaction. Ids empty
// and Failure nullopt when none are needed. `input` has passed its check.
struct TJobNumberDraw {
  std::vector<std::string> Ids;
  std::optional<TSaveResult> Failure;
};
TJobNumberDraw DrawJobNumbers(TDatabase& database, const TJobIDGenerator& generator, const TDetailInput& input);

// 部品保存 on a stored order, the whole of it: the check, for a change the
// draw, then SaveStoredDetail. Must not be called inside a transaction.
TSaveResult SaveDetail(TDatabase& database, const TClock& clock, const TJobIDGenerator& generator,
                       const TDetailInput& input, TDetailMode mode);

// The transaction of a line save with the numbers drawn: the line's
// statements (a new line, or the change with its lot statements), then the
// release of held lines and the status roll-up of the order, whose changes
// add T_ORDER_CHANGED. Stamps T_ODRDETAIL_CHANGED, T_MNFINFO_CHANGED when
// job rows changed; selects the line.
TSaveResult SaveStoredDetail(TDatabase& database, const TClock& clock, const TDetailInput& input, TDetailMode mode,
                             const std::vector<std::string>& ids);

// 部品削除 on a stored order: the line (its jobs go with it) and its
// actuals, then the order's status rolled up without it. Stamps
// T_ODRDETAIL_CHANGED, T_MNFDATA_CHANGED, T_MNFINFO_CHANGED when the line
// had jobs, T_ORDER_CHANGED when the order's status moved; selects the
// order.
TSaveResult DeleteDetail(TDatabase& database, const TClock& clock, const std::string& odrId,
                         const std::string& drwId);

// 削除 of a stored order: the order (its lines and their jobs go with it)
// and its actuals. Stamps T_ORDER_CHANGED, T_ODRDETAIL_CHANGED,
// T_MNFDATA_CHANGED, and T_MNFINFO_CHANGED when it had jobs; selects
// nothing.
TSaveResult DeleteOrder(TDatabase& database, const TClock& clock, const std::string& odrId);

// The box of an outcome that was not committed: the refusal's information
// box, or the warning box of a failed statement (the database's text, a
// duplicate named by the subject), of a failed roll-up or of a failed draw.
// Empty for a committed save.
TMessage SaveMessage(const TReplaceStrings& replace, const TSaveResult& result);
// Shows SaveMessage as the information box (refused) or the warning box
// (failed) over `owner`; nothing for a committed save.
void ShowSaveResult(TNoteboxCall& box, void* owner, const TReplaceStrings& replace, const TSaveResult& result);

// After the commit only: `publish` writes each change key (the form's
// PublishStamp, which counts its own stamp as seen), then the selection
// keys go to the store.
void PublishStamps(const TOrderStamps& stamps, TValStoreCall& store,
                   const std::function<void(const std::string& key)>& publish);

}  // namespace mirelo::orderentry
