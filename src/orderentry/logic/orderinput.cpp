/*
 * Implements the screen's input checks. Each check walks its fields in form order and returns the
 * first failure as a TInputError carrying a label, a reason, the control to focus and a grid row.
 * Numbers go through PositiveNumber and dates through StorageDate, so a check passes only what the
 * save can write as an integer or a storage date. CheckMessage turns a failure into the box the
 * form shows.
 */
#include "logic/orderinput.h"

#include <limits>

#include "core/datetimeex.h"
#include "model/entrytexts.h"

namespace mirelo::orderentry {

namespace {

std::optional<TInputError> Fail(const char* label, const char* reason, const char* focus, int row = 0) {
  return TInputError{label, reason, focus, row};
}

// A date that does not parse counts as empty.
bool NoDate(std::string_view text) { return StorageDate(text).empty(); }

}  // namespace

std::optional<int32_t> PositiveNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checked after each digit, so "2147483648" is refused before the 64-bit value could overflow.
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  }
  // "0" and "000" are refused.
  if (value == 0) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string StorageDate(std::string_view text) { return TDateTimeEx::Parse(text).YYYYMMDDHHNNOrEmpty(); }

std::optional<TInputError> CheckInputT_ORDER(const TOrderInput& input) {
  if (input.ODR_ID.empty()) return Fail("受注番号", kNotEntered, "EdtODR_ID");
  if (input.PR_NM.empty()) return Fail("製品名", kNotEntered, "EdtPR_NM");
  if (NoDate(input.PAY_DT)) return Fail("納期", kNotEntered, "EdtPAY_DT");
  if (input.BUD_CT.empty()) return Fail("予算", kNotEntered, "EdtBUD_CT");
  // Commas are removed first, so "1,200" passes. The emptiness test before this separates "not
  // entered" from "invalid".
  if (!PositiveNumber(RemoveCommas(input.BUD_CT))) return Fail("予算", kInvalid, "EdtBUD_CT");
  // Quantity and amount may stay empty; only a filled field is checked.
  if (!input.QTY_CT.empty() && !PositiveNumber(input.QTY_CT)) return Fail("数量", kInvalid, "EdtQTY_CT");
  if (!input.AMT_CT.empty() && !PositiveNumber(RemoveCommas(input.AMT_CT)))
    return Fail("受注金額", kInvalid, "EdtAMT_CT");
  return std::nullopt;
}

std::optional<TInputError> CheckInputT_ODRDETAIL(const TDetailInput& input) {
  if (input.DRW_ID.empty()) return Fail("図面番号", kNotEntered, "EdtDDRW_ID");
  if (input.PT_NM.empty()) return Fail("部品名", kNotEntered, "EdtDPT_NM");
  if (NoDate(input.PAY_DT)) return Fail("完了期限", kNotEntered, "EdtDPAY_DT");
  if (!PositiveNumber(input.QTY_CT)) return Fail("数量", kInvalid, "EdtDQTY_CT");
  return std::nullopt;
}

std::optional<TInputError> CheckGridT_ODRDETAIL(const std::vector<TGridLine>& lines) {
  int counted = 0;
  for (const TGridLine& line : lines) {
    // The first row with an empty ODR_ID ends the used rows, and rows after it are ignored.
    if (line.ODR_ID.empty()) break;
    const int row = counted + 1;
    if (line.DRW_ID.empty()) return Fail("図面番号", kNotEntered, "SGT_ODRDETAIL", row);
    if (line.PT_NM.empty()) return Fail("部品名", kNotEntered, "SGT_ODRDETAIL", row);
    if (NoDate(line.PAY_DT)) return Fail("完了期限", kNotEntered, "SGT_ODRDETAIL", row);
    if (!PositiveNumber(line.QTY_CT)) return Fail("数量", kInvalid, "SGT_ODRDETAIL", row);
    ++counted;
  }
  // No used row: focus goes to the line input so that a line can be entered.
  if (counted == 0)
    return Fail("受注情報明細", "受注情報を登録する場合は、1件以上の明細もいっしょに登録してください。。", "EdtDDRW_ID");
  return std::nullopt;
}

TMessage CheckMessage(const TReplaceStrings& replace, const TInputError& error) {
  return FieldMessage(replace, error.Label, error.Reason);
}

}  // namespace mirelo::orderentry
