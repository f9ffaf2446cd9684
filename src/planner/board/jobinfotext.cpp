/*
 * Builds the pointer hints of the board as CR LF-joined text. AddLine joins lines, and an extra
 * kCrLf written before an AddLine yields an empty separating line. JobInfoText is the shared body.
 * The three mode hints put the pointer's data or a refusal reason from TSchedulingEngine around
 * it: the split hints put the pointer's data first and then the level 1 text, while MergeHint
 * starts with the level 0 text and appends its refusal. The two refusal functions at the end map
 * engine refusals to captions. THintLabels::Read replaces the built-in captions with those the
 * form supplies.
 */
#include "board/jobinfotext.h"

#include <initializer_list>

#include "core/textformat.h"
#include "engine/schedulingengine.h"
#include "model/databasedata.h"
#include "model/linknode.h"

namespace mirelo {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kDay = "yyyy/mm/dd";
constexpr const char* kSpan = "mm'月'dd'日 'hh':'mm";

// No separator goes before the first line, so a text never starts with CR LF.
void AddLine(std::string& text, const std::string& line) {
  if (!text.empty()) text += kCrLf;
  text += line;
}

// The caption filled with the numbers; a caption that the terminology
// replacement left without its directives is shown as it stands.
std::string Filled(const std::string& caption, std::initializer_list<FmtArg> args) {
  // Format throws FormatError when the caption's directives don't fit the arguments; catching it
  // keeps the hint, showing the caption without the numbers.
  try {
    return Format(caption, args);
  } catch (const FormatError&) {
    return caption;
  }
}

std::string CountLine(const TDatabaseData& data, TLinkNode& job, const THintLabels& labels) {
  const TT_ODRDETAIL_DATA* line = data.OdrDetails().Find(job.ODR_ID, job.DRW_ID);
  // For example, a group holding 30 pieces of an order line of 100 reads "[数量] 30/100"; with the
  // order line missing, "[数量] 30/".
  return labels.COUNT + std::to_string(LinkGroupCount(data, job)) + "/" +
         (line != nullptr ? std::to_string(line->QTY_CT) : std::string());
}

std::string GroupLine(const TDatabaseData& data, const TLinkNode& job, const THintLabels& labels) {
  std::string text = labels.RESGRP_ID + job.RESGRP_ID;
  const TM_RESGROUP_DATA* group = data.ResGroups().Find(job.RESGRP_ID);
  // The group's remark is added in parentheses only when the group is found and its remark is not
  // empty.
  if (group != nullptr && !group->REMARK.empty()) text += "(" + group->REMARK + ")";
  return text;
}

}  // namespace

THintLabels THintLabels::Read(const std::function<std::string(const char* labelName)>& caption) {
  THintLabels l;
  // Every field is overwritten with whatever `caption` returns for its name, so the struct's
  // defaults survive only through that function.
  const std::pair<const char*, std::string*> fields[] = {
      {"LblODR_ID", &l.ODR_ID},     {"LblDRW_ID", &l.DRW_ID},       {"LblPR_NM", &l.PR_NM},
      {"LblPT_NM", &l.PT_NM},       {"LblPAY_DT", &l.PAY_DT},       {"LblCOM_DT", &l.COM_DT},
      {"LblCOUNT", &l.COUNT},       {"LblRESGRP_ID", &l.RESGRP_ID}, {"LblRES_ID", &l.RES_ID},
      {"LblSPANF", &l.SPANF},       {"LblSPANT", &l.SPANT},         {"LblSPC_ID", &l.SPC_ID},
      {"LblREMARK", &l.REMARK},     {"LblATT_RMK", &l.ATT_RMK},     {"LblPOINT", &l.POINT},
      {"LblDATE", &l.DATE},         {"LblPAST", &l.PAST},           {"LblJOBSTART", &l.JOBSTART},
      {"LblSPLIT", &l.SPLIT},       {"LblOutTrans", &l.OutTrans},   {"LblNoMergeJob", &l.NoMergeJob},
      {"LblMergeInProgress", &l.MergeInProgress}, {"LblNothingToMerge", &l.NothingToMerge},
      {"LblMergeDiffers", &l.MergeDiffers},       {"LblNoSplitJob", &l.NoSplitJob},
      {"LblSinglePiece", &l.SinglePiece},         {"LblCountsDiffer", &l.CountsDiffer},
      {"LblNoSplitHere", &l.NoSplitHere},         {"LblTooShort", &l.TooShort}};
  for (const auto& [name, field] : fields) *field = caption(name);
  return l;
}

int LinkGroupCount(const TDatabaseData& data, TLinkNode& job) {
  // A finished job is in no link group, so its own MNF_CT stands for the count.
  if (job.STS_FG >= STS_FINISHED) return job.MNF_CT;
  return data.LinkNodeManager.Linker.TotalCount(&job);
}

