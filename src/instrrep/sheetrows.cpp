/*
 * Turns the loaded plan into sheet rows and report pages. BuildSheetPages walks the requested
 * resources, and ResourceRows calls AddDayRows once per day of the period. For each job,
 * AddDayRows fills the geometry's shared cells, stores their RowText with the job's working
 * frames, and clears the cells again. For a resource with rows, BuildSheetPages marks the day
 * columns' holidays, copies the rows and the geometry, and adds deferred pages that put that copy
 * into the layout while drawing. The geometry's period must be set before rows are built, because
 * every x comes from it.
 */
#include "instrrep/sheetrows.h"

#include <cstdio>
#include <memory>

#include "core/commatext.h"
#include "model/databasedata.h"
#include "model/linknode.h"

namespace mirelo::instrrep {

namespace {

// "－" without a neighbouring step; the resource's RES_ID in house, its
// name outside; nothing when the resource is unknown.
void SetStepCell(const TDatabaseData& data, TSheetGeometry& sheet, const char* name, const TLinkNode* step) {
  if (step == nullptr) {
    sheet.SetCell(name, "－");
    return;
  }
  TM_RESOURCE_DATA res;
  // A step whose resource is not loaded leaves its half of the cell at the blank placeholder from
  // ClearCells.
  if (!data.Resources().Get(step->RES_ID, res)) return;
  sheet.SetCell(name, res.OUT_FG == 0 ? res.RES_ID : res.REMARK);
}

// The job's frames of its kind that overlap it, on the days of the period.
std::vector<TWorkFrame> WorkFrames(TDatabaseData& data, const TSheetGeometry& sheet, const std::string& resId,
                                   int dnFg, TDateTimeEx start, TDateTimeEx end) {
  // Searches from the job's start day through the day after its end day, keeping only days inside
  // the period and frames of the job's DN_FG. The overlap test compares the fixed-width
  // "yyyymmddhhnn" texts and is strict: a frame ending exactly at the job's start, or starting at
  // its end, is left out.
  std::vector<TWorkFrame> out;
  const std::string from = start.YYYYMMDDHHNN(), to = end.YYYYMMDDHHNN();
  for (int32_t day = start.DayNumber(); day <= end.DayNumber() + 1; ++day) {
    const int index = day - sheet.PeriodStart;
    if (index < 0 || index >= sheet.DayCount) continue;
    for (const TTimeNode* f : data.TimeManager.GetFramesOfDay(resId, TDateTimeEx::FromDayNumber(day))) {
      if (f->DN_FG() != dnFg) continue;
      const std::string fs = f->Start().YYYYMMDDHHNN(), fe = f->GetEndYYYYMMDDHHNN();
      if (!(fe > from && fs < to)) continue;
      out.push_back({index, f->Start().MinuteOfDay(), f->Length(), fs, fe});
    }
  }
  return out;
}

}  // namespace

// The quoted comma text makes two items, so DrawRow prints the day over the time: month 3, day 5
// at 8:05 gives "3/5","8:05".
std::string TimeCell(TDateTimeEx t) {
  const DateTimeParts p = t.Parts();
  char day[16], time[16];
  std::snprintf(day, sizeof day, "%d/%d", p.month, p.day);
  std::snprintf(time, sizeof time, "%d:%02d", p.hour, p.minute);
  return std::string("\"") + day + "\",\"" + time + "\"";
}

std::string SheetPeriodText(TDateTimeEx start, TDateTimeEx end) {
  return start.FormatString("'期間： 'yyyy'('gge')年'm'月'd'日'") +
         end.FormatString("' ～ 'yyyy'('gge')年'm'月'd'日'");
}

void LoadSheetData(TDatabase& database, TDatabaseData& data, TDateTimeEx start, TDateTimeEx end) {
  data.ReadResource(database);
  data.ReadResGroup(database);
  data.ReadOrder(database);
  // The operating time is built from 365 days before the start to 365 days after the end.
  data.BuildTime(database, start.AddDays(-365), end.AddDays(365));
  data.LinkNodeManager.ReadPlan(database);
}

// A job starting before this day is kept only on day 0, clipped to the period's start at DayX(0).
// On any later day it is skipped, so each job appears once, on its start day or the first day.
// With DayWidth 92, a job starting at 12:00 on day index 2 gets left = 1091 + 46 = 1137.
void AddDayRows(TDatabaseData& data, TSheetGeometry& sheet, int dayIndex, TSheetRows& out) {
  const int32_t day = sheet.PeriodStart + dayIndex;
  const TAccumManager::TLaneList* lanes =
      data.LinkNodeManager.Accum.GetDayJobs(out.resId, TDateTimeEx::FromDayNumber(day));
  if (lanes == nullptr) return;
  const double perMinute = sheet.DayWidth / 1440.0;
  const int32_t afterPeriod = sheet.PeriodEnd + 1;
  TSheetGeometry& cells = sheet;
  for (const TLinkNode* job : *lanes) {
    if (job == nullptr) continue;
    TDateTimeEx start, end;
    int left, right;
    if (job->ST_TM.DayNumber() < day) {
      if (dayIndex != 0) continue;
      start = TDateTimeEx::FromDayNumber(day);
      left = sheet.DayX(dayIndex);
    } else {
      start = job->ST_TM;
      left = sheet.DayX(dayIndex) + static_cast<int>(start.MinuteOfDay() * perMinute);
    }
    // A job ending after the period is clipped to the start of the day after it, whose x is the
    // closing entry.
    if (job->ED_TM.DayNumber() < afterPeriod) {
      end = job->ED_TM;
      right = sheet.DayX(end.DayNumber() - sheet.PeriodStart) + static_cast<int>(end.MinuteOfDay() * perMinute);
    } else {
      end = TDateTimeEx::FromDayNumber(afterPeriod);
      right = sheet.DayX(sheet.DayCount);
    }
    TT_ORDER_DATA order;
    TT_ODRDETAIL_DATA line;
    // The date cells below show the job's own ST_TM and ED_TM, while the data cells and the frames
    // use the clipped start and end.
    if (!data.Orders().Get(job->ODR_ID, order) || !data.OdrDetails().Get(job->ODR_ID, job->DRW_ID, line)) continue;

    // Cleared before each job so no value from the previous job carries over into a cell this job
    // does not set.
    cells.ClearCells();
    cells.SetCell("開始\r\n予定日", TimeCell(job->ST_TM));
    cells.SetCell("終了\r\n予定日", TimeCell(job->ED_TM));
    cells.SetCell("受注番号", job->ODR_ID);
    cells.SetCell("図面番号", job->DRW_ID);
    cells.SetCell("作業\r\n番号", job->SPC_ID);
    cells.SetCell("製品名", order.PR_NM);
    cells.SetCell("部品名", line.PT_NM);
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d", job->MNF_CT, line.QTY_CT);
    cells.SetCell("数量", text);
    cells.SetCell("取引先", order.CST_NM);
    cells.SetCell("備考３", job->REMARK);
    // Numbered by position among the resource's rows so far, two places wide; a nonzero DN_FG adds
    // the "*" that the page's note explains.
    std::snprintf(text, sizeof text, job->DN_FG != 0 ? "%2d*" : "%2d ", static_cast<int>(out.rows.size()) + 1);
    cells.SetCell("No.", text);
    SetStepCell(data, cells, "前工程", job->Prev);
    SetStepCell(data, cells, "次工程", job->Next);
    cells.SetCell("LEFT_DATA", std::to_string(left));
    cells.SetCell("RIGHT_DATA", std::to_string(right));
    cells.SetCell("DN_FG_DATA", std::to_string(job->DN_FG));
    cells.SetCell("ST_DT_DATA", start.YYYYMMDDHHNNOrEmpty());
    cells.SetCell("ED_DT_DATA", end.YYYYMMDDHHNNOrEmpty());
    out.rows.push_back(cells.RowText());
    out.frames.push_back(WorkFrames(data, sheet, out.resId, job->DN_FG, start, end));
  }
  // Cleared again so the shared sheet does not keep the last job's cells.
  cells.ClearCells();
}

TSheetRows ResourceRows(TDatabaseData& data, TSheetGeometry& sheet, const std::string& resId) {
  TSheetRows out;
  out.resId = resId;
  for (int d = 0; d < sheet.DayCount; ++d) AddDayRows(data, sheet, d, out);
  return out;
}

// The per-date frame is looked up under the resource plus yyyymmdd and the date plus "0000", and
// its OPE_LN is the length. A date missing from the calendar counts as a working day; only HOL_FG
// 1 is a holiday.
void MarkResourceHolidays(const TDatabaseData& data, TSheetGeometry& sheet, const std::string& resId) {
  sheet.MarkHolidays(
      [&](int32_t day) -> std::optional<int> {
        const std::string text = TDateTimeEx::FromDayNumber(day).YYYYMMDD();
        TM_RESCALDETAIL_DATA frame;
        if (!data.ResCalDetails().Get(resId + text, text + "0000", frame)) return std::nullopt;
        return frame.OPE_LN;
      },
      [&](int32_t day) {
        TM_CALENDAR_DATA cal;
        return data.Calendars().Get(TDateTimeEx::FromDayNumber(day).YYYYMMDD(), cal) && cal.HOL_FG == 1;
      });
}

// Pages per resource are rounded up: 31 rows give 2 pages. A resource without rows gets no pages
// and its holidays are not marked.
void BuildSheetPages(TListLayout& layout, TDatabaseData& data, const std::vector<std::string>& resIds,
                     const TSheetTexts& texts, report::TReportPages& pages) {
  for (const std::string& id : resIds) {
    TM_RESOURCE_DATA res;
    if (!data.Resources().Get(id, res)) continue;
    const TSheetRows rows = ResourceRows(data, layout.Sheet, res.RES_ID);
    const int count = static_cast<int>((rows.rows.size() + kRowsPerPage - 1) / kRowsPerPage);
    if (count == 0) continue;
    MarkResourceHolidays(data, layout.Sheet, res.RES_ID);
    const std::string name = res.REMARK.empty() ? res.RES_ID : res.RES_ID + "(" + res.REMARK + ")";
    // The pages are drawn when they are first shown or printed: with the
    // resource's rows and the sheet as it stands now (its holidays are the
    // resource's), which the next resource marks otherwise.
    const auto resourceRows = std::make_shared<const TSheetRows>(rows);
    // The copied geometry carries this resource's holiday marks. The lambda below keeps only the
    // layout's address, so the layout must outlive the pages.
    const auto sheet = std::make_shared<const TSheetGeometry>(layout.Sheet);
    for (int p = 1; p <= count; ++p) {
      const TSheetPageHeader header{texts.printDate, name, texts.period, p, count};
      pages.AddPage(report::DeferredPage(
          SheetPageKey(res.RES_ID, p, count), report::kLandscapePage,
          [layout = &layout, resourceRows, sheet, header](report::TPageCanvas& canvas) {
            // The layout's current geometry is saved and put back after drawing, because
            // DrawSheetPage both reads the holidays and moves the row cursor.
            const TSheetGeometry shown = layout->Sheet;
            layout->Sheet = *sheet;
            DrawSheetPage(canvas, *layout, header, resourceRows->rows, resourceRows->frames);
            layout->Sheet = shown;
          }));
      // PageCount is counted here alongside each AddPage.
      ++pages.PageCount;
    }
  }
}

}  // namespace mirelo::instrrep
