/*
 * Implements the widget-free rules of the step matrix on top of the manager's FindNode, PartCount
 * and LinkQuantity: column dates become steps and captions, row names become lots, and a click's x
 * becomes the job part beneath it. JobAt cuts each cell with PartSpan, the same cut the painting
 * uses, so a click lands on the part that is drawn there. JobText and MatrixComment build the
 * texts of a job box and of the line above the chart.
 */
#include "logic/matrixlayout.h"

#include <cmath>

#include "core/numbertext.h"
#include "core/replacestrings.h"
#include "core/textformat.h"
#include "logic/linknode2.h"
#include "logic/linknode2manager.h"
#include "model/statusrollup.h"

namespace mirelo::routemaker {

// Example: date 5.7 truncates to 5, and subtracting the left date 2 gives step 3.
int StepOfDate(double date) { return static_cast<int>(std::trunc(date)) - kMatrixLeftDate; }

int LotOfRow(const std::string& row) { return TextToIntDef(row, -1); }

// Subtracts 1 rather than the left date, so date 2 (step 0) reads "工程1".
std::string StepCaption(double date) { return "工程" + std::to_string(static_cast<int>(std::trunc(date)) - 1); }

TSpan PartSpan(int cellLeft, int cellWidth, int parts, int part) {
  // A count of zero or below would divide by zero, so it is treated as one whole part.
  if (parts < 1) parts = 1;
  const int w = cellWidth / parts;
  TSpan span{cellLeft + w * part, w};
  // Example: a width of 100 in 3 parts gives w = 33. Parts 0 and 1 are 33 wide, and the last part
  // starts at 66 and takes 34, so the remainder is not lost.
  if (part == parts - 1) span.Width = cellWidth - w * part;
  return span;
}

std::string JobText(const TLinkNode2Manager& manager, const TLinkNode2& job, const std::string& hourFormat,
                    const TReplaceStrings& replace) {
  std::string group = job.RESGRP_ID;
  // A group that is empty or holds only spaces counts as unspecified.
  if (group.find_first_not_of(' ') == std::string::npos) group = replace.Replace("＜未指定＞");
  const std::string resource = job.RES_ID.empty() ? replace.Replace(" (未割付)") : " (" + job.RES_ID + ")";
  // MNF_TM is in minutes, so 90 becomes 1.5 hours before hourFormat is applied.
  const std::string hours = Format(hourFormat, {job.MNF_TM / 60.0});
  const std::string quantity = Format(replace.Replace("×%d[個]"), {manager.LinkQuantity(job)});
  return job.SPC_ID + "\r\n" + group + resource + "\r\n" + hours + quantity + "\r\n" + job.REMARK;
}

TLinkNode2* JobAt(const TLinkNode2Manager& manager, int lot, int step, int colCount, int cellLeft, int cellWidth,
                  int x) {
  TLinkNode2* head = manager.FindNode(lot, step, 0);
  if (head == nullptr) return nullptr;
  if (head->Placeholder) {
    // Scans the lot's steps 0 to colCount-1 at part 0, and the first job found gives its quantity.
    // If there is none, the placeholder keeps its own.
    for (int i = 0; i < colCount; ++i) {
      if (const TLinkNode2* first = manager.FindNode(lot, i, 0)) {
        head->MNF_CT = first->MNF_CT;
        break;
      }
    }
    return head;
  }
  const int parts = manager.PartCount(lot, step);
  for (int i = 0; i < parts; ++i) {
    const TSpan span = PartSpan(cellLeft, cellWidth, parts, i);
    // The span is half-open, so a pixel on a boundary belongs to exactly one part.
    if (x < span.Left || x >= span.Left + span.Width) continue;
    if (TLinkNode2* job = manager.FindNode(lot, step, i)) return job;
  }
  return nullptr;
}

bool IsUnplanned(const TLinkNode2& job) { return (job.RLT_FG & TRltFlgControl::UnplannedFlag(0)) != 0; }

std::string MatrixComment(TMatrixMode mode, bool movable, bool deletable, const TReplaceStrings& replace) {
  switch (mode) {
    case TMatrixMode::Browse:
      return replace.Replace(
          "選択されている図面番号に登録されている工順一覧(ダブルクリックで工程の追加/修正/削除ができます。)");
    case TMatrixMode::Append:
      return replace.Replace("");
    case TMatrixMode::Modify:
      if (movable && deletable) return replace.Replace("(クリックで選択、←・→キー/順序の入替、Delete キー/工程削除)");
      if (movable) return replace.Replace("(クリックで選択、←・→キー/順序の入替)");
      if (deletable) return replace.Replace("(クリックで選択、Delete キー/工程削除)");
      return replace.Replace("(クリックで選択ができます)");
  }
  // Reached only for a value outside the three modes.
  return {};
}

}  // namespace mirelo::routemaker
