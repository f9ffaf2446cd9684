/*
 * Turns the filtered order and line records into page entries and then into pages. BuildLines runs
 * the query from GetListSql and MakeFilterSql, composes each record in the layout's row values and
 * appends comma-text entries to pages. It closes a group of pages whenever the customer changes
 * and fills the GroupKeys, GroupPages and OrderLatest of TOrderLines. TPageDrawer::DrawPages reads
 * these to add one deferred page per stored page, which DrawPage draws later. The layout's columns
 * must be built first: until then every ValueIndex is -1 and the rows stay blank.
 */
#include "orderlines.h"

#include <QPainter>
#include <memory>

#include "core/commatext.h"
#include "core/database.h"
#include "core/datetimeex.h"
#include "core/query.h"
#include "core/sqlhelpers.h"
#include "core/textformat.h"
#include "reportframe/likepattern.h"
#include "reportframe/reportpages.h"

namespace mirelo::orderlistrep {

using report::TPageCanvas;
using report::TPageRect;

namespace {

constexpr const char* kNoPlan = "000000000000";
constexpr const char* kNoDay = "00000000";

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A typed date in a storage form, or "" when it is none.
std::string DayText(const std::string& typed, bool separated) {
  if (typed.empty()) return "";
  const TDateTimeEx day = TDateTimeEx::Parse(typed);
  return separated ? day.YYYYMMDDSep() : day.YYYYMMDDOrEmpty();
}

// One end alone gives >= or <=, and no end adds nothing. Each clause begins with AND, and
// MakeFilterSql turns the first into WHERE.
void Range(std::string& sql, const std::string& column, const std::string& start, const std::string& end) {
  if (!start.empty() && !end.empty())
    sql += " AND " + column + " BETWEEN " + start + " AND " + end;
  else if (!start.empty())
    sql += " AND " + column + " >= " + start;
  else if (!end.empty())
    sql += " AND " + column + " <= " + end;
}

}  // namespace

// K totals each drawing's jobs over the whole of T_MNFINFO, with a job that has no end time
// counting as twelve zeros. LAST_ED_TM is the latest end and NOT_PLAN the earliest, which is all
// zeros as soon as one job has no end time.
std::string GetSelectSql() {
  return "SELECT M.ODR_ID AS M_ODR_ID, M.PR_NM  AS M_PR_NM,  M.PAY_DT AS M_PAY_DT, M.BUD_CT AS M_BUD_CT, "
         "M.CST_NM AS M_CST_NM, M.INC_DT AS M_INC_DT, M.QTY_CT AS M_QTY_CT, M.AMT_CT AS M_AMT_CT, M.STS_FG AS "
         "M_STS_FG, M.REMARK AS M_REMARK, M.CR_DT  AS M_CR_DT, M.RLT_FG AS M_RLT_FG, D.ODR_ID AS D_ODR_ID, D.DRW_ID "
         "AS D_DRW_ID, D.PT_NM  AS D_PT_NM, D.PAY_DT AS D_PAY_DT, D.QTY_CT AS D_QTY_CT, D.COM_DT AS D_COM_DT, "
         "D.IND_FG AS D_IND_FG, D.STS_FG AS D_STS_FG, D.REMARK AS D_REMARK, D.RLT_FG AS D_RLT_FG, K.LAST_ED_TM AS "
         "K_LAST_ED_TM, K.NOT_PLAN AS K_NOT_PLAN FROM (T_ORDER M INNER JOIN T_ODRDETAIL D ON M.ODR_ID = D.ODR_ID) "
         "LEFT JOIN (SELECT ODR_ID, DRW_ID, MAX(IIF(ISNULL(ED_TM), '000000000000',ED_TM)) AS LAST_ED_TM, "
         "MIN(IIF(ISNULL(ED_TM), '000000000000', ED_TM)) AS NOT_PLAN FROM T_MNFINFO GROUP BY ODR_ID, DRW_ID) K ON "
         "(D.DRW_ID = K.DRW_ID) AND (D.ODR_ID = K.ODR_ID)";
}

std::string GetListSql(const TOrderListFilter& filter) {
  // Every line listed: the written join totals all jobs in one pass.
  const std::string filterSql = MakeFilterSql(filter);
  // The filter text always ends in ORDER BY, so it starts with " WHERE " only when some condition
  // is set.
  if (filterSql.compare(0, 7, " WHERE ") != 0) return GetSelectSql() + filterSql;
  // Some orders: each listed line totals its own jobs through their key,
  // where the join would total every job of the file before the filter.
  constexpr const char* kEnds = "FROM T_MNFINFO J WHERE J.ODR_ID = D.ODR_ID AND J.DRW_ID = D.DRW_ID) AS ";
  return std::string(
             "SELECT M.ODR_ID AS M_ODR_ID, M.PR_NM AS M_PR_NM, M.PAY_DT AS M_PAY_DT, M.BUD_CT AS M_BUD_CT, "
             "M.CST_NM AS M_CST_NM, M.INC_DT AS M_INC_DT, M.QTY_CT AS M_QTY_CT, M.AMT_CT AS M_AMT_CT, M.STS_FG AS "
             "M_STS_FG, M.REMARK AS M_REMARK, M.CR_DT AS M_CR_DT, M.RLT_FG AS M_RLT_FG, D.ODR_ID AS D_ODR_ID, "
             "D.DRW_ID AS D_DRW_ID, D.PT_NM AS D_PT_NM, D.PAY_DT AS D_PAY_DT, D.QTY_CT AS D_QTY_CT, D.COM_DT AS "
             "D_COM_DT, D.IND_FG AS D_IND_FG, D.STS_FG AS D_STS_FG, D.REMARK AS D_REMARK, D.RLT_FG AS D_RLT_FG, "
             "(SELECT MAX(IIF(ISNULL(J.ED_TM), '000000000000', J.ED_TM)) ") +
         kEnds + "K_LAST_ED_TM, (SELECT MIN(IIF(ISNULL(J.ED_TM), '000000000000', J.ED_TM)) " + kEnds +
         "K_NOT_PLAN FROM T_ORDER M INNER JOIN T_ODRDETAIL D ON M.ODR_ID = D.ODR_ID" + filterSql;
}

std::string MakeFilterSql(const TOrderListFilter& f) {
  std::string sql;
  auto q = [](const std::string& text) { return text.empty() ? std::string() : QuoteSql(text); };
  Range(sql, "M.ODR_ID", q(f.FltST_ODR_ID), q(f.FltED_ODR_ID));
  if (!f.FltPR_NM.empty()) sql += " AND M.PR_NM LIKE " + report::MakeLikePattern(f.FltPR_NM, true, true);
  if (!f.FltCST_NM.empty()) sql += " AND M.CST_NM LIKE " + report::MakeLikePattern(f.FltCST_NM, true, true);
  // Due dates are stored as "yyyymmdd" or "yyyymmddhhnn": the end day
  // reaches to its last minute in both.
  const std::string payStart = DayText(f.FltPAY_ST_DT, false), payEnd = DayText(f.FltPAY_ED_DT, false);
  // For an end day D the bound is "D2359": a stored "D" sorts below it as its prefix, and "D" with
  // any time sorts at or below it. A start day "D" is a prefix of both forms.
  Range(sql, "M.PAY_DT", q(payStart), payEnd.empty() ? "" : QuoteSql(payEnd + "2359"));
  const std::string crStart = DayText(f.FltCR_ST_DT, true), crEnd = DayText(f.FltCR_ED_DT, true);
  Range(sql, "M.CR_DT", crStart.empty() ? "" : "CDate(" + QuoteSql(crStart + " 00:00:00") + ")",
        crEnd.empty() ? "" : "CDate(" + QuoteSql(crEnd + " 23:59:59") + ")");
  // Every clause begins with " AND ", so the first one found is the first clause's and the text
  // starts " WHERE ".
  if (const size_t at = sql.find("AND"); at != std::string::npos) sql.replace(at, 3, "WHERE");
  sql += " ORDER BY ";
  // Putting the customer first keeps each customer's records together, so BuildLines closes each
  // group only once.
  if (f.FltBreakCST_NM) sql += "M.CST_NM, ";
  return sql + "M.ODR_ID, D.DRW_ID";
}

// An unknown flag gives one blank, which the cell treats as empty.
std::string StatusText(const std::string& flag) {
  if (flag == "0") return "未着手";
  if (flag == "1") return "仕掛中";
  if (flag == "2") return "完了";
  return " ";
}

std::string InstructionText(const std::string& flag) {
  if (flag == "0") return "未";
  if (flag == "1") return "済";
  return " ";
}

std::string DelayMark(TListLayout& layout, const std::string& deadline, const std::string& lastEnd,
                      const std::string& notPlan) {
  // No end time at all, or any job without one, blanks the planned day and marks the line ※.
  if (lastEnd.empty() || lastEnd == kNoPlan || notPlan == kNoPlan) {
    layout.SetValue("完了予定日", " ");
    return "※";
  }
  layout.SetValue("完了予定日", lastEnd.substr(0, 8));
  // The deadline may be stored with its time: its whole day counts.
  return deadline.substr(0, 8) + "2359" < lastEnd ? "●" : " ";
}

bool BuildLines(TDatabase& database, TListLayout& layout, const TOrderListFilter& filter, TOrderLines& lines,
                std::string& error) {
  TQuery q(&database);
  // A failing query leaves lines as they were and hands back the query's error.
  if (!q.OpenRecordSet(GetListSql(filter))) {
    error = q.GetLastError();
    return false;
  }
  lines.Clear();
  // At least 6 keeps the size_t subtraction rowsPerPage - 6 below from wrapping.
  const size_t rowsPerPage = static_cast<size_t>(std::max(layout.RowsPerPage, 6));
  int orderCounter = 0, lineNo = 0;
  // group and order start at kNoneMarker so the first record opens an order; latest is the current
  // order's latest planned day.
  std::string group = kNoneMarker, rowGroup = kNoneMarker, order = kNoneMarker, latest = kNoDay;
  std::vector<std::string> page, groupPages;
  bool any = false;
  std::vector<std::string> items;
  auto entry = [&](const char* mark) {
    items.clear();
    items.push_back(mark);
    items.insert(items.end(), layout.RowValues.begin(), layout.RowValues.end());
    page.push_back(ToCommaText(items));
  };
  auto closePage = [&] {
    groupPages.push_back(ToCommaText(page));
    page.clear();
  };
  auto closeGroup = [&] {
    // The stored count is the group's number of orders, shown as the order count on each of its
    // pages.
    lines.GroupPages[group] = {orderCounter, ToCommaText(groupPages)};
    lines.GroupKeys.push_back(group);
  };
  auto heading = [&] {
    entry(kOrderTitleMark);
    entry(kOrderCaptionMark);
    entry(kOrderValuesMark);
  };
  // The row values by their place, found once.
  std::vector<std::pair<int, const char*>> fields;
  for (auto [name, column] : {std::pair{"受注番号", "M_ODR_ID"}, std::pair{"製品名", "M_PR_NM"},
                              std::pair{"納期", "M_PAY_DT"}, std::pair{"予算", "M_BUD_CT"},
                              std::pair{"取引先", "M_CST_NM"}, std::pair{"受注日", "M_INC_DT"},
                              std::pair{"受注数量", "M_QTY_CT"}, std::pair{"受注金額", "M_AMT_CT"},
                              std::pair{"受注備考", "M_REMARK"}, std::pair{"図面番号", "D_DRW_ID"},
                              std::pair{"部品名", "D_PT_NM"}, std::pair{"部品数量", "D_QTY_CT"},
                              std::pair{"最早着手日", "D_COM_DT"}, std::pair{"部品備考", "D_REMARK"}})
    fields.emplace_back(layout.ValueIndex(name), column);
  const int orderStatus = layout.ValueIndex("受注状態"), lineDeadline = layout.ValueIndex("完了期限"),
            lineStatus = layout.ValueIndex("部品状態"), instruction = layout.ValueIndex("指示作成"),
            delay = layout.ValueIndex("納期ステータス"), lineNumber = layout.ValueIndex("明細番号");
  for (; !q.IsEOF(); q.MoveNext()) {
    layout.ClearRow();
    // Without the break rowGroup stays kNoneMarker, equal to group, so the group branch never runs
    // and all pages form one group; a blank customer also maps to kNoneMarker.
    if (filter.FltBreakCST_NM) {
      const std::string customer = q.Fetch("M_CST_NM");
      rowGroup = IsBlank(customer) ? std::string(kNoneMarker) : customer;
    }
    const std::string rowOrder = q.Fetch("M_ODR_ID");
    for (const auto& [index, column] : fields) layout.SetValueAt(index, q.Fetch(column));
    layout.SetValueAt(orderStatus, StatusText(q.Fetch("M_STS_FG")));
    const std::string deadline = q.Fetch("D_PAY_DT");
    layout.SetValueAt(lineDeadline, deadline);
    layout.SetValueAt(lineStatus, StatusText(q.Fetch("D_STS_FG")));
    layout.SetValueAt(instruction, InstructionText(q.Fetch("D_IND_FG")));

    std::string lastEnd = q.Fetch("K_LAST_ED_TM");
    // A job ending at midnight finished on the day before.
    if (lastEnd != kNoPlan && lastEnd.size() >= 12 && lastEnd.compare(8, 4, "0000") == 0) {
      const TDateTimeEx day = TDateTimeEx::Parse(lastEnd.substr(0, 8));
      if (!day.IsEmpty()) lastEnd = TDateTimeEx::FromDayNumber(day.DayNumber() - 1).YYYYMMDD();
    }
    // rowDay raises the order's latest day even where DelayMark blanks the planned day; an empty
    // or all-zero end never does.
    const std::string rowDay = lastEnd.substr(0, 8);
    layout.SetValueAt(delay, DelayMark(layout, deadline, lastEnd, q.Fetch("K_NOT_PLAN")));

    if (rowGroup != group) {
      if (any) {
        // The end mark is written after this record's values are set, so it carries the next
        // order's number, and DrawPages and DrawPage count that order there.
        entry(kOrderEndMark);
        closePage();
        closeGroup();
        lines.OrderLatest[order] = latest;
        latest = kNoDay;
        page.clear();
        groupPages.clear();
        orderCounter = 0;
      }
      group = rowGroup;
      order = rowOrder;
      heading();
      lineNo = 0;
      ++orderCounter;
      entry(kLineCaptionMark);
    } else if (rowOrder != order) {
      if (order != kNoneMarker) {
        entry(kOrderEndMark);
        lines.OrderLatest[order] = latest;
        latest = kNoDay;
      }
      order = rowOrder;
      // Fewer than six free places, which is room for the three heading entries, the line caption,
      // one line and an end mark, closes the page before a new order.
      if (page.size() >= rowsPerPage - 6) closePage();
      heading();
      lineNo = 0;
      ++orderCounter;
      entry(kLineCaptionMark);
    } else if (page.size() >= rowsPerPage) {
      closePage();
      heading();
      entry(kLineCaptionMark);
    }
    ++lineNo;
    layout.SetValueAt(lineNumber, std::to_string(lineNo));
    entry(kLineMark);
    if (latest < rowDay) latest = rowDay;
    any = true;
  }
  // The last order gets no end mark; with no records nothing is stored at all.
  if (!page.empty()) {
    closePage();
    closeGroup();
    lines.OrderLatest[order] = latest;
    layout.ClearRow();
  }
  return true;
}

void TPageDrawer::DrawPages(report::TReportPages& pages) {
  const auto look = std::make_shared<const TPageLook>(TPageLook{PrintDate, PageFont, TitleFont, lines.OrderLatest});
  const QSize size(layout.PageWidth(), layout.PageHeight());
  for (const std::string& key : lines.GroupKeys) {
    const auto found = lines.GroupPages.find(key);
    if (found == lines.GroupPages.end()) continue;
    // The running number restarts for each group and goes on across its pages: each page gets the
    // counter and last order as they stood before it.
    int orderCounter = 0;
    std::string lastOrderId = kNoneMarker;
    const std::vector<std::string> groupPages = FromCommaText(found->second.second);
    const int n = static_cast<int>(groupPages.size());
    for (int j = 1; j <= n; ++j) {
      TPageEntries page{key == kNoneMarker ? std::string() : key, j, n, found->second.first,
                        FromCommaText(groupPages[j - 1]), orderCounter, lastOrderId};
      // The running number goes on over the page's orders.
      for (const std::string& entry : page.entries) {
        const std::vector<std::string> items = FromCommaText(entry);
        if (items.size() < 2 || items[1] == lastOrderId) continue;
        ++orderCounter;
        lastOrderId = items[1];
      }
      // Page 2 of 10 gives "<customer>   2 / 10"; without the break the key starts with a blank.
      std::string pageKey = Format("%s %3d /%3d", {page.customer, j, n});
      auto entries = std::make_shared<const TPageEntries>(std::move(page));
      pages.AddPage(report::DeferredPage(std::move(pageKey), size,
                                         [layout = &layout, entries, look](TPageCanvas& canvas) {
                                           DrawPage(*layout, canvas, *entries, *look);
                                         }));
      ++pages.PageCount;
    }
  }
}

void TPageDrawer::DrawPage(TListLayout& layout, TPageCanvas& canvas, const TPageEntries& page,
                           const TPageLook& look) {
  auto pageFont = [&] { canvas.SetFont(look.pageFont.name, look.pageFont.height, look.pageFont.bold); };
  pageFont();
  const TColor brush = canvas.BrushColor();
  canvas.SetBrushColor(clWindow);
  canvas.FillRect({0, 0, layout.PageWidth(), layout.PageHeight()});
  canvas.SetBrushColor(brush);

  const TPageRect title = layout.TitleRect();
  canvas.SetFontSize(9);
  layout.DrawTextTopRight(canvas, title, clBlack, look.printDate);
  canvas.SetFontSize(10);
  layout.DrawTextBottomRight(canvas, title, clBlack, Format("Page  %d / %d", {page.pageNo, page.pageCount}));
  canvas.SetFontSize(12);
  if (!page.customer.empty())
    layout.DrawTextTopLeft(canvas, title, clBlack, layout.Replace("取引先") + "：" + page.customer);
  layout.DrawTextBottomLeft(canvas, title, clBlack,
                            layout.Replace("受注件数") + "：" + Format("%4d 件", {page.orderCount}));
  canvas.SetFontSize(24);
  layout.DrawTextTopCenter(canvas, title, clBlack, layout.Replace("受注一覧"));

  layout.FirstRow();
  canvas.SetFontSize(9);
  {
    // Two lines: drawn as they break, not through the one-line cells.
    const TPageRect note = layout.RowRect();
    QPainter& painter = canvas.Painter();
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(note.ToQRect(), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromUtf8("注：遅延欄に「●」が表示されている場合、完了期限遅れです。"
                                       "「※」が表示されている場合、未計画の工程があります。\n"
                                       "　　完了予定日に「＊」が表示されている場合、その受注の中で最も遅い完了予定日です。"));
  }
  layout.NextRow();
  canvas.SetFontSize(9);

  int orderCounter = page.orderCounter;
  std::string lastOrderId = page.lastOrderId;
  for (const std::string& entry : page.entries) {
    std::vector<std::string> items = FromCommaText(entry);
    if (items.size() < 2) {
      layout.NextRow();
      continue;
    }
    // Every entry with a new order number moves the running number on, so an order's title shows
    // the count including itself.
    if (items[1] != lastOrderId) {
      ++orderCounter;
      lastOrderId = items[1];
    }
    const std::string& kind = items[0];
    // An order end entry matches no branch and only leaves an empty row between orders.
    if (kind == kOrderCaptionMark) {
      layout.DrawOrderCaptionRow(canvas);
    } else if (kind == kLineCaptionMark) {
      layout.DrawLineCaptionRow(canvas);
    } else if (kind == kOrderValuesMark) {
      items.erase(items.begin());
      layout.DrawOrderValuesRow(canvas, items);
    } else if (kind == kLineMark) {
      items.erase(items.begin());
      // After the erase, items[0] is the order number. A line of an order with no stored latest
      // day is not drawn, but its row is still taken.
      if (const auto latest = look.orderLatest.find(items[0]); latest != look.orderLatest.end())
        layout.DrawLineRow(canvas, items, latest->second);
    } else if (kind == kOrderTitleMark) {
      // The mark's place takes the running number, so the title reads number, order number,
      // product name.
      items[0] = Format("%3d", {orderCounter});
      canvas.SetFont(look.titleFont.name, look.titleFont.height, look.titleFont.bold);
      layout.DrawOrderTitleRow(canvas, ToCommaText(items));
      pageFont();
      canvas.SetFontSize(9);
    }
    layout.NextRow();
  }
}

}  // namespace mirelo::orderlistrep
