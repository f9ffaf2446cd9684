// TFrameList: the operating-time frames of one resource and date, as the
// resource screen (the frames of a history row, M_RESFRAME) and the
// operating-hours screen (the frames of single dates, M_RESCALDETAIL) edit,
// load and save them.
//
// Loading and saving run on the caller's connection inside the caller's
// transaction; the list never begins, commits or rolls back one. A failed
// statement, a failed neighbouring-day lookup included, ends the work with
// false and the query's text in the error; the rows written before it stay
// until the caller rolls back.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "model/datetimecomp.h"
#include "model/logcontrol.h"
#include "model/opeframe.h"

namespace mirelo {

class TDatabase;
class TQuery;

// What the frame screens' unit keeps for as long as the module lives: the
// reader of typed times and dates, and the log nothing writes to.
class TFrameUnit {
 public:
  // The clock must outlive the object.
  explicit TFrameUnit(const TClock& clock = SystemClock()) : Clock(clock), DateTimeComp(clock) {}

  const TClock& Clock;
  TDateTimeComp DateTimeComp;
  TLogControl LogControl;

  // A typed time, 24:00 to 47:59 read as the next day.
  std::string ParseTime(std::string_view text, int& nextDay) const {
    return DateTimeComp.ParseTime(text, nextDay, TDateTimeComp::TimeRange::UpToNextDay);
  }
};

class TFrameList {
 public:
  // The clock gives "today" for the overlap tests and the audit times.
  explicit TFrameList(const TClock& clock = SystemClock()) : clock_(clock) {}
  TFrameList(const TFrameList&) = delete;
  TFrameList& operator=(const TFrameList&) = delete;

  // Each frame under its sort key, in insertion order until Sort.
  std::vector<std::pair<std::string, TOpeFrame>> Frames;
  // "yyyymmdd" of the dates edited together: a neighbouring day among them
  // is not looked up when clipping.
  std::vector<std::string> Dates;
  // The frames clipped against the previous and the next day; the empty
  // frame (key "0") unless marked by SortAndMarkEnds.
  TOpeFrame First, Last;

  int Count() const { return static_cast<int>(Frames.size()); }
  // The caller passes an index below the count.
  TOpeFrame GetFrame(int index) const { return Frames[static_cast<size_t>(index)].second; }

  int Add(const TOpeFrame& frame);
  // Appends when the index is not below the count.
  void Insert(int index, const TOpeFrame& frame);
  // Nothing when the index is not below the count.
  void Delete(int index);
  // Keeps the place of the frame at the index.
  void Replace(int index, const TOpeFrame& frame);
  // Empties the frames, not the dates.
  void Clear() { Frames.clear(); }
  void Sort();
  // The first frame with the key in the current order; -1 and false when none.
  bool Find(const std::string& key, int& index) const;
  int TotalMinutes() const;
  int BasicMinutes() const;
  int BasicCount() const;
  // From the start of the frame at index 0 to the end of the last one, each
  // counted from its own base date: frames read for one date and frames
  // typed on another are all frames of one day. 0 without frames.
  int SpanMinutes() const;

  // A copy of every frame of the source, in its order.
  void Assign(const TFrameList& source);
  // Sort, then First and Last become the first and last frame; the list
  // holds at least one.
  bool SortAndMarkEnds();
  // The dates of a comma text become Dates, then SortAndMarkEnds.
  void SetEditDates(std::string_view commaText);

  // Append the frames of a history row (M_RESFRAME) or of a resource's date
  // (M_RESCALDETAIL); the two rows of a frame stored across midnight come
  // back as one. The caller clears the list first.
  bool LoadFromDb(TDatabase& database, const std::string& resId, const std::string& appDt, std::string& error);
  bool LoadDateFrames(TDatabase& database, const std::string& resId, const std::string& dateText, std::string& error);
  // The rows from the query's current one to the end; always true.
  bool LoadFromQuery(TQuery& query);

  // Replace the stored frames of a history row (date "yyyy/mm/dd" or
  // "yyyymmdd") or of a resource's date.
  bool SaveResFrames(TDatabase& database, const std::string& resId, const std::string& dateText, std::string& error);
  bool SaveDateFrames(TDatabase& database, const std::string& resId, const std::string& dateText, std::string& error);
  // Writes every frame with the insert template (five values: RES_ID, the
  // date, ST_TM, DN_FG, OPE_LN, and the audit placeholders).
  bool SaveToDb(TDatabase& database, std::string_view insertTemplate, const std::string& resId,
                const std::string& dateText, std::string& error);

  // The frame cut at the nearest frame of the day before (previous) or after
  // it; false, with the lookup's error, when a lookup failed.
  bool ClipAtNeighbourDay(TDatabase& database, bool previous, const std::string& dateText, const std::string& resId,
                          TOpeFrame& frame, std::string& error) const;
  static TOpeFrame ClipFrame(bool previous, TOpeFrame neighbour, const TOpeFrame& frame);

  const TClock& Clock() const { return clock_; }

 private:
  const TClock& clock_;
};

}  // namespace mirelo
