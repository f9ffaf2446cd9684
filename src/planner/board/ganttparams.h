// TGanttParams: the planning board's state apart from its widgets: the span
// of days it shows around today, the thirteen colours of its settings, and
// the selected job with the jobs of its lot. The board reads it at every
// paint; the side panels read and change it too.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/datetimeex.h"
#include "model/linknodelist.h"

namespace mirelo {

class TLinkNode;

// Indexes of the board colours, the settings MRL_GANTT_COLOR_<name>.
enum TBoardColor : int {
  kColorNormal = 1,  // bar of a job not started (move mode)
  kColorInTrans,     // bar of a job in progress (move mode)
  kColorOutLimit,    // bar of a job whose lot ends after its due day (move mode)
  kColorSelect,      // outline of the selected job
  kColorLinked,      // outline of the other jobs of its lot
  kColorTarget,      // bar of a job the mode can act on
  kColorNoTarget,    // bar of a job the mode cannot act on
  kColorDFrame,      // day operating frames
  kColorNFrame,      // night operating frames
  kColorLine,        // lines joining the jobs of the selected lot
  kColorNewOrder,    // outline of a job that had no resource when loaded
  kColorMark,        // outline of a job with the attention mark
  kColorSeqErr,      // outline of a job that starts before its predecessor ends
};

class TGanttParams {
 public:
  static constexpr int kColorCount = 13;
  static constexpr int kDefaultBackDays = 180;
  static constexpr int kDefaultForeDays = 365;

  TGanttParams();

  // The setting key of colour i (1 to 13), "MRL_GANTT_COLOR_NORMAL" ...; ""
  // outside.
  static const char* ColorKey(int i);
  // Its default, a stored colour (blue-green-red); 0 outside.
  static int32_t DefaultColor(int i);

  // Reads MRL_BACKDAYS, MRL_FOREDAYS and the colours through `value` (the
  // shared value of a key, "" when missing) as decimal whole numbers; a
  // missing or malformed value keeps the default, and so does a negative
  // number of days. Then today := the day of `now`, and the span runs from
  // today - back days to today + fore days (midnights).
  void ReadSettings(const std::function<std::string(const std::string&)>& value, TDateTimeEx now);

  // Day columns of the board: back days + fore days + 1.
  int ColumnCount() const { return BackDays + ForeDays + 1; }

  // The colour of index i; black outside 1..13.
  int32_t Color(int i) const { return i >= 1 && i <= kColorCount ? colors_[i] : 0; }
  void SetColor(int i, int32_t color);

  // Stores the job (or none) as the selected one and fills the related jobs
  // with its lot from the lot's first active job on (a finished job has only
  // itself). The pointers stay valid only as long as the jobs do: the board
  // clears the selection before it replaces them.
  void SelectJob(TLinkNode* job);
  TLinkNode* SelectedJob() const { return selected_; }
  const TLinkNodeList& RelatedJobs() const { return related_; }

  TDateTimeEx Today;      // the day the board was opened (midnight)
  TDateTimeEx SpanStart;  // first day of the board
  TDateTimeEx SpanEnd;    // last day of the board
  int BackDays = kDefaultBackDays;
  int ForeDays = kDefaultForeDays;

 private:
  std::array<int32_t, kColorCount + 1> colors_{};  // [0] unused
  TLinkNode* selected_ = nullptr;
  TLinkNodeList related_;
};

}  // namespace mirelo
