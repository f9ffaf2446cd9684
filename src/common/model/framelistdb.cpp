// Loading and saving of TFrameList: M_RESFRAME for the history rows of a
// resource, M_RESCALDETAIL for single dates, and the neighbouring days'
// frames that a first or last frame is cut at.
#include <algorithm>

#include "core/database.h"
#include "core/query.h"
#include "core/readrows.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "model/framelist.h"

namespace mirelo {
namespace {

// Both names go into the audit columns of every inserted row through TAuditInfo::Make.
constexpr char kSourceUnit[] = "aclasses";
constexpr char kSaveFunction[] = "TFrameList::SaveToDb";

// Rows come ordered by kind and start, so the frames that TRowMerger may join arrive one after the
// other.
constexpr char kLoadResFrames[] =
    "SELECT APP_DT, ST_TM, DN_FG, OPE_LN FROM M_RESFRAME WHERE (RES_ID = %s) AND (APP_DT = %s) ORDER BY DN_FG, ST_TM";
constexpr char kLoadDateFrames[] =
    "SELECT HOL_DT AS APP_DT, ST_TM, DN_FG, OPE_LN FROM M_RESCALDETAIL WHERE (RES_ID = %s) AND (HOL_DT = %s) "
    "ORDER BY DN_FG, ST_TM";
constexpr char kDeleteResFrames[] = "DELETE FROM M_RESFRAME WHERE RES_ID = %s AND APP_DT = %s";
constexpr char kDeleteDateFrames[] = "DELETE FROM M_RESCALDETAIL WHERE HOL_DT = %s AND RES_ID = %s";
constexpr char kInsertResFrame[] =
    "INSERT INTO M_RESFRAME (RES_ID, APP_DT, ST_TM, DN_FG, OPE_LN, CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR) "
    "VALUES (%s, %s, %s, %s, %s, <CR_DT>, <CR_USR>, <UD_DT>, <UD_MOD>, <UD_FNC>, <UD_USR>)";
constexpr char kInsertDateFrame[] =
    "INSERT INTO M_RESCALDETAIL (RES_ID, HOL_DT, ST_TM, DN_FG, OPE_LN, CR_DT, CR_USR, UD_DT, UD_MOD, UD_FNC, UD_USR) "
    "VALUES (%s, %s, %s, %s, %s, <CR_DT>, <CR_USR>, <UD_DT>, <UD_MOD>, <UD_FNC>, <UD_USR>)";
// The third placeholder takes the ORDER BY clause chosen by ClipAtNeighbourDay.
constexpr char kNeighbourDateFrames[] =
    "SELECT ST_TM, DN_FG, OPE_LN FROM M_RESCALDETAIL WHERE (HOL_DT = %s) AND (RES_ID = %s) %s";
constexpr char kNeighbourHoliday[] = "SELECT REC_DT, HOL_FG FROM M_CALENDAR WHERE (REC_DT = %s) AND (HOL_FG = 1)";
// Takes the frames of the resource's latest history row dated on or before the given day.
constexpr char kNeighbourResFrames[] =
    "SELECT APP_DT, ST_TM, DN_FG, OPE_LN FROM M_RESFRAME WHERE (RES_ID = %s) AND (APP_DT = (SELECT MAX(APP_DT) "
    "FROM M_RESFRAME WHERE (RES_ID = %s) AND (APP_DT <= %s) GROUP BY RES_ID)) %s";

// The frame of a stored row: from ST_TM for OPE_LN minutes.
TOpeFrame RowFrame(const TQuery& row, TDateTimeEx baseDate) {
  const TDateTimeEx start = ColumnTime(row, "ST_TM");
  // The end is the start plus OPE_LN minutes; 22:00 with 180 ends at 01:00 the next day.
  return TOpeFrame(ColumnInt(row, "DN_FG"), baseDate, start, start.AddMinutes(ColumnInt(row, "OPE_LN")));
}

// Joins consecutive rows of one kind that meet: the two rows of a frame
// stored across midnight, or frames stored touching.
class TRowMerger {
 public:
  // DN_FG -1 marks that no frame is pending.
  TRowMerger(TFrameList& list) : list_(list) { pending_.DN_FG = -1; }
  void Row(const TQuery& row) {
    const TOpeFrame frame = RowFrame(row, ColumnTime(row, "APP_DT"));
    // Only the pending frame is compared, so rows join only when they are next to each other. A
    // row at 22:00 for 120 minutes and a row at 00:00 the next day for 60 minutes, of one kind,
    // touch and become 22:00 to 01:00.
    if (pending_.DN_FG == frame.DN_FG && TOpeFrame::Overlaps(pending_, frame, true, list_.Clock())) {
      pending_ = TOpeFrame::Merge(pending_, frame);
      return;
    }
    Finish();
    pending_ = frame;
  }
  void Finish() {
    // Without this call after the last row, the last pending frame would never reach the list.
    if (pending_.DN_FG != -1) list_.Add(pending_);
    pending_ = TOpeFrame();
    pending_.DN_FG = -1;
  }

