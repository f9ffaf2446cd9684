/*
 * Implements the widget-free job grid. FillJobGrid walks the work list once, skipping Removed
 * rows, numbering shown rows from 1 and recording each work's cell and the wanted cell. The free
 * functions decide clicks, backgrounds and borders from plain flags. TJobGridTexts resolves its
 * labels through the replacement once, in its constructor. Formats taken from labels go through
 * SafeFormat, so a broken format is shown as it stands instead of throwing.
 */
#include "logic/jobgrid.h"

#include "core/textformat.h"

namespace mirelo::actuals {

namespace {

// The span of the third line of a work cell.
constexpr char kSpanTimeFormat[] = "mm'/'dd' 'hh':'nn";

// The whole template goes through the terminology replacement in the constructor; its thirteen %s
// take WorkHint's arguments in that order.
constexpr char kHintTemplate[] =
    "[作業番号] %s    【%s】\n"
    "[受注番号] %s\n"
    "[製品名] %s\n"
    "[図面番号] %s\n"
    "[部品名] %s\n"
    "[予定リソース] %s（%s）\n"
    "[予定開始日時] %s\n"
    "[予定終了日時] %s\n"
    "[予定作業時間] %s\n"
    "\n"
    "[実績開始日時] %s\n"
    "[実績作業時間] %s";

// A format text that the terminology replacement or a hidden label may have
// spoilt must not take a paint handler down: it is then shown as it is.
std::string SafeFormat(const std::string& format, std::initializer_list<FmtArg> args) {
  try {
    return Format(format, args);
  } catch (const FormatError&) {
    return format;
  }
}

// Every byte up to and including the space counts as blank, which covers the ASCII control
// characters; bytes at or above 0x80, as in multi-byte text, count as text.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string WorkMark(const TSpcData& work) { return work.Marked ? "2" : "1"; }

bool IsWorkText(std::string_view text) {
  for (char c : text)
    if (!IsBlank(c)) return true;
  return false;
}

TJobGridFill FillJobGrid(const TWorkManager& works, int fixedCols, std::string_view spcId) {
  TJobGridFill fill;
  fill.ColCount = works.ColumnCount(fixedCols);
  int r = 1;
  for (TDrwData* row : works.Rows) {
    // A Removed row takes no grid row and does not advance r, so its wanted work points at the row
    // number the next shown row will take. It is matched only by a given SPC_ID, never by its
    // mark.
    if (row->Removed) {
      for (size_t k = 0; k < row->Works.size(); ++k)
        if (!spcId.empty() && row->Works[k]->SPC_ID == spcId) fill.Wanted = {fixedCols + static_cast<int>(k), r};
      continue;
    }
    fill.Rows.push_back(row);
    for (size_t k = 0; k < row->Works.size(); ++k) {
      const TSpcData& work = *row->Works[k];
      const TCellPos cell{fixedCols + static_cast<int>(k), r};
      // With an SPC_ID given, Marked is ignored; CellPos records every shown work whether wanted
      // or not.
      if (spcId.empty() ? work.Marked : spcId == work.SPC_ID) fill.Wanted = cell;
      fill.CellPos[work.SPC_ID] = cell;
    }
    ++r;
  }
  return fill;
}

int WorkToFocus(const TDrwData& row, std::string_view spcId) {
  if (!spcId.empty()) {
    for (size_t k = 0; k < row.Works.size(); ++k)
      if (row.Works[k]->SPC_ID == spcId) return static_cast<int>(k);
  }
  // Falls back to the first marked work, unlike FillJobGrid, which keeps the last.
  for (size_t k = 0; k < row.Works.size(); ++k)
    if (row.Works[k]->Marked) return static_cast<int>(k);
  return -1;
}

bool IsWorkClick(TCellPos down, TCellPos up, int fixedCols, int fixedRows, std::string_view upText) {
  return down == up && up.Col >= fixedCols && up.Row >= fixedRows && IsWorkText(upText);
}

int VisibleRowCount(int rowCount, int fixedRows, int firstDataRowHeight) {
  const int rows = rowCount - fixedRows;
  return rows == 1 && firstDataRowHeight == 0 ? 0 : rows;
}

TCellBack CellBack(bool fixed, bool selected, bool selectionShown, const TSpcData* work) {
  if (fixed) return TCellBack::Fixed;
  if (selected && selectionShown) return TCellBack::Selected;
  if (work != nullptr) return work->Marked ? TCellBack::Marked : TCellBack::Normal;
  return TCellBack::None;
}

TCellBorders CellBorders(bool fixed, bool hasWork, bool rowBelow, bool workBelow, int workNumber, int worksInRow) {
  if (!fixed && !hasWork) return {rowBelow && workBelow ? TLineStyle::Solid : TLineStyle::None, TLineStyle::None};
  // Example: with worksInRow 3, works 1 and 2 get dotted right lines and work 3 a solid one; fixed
  // cells get solid lines on both sides.
  const bool inside = hasWork && workNumber < worksInRow;
  return {TLineStyle::Solid, inside ? TLineStyle::Dotted : TLineStyle::Solid};
}

// ---- TJobGridTexts

TJobGridTexts::TJobGridTexts(const TReplaceStrings& replace, std::string hourFormat, std::string hintTimeFormat)
    : hourFormat_(std::move(hourFormat)),
      hintTimeFormat_(std::move(hintTimeFormat)),
      header_(replace.Replace("部品情報")),
      process_(replace.Replace("工程")),
      odrLabel_(replace.Replace("受注番号")),
      prLabel_(replace.Replace("製品名")),
      drwLabel_(replace.Replace("図面番号")),
      ptLabel_(replace.Replace("部品名")),
      planned_(replace.Replace("予定時間")),
      actual_(replace.Replace("実績時間")),
      unallocated_(replace.Replace("（未割付）")),
      unset_(replace.Replace("（未設定）")),
      statuses_{replace.Replace("未着手"), replace.Replace("仕掛中"), replace.Replace("完了")},
      hintTemplate_(replace.Replace(kHintTemplate)) {}

std::string TJobGridTexts::Header(int col, int firstWorkCol) const {
  if (col < firstWorkCol) return header_;
  // Example: col 3 with firstWorkCol 1 gives the process label followed by " 3", the number padded
  // to two places.
  return Format("%s%2d", {process_, col - firstWorkCol + 1});
}

std::array<std::string, 4> TJobGridTexts::OrderInfo(const TDrwData& row) const {
  return {Format("[%s] %s", {odrLabel_, row.ODR_ID}), Format("    [%s] %s", {prLabel_, row.PR_NM}),
          Format("[%s] %s", {drwLabel_, row.DRW_ID}), Format("    [%s] %s", {ptLabel_, row.PT_NM})};
}

std::string TJobGridTexts::Hours(double hours) const { return SafeFormat(hourFormat_, {hours}); }

std::array<TWorkLine, 5> TJobGridTexts::WorkLines(const TSpcData& work, std::string_view filterResId,
                                                  bool enabled) const {
  std::array<TWorkLine, 5> lines;
  // The fields are Text, Color, Bold and Short. The number and resource lines end short of the
  // status lamp, and the resource is bold only when it matches the filter.
  lines[0] = {work.SPC_ID, work.Changed ? kRedColor : kWindowTextColor, true, true};
  lines[1] = {work.RES_ID, work.ResColor, work.RES_ID == filterResId, true};
  if (work.ST_TM.IsEmpty()) {
    lines[2] = {unallocated_, kRedColor, false, false};
  } else {
    const std::string start = work.ST_TM.FormatString(kSpanTimeFormat);
    lines[2].Text = work.ST_TM == work.ED_TM
                        ? Format("%s - ", {start})
                        : Format("%s - %s", {start, work.ED_TM.FormatStringOrEmpty(kSpanTimeFormat)});
  }
  // Planned hours are MNF_TM x MNF_CT minutes over 60; for example, 90 minutes x 2 gives "3.00[H]"
  // with the usual format.
  lines[3].Text = planned_ + " " + Hours(work.MNF_TM * work.MNF_CT / 60.0);
  lines[4].Text = actual_ + " " + Hours(work.ActMinutes / 60.0);
  if (!enabled)
    for (TWorkLine& line : lines) line.Color = kGrayColor;
  return lines;
}

std::string TJobGridTexts::StatusText(int status) const {
  // Values outside 0 to 2 give an empty string instead of indexing past the array.
  return status >= 0 && status < 3 ? statuses_[static_cast<size_t>(status)] : std::string();
}

std::string TJobGridTexts::WorkHint(const TDrwData& row, const TSpcData& work) const {
  const bool allocated = !work.ST_TM.IsEmpty();
  // An absent start, end or actual start is shown as one space, and the end is also blank when it
  // equals the start, as on the cell's span line.
  const std::string start = allocated ? work.ST_TM.FormatString(hintTimeFormat_) : " ";
  const std::string end =
      !allocated || work.ST_TM == work.ED_TM ? " " : work.ED_TM.FormatStringOrEmpty(hintTimeFormat_);
  const std::string actStart = work.ActStart.IsEmpty() ? " " : work.ActStart.FormatString(hintTimeFormat_);
  return SafeFormat(hintTemplate_, {work.SPC_ID, StatusText(work.NewSTS_FG), work.ODR_ID, row.PR_NM, work.DRW_ID,
                                    row.PT_NM, work.RES_ID.empty() ? unallocated_ : work.RES_ID,
                                    work.RESGRP_ID.empty() ? unset_ : work.RESGRP_ID, start, end,
                                    Hours(work.MNF_TM * work.MNF_CT / 60.0), actStart, Hours(work.ActMinutes / 60.0)});
}

}  // namespace mirelo::actuals
