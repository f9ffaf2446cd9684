// What the planning board paints, worked out without a canvas: the look of
// a day (background picture, lines, text colour, header texts, hour ticks),
// of a resource row, the lanes of a main cell with its operating frames and
// the pieces of the job bars in it, the bar rectangle of a job and the marks
// and lines drawn over the board after each paint. The form only turns
// these boxes, pictures and texts into pixels; tests call them directly.
//
// Boxes are main-box pixels as the chart gives them (TGanttBox: right and
// bottom lie just outside). Colours are stored colours (blue-green-red).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/ganttparams.h"
#include "components/ganttmap.h"
#include "core/datetimeex.h"

namespace mirelo {

class TDatabaseData;
class TLinkNode;

// The board's modes: which of the seven mode buttons is down.
enum class TBoardMode { None, Move, CountSplit, TimeSplit, Merge, ResourceFix, Fix, Forward };

// The hidden pictures of the form the board is painted with.
enum class TBoardImage { Back, Normal, Select, Fixed, Past, Now, Future, OutRes, Sunday };

// Stored colours of the day texts.
inline constexpr int32_t kBoardBlack = 0x000000;
inline constexpr int32_t kBoardRed = 0x0000FF;
inline constexpr int32_t kBoardBlue = 0xFF0000;
inline constexpr int32_t kBoardWhite = 0xFFFFFF;

// The fill colour of a job's bar in the mode. Move mode: by status (not
// started, in progress), or the out-of-limit colour when a job of its lot,
// from the lot's first active job on, ends after the midnight that ends its
// order line's due day. The other modes: the target colour when the mode can
// act on the job, else the no-target colour. No mode: white.
int32_t ModeColor(const TDatabaseData& data, const TGanttParams& params, TBoardMode mode, TLinkNode& job);

// ---- Days

struct TDayLook {
  TBoardImage image;  // Now, Past, Future, or Sunday for a company holiday before or after today
  bool rightSolid;    // the right line solid (the last day of the board), else dotted
};
TDayLook DayLook(const TDatabaseData& data, const TGanttParams& params, TDateTimeEx day);

// Red for a Sunday, blue for a Saturday, black otherwise, whatever the
// calendar says.
int32_t DayTextColor(TDateTimeEx day);

enum class TTextPlace { TopLeft, TopCenter, TopRight };
struct THeaderText {
  std::string text;
  TTextPlace place;
  int top;  // the text's box starts this far below the cell's top
};
// The year and day texts of a date-header cell at the zoom step (0 to 5).
std::vector<THeaderText> DayHeaderTexts(int zoom, TDateTimeEx day);
// The remarks of the day in the company calendar and in the resource
// calendar; "" when the day has no row there.
std::string CompanyRemark(const TDatabaseData& data, TDateTimeEx day);
std::string ResourceCalendarRemark(const TDatabaseData& data, TDateTimeEx day);

// x of the hour ticks inside a day cell of that width at the zoom step,
// from the cell's left edge; none at step 0.
std::vector<int> HourTickXs(int zoom, int width);
struct THourLabel {
  int step;  // which label of the day, from 1
  int x;     // the tick the label is centred on
  std::string text;
  int left, right;  // the text's box, centred on x (right just outside)
};
// A text's width in the header's font.
using TTextWidth = std::function<int(const std::string& text)>;
// The hour labels of a day cell of that width at the zoom step, left to
// right, thinned as the graphs' scales are (ThinAxisLabels) with a blank's
// width between labels; a label left out keeps its tick. At the narrow
// steps two-digit hours would otherwise read as one number ("121620").
std::vector<THourLabel> HourLabels(int zoom, int width, const TTextWidth& textWidth);

// ---- Resource rows

struct TRowLook {
  TBoardImage image;  // Select: a member of the selected job's group; OutRes; Fixed
  int32_t textColor;  // the resource's display colour, black for an unknown one
  std::string remark;
};
TRowLook RowLook(const TDatabaseData& data, const TGanttParams& params, const std::string& resource);

// Where a row header's remark goes (bottom right; the name stands top
// left): the whole cell when it holds two text lines inside its inset on
// each side; in a lower row the part right of the name and a gap of
// 2 x inset, so that a long remark ends in an ellipsis beside the name
// instead of running over it. Empty when the name leaves no room.
TGanttBox RowRemarkBox(TGanttBox cell, int lineHeight, int nameWidth, int inset);

// ---- Main cells

// The lanes of a resource's row in one cell: an outside resource has as
// many as it needs (its lane count), one above the other; any other one a
// day lane (index 0) over a night lane (index 1), with a dotted line between
// them at dividerY. Each lane has a middle band (its centre plus and minus
// an eighth of its height) where bars always show.
struct TCellLanes {
  bool outside = false;
  std::vector<TGanttBox> lanes;
  std::vector<TGanttBox> bands;
  int dividerY = -1;  // -1: no line
};
TCellLanes CellLanes(const TDatabaseData& data, const std::string& resource, TGanttBox cell);
void CellLanes(const TDatabaseData& data, const std::string& resource, TGanttBox cell, TCellLanes& lanes);

// An operating frame of the day in the cell: day frames over the day lane
// (over the whole cell for an outside resource), night frames over the
// night lane; outside resources show day frames only.
struct TFrameBox {
  TGanttBox box;
  bool night;
};

struct TBarLook {
  TLinkNode* job = nullptr;
  int32_t color = 0;
  TGanttBox bar;                       // the bar in its lane, before the clip
  std::vector<TGanttBox> pieces;       // what shows: the bar within the frames and the middle bands
  bool startsHere = false;             // the job starts on this day
  std::vector<TGanttBox> startPieces;  // the line at its start, clipped like the bar
  // With the job's order line in the cache, at its start: the direction mark
  // (pin picture 2 forward, 3 backward) at the bar's top left, the fixing
  // pin (0 fixed, 1 resource fixed, -1 none) right of it, and the label.
  bool marks = false;
  int directionImage = -1;
  int pinImage = -1;
  std::string label;
  TGanttBox labelBox;
};

struct TCellLook {
  TCellLanes lanes;
  std::vector<TFrameBox> frames;
  // Where bars show: the middle bands and the frames.
  std::vector<TGanttBox> region;
  std::vector<TBarLook> bars;  // in lane order
};

// Sizes of the pin pictures (the direction mark and the fixing pin).
struct TPinSize {
  int width = 10;
  int height = 10;
};

// Everything of the main cell of the resource on the day: lanes, frames
// and bars of the jobs laid out on that day. Bars span from their start (or
// the cell's left edge when they began earlier) to their end (or the right
// edge when they go on); x of a time t is left + MinuteOfDay(t) x width /
// 1440, rounded down.
TCellLook CellLook(TDatabaseData& data, const TGanttParams& params, TBoardMode mode, const std::string& resource,
                   TDateTimeEx day, TGanttBox cell, TPinSize pin = {});
// The same into `look`, whose memory is used again: the form paints every
// cell through one.
void CellLook(TDatabaseData& data, const TGanttParams& params, TBoardMode mode, const std::string& resource,
              TDateTimeEx day, TGanttBox cell, TPinSize pin, TCellLook& look);

// The job's label: "[ODR_ID]DRW_ID", then "(" the order line's REMARK ")"
// when there is one; a line break; the order line's PT_NM, then "(" the
// job's REMARK ")" when there is one. "" when the order line is not in the
// cache.
std::string BarLabel(const TDatabaseData& data, const TLinkNode& job);

// The bar rectangle of a job from its whole-row box (the chart's GanttRect
// of its RES_ID, ST_TM and ED_TM), narrowed to its lane: for an outside
// resource the lane it holds on its start day (the box unchanged when it
// holds none there), for another resource the upper half (day) or the lower
// half (night). False when the job's resource is not in the master.
bool JobBarBox(const TDatabaseData& data, const TLinkNode& job, TGanttBox row, TGanttBox& box);

// ---- The overlay drawn after each paint of the main area

struct TOutline {
  TGanttBox box;
  int32_t color;
};
struct TLotLine {
  int x1, y1, x2, y2;
};
struct TOverlay {
  // Jobs laid out on the painted days of any row that start before their
  // predecessor ends (SEQERR), carry the attention mark (MARK) or had no
  // resource when loaded (NEWORDER), each once.
  std::vector<TOutline> marks;
  // The selected lot: the selected job (SELECT) and the others (LINKED), in
  // lot order, joined by lines from the bottom right of one bar to the top
  // left of the next.
  std::vector<TOutline> lot;
  std::vector<TLotLine> lines;
  int32_t lineColor = 0;
};
// A job's bar box on the chart, or false when it has none (JobBarBox over
// the chart's GanttRect).
using TBarBoxOf = std::function<bool(const TLinkNode& job, TGanttBox& box)>;
TOverlay BuildOverlay(const TDatabaseData& data, const TGanttParams& params, const std::vector<std::string>& rows,
                      TDateTimeEx firstDay, TDateTimeEx lastDay, const TBarBoxOf& barBox);

// The parts of the box inside the region's boxes (one per box it meets).
std::vector<TGanttBox> ClipToRegion(TGanttBox box, const std::vector<TGanttBox>& region);
void ClipToRegion(TGanttBox box, const std::vector<TGanttBox>& region, std::vector<TGanttBox>& pieces);

}  // namespace mirelo
