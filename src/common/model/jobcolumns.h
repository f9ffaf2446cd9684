// The columns of the job table T_MNFINFO that a job (TLinkNode) holds: one
// table of name, member and kind, from which the plan query, the insert of
// the save, Fetch, Assign and the 22-item text form are all made, so that a
// column is added or changed in one place.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "model/linknode.h"

namespace mirelo {

struct TJobColumn {
  enum TKind { kText, kNumber, kTime, kFlags };

  const char* name;
  TKind kind;
  // The member of the kind; the others are null.
  std::string TLinkNode::*text = nullptr;
  int TLinkNode::*number = nullptr;
  TDateTimeEx TLinkNode::*time = nullptr;
  TBitFlag TLinkNode::*flags = nullptr;
  int def = 0;  // a number that is empty or cannot be read
};

namespace jobcolumns {
constexpr TJobColumn Text(const char* name, std::string TLinkNode::*member) {
  return {name, TJobColumn::kText, member};
}
constexpr TJobColumn Number(const char* name, int TLinkNode::*member, int def = 0) {
  return {name, TJobColumn::kNumber, nullptr, member, nullptr, nullptr, def};
}
constexpr TJobColumn Time(const char* name, TDateTimeEx TLinkNode::*member) {
  return {name, TJobColumn::kTime, nullptr, nullptr, member};
}
constexpr TJobColumn Flags(const char* name, TBitFlag TLinkNode::*member) {
  return {name, TJobColumn::kFlags, nullptr, nullptr, nullptr, member};
}
}  // namespace jobcolumns

// In the order of the text form and of the insert.
inline constexpr std::array<TJobColumn, 21> kJobColumns = {
    jobcolumns::Text("ODR_ID", &TLinkNode::ODR_ID),   jobcolumns::Text("DRW_ID", &TLinkNode::DRW_ID),
    jobcolumns::Number("CNT_ID", &TLinkNode::CNT_ID), jobcolumns::Number("MNF_ID", &TLinkNode::MNF_ID),
    jobcolumns::Number("DTL_ID", &TLinkNode::DTL_ID), jobcolumns::Text("SPC_ID", &TLinkNode::SPC_ID),
    jobcolumns::Text("LNK_ID", &TLinkNode::LNK_ID),   jobcolumns::Number("MNF_CT", &TLinkNode::MNF_CT),
    jobcolumns::Number("MNF_TM", &TLinkNode::MNF_TM), jobcolumns::Text("RESGRP_ID", &TLinkNode::RESGRP_ID),
    jobcolumns::Text("RES_ID", &TLinkNode::RES_ID),   jobcolumns::Time("ST_TM", &TLinkNode::ST_TM),
    jobcolumns::Time("ED_TM", &TLinkNode::ED_TM),     jobcolumns::Number("DN_FG", &TLinkNode::DN_FG),
    jobcolumns::Flags("SC_FG", &TLinkNode::SC_FG),    jobcolumns::Number("STS_FG", &TLinkNode::STS_FG),
    jobcolumns::Number("ARV_FG", &TLinkNode::ARV_FG), jobcolumns::Number("MAN_CT", &TLinkNode::MAN_CT, 1),
    jobcolumns::Number("ATT_FG", &TLinkNode::ATT_FG), jobcolumns::Text("ATT_RMK", &TLinkNode::ATT_RMK),
    jobcolumns::Text("REMARK", &TLinkNode::REMARK),
};

// The column's value as text: texts as they are, numbers in decimal (SC_FG
// unsigned), times "yyyymmddhhnn" and "" for none.
std::string JobColumnText(const TLinkNode& job, const TJobColumn& column);
// The same appended to `out`, with `asItem` as a comma-text item (quoted
// where ToCommaText would quote it): for texts written column by column.
void AppendJobColumnText(std::string& out, const TLinkNode& job, const TJobColumn& column, bool asItem = false);
// The value as an SQL literal: texts and times quoted, "" as NULL; numbers as
// they are.
std::string JobColumnSql(const TLinkNode& job, const TJobColumn& column);
// Sets the column from a stored text: a number that is empty or bad takes the
// column's default, SC_FG keeps the low 32 bits of a 64-bit number, an empty
// or bad time becomes 0.
void SetJobColumn(TLinkNode& job, const TJobColumn& column, std::string_view text);
void CopyJobColumn(TLinkNode& to, const TLinkNode& from, const TJobColumn& column);

// The insert of one job into T_MNFINFO: the columns of kJobColumns, each
// with `value` ("%s" for Format, "?" for a bound parameter), then the audit
// columns with the placeholders of ReplaceAuditPlaceholders.
std::string JobInsertTemplate(std::string_view value);

}  // namespace mirelo