std::string JobInfoText(const TDatabaseData& data, TLinkNode& job, int level, const THintLabels& labels) {
  const TT_ORDER_DATA* order = data.Orders().Find(job.ODR_ID);
  const TT_ODRDETAIL_DATA* line = data.OdrDetails().Find(job.ODR_ID, job.DRW_ID);
  std::string text;
  AddLine(text, labels.ODR_ID + job.ODR_ID);
  AddLine(text, labels.DRW_ID + job.DRW_ID);
  AddLine(text, labels.PR_NM + (order != nullptr ? order->PR_NM : std::string()));
  AddLine(text, labels.PT_NM + (line != nullptr ? line->PT_NM : std::string()));
  // Only level 0 shows the due and earliest start days.
  if (level == 0) {
    AddLine(text, labels.PAY_DT + (line != nullptr ? line->PAY_DT.FormatStringOrEmpty(kDay) : std::string()));
    AddLine(text, labels.COM_DT + (line != nullptr ? line->COM_DT.FormatStringOrEmpty(kDay) : std::string()));
  }
  AddLine(text, CountLine(data, job, labels));
  if (level == 0) {
    AddLine(text, GroupLine(data, job, labels));
    AddLine(text, labels.RES_ID + job.RES_ID);
    AddLine(text, labels.SPANF + job.ST_TM.FormatStringOrEmpty(kSpan));
    AddLine(text, labels.SPANT + job.ED_TM.FormatStringOrEmpty(kSpan));
    AddLine(text, labels.SPC_ID + job.SPC_ID);
    AddLine(text, labels.REMARK + job.REMARK);
  }
  if (job.ATT_FG != 0) {
    // This CR LF followed by AddLine's own CR LF leaves an empty line before the attention remark.
    text += kCrLf;
    AddLine(text, labels.ATT_RMK + job.ATT_RMK);
  }
  return text;
}

std::string QuantitySplitHint(const TDatabaseData& data, TLinkNode& job, int first, const THintLabels& labels) {
  // The engine decides both the two counts and any refusal; the counts are shown only when nothing
  // refuses.
  const TQuantitySplit split = TSchedulingEngine::QuantitySplitAt(data, &job, first);
  std::string text = labels.POINT;
  if (split.refusal == TSplitRefusal::None)
    AddLine(text, labels.COUNT + Filled(labels.SPLIT, {split.first, split.second}));
  else
    AddLine(text, SplitRefusalText(split.refusal, labels));
  // An empty line separates the pointer part from the job text.
  text += kCrLf;
  AddLine(text, JobInfoText(data, job, 1, labels));
  return text;
}

std::string TimeSplitHint(const TDatabaseData& data, TLinkNode& job, TDateTimeEx at, const THintLabels& labels) {
  std::string text = labels.POINT;
  AddLine(text, labels.DATE + at.FormatString(kDay));
  // The refusal is checked first; operating minutes are computed only for a job that could be
  // split.
  if (const TSplitRefusal refusal = TSchedulingEngine::TimeSplitRefusal(data, &job); refusal != TSplitRefusal::None) {
    AddLine(text, SplitRefusalText(refusal, labels));
  } else {
    const int minutes = data.TimeManager.OperatingMinutes(job.RES_ID, job.DN_FG, job.ST_TM, at);
    // For example, 125 operating minutes give the arguments 2 and 5, which the default caption
    // shows as two-digit hours and minutes.
    AddLine(text, labels.PAST + Filled(labels.JOBSTART, {minutes / 60, minutes % 60}));
  }
  text += kCrLf;
  AddLine(text, JobInfoText(data, job, 1, labels));
  return text;
}

std::string MergeHint(const TDatabaseData& data, TLinkNode& job, const THintLabels& labels) {
  std::string text = JobInfoText(data, job, 0, labels);
  const TMergeRefusal refusal = TSchedulingEngine::MergeRefusal(data, &job);
  // The reason is added after an empty line only when the engine refuses.
  if (refusal != TMergeRefusal::None) {
    text += kCrLf;
    AddLine(text, MergeRefusalText(refusal, labels));
  }
  return text;
}

// Returns a reference into `labels`, so the result lives only as long as they do.
const std::string& SplitRefusalText(TSplitRefusal refusal, const THintLabels& labels) {
  switch (refusal) {
    case TSplitRefusal::SinglePiece:
      return labels.SinglePiece;
    case TSplitRefusal::QuantitiesDiffer:
      return labels.CountsDiffer;
    case TSplitRefusal::NoPieceEachSide:
      return labels.NoSplitHere;
    case TSplitRefusal::TooShort:
      return labels.TooShort;
    case TSplitRefusal::NoJob:
    case TSplitRefusal::None:
      break;
  }
  // NoJob and None both end here and get the NoSplitJob caption.
  return labels.NoSplitJob;
}

const std::string& MergeRefusalText(TMergeRefusal refusal, const THintLabels& labels) {
  switch (refusal) {
    case TMergeRefusal::OrderLineFinished:
      return labels.OutTrans;
    case TMergeRefusal::InProgress:
      return labels.MergeInProgress;
    case TMergeRefusal::NothingToMerge:
      return labels.NothingToMerge;
    case TMergeRefusal::PartsDiffer:
      return labels.MergeDiffers;
    case TMergeRefusal::NoJob:
    case TMergeRefusal::None:
      break;
  }
  // NoJob and None both end here and get the NoMergeJob caption.
  return labels.NoMergeJob;
}

}  // namespace mirelo
