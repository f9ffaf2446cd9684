// The shop as SQL in SQLite's own dialect: masters, calendar, per-date
// frames, orders, order lines, jobs, actual results and the job-number seed,
// as multi-row INSERTs in an order that satisfies the relations.
#include <cstdio>
#include <string>

#include "core/civildate.h"
#include "core/sqlhelpers.h"
#include "shopgen/shopparts.h"

namespace mirelo::shopgen {

namespace {

// Each INSERT holds at most this many rows; Row closes the statement when the count is reached and
// the next Row opens a new one with the same head, so 1200 rows give three statements of 500, 500
// and 200.
constexpr size_t kRowsPerInsert = 500;
// Already a quoted SQL literal, so it is concatenated as it stands and never passed through Text.
const char kUser[] = "'!QUORNSYS!'";
const char kModule[] = "'shopgen'";
// The columns Audit fills, in the same order: UD_FNC gets NULL and both user columns get kUser.
const char kAudit[] = ", CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR";
// The bulk tables carry their times only: users and module are the same in
// every row, and leaving them out makes the file a third smaller.
const char kTimes[] = ", CR_DT, UD_DT";

std::string Text(const std::string& text) { return QuoteSql(text); }
std::string Num(int64_t n) { return std::to_string(n); }

// Day 0 means no date and becomes NULL; any other day is written as one quoted eight-digit text,
// four digits of year, then two of month and two of day.
std::string Day(int32_t day) {
  if (day == 0) return "NULL";
  int y = 0, m = 0, d = 0;
  CivilOf(day, y, m, d);
  char text[16];
  std::snprintf(text, sizeof text, "'%04d%02d%02d'", y, m, d);
  return text;
}

// Minute 0 becomes NULL; otherwise the day is t / kDayMinutes and the rest is split into hour and
// minute, so a remainder of 545 gives 09 and 05 after the eight date digits.
std::string Instant(TMinute t) {
  if (t == 0) return "NULL";
  int y = 0, m = 0, d = 0;
  CivilOf(t / kDayMinutes, y, m, d);
  const int minute = static_cast<int>(t % kDayMinutes);
  char text[20];
  std::snprintf(text, sizeof text, "'%04d%02d%02d%02d%02d'", y, m, d, minute / 60, minute % 60);
  return text;
}

// Unlike Instant, there is no NULL case; this slash-and-colon form with seconds fixed at 00 is
// used only for the audit and time columns.
std::string Stamp(TMinute t) {
  int y = 0, m = 0, d = 0;
  CivilOf(t / kDayMinutes, y, m, d);
  const int minute = static_cast<int>(t % kDayMinutes);
  char text[24];
  std::snprintf(text, sizeof text, "'%04d/%02d/%02d %02d:%02d:00'", y, m, d, minute / 60, minute % 60);
  return text;
}

std::string Audit(TMinute created, TMinute updated) {
  return ", " + Stamp(created) + ", " + kUser + ", " + Stamp(updated) + ", " + kModule + ", NULL, " + kUser;
}

// Values for kTimes, matching its two columns.
std::string Times(TMinute created, TMinute updated) { return ", " + Stamp(created) + ", " + Stamp(updated); }

// RES_AV as a decimal: 1.0, 1.25, 0.5.
std::string Factor(int av) {
  // av is in ten-thousandths; adding 10000 before dropping the first digit pads the fraction to
  // four digits, e.g. 12500 gives "1." and "2500", trimmed to "25", so 1.25; 10000 keeps one zero,
  // giving 1.0, and 5000 gives 0.5.
  std::string text = std::to_string(av / 10000) + ".";
  std::string frac = std::to_string(av % 10000 + 10000).substr(1);
  while (frac.size() > 1 && frac.back() == '0') frac.pop_back();
  return text + frac;
}

// Appends multi-row INSERTs to the caller's string; a statement stays open across Row calls until
// Begin, Comment, the row limit or the destructor ends it.
class TSqlOut {
 public:
  explicit TSqlOut(std::string& out) : out_(out) {}
  ~TSqlOut() { End(); }

  void Begin(const char* table, const std::string& columns) {
    // Ends the previous table's statement before storing the new head, so rows of two tables never
    // share one INSERT.
    End();
    head_ = std::string("INSERT INTO ") + table + " (" + columns + ") VALUES\n";
  }
  void Row(const std::string& values) {
    // Only the first row of a statement writes the INSERT head; later rows are joined with a
    // comma.
    out_ += rows_ == 0 ? head_ : ",\n";
    out_ += "  (";
    out_ += values;
    out_ += ")";
    if (++rows_ == kRowsPerInsert) End();
  }
  void End() {
    // With no open rows nothing is written, so a table without rows gives no INSERT and calling
    // End twice is harmless.
    if (rows_ > 0) out_ += ";\n";
    rows_ = 0;
  }
  void Comment(const std::string& text) {
    // Closes any open statement first so the comment never lands inside an INSERT.
    End();
    out_ += "\n-- " + text + "\n";
  }

