// The texts of the board's information panel: the order and the order line
// of the selected job, row by row, as the panel's two grids show them. A
// row's paint code says how its value is drawn: left, right, or as a
// status lamp with its wording.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mirelo {

class TDatabaseData;
class TLinkNode;
struct TT_ORDER_DATA;
struct TT_ODRDETAIL_DATA;

// Paint codes of column 0.
inline constexpr char kInfoLeft = 'L';
inline constexpr char kInfoRight = 'R';
inline constexpr char kInfoFlag = 'F';

// The codes of the rows from row 1: ten order rows, seven order-line rows.
extern const char kOrderInfoCodes[];   // "LLLRLLRRLF"
extern const char kDetailInfoCodes[];  // "LLLLRLF"

// A whole number with thousands separators and no decimals ("%.0n").
std::string ThousandsText(int64_t value);
// An amount: the currency sign "¥" (the backslash of the original's
// format, which its fonts showed as the yen sign) before ThousandsText.
std::string AmountText(int64_t value);

// The values of the order rows 1 to 10. Quantity and amount are empty when
// the quantity is 0.
std::vector<std::string> OrderInfoValues(const TT_ORDER_DATA& order);
// The values of the order-line rows 1 to 7; `linkedCount` is the total
// quantity of the selected job's link group.
std::vector<std::string> DetailInfoValues(const TT_ODRDETAIL_DATA& line, int linkedCount);

struct TJobInfo {
  // Empty when nothing is shown (no job, or its order or order line is
  // not in the cache: the cache holds open orders only).
  std::vector<std::string> order;   // rows 1 to 10
  std::vector<std::string> detail;  // rows 1 to 7
};
TJobInfo JobInfo(const TDatabaseData& data, TLinkNode* job);

// The wording of a status value for the lamp rows: (未着手), (仕掛中),
// (完了) for 0, 1, 2 (as given); other values keep their number.
std::string StatusWording(int status, const std::string& none, const std::string& inTrans, const std::string& over,
                          const std::string& number);

}  // namespace mirelo
