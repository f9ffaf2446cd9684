// The roll-up of result flags and statuses: after a module has changed jobs
// or their states, TRltFlgControl keeps RLT_FG of the jobs of a lot and
// IND_FG of an order line consistent, and TStatusUpdate rolls STS_FG up
// from the jobs to their order line and from the lines to their order.
// Actual-results entry, routing creation, order and resource registration
// all call these, so they live once here for every module.
//
// The contract every operation keeps:
// - It runs inside the caller's transaction and never begins, commits or
//   rolls back one. The caller commits only when every operation it called
//   returned true, and rolls back otherwise.
// - A statement that fails (also a count query, whatever the library says
//   about it) makes the operation return false at once, with the reason in
//   ErrorText, which the caller shows; the caller's rollback then undoes
//   whatever the operation wrote before.
// - The changed flags say which tables an UPDATE was sent to; after success
//   they tell the caller which change stamps to write (T_MNFINFO_CHANGED,
//   T_ODRDETAIL_CHANGED, T_ORDER_CHANGED).
// - UD_DT, UD_MOD (this module and "stsclasses"), UD_FNC (the operation's
//   "Class::Method") and UD_USR of every updated row are filled, the time
//   from the clock given.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"

namespace mirelo {

class TDatabase;

// RLT_FG of a job (and of the order and order-line rows of unplanned work):
// 0 released (planned), bit 1 unplanned work, bit 2 routing deficient, bit 4
// held. A job counts as flagged when its value is exactly 1, 2 or 3. The
// registration screens call the held value 4 "no deficiency": a routing or
// order line just written, not yet released by the roll-up.
constexpr int RLT_RELEASED = 0;
constexpr int RLT_UNPLANNED = 1;
constexpr int RLT_DEFICIENT = 2;
constexpr int RLT_HELD = 4;

// IND_FG of an order line: 1 when it has jobs and none is flagged.
constexpr int IND_NOT_CREATED = 0;
constexpr int IND_CREATED = 1;

// The key of one lot.
struct TInfoKey {
  std::string ODR_ID;
  std::string DRW_ID;
  int CNT_ID = 0;
};

// The column DATA_CNT of the first row of a count query (0 when it is not a
// number); -1 when the query gave no row. Empty when the query failed, with
// `error` set to the query's error text (a fixed text when the library gave
// none); `error` is left alone otherwise.
std::optional<int> CheckUpdateData(TDatabase& database, const std::string& sql, std::string& error);

// The debug hook of a failed statement (its text, the operation as
// "Class::Method", style 48). It shows nothing and gives 1: the roll-up
// reports through ErrorText, which the caller shows.
int DebugMessage(std::string_view text, std::string_view caption, int style);

class TRltFlgControl {
 public:
  // The database and the clock must outlive the object.
  explicit TRltFlgControl(TDatabase& database, const TClock& clock = SystemClock());

  bool OdrDetailChanged = false;  // an UPDATE of T_ODRDETAIL was sent
  bool MnfInfoChanged = false;    // an UPDATE of T_MNFINFO was sent
  std::string ErrorText;          // why the last operation failed; "" after success

  // `flag` with the held bit cleared and the unplanned / deficient bit set.
  static constexpr int UnplannedFlag(int flag) { return (flag & ~RLT_HELD) | RLT_UNPLANNED; }
  static constexpr int DeficientFlag(int flag) { return (flag & ~RLT_HELD) | RLT_DEFICIENT; }
  static constexpr int NoFlag() { return RLT_RELEASED; }
  // `flag` with the unplanned and deficient bits cleared and the held bit set.
  static constexpr int NoDeficiencyFlag(int flag) { return (flag & ~(RLT_UNPLANNED | RLT_DEFICIENT)) | RLT_HELD; }

  // Releases (RLT_FG 0) every job of the lot that comes before its first
  // flagged job in (MNF_ID, DTL_ID) order, or every job when none is
  // flagged; the flagged job and those after it keep their value. Clears
  // the flags and ErrorText first; sets MnfInfoChanged only when a job had
  // to change.
  [[nodiscard]] bool UpdateMnfInfoRTL(const TInfoKey& key);

  // Sets IND_FG of the order line: 1 when it has jobs and none is flagged,
  // else 0. Clears the flags and ErrorText first; sets OdrDetailChanged only
  // when the stored value differed.
  [[nodiscard]] bool UpdateOrderIND(std::string_view odrId, std::string_view drwId);

  // After an order or one of its lines was saved: releases (RLT_FG 0) every
  // line of the order that is held, unless the order carries the unplanned
  // bit. `orderFlag` is the order's RLT_FG, or negative to read it here; a
  // missing order counts as unplanned and changes nothing. Lines flagged 1,
  // 2 or 3 are never touched. Clears the flags and ErrorText first; sets
  // OdrDetailChanged when lines were updated.
  [[nodiscard]] bool UpdateOdrDetailRTL(std::string_view odrId, int orderFlag);
  // After groups were deleted: every job whose group no longer exists loses
  // it and is flagged deficient; the later steps of the lots of all jobs
  // without a group that are flagged neither unplanned nor deficient get the
  // held bit. Only sets flags, never clears one to 0. Clears the flags and
  // ErrorText first; sets MnfInfoChanged for every job it updated.
  [[nodiscard]] bool SetMnfInfoRTL();

 private:
  TDatabase& database_;
  const TClock& clock_;
};

class TStatusUpdate {
 public:
  // The database and the clock must outlive the object.
  explicit TStatusUpdate(TDatabase& database, const TClock& clock = SystemClock());

  bool OrderChanged = false;      // an UPDATE of T_ORDER was sent
  bool OdrDetailChanged = false;  // an UPDATE of T_ODRDETAIL was sent
  std::string ErrorText;          // why the last operation failed; "" after success

  // The roll-up of two statuses: the status itself when both are equal,
  // else 1 (in progress).
  static constexpr int MergeStatus(int a, int b) { return a == b ? a : 1; }

  // Rolls the statuses of the order line's jobs up into `status` (0 for a
  // line without jobs) and writes it when it differs from `stored`, the
  // line's status as the caller read it. Leaves the flags and ErrorText as
  // they are except for what it sets (UpdateOrder clears them).
  [[nodiscard]] bool UpdateOdrDetail(std::string_view odrId, std::string_view drwId, int& status, int stored);

  // The routing save's roll-up of one line and its order. Unlike the form
  // above, the line's status comes from the line joined with its jobs, so a
  // line without jobs keeps whatever status it has, and the order is merged
  // from the statuses its lines have stored (after this line's update), not
  // from their jobs. Clears both flags and ErrorText first; sets
  // OdrDetailChanged / OrderChanged for the rows it updated.
  [[nodiscard]] bool UpdateOdrDetail(std::string_view odrId, std::string_view drwId);

  // Rolls up every order line of the order (UpdateOdrDetail) and then the
  // order: the roll-up of its lines, 0 without lines. `stored` is the
  // order's status as the caller read it, or negative to read it here; a
  // missing order row is not written (true). Clears the flags and ErrorText
  // first; the first failing line ends it with the order row untouched.
  [[nodiscard]] bool UpdateOrder(std::string_view odrId, int stored);

  // UpdateOrder(ODR_ID, -1) for each order in turn, stopping at the first
  // failure. The flags gather what every call of the run set; ErrorText is
  // the failing order's. True for an empty list.
  [[nodiscard]] bool UpdateOrders(const std::vector<std::string>& orders);

 private:
  TDatabase& database_;
  const TClock& clock_;
};

}  // namespace mirelo