 private:
  TFrameList& list_;
  TOpeFrame pending_;
};

bool LoadRows(TFrameList& list, TDatabase& database, const std::string& sql, std::string& error) {
  TQuery query(&database);
  TRowMerger merger(list);
  // A failed read returns before Finish, so the pending frame is dropped while the frames already
  // added stay in the list.
  if (!ReadRows(query, sql, error, [&merger](const TQuery& row) { merger.Row(row); })) return false;
  merger.Finish();
  return true;
}

bool Execute(TQuery& query, const std::string& sql, std::string& error) {
  if (query.ExecuteSQL(sql)) return true;
  error = query.GetLastError();
  return false;
}

}  // namespace

bool TFrameList::LoadFromQuery(TQuery& query) {
  TRowMerger merger(*this);
  // Starts at the query's current row, so rows the caller has already moved past are not read.
  for (; !query.IsEOF(); query.MoveNext()) merger.Row(query);
  merger.Finish();
  return true;
}

bool TFrameList::LoadFromDb(TDatabase& database, const std::string& resId, const std::string& appDt,
                            std::string& error) {
  return LoadRows(*this, database, Format(kLoadResFrames, {QuoteSql(resId), QuoteSql(appDt)}), error);
}

bool TFrameList::LoadDateFrames(TDatabase& database, const std::string& resId, const std::string& dateText,
                                std::string& error) {
  return LoadRows(*this, database, Format(kLoadDateFrames, {QuoteSql(resId), QuoteSql(dateText)}), error);
}

bool TFrameList::SaveResFrames(TDatabase& database, const std::string& resId, const std::string& dateText,
                               std::string& error) {
  TQuery query(&database);
  // The delete takes the date as yyyymmdd, so both accepted date forms remove the same rows.
  const std::string day = TDateTimeEx::Parse(dateText).YYYYMMDD();
  if (!Execute(query, Format(kDeleteResFrames, {QuoteSql(resId), QuoteSql(day)}), error)) return false;
  return SaveToDb(database, kInsertResFrame, resId, dateText, error);
}

bool TFrameList::SaveDateFrames(TDatabase& database, const std::string& resId, const std::string& dateText,
                                std::string& error) {
  TQuery query(&database);
  const std::string day = TDateTimeEx::Parse(dateText).YYYYMMDD();
  if (!Execute(query, Format(kDeleteDateFrames, {QuoteSql(day), QuoteSql(resId)}), error)) return false;
  return SaveToDb(database, kInsertDateFrame, resId, dateText, error);
}

bool TFrameList::SaveToDb(TDatabase& database, std::string_view insertTemplate, const std::string& resId,
                          const std::string& dateText, std::string& error) {
  // A list whose first frame starts on the next day is written a day earlier.
  const int shift = Frames.empty() ? 0 : Frames.front().second.StartDayOffset();
  // Clipping is chosen by comparing each frame's key with the keys of First and Last, so a single
  // frame can be clipped at both ends.
  const std::string firstKey = First.SortKey();
  const std::string lastKey = Last.SortKey();
  TQuery query(&database);
  for (const auto& [key, original] : Frames) {
    // Frames of length 0 are skipped only when there are others, so a lone stop frame is still
    // written.
    if (Count() >= 2 && original.Length() == 0) continue;
    // The clip works on a copy, so the list keeps the frames as entered.
    TOpeFrame frame = original;
    if (key == firstKey && !ClipAtNeighbourDay(database, true, dateText, resId, frame, error)) return false;
    if (key == lastKey && !ClipAtNeighbourDay(database, false, dateText, resId, frame, error)) return false;
    // A neighbour's frame that covers this one entirely would leave a
    // negative length: the frame stays where it began, with nothing in it.
    if (frame.StartTime >= frame.EndTime)
      frame = TOpeFrame(original.DN_FG, original.BaseDate, original.StartTime, original.StartTime);
    frame.MoveToDate(dateText);
    frame.StartTime = frame.StartTime.AddDays(-shift);
    frame.EndTime = frame.EndTime.AddDays(-shift);

    struct TRow {
      TDateTimeEx start;
      int length;
    };
    std::vector<TRow> rows;
    // A frame that runs into the next day becomes two rows split at midnight: 22:00 to 02:00 gives
    // 22:00 for 120 and 00:00 for 120. A frame that ends exactly at midnight stays one row.
    if (frame.StartTime.DayNumber() != frame.EndTime.DayNumber() && frame.EndTime.MinuteOfDay() != 0) {
      rows.push_back({frame.StartTime, 1440 - frame.StartTime.MinuteOfDay()});
      rows.push_back({TDateTimeEx::FromDayNumber(frame.StartTime.DayNumber() + 1), frame.EndTime.MinuteOfDay()});
    } else {
      rows.push_back({frame.StartTime, frame.Length()});
    }
    // Both rows of a split frame carry the same base date, so a load for that date reads both.
    const std::string baseDate = frame.BaseDateText();
    for (const TRow& row : rows) {
      // Each row gets its own audit stamp from the clock at the moment it is written.
      const TAuditInfo audit = TAuditInfo::Make(kSaveFunction, kSourceUnit, clock_.Now());
      // The five values fill the template's placeholders in order: RES_ID, base date, start as
      // yyyymmddhhnn, DN_FG, minutes.
      const std::string sql = FormatAuditSql(insertTemplate, audit,
                                             {QuoteSql(resId), QuoteSql(baseDate), QuoteSql(row.start.YYYYMMDDHHNN()),
                                              std::to_string(frame.DN_FG), std::to_string(row.length)});
      if (!Execute(query, sql, error)) return false;
    }
  }
  return true;
}

bool TFrameList::ClipAtNeighbourDay(TDatabase& database, bool previous, const std::string& dateText,
                                    const std::string& resId, TOpeFrame& frame, std::string& error) const {
  const TDateTimeEx day = TDateTimeEx::Parse(dateText).AddDays(previous ? -1 : 1);
  const std::string dayText = day.YYYYMMDD();
  // For a neighbouring day listed in Dates, no query runs and the frame stays as it is.
  if (std::find(Dates.begin(), Dates.end(), dayText) != Dates.end()) return true;
  // Descending for the day before, so its last frame comes first; ascending for the day after, so
  // its first frame comes first.
  const char* order = previous ? "ORDER BY ST_TM DESC" : "ORDER BY ST_TM";

  TQuery query(&database);
  bool found = false;
  TOpeFrame neighbour;
  // Builds a row callback that keeps only the first row and stops the read. An empty base date
  // means each row's own APP_DT is used, as history rows carry their own date.
  auto firstRow = [&](TDateTimeEx baseDate) {
    return [&, baseDate](const TQuery& row) {
      if (!found) neighbour = RowFrame(row, baseDate.IsEmpty() ? ColumnTime(row, "APP_DT") : baseDate);
      found = true;
      return false;  // the first row is all that counts
    };
  };
  // ReadRows gives false also when a row stops it; only a failed open is an error.
  auto read = [&](const std::string& sql, auto row) {
    if (ReadRows(query, sql, error, row)) return true;
    // In the holiday read, found is still false, so any false from ReadRows there counts as a
    // failure.
    return found;
  };

  // The neighbour's own date frames come first. Only when it has none does the holiday check run,
  // and only a working day falls back to the resource's history frames.
  if (!read(Format(kNeighbourDateFrames, {QuoteSql(dayText), QuoteSql(resId), order}), firstRow(day))) return false;
  if (!found) {
    bool holiday = false;
    if (!read(Format(kNeighbourHoliday, {QuoteSql(dayText)}), [&](const TQuery&) {
          holiday = true;
          return true;
        }))
      return false;
    // A holiday neighbour leaves the frame unclipped.
    if (holiday) return true;
    if (!read(Format(kNeighbourResFrames, {QuoteSql(resId), QuoteSql(resId), QuoteSql(dayText), order}),
              firstRow(TDateTimeEx())))
      return false;
    if (!found) return true;
  }
  frame = ClipFrame(previous, neighbour, frame);
  return true;
}

TOpeFrame TFrameList::ClipFrame(bool previous, TOpeFrame neighbour, const TOpeFrame& frame) {
  // Onto the day before (after) the frame's own base date; by day numbers, as
  // the stop frame's base date is no date at all.
  const int days = frame.BaseDate.DayNumber() + (previous ? -1 : 1) - neighbour.BaseDate.DayNumber();
  // A frame based on day 1000 and a previous neighbour based on 990 give days = 9, which moves the
  // neighbour and its times to base 999.
  neighbour.BaseDate = neighbour.BaseDate.AddDays(days);
  neighbour.StartTime = neighbour.StartTime.AddDays(days);
  neighbour.EndTime = neighbour.EndTime.AddDays(days);
  TOpeFrame out = frame;
  // The start is raised to the neighbour's end: a neighbour running to 02:00 of this day moves a
  // frame that starts at 01:00 to 02:00.
  if (previous && out.StartTime < neighbour.EndTime) out.StartTime = neighbour.EndTime;
  // In the same way, the end is lowered to the first start of the next day.
  if (!previous && out.EndTime > neighbour.StartTime) out.EndTime = neighbour.StartTime;
  return out;
}

}  // namespace mirelo
