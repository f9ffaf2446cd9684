// The checks of the typed order, line and grid fields: which case names
// which field, with which reason and focus, and that a number the check
// lets through is the integer the statement writes.
#include <gtest/gtest.h>

#include "core/noteboxcall.h"
#include "logic/orderinput.h"
#include "logic/orderstatements.h"

namespace mirelo::orderentry {
namespace {

// Every field of this order passes the checks ("a good order" expects no error). Each case changes
// one field, so the error must name that one.
TOrderInput GoodOrder() { return {"A100", "製品", "2006/01/20", "1,500,000", "", "", "", "", ""}; }
TDetailInput GoodDetail() { return {"A100", "D1", "部品", "2006/01/10", "10", "", ""}; }
// A grid line whose fields all pass, for the grid cases; only the drawing number differs between
// lines.
TGridLine GoodLine(const std::string& drw) { return {"*", drw, "部品", "200601100000", "3", "", ""}; }

TEST(OrderChecks, EachCaseNamesItsFieldReasonAndFocus) {
  const std::string notEntered = kNotEntered, invalid = kInvalid;
  struct Case {
    const char* name;
    std::optional<TInputError> got;
    std::optional<TInputError> want;
  };
  // The lambda applies one change to a good order and checks it, so a failure can only come from
  // that change.
  const auto order = [](auto change) {
    TOrderInput input = GoodOrder();
    change(input);
    return CheckInputT_ORDER(input);
  };
  const auto detail = [](auto change) {
    TDetailInput input = GoodDetail();
    change(input);
    return CheckInputT_ODRDETAIL(input);
  };
  // The part name is cleared on the second of three lines, and the expected error names row 2. The
  // row number is counted from 1 for the first line.
  std::vector<TGridLine> threeLines{GoodLine("D1"), GoodLine("D2"), GoodLine("D3")};
  threeLines[1].PT_NM.clear();
  std::vector<TGridLine> badQuantityAfterEnd{GoodLine("D1"), GoodLine("D2")};
  // A line without an order number is an unused row; the check stops there, so the bad quantity
  // after it is never read and no error results.
  badQuantityAfterEnd[1].ODR_ID.clear();
  badQuantityAfterEnd[1].QTY_CT = "x";

  // A date that is not a real date is reported as not entered, not as invalid. A single blank
  // counts as an entered order number, but a blank before a number makes it invalid. An empty grid
  // and a grid holding only an unused row give the same error, focused on the drawing field.
  const Case cases[] = {
      {"a good order", order([](TOrderInput&) {}), std::nullopt},
      {"order number", order([](TOrderInput& i) { i.ODR_ID.clear(); }), TInputError{"受注番号", notEntered, "EdtODR_ID"}},
      {"a blank order number is entered", order([](TOrderInput& i) { i.ODR_ID = " "; }), std::nullopt},
      {"product", order([](TOrderInput& i) { i.PR_NM.clear(); }), TInputError{"製品名", notEntered, "EdtPR_NM"}},
      {"due date", order([](TOrderInput& i) { i.PAY_DT.clear(); }), TInputError{"納期", notEntered, "EdtPAY_DT"}},
      {"a due date that is no date", order([](TOrderInput& i) { i.PAY_DT = "2006/13/01"; }),
       TInputError{"納期", notEntered, "EdtPAY_DT"}},
      {"budget", order([](TOrderInput& i) { i.BUD_CT.clear(); }), TInputError{"予算", notEntered, "EdtBUD_CT"}},
      {"budget with separators", order([](TOrderInput& i) { i.BUD_CT = "1,000,000"; }), std::nullopt},
      {"budget 0", order([](TOrderInput& i) { i.BUD_CT = "0"; }), TInputError{"予算", invalid, "EdtBUD_CT"}},
      {"budget in hex", order([](TOrderInput& i) { i.BUD_CT = "$1F"; }), TInputError{"予算", invalid, "EdtBUD_CT"}},
      {"budget after a blank", order([](TOrderInput& i) { i.BUD_CT = " 12"; }),
       TInputError{"予算", invalid, "EdtBUD_CT"}},
      {"budget past 32 bits", order([](TOrderInput& i) { i.BUD_CT = "2147483648"; }),
       TInputError{"予算", invalid, "EdtBUD_CT"}},
      {"order quantity 0", order([](TOrderInput& i) { i.QTY_CT = "0"; }), TInputError{"数量", invalid, "EdtQTY_CT"}},
      {"order quantity signed", order([](TOrderInput& i) { i.QTY_CT = "+5"; }),
       TInputError{"数量", invalid, "EdtQTY_CT"}},
      {"order amount 0", order([](TOrderInput& i) { i.AMT_CT = "0"; }), TInputError{"受注金額", invalid, "EdtAMT_CT"}},
      {"optional quantity and amount given", order([](TOrderInput& i) { i.QTY_CT = "5", i.AMT_CT = "12,000"; }),
       std::nullopt},
      {"a good line", detail([](TDetailInput&) {}), std::nullopt},
      {"drawing", detail([](TDetailInput& i) { i.DRW_ID.clear(); }), TInputError{"図面番号", notEntered, "EdtDDRW_ID"}},
      {"part", detail([](TDetailInput& i) { i.PT_NM.clear(); }), TInputError{"部品名", notEntered, "EdtDPT_NM"}},
      {"deadline", detail([](TDetailInput& i) { i.PAY_DT.clear(); }), TInputError{"完了期限", notEntered, "EdtDPAY_DT"}},
      {"empty line quantity", detail([](TDetailInput& i) { i.QTY_CT.clear(); }),
       TInputError{"数量", invalid, "EdtDQTY_CT"}},
      {"line quantity in hex", detail([](TDetailInput& i) { i.QTY_CT = "$A"; }),
       TInputError{"数量", invalid, "EdtDQTY_CT"}},
      {"grid: second line without part", CheckGridT_ODRDETAIL(threeLines),
       TInputError{"部品名", notEntered, "SGT_ODRDETAIL", 2}},
      {"grid: rows after the first unused one are not read", CheckGridT_ODRDETAIL(badQuantityAfterEnd), std::nullopt},
      {"grid without lines", CheckGridT_ODRDETAIL({}),
       TInputError{"受注情報明細", "受注情報を登録する場合は、1件以上の明細もいっしょに登録してください。。", "EdtDDRW_ID"}},
      {"grid of an unused row only", CheckGridT_ODRDETAIL({TGridLine{}}),
       TInputError{"受注情報明細", "受注情報を登録する場合は、1件以上の明細もいっしょに登録してください。。", "EdtDDRW_ID"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(OrderChecks, TheBoxNamesTheFieldInRedAndTheReasonInBlack) {
  // With no replacement strings, the box shows the field name in quotes and red, then the reason
  // in black.
  const TReplaceStrings replace{nullptr};
  EXPECT_EQ(CheckMessage(replace, {"数量", kInvalid, "EdtQTY_CT"}),
            (TMessage{{"\"数量\"", TNoteboxCall::clRed}, {"入力内容が不正です。", TNoteboxCall::clBlack}}));
}

// What the check accepts is what reaches the statement, as an integer.
TEST(OrderChecks, PositiveNumbersAreWhatIsWritten) {
  // Only plain ASCII digits make a number, and leading zeros are accepted ("0012" gives 12). Zero,
  // an empty string, a sign, a blank on either side, a separator, a '$' prefix, full-width digits,
  // and anything above 2147483647 give no value.
  const struct {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {{"1", 1},          {"0012", 12},          {"2147483647", 2147483647}, {"0", std::nullopt},
               {"", std::nullopt}, {"$1F", std::nullopt}, {" 12", std::nullopt},      {"12 ", std::nullopt},
               {"-3", std::nullopt}, {"1,000", std::nullopt}, {"2147483648", std::nullopt}, {"１２", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(PositiveNumber(c.text), c.value) << c.text;

  TStatements out;
  TOrderInput input = GoodOrder();
  input.QTY_CT = "007";
  // A false result together with one statement is what the assertions take as a successful build.
  ASSERT_FALSE(InsertFromInputT_ORDER(input, TDateTimeEx::FromParts(2026, 12, 14), out));
  ASSERT_EQ(out.size(), 1u);
  // The budget "1,500,000" is written without its separators, the due date in its twelve-digit
  // storage form, and the quantity "007" as 7.
  EXPECT_NE(out[0].Sql.find("'A100', '製品', '200601200000', 1500000, NULL, NULL, 7, NULL, 0, NULL,"), std::string::npos)
      << out[0].Sql;
}

}  // namespace
}  // namespace mirelo::orderentry
