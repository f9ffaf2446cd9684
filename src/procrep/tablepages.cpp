/*
 * Builds the process table's data and pages. LoadTableData fills a TDatabaseData for the period,
 * and TableResourceIds picks the resources to list. BuildTablePages lays out the grid's columns,
 * then records each page of up to ten resource rows, with their day bars drawn by TListLayout.
 * CollectDayBars turns the jobs accumulated for one resource and day into bar records and keeps a
 * running count, which BuildTablePages returns.
 */
#include "procrep/tablepages.h"

#include <cstdio>

#include "model/databasedata.h"
#include "model/linknode.h"

namespace mirelo::procrep {

void LoadTableData(TDatabase& database, TDatabaseData& data, TDateTimeEx start, TDateTimeEx end) {
  data.ReadResource(database);
  data.ReadResGroup(database);
  data.ReadOrder(database);
  // BuildTime is the only read that is given the period.
  data.BuildTime(database, start, end);
  data.LinkNodeManager.ReadPlan(database);
}

std::vector<std::string> TableResourceIds(const TDatabaseData& data) {
  std::vector<std::string> all, ids;
  data.GetResourceList(all);
  for (const std::string& id : all) {
    TM_RESOURCE_DATA res;
    // Resources that are not found, and those with OUT_FG 1, are left out; the rest keep the
    // list's order.
    if (data.Resources().Get(id, res) && res.OUT_FG != 1) ids.push_back(res.RES_ID);
  }
  return ids;
}

bool CollectDayBars(TDatabaseData& data, const TGridGeometry& grid, int dayIndex, const std::string& resId,
                    std::vector<std::string>& bars, int& barCount) {
  bars.clear();
  const TDateTimeEx day = grid.PeriodStart.AddDays(dayIndex);
  const TAccumManager::TLaneList* lanes = data.LinkNodeManager.Accum.GetDayJobs(resId, day);
  // A resource with no job list for the day gives no bars and leaves barCount unchanged.
  if (lanes == nullptr) return false;
  for (const TLinkNode* job : *lanes) {
    if (job == nullptr) continue;
    // A job that started before this day is skipped on later days. It is kept only in the first
    // column, so a job running into the period from before still shows once.
    if (job->ST_TM.DayNumber() < day.DayNumber() && dayIndex != 0) continue;
    TT_ORDER_DATA order;
    TT_ODRDETAIL_DATA line;
    // Jobs whose order or order line is missing are skipped without a bar.
    if (!data.Orders().Get(job->ODR_ID, order) || !data.OdrDetails().Get(job->ODR_ID, job->DRW_ID, line)) continue;
    // The label may reach the job after next of a day chain (its neighbour
    // has the other day lane), the next one of the night chain.
    const TLinkNode* bound = job->ResNext;
    if (job->DN_FG == 0 && bound != nullptr) bound = bound->ResNext;
    TBar bar;
    bar.startX = grid.StartX(job->ST_TM);
    bar.endX = grid.EndX(job->ED_TM);
    // With no following job, the label may run to the page's width.
    bar.limitX = bound != nullptr ? grid.StartX(bound->ST_TM) : kPageWidth;
    bar.odrId = order.ODR_ID;
    bar.drwId = line.DRW_ID;
    bar.partName = line.PT_NM;
    bar.qty = line.QTY_CT;
    bar.spcId = job->SPC_ID;
    bar.mnfCt = job->MNF_CT;
    bar.minutes = job->MNF_CT * job->MNF_TM;
    bar.remark = job->REMARK;
    bar.dnFg = job->DN_FG;
    bars.push_back(BarRecord(bar));
    // barCount is never reset here; it totals every call made with the same counter.
    ++barCount;
  }
  return !bars.empty();
}

std::string TablePeriodText(TDateTimeEx start, TDateTimeEx end) {
  return start.FormatString("'期間：'yyyy'('gge')年'm'月'd'日'") +
         end.FormatString("' ～ 'yyyy'('gge')年'm'月'd'日'");
}

int BuildTablePages(TListLayout& layout, TDatabaseData& data, const std::vector<std::string>& resIds,
                    const TTableTexts& texts, report::TReportPages& pages) {
  TGridGeometry& grid = layout.Grid;
  grid.BuildColumns([&](TDateTimeEx day) {
    TM_CALENDAR_DATA cal;
    // A day is a holiday only when its calendar row exists with HOL_FG 1.
    return data.Calendars().Get(day.YYYYMMDD(), cal) && cal.HOL_FG == 1;
  });
  // Rounds up: 23 resources give 3 pages, the last with 3 rows. No resources give no pages, a page
  // count of 0 and a return of 0.
  const int count = static_cast<int>((resIds.size() + kRowsPerPage - 1) / kRowsPerPage);
  int barCount = 0;
  std::vector<std::string> bars;
  for (int p = 1; p <= count; ++p) {
    report::TPageRecorder recorder(report::kLandscapePage);
    report::TPageCanvas& canvas = recorder.Canvas();
    canvas.SetFont("ＭＳ 明朝", -9);
    canvas.SetBrushStyle(report::TBrushStyle::Solid);
    canvas.SetBrushColor(clWhite);
    canvas.FillRect({0, 0, layout.PageWidth(), layout.PageHeight()});
    const TGridRect hr = grid.HeaderRect();
    // The header texts share one box above the column header, ending 5 units short of its top line
    // at 95: the print date top right, the page number bottom right, the period bottom left and
    // the title centred.
    const report::TPageRect h{hr.Left, hr.Top, hr.Right, hr.Bottom - 5};
    const TInset none{0};
    canvas.SetFontSize(9);
    canvas.DrawText(h, kAlignRight, clBlack, texts.printDate, none, false);
    char page[48];
    std::snprintf(page, sizeof page, "Page  %d / %d", p, count);
    canvas.DrawText(h, kAlignRight | kAlignBottom, clBlack, page, none, false);
    canvas.SetFontSize(14);
    canvas.DrawText(h, kAlignLeft | kAlignBottom, clBlack, texts.period, none, false);
    canvas.SetFontSize(28);
    canvas.DrawText(h, kAlignCenter, clBlack, layout.Replace("工程表"), none, false);

    layout.DrawHeader(canvas);
    // FirstRow resets the row position and lane toggle for each page, and NextRow after each
    // resource moves down one row.
    grid.FirstRow();
    for (size_t i = static_cast<size_t>(p - 1) * kRowsPerPage; i < static_cast<size_t>(p) * kRowsPerPage && i < resIds.size();
         ++i) {
      TM_RESOURCE_DATA res;
      data.Resources().Get(resIds[i], res);
      const bool last = i + 1 == static_cast<size_t>(p) * kRowsPerPage || i + 1 == resIds.size();
      layout.DrawResourceRow(canvas, last, resIds[i], res.REMARK);
      for (int d = 0; d < grid.DayCount; ++d)
        if (CollectDayBars(data, grid, d, resIds[i], bars, barCount)) layout.DrawBars(canvas, bars);
      grid.NextRow();
    }
    pages.AddPage(recorder.Finish(std::to_string(p)));
  }
  pages.PageCount = count;
  return barCount;
}

}  // namespace mirelo::procrep