 private:
  std::string& out_;
  std::string head_;
  size_t rows_ = 0;
};

void WriteMasters(TSqlOut& sql, const TShopMasters& m) {
  // Every master row is stamped at 09:00 on the first history entry's day; Entries must not be
  // empty, since front() is read.
  const TMinute since = m.Entries().front().appDay * kDayMinutes + 9 * 60;
  sql.Comment("Resources, their dated history and its basic frames");
  sql.Begin("M_RESOURCE", std::string("RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK") + kAudit);
  for (size_t i = 0; i < m.Resources().size(); ++i) {
    const TResourceDef& r = m.Resources()[i];
    // DISP_ID is the resource's position counted from 1.
    sql.Row(Text(r.id) + ", " + Num(r.out) + ", " + Num(static_cast<int64_t>(i) + 1) + ", " + Num(r.color) + ", " +
            Text(r.name) + Audit(since, since));
  }
  sql.Begin("M_RESDETAIL", std::string("RES_ID, APP_DT, RES_CG, TTL_ID, REMARK") + kAudit);
  for (const THistoryEntry& e : m.Entries()) {
    const TResourceDef& r = m.Resources()[static_cast<size_t>(e.res)];
    sql.Row(Text(r.id) + ", " + Day(e.appDay) + ", " + Num(e.charge) + ", " + Text(r.ttl) + ", " + Text(e.remark) +
            Audit(since, since));
  }
  sql.Begin("M_RESFRAME", std::string("RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN") + kAudit);
  // A basic frame's start is the entry's day moved by nextDay days, plus the frame's minute of
  // that day.
  for (const THistoryEntry& e : m.Entries())
    for (const TBasicFrame& f : e.frames)
      sql.Row(Text(m.Resources()[static_cast<size_t>(e.res)].id) + ", " + Day(e.appDay) + ", " +
              Instant((e.appDay + f.nextDay) * kDayMinutes + f.minute) + ", " + Num(f.dn) + ", " + Num(f.length) +
              Audit(since, since));

  sql.Comment("Resource groups of one to five members, members shared between groups");
  sql.Begin("M_RESGROUP", std::string("RESGRP_ID, DISP_ID, REMARK") + kAudit);
  for (size_t i = 0; i < m.Groups().size(); ++i)
    sql.Row(Text(m.Groups()[i].id) + ", " + Num(static_cast<int64_t>(i) + 1) + ", " + Text(m.Groups()[i].remark) +
            Audit(since, since));
  // RES_AV goes out as a decimal via Factor; RES_PR as a plain integer.
  sql.Begin("M_RESGRPDETAIL", std::string("RESGRP_ID, RES_ID, RES_AV, RES_PR") + kAudit);
  for (const TGroupDef& g : m.Groups())
    for (const TMember& member : g.members)
      sql.Row(Text(g.id) + ", " + Text(m.Resources()[static_cast<size_t>(member.res)].id) + ", " + Factor(member.av) +
              ", " + Num(member.pr) + Audit(since, since));

  sql.Comment("Routing patterns");
  sql.Begin("M_MNFPATTERN", std::string("MNFPTN_ID, REMARK") + kAudit);
  for (const TRoutingDef& r : m.Routings()) sql.Row(Text(r.code) + ", " + Text(r.partName + " 標準工順") + Audit(since, since));
  sql.Begin("M_MNFPTNDETAIL", std::string("MNFPTN_ID, MNF_ID, RESGRP_ID") + kAudit);
  // MNF_ID is the step's position in the routing, counted from 0.
  for (const TRoutingDef& r : m.Routings())
    for (size_t k = 0; k < r.groups.size(); ++k)
      sql.Row(Text(r.code) + ", " + Num(static_cast<int64_t>(k)) + ", " +
              Text(m.Groups()[static_cast<size_t>(r.groups[k])].id) + Audit(since, since));
}

void WriteCalendars(TSqlOut& sql, const TShopMasters& m) {
  const TMinute since = m.Entries().front().appDay * kDayMinutes + 9 * 60;
  sql.Comment("Company calendar");
  sql.Begin("M_CALENDAR", std::string("REC_DT, HOL_FG, REMARK") + kAudit);
  // One row per day from FirstDay to LastDay, both included.
  for (int32_t d = m.FirstDay(); d <= m.LastDay(); ++d)
    sql.Row(Day(d) + ", " + Num(m.IsHoliday(d) ? 1 : 0) + ", " + Text(m.HolidayName(d)) + Audit(since, since));

  sql.Comment("Per-date frames: Saturday work, overtime, maintenance, stocktaking");
  sql.Begin("M_RESCALENDAR", std::string("HOL_DT, REMARK") + kAudit);
  for (const auto& [day, remark] : m.DateFrameDays()) {
    // Per-date frame rows are stamped as made seven days before their day, at 09:00.
    const TMinute at = (day - 7) * kDayMinutes + 9 * 60;
    sql.Row(Day(day) + ", " + Text(remark) + Audit(at, at));
  }
  sql.Begin("M_RESCALDETAIL", std::string("RES_ID, HOL_DT, ST_TM, DN_FG, OPE_LN") + kAudit);
  for (const TDateFrame& f : m.DateFrames()) {
    const TMinute at = (f.day - 7) * kDayMinutes + 9 * 60;
    sql.Row(Text(m.Resources()[static_cast<size_t>(f.res)].id) + ", " + Day(f.day) + ", " + Instant(f.start) + ", " +
            Num(f.dn) + ", " + Num(f.length) + Audit(at, at));
  }
}

void WriteOrders(TSqlOut& sql, const TShop& shop, bool history) {
  // Dropped orders are never written; history orders only when history is set. WriteJobs applies
  // the same test so jobs always match written orders.
  auto written = [&shop, history](const TOrder& o) { return !o.dropped && (history || !o.history); };
  sql.Comment("Orders");
  sql.Begin("T_ORDER",
            std::string("ODR_ID, PR_NM, PAY_DT, BUD_CT, CST_NM, INC_DT, QTY_CT, AMT_CT, STS_FG, RLT_FG, REMARK") + kAudit);
  for (const TOrder& o : shop.orders) {
    if (!written(o)) continue;
    // Unplanned orders carry a zero budget and NULL customer, intake, quantity, amount and remark.
    if (o.unplanned)
      sql.Row(Text(o.id) + ", " + Text(o.prNm) + ", " + Day(o.pay) + ", 0, NULL, NULL, NULL, NULL, " + Num(o.sts) + ", " +
              Num(o.rlt) + ", NULL" + Audit(o.created, o.updated));
    else
      sql.Row(Text(o.id) + ", " + Text(o.prNm) + ", " + Day(o.pay) + ", " + Num(o.bud) + ", " + Text(o.cstNm) + ", " +
              Day(o.inc) + ", " + Num(o.qty) + ", " + Num(o.amt) + ", " + Num(o.sts) + ", " + Num(o.rlt) + ", " +
              Text(o.remark) + Audit(o.created, o.updated));
  }
  sql.Comment("Order lines");
  sql.Begin("T_ODRDETAIL",
            std::string("ODR_ID, DRW_ID, PT_NM, PAY_DT, QTY_CT, COM_DT, IND_FG, STS_FG, RLT_FG, REMARK") + kAudit);
  for (const TOrder& o : shop.orders) {
    if (!written(o)) continue;
    for (int l : o.lines) {
      const TLine& line = shop.lines[static_cast<size_t>(l)];
      sql.Row(Text(o.id) + ", " + Text(line.drw) + ", " + Text(line.ptNm) + ", " + Day(line.pay) + ", " + Num(line.qty) +
              ", " + Day(line.com) + ", " + Num(line.ind) + ", " + Num(line.sts) + ", " + Num(line.rlt) + ", " +
              Text(line.remark) + Audit(o.created, o.updated));
    }
  }
}

void WriteJobs(TSqlOut& sql, const TShop& shop, const TShopMasters& m, bool history) {
  // Per job, the latest moment any of its actuals reached: the end, or the start when the actual
  // has no end yet; it becomes the job's UD_DT.
  std::vector<TMinute> lastActual(shop.jobs.size(), 0);
  for (const TActual& a : shop.actuals) {
    TMinute& t = lastActual[static_cast<size_t>(a.job)];
    t = std::max(t, a.ed ? a.ed : a.st);
  }
  sql.Comment("Jobs: the steps of every lot");
  sql.Begin("T_MNFINFO",
            std::string("ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID, SPC_ID, LNK_ID, MNF_CT, MNF_TM, RESGRP_ID, RES_ID, ST_TM, "
                        "ED_TM, DN_FG, SC_FG, STS_FG, RLT_FG, REMARK, ARV_FG, MAN_CT, ATT_FG, ATT_RMK") +
                kTimes);
  for (const TOrder& o : shop.orders) {
    if (o.dropped || (o.history && !history)) continue;
    for (int l : o.lines) {
      const TLine& line = shop.lines[static_cast<size_t>(l)];
      for (int lot : line.lots)
        for (int j : shop.lots[static_cast<size_t>(lot)].jobs) {
          const TJob& job = shop.jobs[static_cast<size_t>(j)];
          // A removed group is written under kRemovedGroupId; any other negative group gives empty
          // text.
          const std::string group = job.group >= 0 ? m.Groups()[static_cast<size_t>(job.group)].id
                                    : job.group == kRemovedGroup ? kRemovedGroupId
                                                                 : "";
          const std::string res = job.res >= 0 ? m.Resources()[static_cast<size_t>(job.res)].id : "";
          // job.link indexes links without a check, so each job written must belong to a link
          // group.
          sql.Row(Text(o.id) + ", " + Text(line.drw) + ", " + Num(shop.lots[static_cast<size_t>(lot)].cnt) + ", " +
                  Num(job.mnf) + ", " + Num(job.dtl) + ", " + Text(job.spc) + ", " +
                  Text(shop.links[static_cast<size_t>(job.link)].id) + ", " + Num(job.ct) + ", " + Num(job.tm) + ", " +
                  Text(group) + ", " + Text(res) + ", " + Instant(job.st) + ", " + Instant(job.ed) + ", " + Num(job.dn) +
                  ", " + Num(job.sc) + ", " + Num(job.sts) + ", " + Num(job.rlt) + ", " + Text(job.remark) + ", 0, " +
                  Num(job.man) + ", " + Num(job.att) + ", " + Text(job.attRemark) +
                  Times(job.created, std::max(job.created, lastActual[static_cast<size_t>(j)])));
        }
    }
  }
}

// Only dropped orders are skipped here; the history test is made by the caller, which runs this
// only with history.
void WriteActuals(TSqlOut& sql, const TShop& shop, const TShopMasters& m) {
  sql.Comment("Actual results");
  sql.Begin("T_MNFDATA", std::string("SPC_ID, ST_TM, ODR_ID, DRW_ID, RES_ID, ED_TM, MNF_SM, MNF_CT, MNF_TM, RESGRP_ID, "
                                     "REMARK, MAN_CT, RFL_FG, OUT_FG, STS_FG") +
                             kTimes);
  for (const TActual& a : shop.actuals) {
    const TJob& job = shop.jobs[static_cast<size_t>(a.job)];
    const TLine& line = shop.lines[static_cast<size_t>(shop.lots[static_cast<size_t>(job.lot)].line)];
    const TOrder& o = shop.orders[static_cast<size_t>(line.order)];
    if (o.dropped) continue;
    // MNF_SM is the elapsed minutes, 0 while running; MNF_TM divides it by the piece count, so 600
    // to 720 with ct 4 gives 120 and 30. a.ct must not be 0.
    const int64_t sm = a.ed ? a.ed - a.st : 0;
    // Actuals are saved five minutes after their end, or after their start when still running.
    const TMinute saved = (a.ed ? a.ed : a.st) + 5;
    sql.Row(Text(job.spc) + ", " + Instant(a.st) + ", " + Text(o.id) + ", " + Text(line.drw) + ", " +
            Text(m.Resources()[static_cast<size_t>(a.res)].id) + ", " + Instant(a.ed) + ", " + Num(sm) + ", " + Num(a.ct) +
            ", " + Num(sm / a.ct) + ", NULL, NULL, 1, 0, 0, " + Num(a.ed ? 2 : 1) + Times(saved, saved));
  }
}

}  // namespace

std::string WriteShopSql(const TShop& shop, const TShopMasters& masters, const std::pair<std::string, std::string>& seed,
                         bool history, const std::string& header) {
  std::string out;
  // A capacity guess of about 420 bytes per job and 260 per actual plus 1 MiB for masters and
  // calendar, to limit reallocation.
  out.reserve(shop.jobs.size() * 420 + shop.actuals.size() * 260 + (1 << 20));
  out += "-- " + header + "\n";
  {
    TSqlOut sql(out);
    WriteMasters(sql, masters);
    WriteCalendars(sql, masters);
    WriteOrders(sql, shop, history);
    WriteJobs(sql, shop, masters, history);
    // Actuals are written only with history, as shopparts.h states.
    if (history) WriteActuals(sql, shop, masters);
  }
  out += "\n-- The job-number seed: the next number drawn follows every number above.\n";
  // The seed's first part goes to REC_CT and its second to REMARK; UD_DT is midnight of today.
  out += "UPDATE M_SYSTEM SET REC_CT = " + Text(seed.first) + ", REMARK = " + Text(seed.second) +
         ", UD_DT = " + Stamp(masters.Today() * kDayMinutes) + ", UD_MOD = " + kModule +
         " WHERE SYS_ID = 'MRL_NUMBER_SEED';\n";
  return out;
}

}  // namespace mirelo::shopgen
