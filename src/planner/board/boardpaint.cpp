/*
 * Works out what the planning board paints without drawing anything itself. This covers the day
 * header's image, texts and colours, the hour ticks and labels for each zoom level, each row's
 * look, and for each resource-day cell its lanes, operating frames and job bars, plus an overlay
 * of job marks and the selected lot. CellLook builds a cell in a fixed order: lanes first, then
 * frames, then bars. The clip region starts as the thin central band of each lane and gains each
 * frame's box. Each bar is clipped to that region by BarIn, so the region must be complete before
 * any bar is built. The overloads that take an output argument clear and refill the caller's
 * vectors, so those buffers are reused from one paint to the next.
 */
#include "board/boardpaint.h"

#include <algorithm>
#include <optional>

#include "core/axislabels.h"
#include "core/civildate.h"
#include "engine/schedulingengine.h"
#include "model/databasedata.h"
#include "model/linknode.h"

namespace mirelo {

namespace {

constexpr int kMinutesPerDay = 1440;

int Width(TGanttBox b) { return b.right - b.left; }
int Height(TGanttBox b) { return b.bottom - b.top; }
bool IsEmpty(TGanttBox b) { return b.right <= b.left || b.bottom <= b.top; }

TGanttBox Intersect(TGanttBox a, TGanttBox b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// x of a minute of the day in a cell starting at `left`, rounded down.
int MinuteX(int left, int minute, int width) { return left + minute * width / kMinutesPerDay; }

bool IsOutside(const TDatabaseData& data, const std::string& resource) {
  const TM_RESOURCE_DATA* res = data.Resources().Find(resource);
  return res != nullptr && res->OUT_FG != 0;
}

// Index of the lane a job takes in a cell: its place in the day's lane
// list on an outside resource, its frame kind on another one.
int LaneOf(const TCellLanes& lanes, int entry, const TLinkNode& job) {
  // On an outside resource the entry index is returned unchanged, even past the cell's lane count.
  // CellLook skips such entries.
  if (lanes.outside) return entry;
  return job.DN_FG == 1 ? 1 : 0;
}

int32_t ModeColorOf(const TDatabaseData& data, const TGanttParams& params, TBoardMode mode, TLinkNode& job,
                    const TT_ODRDETAIL_DATA* line) {
  auto target = [&params](bool can) { return params.Color(can ? kColorTarget : kColorNoTarget); };
  switch (mode) {
    case TBoardMode::Move:
      // A line whose job sequence, asked from its head, has an end after the start of the day
      // following the due date (PAY_DT) is painted in the out-of-limit colour.
      if (line != nullptr && job.SequenceHead()->FindEndAfter(line->PAY_DT.DayStart().AddDays(1)) != nullptr)
        return params.Color(kColorOutLimit);
      // STS_FG is clamped to 0..2, giving kColorNormal plus 0, 1 or 2. For example, STS_FG 5 uses
      // +2 and -1 uses +0.
      return params.Color(std::clamp(job.STS_FG, 0, 2) + kColorNormal);
    // The split and merge modes ask the engine's own rules, so that the
    // target colour is painted exactly where a click succeeds.
    case TBoardMode::CountSplit:
      return target(TSchedulingEngine::QuantitySplitRefusal(data, &job) == TSplitRefusal::None);
    case TBoardMode::TimeSplit:
      return target(TSchedulingEngine::TimeSplitRefusal(data, &job) == TSplitRefusal::None);
    case TBoardMode::Merge:
      return target(TSchedulingEngine::MergeRefusal(data, &job) == TMergeRefusal::None);
    case TBoardMode::ResourceFix:
      // A job counts as a target while it is not yet fixed.
      return target(!job.SC_FG.HasBit(SC_RESFIXED));
    case TBoardMode::Fix:
      return target(!job.SC_FG.HasBit(SC_FIXED));
    case TBoardMode::Forward:
      return target(true);
    case TBoardMode::None:
      break;
  }
  return kBoardWhite;
}

void LabelOf(const TT_ODRDETAIL_DATA& line, const TLinkNode& job, std::string& label) {
  // With ODR_ID "100", DRW_ID "7", empty remarks and PT_NM "Shaft", the label is
  // "[100]7\r\nShaft".
  label.assign("[").append(job.ODR_ID).append("]").append(job.DRW_ID);
  if (!line.REMARK.empty()) label.append("(").append(line.REMARK).append(")");
  label.append("\r\n").append(line.PT_NM);
  if (!job.REMARK.empty()) label.append("(").append(job.REMARK).append(")");
}

std::optional<int32_t> MarkColor(const TGanttParams& params, const TLinkNode& job) {
  // As date-time numbers: seconds count here.
  if (job.Prev != nullptr && job.Prev->ED_TM.Ms() > job.ST_TM.Ms()) return params.Color(kColorSeqErr);
  if (job.ATT_FG != 0) return params.Color(kColorMark);
  if (job.NewFlag != 0) return params.Color(kColorNewOrder);
  return std::nullopt;
}

// The bar of the job in its lane; `line` is the job's order line (null when
// the cache has none).
void BarIn(const TDatabaseData& data, const TGanttParams& params, TBoardMode mode, TLinkNode& job,
           const TT_ODRDETAIL_DATA* line, TGanttBox lane, TDateTimeEx day, TGanttBox cell,
           const std::vector<TGanttBox>& region, TPinSize pin, TBarLook& bar) {
  const int width = Width(cell);
  bar.job = &job;
  bar.color = ModeColorOf(data, params, mode, job, line);
  // Jobs in a day's list may have started on an earlier day. Such a bar starts at the lane's left
  // edge and gets no start line, marks or label.
  bar.startsHere = job.ST_TM.DayNumber() >= day.DayNumber();
  const int left = bar.startsHere ? MinuteX(lane.left, job.ST_TM.MinuteOfDay(), width) : lane.left;
  // A job that ends on a later day runs to the lane's right edge. For example, width 480 with an
  // end at minute 1080 gives right = lane.left + 360.
  const int right =
      job.ED_TM.DayNumber() > day.DayNumber() ? lane.right : MinuteX(lane.left, job.ED_TM.MinuteOfDay(), width);
  bar.bar = {left, lane.top, right, lane.bottom};
  ClipToRegion(bar.bar, region, bar.pieces);
  bar.startPieces.clear();
  // Every field is reset, because bar objects are reused from an earlier paint of a cell.
  bar.marks = false;
  bar.directionImage = bar.pinImage = -1;
  bar.label.clear();
  bar.labelBox = {};
  if (!bar.startsHere) return;
  // The start line is a clip of a one-pixel-wide strip at the bar's left edge.
  ClipToRegion({left, lane.top, left + 1, lane.bottom}, region, bar.startPieces);
  if (line == nullptr) return;
  bar.marks = true;
  bar.directionImage = job.SC_FG.HasBit(SC_FORWARD) ? 2 : 3;
  // The pin image is 0 for a time-fixed job, 1 for a job with only its resource fixed, and -1 for
  // no pin.
  bar.pinImage = job.SC_FG.HasBit(SC_FIXED) ? 0 : job.SC_FG.HasBit(SC_RESFIXED) ? 1 : -1;
  LabelOf(*line, job, bar.label);
  // The label box starts just under the pin, 2 pixels higher than the pin's height, and reaches
  // the cell's right and bottom edges, not just the bar's.
  bar.labelBox = {left, lane.top + pin.height - 2, cell.right, cell.bottom};
}

}  // namespace

int32_t ModeColor(const TDatabaseData& data, const TGanttParams& params, TBoardMode mode, TLinkNode& job) {
  return ModeColorOf(data, params, mode, job, data.OdrDetails().Find(job.ODR_ID, job.DRW_ID));
}

TDayLook DayLook(const TDatabaseData& data, const TGanttParams& params, TDateTimeEx day) {
  const int d = day.DayNumber();
  const int today = params.Today.DayNumber();
  // Today is tested first, so today's image is Now even on a holiday.
  if (d == today) return {TBoardImage::Now, false};
  const bool holiday = data.Holidays().Exists(day.YYYYMMDD());
  if (d < today) return {holiday ? TBoardImage::Sunday : TBoardImage::Past, false};
  // The second value is true only on the span's last day when that day is after today.
  return {holiday ? TBoardImage::Sunday : TBoardImage::Future, d == params.SpanEnd.DayNumber()};
}

int32_t DayTextColor(TDateTimeEx day) {
  switch (WeekdayOf(day.DayNumber())) {
    case 0:
      return kBoardRed;
    case 6:
      return kBoardBlue;
    default:
      return kBoardBlack;
  }
}

std::vector<THeaderText> DayHeaderTexts(int zoom, TDateTimeEx day) {
  // Zoom levels outside 0..5 get no header texts.
  if (zoom < 0 || zoom > 5) return {};
  if (zoom == 0)
    return {{day.FormatString("yyyy'年'"), TTextPlace::TopLeft, 0}, {day.FormatString("m'/'d"), TTextPlace::TopCenter, 12}};
  const std::string year = day.FormatString("yyyy'('gge')年'");
  const std::string date = day.FormatString("m'月'd'日('aaa')'");
  if (zoom <= 3) return {{year, TTextPlace::TopLeft, 0}, {date, TTextPlace::TopCenter, 12}};
  std::vector<THeaderText> texts;
  // Zooms 4 and 5 repeat both texts at the left, the centre and the right, six texts in all.
  for (const auto& [text, top] : {std::pair{year, 0}, std::pair{date, 12}})
    for (TTextPlace place : {TTextPlace::TopLeft, TTextPlace::TopCenter, TTextPlace::TopRight})
      texts.push_back({text, place, top});
  return texts;
}

std::string CompanyRemark(const TDatabaseData& data, TDateTimeEx day) {
  const TM_CALENDAR_DATA* row = data.Calendars().Find(day.YYYYMMDD());
  return row != nullptr ? row->REMARK : std::string();
}

std::string ResourceCalendarRemark(const TDatabaseData& data, TDateTimeEx day) {
  const TM_RESCALENDAR_DATA* row = data.ResCalendars().Find(day.YYYYMMDD());
  return row != nullptr ? row->REMARK : std::string();
}

std::vector<int> HourTickXs(int zoom, int width) {
  // Zooms 1 and 2 tick every twelfth of the day, zooms 3 and 4 every 24th, and zoom 5 every 48th.
  // Zoom 0 and unknown zoom levels get no ticks.
  const int step = zoom == 1 || zoom == 2 ? width / 12 : zoom == 3 || zoom == 4 ? width / 24 : zoom == 5 ? width / 48 : 0;
  std::vector<int> xs;
  if (step <= 0) return xs;
  // With width 240 at zoom 1 the step is 20, giving ticks 19, 39 and so on up to 219, 11 in all.
  // The cell's last pixel never gets a tick.
  for (int x = step - 1; x < width - 1; x += step) xs.push_back(x);
  return xs;
}

std::vector<THourLabel> HourLabels(int zoom, int width, const TTextWidth& textWidth) {
  int step = 0, hours = 0;
  if (zoom == 1 || zoom == 2) {
    step = width / 6;
    hours = 4;
  } else if (zoom == 3) {
    step = width / 12;
    hours = 2;
  } else if (zoom == 4 || zoom == 5) {
    step = width / 24;
    hours = 1;
  }
  std::vector<THourLabel> labels;
  if (step <= 0) return labels;
  // Label k shows k * hours and is centred on its tick, e.g. zoom 3 with width 240 gives "2" at
  // 19, "4" at 39 and so on up to "22" at 219.
  for (int k = 1, x = step - 1; x < width - 1; ++k, x += step) {
    std::string text = std::to_string(k * hours) + (zoom >= 4 ? "時" : "");
    const int w = textWidth(text);
    labels.push_back({k, x, std::move(text), x - w / 2, x - w / 2 + w});
  }
  // The labels are handed to ThinAxisLabels along with the width of one space.
  ThinAxisLabels(labels, textWidth(" "));
  return labels;
}

TRowLook RowLook(const TDatabaseData& data, const TGanttParams& params, const std::string& resource) {
  const TM_RESOURCE_DATA* res = data.Resources().Find(resource);
  TRowLook look{TBoardImage::Fixed, res != nullptr ? res->DISP_CL : kBoardBlack,
                res != nullptr ? res->REMARK : std::string()};
  const TLinkNode* selected = params.SelectedJob();
  // The Select image, shown when the selected job's resource group includes this resource, takes
  // precedence over the OutRes image.
  if (selected != nullptr && data.ResGrpDetails().Exists(selected->RESGRP_ID, resource))
    look.image = TBoardImage::Select;
  else if (res != nullptr && res->OUT_FG != 0)
    look.image = TBoardImage::OutRes;
  return look;
}

TGanttBox RowRemarkBox(TGanttBox cell, int lineHeight, int nameWidth, int inset) {
  // The whole cell is used when two lines fit inside the insets, e.g. height 40, inset 2,
  // lineHeight 16 gives 36 >= 32. Otherwise the box starts after the name, clamped to the cell's
  // right edge.
  if (Height(cell) - 2 * inset >= 2 * lineHeight) return cell;
  TGanttBox box = cell;
  box.left = std::min(cell.right, cell.left + inset + nameWidth + inset);
  return box;
}

TCellLanes CellLanes(const TDatabaseData& data, const std::string& resource, TGanttBox cell) {
  TCellLanes lanes;
  CellLanes(data, resource, cell, lanes);
  return lanes;
}

void CellLanes(const TDatabaseData& data, const std::string& resource, TGanttBox cell, TCellLanes& lanes) {
  lanes.outside = IsOutside(data, resource);
  lanes.lanes.clear();
  lanes.bands.clear();
  lanes.dividerY = -1;
  const int height = Height(cell);
  if (lanes.outside) {
    const int n = data.LinkNodeManager.Accum.GetLanes(resource);
    const int h = n > 0 ? height / n : 0;
    // Each lane ends one pixel above the next lane. Pixels left over when the height does not
    // divide by n stay laneless, and n of 0 gives no lanes at all.
    for (int i = 0; i < n; ++i)
      lanes.lanes.push_back({cell.left, cell.top + i * h, cell.right, cell.top + (i + 1) * h - 1});
  } else {
    // The upper lane includes the middle row, and dividerY records it. The lower lane starts one
    // pixel below it.
    const int middle = cell.top + height / 2;
    lanes.lanes.push_back({cell.left, cell.top, cell.right, middle});
    lanes.lanes.push_back({cell.left, middle + 1, cell.right, cell.bottom - 1});
    lanes.dividerY = middle;
  }
  for (const TGanttBox& lane : lanes.lanes) {
    const int centre = (lane.top + lane.bottom) / 2;
    // Each band spans an eighth of the lane's height on each side of its centre, e.g. a lane 40
    // high gets centre ± 5.
    const int half = Height(lane) / 8;
    lanes.bands.push_back({cell.left, centre - half, cell.right, centre + half});
  }
}

TCellLook CellLook(TDatabaseData& data, const TGanttParams& params, TBoardMode mode, const std::string& resource,
                   TDateTimeEx day, TGanttBox cell, TPinSize pin) {
  TCellLook look;
  CellLook(data, params, mode, resource, day, cell, pin, look);
  return look;
}

void CellLook(TDatabaseData& data, const TGanttParams& params, TBoardMode mode, const std::string& resource,
              TDateTimeEx day, TGanttBox cell, TPinSize pin, TCellLook& look) {
  CellLanes(data, resource, cell, look.lanes);
  look.region = look.lanes.bands;
  look.frames.clear();
  const int width = Width(cell);
  for (const TTimeNode* frame : data.TimeManager.GetFramesOfDay(resource, day)) {
    const bool night = frame->DN_FG() == 1;
    // Night frames are not shown on outside resources. On other resources a frame is confined to
    // its own lane, day or night.
    if (look.lanes.outside && night) continue;
    const int m = frame->Start().MinuteOfDay();
    TGanttBox box{MinuteX(cell.left, m, width), cell.top, MinuteX(cell.left, m + frame->Length(), width), cell.bottom};
    if (!look.lanes.outside) {
      box.top = look.lanes.lanes[night ? 1 : 0].top;
      box.bottom = look.lanes.lanes[night ? 1 : 0].bottom;
    }
    // Frames so short that both ends round to the same x are dropped.
    if (IsEmpty(box)) continue;
    look.frames.push_back({box, night});
    look.region.push_back(box);
  }
  size_t used = 0;
  const TAccumManager::TLaneList* list = data.LinkNodeManager.Accum.GetDayJobs(resource, day);
  for (size_t i = 0; list != nullptr && i < list->size(); ++i) {
    TLinkNode* job = (*list)[i];
    if (job == nullptr) continue;
    const size_t lane = static_cast<size_t>(LaneOf(look.lanes, static_cast<int>(i), *job));
    // List entries beyond the cell's lanes get no bar.
    if (lane >= look.lanes.lanes.size()) continue;
    // Existing bar objects are reused, and a new one is added only when the vector runs out. The
    // resize below trims any bars left from an earlier call.
    if (used == look.bars.size()) look.bars.emplace_back();
    BarIn(data, params, mode, *job, data.OdrDetails().Find(job->ODR_ID, job->DRW_ID), look.lanes.lanes[lane], day,
          cell, look.region, pin, look.bars[used++]);
  }
  look.bars.resize(used);
}

std::string BarLabel(const TDatabaseData& data, const TLinkNode& job) {
  std::string label;
  if (const TT_ODRDETAIL_DATA* line = data.OdrDetails().Find(job.ODR_ID, job.DRW_ID)) LabelOf(*line, job, label);
  return label;
}

bool JobBarBox(const TDatabaseData& data, const TLinkNode& job, TGanttBox row, TGanttBox& box) {
  const TM_RESOURCE_DATA* res = data.Resources().Find(job.RES_ID);
  if (res == nullptr) return false;
  box = row;
  const int height = Height(row);
  if (res->OUT_FG == 0) {
    if (job.DN_FG == 1)
      box.top = row.top + height / 2;
    else
      box.bottom = row.top + height / 2;
    return true;
  }
  const TAccumManager& accum = data.LinkNodeManager.Accum;
  const TAccumManager::TLaneList* list = accum.GetDayJobs(job.RES_ID, job.ST_TM);
  // A job missing from its start day's list keeps the whole row as its box and still counts as
  // found.
  if (list == nullptr) return true;
  const auto found = std::find(list->begin(), list->end(), &job);
  if (found == list->end()) return true;
  const int n = accum.GetLanes(job.RES_ID);
  const int h = n > 0 ? height / n : 0;
  // The lane is the job's index in its start day's list, with the same lane height as CellLanes
  // uses.
  box.top = row.top + static_cast<int>(found - list->begin()) * h;
  box.bottom = box.top + h;
  return true;
}

TOverlay BuildOverlay(const TDatabaseData& data, const TGanttParams& params, const std::vector<std::string>& rows,
                      TDateTimeEx firstDay, TDateTimeEx lastDay, const TBarBoxOf& barBox) {
  TOverlay overlay;
  const TAccumManager& accum = data.LinkNodeManager.Accum;
  for (const std::string& resource : rows) {
    for (int32_t d = firstDay.DayNumber(); d <= lastDay.DayNumber(); ++d) {
      const TAccumManager::TLaneList* list = accum.GetDayJobs(resource, TDateTimeEx::FromDayNumber(d));
      if (list == nullptr) continue;
      for (const TLinkNode* job : *list) {
        // Each job once: on its first painted day.
        if (job == nullptr || (d != firstDay.DayNumber() && job->ST_TM.DayNumber() != d)) continue;
        const std::optional<int32_t> color = MarkColor(params, *job);
        TGanttBox box;
        if (color && barBox(*job, box)) overlay.marks.push_back({box, *color});
      }
    }
  }
  overlay.lineColor = params.Color(kColorLine);
  std::optional<TGanttBox> previous;
  for (const TLinkNode* job : params.RelatedJobs()) {
    TGanttBox box;
    if (!barBox(*job, box)) continue;
    overlay.lot.push_back({box, params.Color(job == params.SelectedJob() ? kColorSelect : kColorLinked)});
    // Jobs without a box are skipped, so the line runs from the previous found bar's bottom-right
    // corner to the next bar's top-left corner.
    if (previous) overlay.lines.push_back({previous->right, previous->bottom, box.left, box.top});
    previous = box;
  }
  return overlay;
}

std::vector<TGanttBox> ClipToRegion(TGanttBox box, const std::vector<TGanttBox>& region) {
  std::vector<TGanttBox> pieces;
  ClipToRegion(box, region, pieces);
  return pieces;
}

void ClipToRegion(TGanttBox box, const std::vector<TGanttBox>& region, std::vector<TGanttBox>& pieces) {
  pieces.clear();
  for (const TGanttBox& r : region) {
    const TGanttBox piece = Intersect(box, r);
    // There is one piece per region box that overlaps, so where two region boxes overlap the
    // pieces overlap too.
    if (!IsEmpty(piece)) pieces.push_back(piece);
  }
}

}  // namespace mirelo
