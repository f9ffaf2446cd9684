/*
 * Draws job numbers from the seed row in M_SYSTEM inside a transaction of its own. It reads the
 * stored year (REC_CT) and last counter (REMARK), creating the row when it is missing. It then
 * steps the counter once per number, writes the last counter back and commits. GetID is GetIDs
 * with a count of one, and every failed path returns the text built by Failure with no numbers.
 */
#include "model/jobidgenerator.h"

#include "core/query.h"
#include "core/scopedtransaction.h"
#include "core/sqlhelpers.h"

namespace mirelo {

namespace {

const char kFunction[] = "TJobIDGenerator::GetID";
const char kSourceUnit[] = "pclasses";

const char kSelectSeed[] = "SELECT REC_CT, REMARK FROM M_SYSTEM WHERE (SYS_ID = %s)";
const char kInsertSeed[] =
    "INSERT INTO M_SYSTEM (SYS_ID, REC_TP, REC_CT, REMARK, CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR) "
    "VALUES (%s, 'SYSTEM', %s, 'ZZZ', <CR_DT>, <CR_USR>, <UD_DT>, <UD_MOD>, <UD_FNC>, <UD_USR>) ";
const char kUpdateSeed[] =
    "UPDATE M_SYSTEM SET REC_CT = %s, REMARK = %s, UD_DT = <UD_DT>, UD_MOD = <UD_MOD>, UD_FNC = <UD_FNC>, "
    "UD_USR = <UD_USR> WHERE SYS_ID = %s";

const char kCannotDraw[] = "作業番号を採番できません。";
const char kNoTransaction[] = "トランザクションを開始できませんでした。";
const char kNoSeedRow[] = "採番行 MRL_NUMBER_SEED がなく、作成もできませんでした。";
const char kNoCommit[] = "採番を確定できませんでした。";

TJobIDResult Failure(std::string_view reason, std::string_view detail) {
  std::string error = kCannotDraw;
  // The fixed heading, then each non-empty part after a blank line; with both parts empty, only
  // the heading.
  for (std::string_view part : {reason, detail})
    if (!part.empty()) (error += "\n\n") += part;
  return {std::string(), std::move(error)};
}

TJobIDsResult Many(TJobIDResult failure) { return {{}, std::move(failure.error)}; }

}  // namespace

std::string NextJobCounter(std::string counter) {
  // Walks from the last letter down; `i-- > 0` also ends the loop at once on an empty counter.
  for (size_t i = counter.size(); i-- > 0;) {
    if (counter[i] != 'Z') {
      ++counter[i];
      return counter;
    }
    // A Z turns to A and the carry moves left: "AAZZ" gives "ABAA".
    counter[i] = 'A';
  }
  counter.insert(counter.begin(), 'A');
  return counter;
}

TJobIDResult TJobIDGenerator::GetID(TDatabase& database) const {
  TJobIDsResult drawn = GetIDs(database, 1);
  if (!drawn.Ok()) return {std::string(), std::move(drawn.error)};
  return {std::move(drawn.ids.front()), std::string()};
}

TJobIDsResult TJobIDGenerator::GetIDs(TDatabase& database, int count) const {
  // A count below 1 fails with only the heading, before any transaction or query.
  if (count < 1) return {{}, Failure("", "").error};
  // Without a transaction of its own, two writers could read the same
  // counter: no statement runs then.
  // The guard undoes the draw on every way out but its commit, an
  // exception included.
  TScopedTransaction trans(database);
  if (!trans.Begun()) return Many(Failure(kNoTransaction, database.GetLastError()));

  const TDateTimeEx now = clock_.Now();
  const std::string key = QuoteSql(kSeedKey);
  const std::string select = Format(kSelectSeed, {key});
  TQuery q(&database);
  if (!q.OpenRecordSet(select)) return Many(Failure("", q.GetLastError()));
  const std::string yy = now.FormatString("yy");
  const TAuditInfo audit = TAuditInfo::Make(kFunction, kSourceUnit, now);

  if (q.IsEOF()) {
    TQuery insert(&database);
    std::string insertError;
    // Its failure tells only when the row is still missing afterwards.
    if (!insert.ExecuteSQL(FormatAuditSql(kInsertSeed, audit, {key, QuoteSql(yy)})))
      insertError = insert.GetLastError();
    // Reads again whether or not the insert succeeded, so a row that exists by now is used.
    if (!q.OpenRecordSet(select)) return Many(Failure("", q.GetLastError()));
    if (q.IsEOF()) return Many(Failure(kNoSeedRow, insertError));
  }

  // REC_CT holds the two-digit year, compared below as text with `yy`.
  std::string year = q.Fetch("REC_CT");
  std::string counter;
  TJobIDsResult out;
  if (year < yy) {  // a new year; byte-wise, as the two-digit texts order
    year = yy;
    counter = "AAAA";
  } else {
    // REMARK is the last number handed out. A newly inserted row holds 'ZZZ' under this year, so
    // its first draw is "AAAA", as after a new year.
    counter = NextJobCounter(q.Fetch("REMARK"));
  }
  out.ids.push_back(year + "-" + counter);
  // Each further number is one more step: a count of 3 from "AAAZ" gives AABA, AABB, AABC.
  for (int i = 1; i < count; ++i) {
    counter = NextJobCounter(counter);
    out.ids.push_back(year + "-" + counter);
  }
  q.CheckIndex();

  TQuery update(&database);
  // The last counter drawn is written back, so the next draw starts after it. In the example above
  // that is AABC.
  if (!update.ExecuteSQL(FormatAuditSql(kUpdateSeed, audit, {QuoteSql(year), QuoteSql(counter), key})))
    return Many(Failure("", update.GetLastError()));
  // A number whose row was not committed would be handed out again.
  if (!trans.Commit()) return Many(Failure(kNoCommit, database.GetLastError()));
  return out;
}

}  // namespace mirelo
