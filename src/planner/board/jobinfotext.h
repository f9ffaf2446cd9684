// The hints of the planning board: what the window that follows the pointer
// says about the job under it, in each mode. Plain texts built from the job
// and the cache, lines joined by CR LF; the form only shows them.
#pragma once
#include <functional>
#include <string>

#include "core/datetimeex.h"
#include "engine/schedulingengine.h"

namespace mirelo {

class TDatabaseData;
class TLinkNode;

// The captions the hints are made of: the form's hidden labels after the
// terminology replacement. Each starts as the label's own caption.
struct THintLabels {
  std::string ODR_ID = "[受注番号] ";
  std::string DRW_ID = "[図面番号] ";
  std::string PR_NM = "[製品名] ";
  std::string PT_NM = "[部品名] ";
  std::string PAY_DT = "[完了期限] ";
  std::string COM_DT = "[最早着手日] ";
  std::string COUNT = "[数量] ";
  std::string RESGRP_ID = "[予定グループ] ";
  std::string RES_ID = "[予定リソース] ";
  std::string SPANF = "[予定開始] ";
  std::string SPANT = "[予定終了] ";
  std::string SPC_ID = "[作業番号] ";
  std::string REMARK = "[備考] ";
  std::string ATT_RMK = "[要注意] ";
  std::string POINT = "*** マウス位置情報 ***";
  std::string DATE = "[日付] ";
  std::string PAST = "[工程の加工時間] ";
  std::string JOBSTART = "%.2d時間%.2d分経過";
  std::string SPLIT = "%d 個 と %d 個に分割";
  std::string OutTrans = "※実績入力が行われているため分割解除できません";
  // Why a click of the split and merge modes would do nothing.
  std::string NoMergeJob = "※完了した作業は分割解除できません";
  std::string MergeInProgress = "※仕掛中の作業があるため分割解除できません";
  std::string NothingToMerge = "※分割解除できる作業がありません";
  std::string MergeDiffers = "※数量または加工時間が異なるため分割解除できません";
  std::string NoSplitJob = "※完了した作業は分割できません";
  std::string SinglePiece = "※数量が1個のため分割できません";
  std::string CountsDiffer = "※ロット内で数量が異なるため分割できません";
  std::string NoSplitHere = "※この位置では分割できません";
  std::string TooShort = "※加工時間が短いため分割できません";

  // Every caption read through `caption` by its label's name ("LblODR_ID",
  // ..., "LblOutTrans", then "LblNoMergeJob" ... "LblTooShort").
  static THintLabels Read(const std::function<std::string(const char* labelName)>& caption);
};

// The pieces the job's link group holds (a finished job, which is in no
// group, its own).
int LinkGroupCount(const TDatabaseData& data, TLinkNode& job);

// The information text of a job. Level 0: order, drawing, product, part,
// due and earliest start days, count, group and resource, planned start and
// end, job number and remark (13 lines); level 1 leaves out the days and
// everything from the group on (5 lines). A job with the attention mark
// gets an empty line and its attention remark after them. Order and order
// line come from the cache; missing ones give empty values.
std::string JobInfoText(const TDatabaseData& data, TLinkNode& job, int level, const THintLabels& labels);

// The hint of the quantity-split mode: the pointer's split into `first`
// pieces and the rest of the job's lot quantity, or why the engine would
// not split there (TSchedulingEngine::QuantitySplitAt), then the level 1
// text.
std::string QuantitySplitHint(const TDatabaseData& data, TLinkNode& job, int first, const THintLabels& labels);

// The hint of the time-split mode: the pointer's day and the operating
// minutes of the job's resource and lane from its start to `at` (where a
// split would cut) as hours and minutes, or why the job cannot be split in
// time, then the level 1 text.
std::string TimeSplitHint(const TDatabaseData& data, TLinkNode& job, TDateTimeEx at, const THintLabels& labels);

// The hint of the merge mode: the level 0 text, and after an empty line why
// the engine would refuse the merge (TSchedulingEngine::MergeRefusal; actual
// results of the order line give OutTrans).
std::string MergeHint(const TDatabaseData& data, TLinkNode& job, const THintLabels& labels);

// The line a hint shows for a refusal.
const std::string& SplitRefusalText(TSplitRefusal refusal, const THintLabels& labels);
const std::string& MergeRefusalText(TMergeRefusal refusal, const THintLabels& labels);

}  // namespace mirelo
