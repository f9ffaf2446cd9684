/*
 * Fills and empties the cache's keyed tables, and derives the secondary keys as records arrive:
 * display positions, priority keys, holidays and the joined per-date frame key. An Add copies the
 * record into each extra table before moving it into the last one, so any key taken from it is
 * copied out first. Each Clear function empties exactly the tables that one loader refills, and
 * Clear runs all four.
 */
#include "model/cachetables.h"

#include <utility>

#include "core/textformat.h"

namespace mirelo {

namespace {

// Zero-padded to four digits so that text order follows number order: 7 gives "0007", which sorts
// before "0012".
std::string PositionKey(int n) { return Format("%.4d", {n}); }

}  // namespace

void TCacheTables::AddResource(TM_RESOURCE_DATA rec) {
  // The count before this Add, so the first resource gets "0000" and each later one the next
  // number.
  const std::string key = PositionKey(static_cast<int>(dispResources_.Count()));
  resources_.Add(rec.RES_ID, rec);
  if (rec.OUT_FG == 0) inHouseResources_.Add(key, rec);
  dispResources_.Add(key, std::move(rec));
}

void TCacheTables::AddResGroup(TM_RESGROUP_DATA rec) {
  const std::string key = rec.RESGRP_ID;
  resGroups_.Add(key, std::move(rec));
}

void TCacheTables::AddResGrpMember(TM_RESGRPDETAIL_DATA rec) {
  resGrpPriorities_.Add(rec.RESGRP_ID, PositionKey(rec.RES_PR), rec);
  const std::string group = rec.RESGRP_ID, res = rec.RES_ID;
  resGrpDetails_.Add(group, res, std::move(rec));
}

void TCacheTables::AddOrder(TT_ORDER_DATA rec) {
  const std::string key = rec.ODR_ID;
  orders_.Add(key, std::move(rec));
}

void TCacheTables::AddOrderLine(TT_ODRDETAIL_DATA rec) {
  const std::string odr = rec.ODR_ID, drw = rec.DRW_ID;
  odrDetails_.Add(odr, drw, std::move(rec));
}

void TCacheTables::AddCalendarDay(TM_CALENDAR_DATA rec) {
  if (rec.HOL_FG != 0) holidays_.Add(rec.REC_DT, rec);
  const std::string key = rec.REC_DT;
  calendars_.Add(key, std::move(rec));
}

void TCacheTables::AddResCalendar(TM_RESCALENDAR_DATA rec) {
  const std::string key = rec.HOL_DT;
  resCalendars_.Add(key, std::move(rec));
}

void TCacheTables::AddResCalDetail(TM_RESCALDETAIL_DATA rec) {
  const std::string start = rec.ST_TM;
  // RES_ID and HOL_DT are joined without a separator, so a lookup must build the same joined text.
  resCalDetails_.Add(rec.RES_ID + rec.HOL_DT, start, std::move(rec));
}

void TCacheTables::AddResDetail(TM_RESDETAIL_DATA rec) {
  const std::string res = rec.RES_ID, app = rec.APP_DT;
  resDetails_.Add(res, app, std::move(rec));
}

bool TCacheTables::AddResFrame(std::string_view RES_ID, std::string_view APP_DT, TM_RESFRAME_DATA frame) {
  TM_RESDETAIL_DATA* entry = resDetails_.Edit(RES_ID, APP_DT);
  if (!entry) return false;
  TM_RESDETAIL_DATA::TFrames& frames = entry->EditFrames();
  // Checked before adding because Add would overwrite a frame with the same start.
  if (!frames.Exists(frame.ST_TM)) {
    const std::string start = frame.ST_TM;
    frames.Add(start, std::move(frame));
  }
  return true;
}

void TCacheTables::AddDayResDetail(const std::string& RES_ID, const std::string& day, const TM_RESDETAIL_DATA& entry) {
  dayResDetails_.Add(RES_ID, day, entry);
}

void TCacheTables::ClearResources() {
  resources_.Clear();
  dispResources_.Clear();
  inHouseResources_.Clear();
}

void TCacheTables::ClearResGroups() {
  resGroups_.Clear();
  resGrpDetails_.Clear();
  resGrpPriorities_.Clear();
}

void TCacheTables::ClearOrders() {
  orders_.Clear();
  odrDetails_.Clear();
}

void TCacheTables::ClearTime() {
  calendars_.Clear();
  holidays_.Clear();
  resCalendars_.Clear();
  resCalDetails_.Clear();
  resDetails_.Clear();
  dayResDetails_.Clear();
}

void TCacheTables::Clear() {
  ClearResources();
  ClearResGroups();
  ClearOrders();
  ClearTime();
}

}  // namespace mirelo
