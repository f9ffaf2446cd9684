// The typed input of the order screen as plain texts, and its three checks:
// the order fields, the fields of one order line, and the lines a new order
// keeps in its grid until the order is saved. A check that fails is a value
// (label, reason, control to focus, grid row); the form shows it through
// CheckMessage and moves the focus itself.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/replacestrings.h"
#include "model/messagelines.h"

namespace mirelo::orderentry {

// The order fields as typed (dates as the fields show them, "yyyy/mm/dd";
// budget and amount possibly with thousands separators).
struct TOrderInput {
  std::string ODR_ID;  // EdtODR_ID
  std::string PR_NM;   // EdtPR_NM
  std::string PAY_DT;  // EdtPAY_DT
  std::string BUD_CT;  // EdtBUD_CT
  std::string CST_NM;  // CmbCST_NM
  std::string INC_DT;  // EdtINC_DT
  std::string QTY_CT;  // EdtQTY_CT
  std::string AMT_CT;  // EdtAMT_CT
  std::string REMARK;  // EdtREMARK
};

// The order-line fields as typed; ODR_ID is the order's number (EdtDODR_ID).
struct TDetailInput {
  std::string ODR_ID;  // EdtDODR_ID
  std::string DRW_ID;  // EdtDDRW_ID
  std::string PT_NM;   // EdtDPT_NM
  std::string PAY_DT;  // EdtDPAY_DT
  std::string QTY_CT;  // EdtDQTY_CT
  std::string COM_DT;  // EdtDCOM_DT
  std::string REMARK;  // EdtDREMARK
};

// One row of a new order's line grid, cells as the grid holds them: ODR_ID
// only marks the row as used, dates are "yyyymmddhhnn" or empty.
struct TGridLine {
  std::string ODR_ID;
  std::string DRW_ID;
  std::string PT_NM;
  std::string PAY_DT;
  std::string QTY_CT;
  std::string COM_DT;
  std::string REMARK;
};

// A check that failed: the field's label, the reason, the control to focus
// (its name on the form) and, for the grid, the data row to make current
// (1 for the first; 0 elsewhere).
struct TInputError {
  std::string Label;
  std::string Reason;
  std::string Focus;
  int GridRow = 0;
  bool operator==(const TInputError&) const = default;
};

inline constexpr const char* kNotEntered = "の入力が行われていません。";
inline constexpr const char* kInvalid = "入力内容が不正です。";

// A whole number above 0 as these screens accept it: a plain decimal text
// (digits only, read whole, leading zeros allowed) within 32 bits. Signs,
// blanks, "$" hex and separators are refused, so that what the check lets
// through is exactly the integer the statement writes.
std::optional<int32_t> PositiveNumber(std::string_view text);

// The storage form of a typed or stored date: "yyyymmddhhnn" of the day
// (8 or 12 digits after removing "/", blanks and ":"), "" when it is none.
std::string StorageDate(std::string_view text);

// The checks, each stopping at its first failure; nullopt when all passed.
// A required date that is no date counts as not entered, so that no NULL
// reaches a required column.
std::optional<TInputError> CheckInputT_ORDER(const TOrderInput& input);
std::optional<TInputError> CheckInputT_ODRDETAIL(const TDetailInput& input);
// The rows up to the first whose ODR_ID cell is empty; at least one is
// needed.
std::optional<TInputError> CheckGridT_ODRDETAIL(const std::vector<TGridLine>& lines);

// The information box of a failed check: the label in double quotes (red),
// the reason (black), both through the replacement.
TMessage CheckMessage(const TReplaceStrings& replace, const TInputError& error);

}  // namespace mirelo::orderentry
