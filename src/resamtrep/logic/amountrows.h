// The lines of the amount table by resource: one per aggregation group with
// the grand total, one per group and resource, one per resource and order,
// each the sum of its model cells adjusted by TPriceControl::AddToTotals;
// then listed in section order, without the lines that show no amount.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/cp932less.h"
#include "model/masterrecords.h"
#include "model/resourceprice.h"

namespace mirelo {
class TDatabaseData;
}

namespace mirelo::resamtrep {

// One printed line.
//               Head      Code    Tag       ResourceName   Name     DispId
// group         TTL_ID    ""      0         ""             ""       -1
// grand total   合計金額  ""      -1        ""             ""       -1
// resource      TTL_ID    RES_ID  0         ""             REMARK   DISP_ID
// order         RES_ID    ODR_ID  DISP_ID   REMARK/blanks  PR_NM    -1
struct TAmountData {
  std::string Head;
  std::string Code;
  int32_t Tag = 0;
  std::string ResourceName;
  std::string Name;
  int32_t DispId = -1;
  TPriceData Data;
};

// The row kinds: the first character of a row's text.
inline constexpr int kGroupList = 0;
inline constexpr int kResourceDetail = 1;
inline constexpr int kOrderDetail = 2;

struct TRowEntry {
  std::string text;
  TAmountData line;
  // The first character read as a number; 0 when it is none.
  int Kind() const;
};
using TRowList = std::vector<TRowEntry>;

inline constexpr const char* kTotalHead = "合計金額";
inline constexpr const char* kBlankResourceName = "     ";

// Empty once blanks and control characters are trimmed off.
bool IsBlankText(const std::string& text);

class TAmountRows {
 public:
  using TRows = std::map<std::string, TAmountData, TCp932Less>;

  TAmountRows();

  TAmountData FTotalRow;
  TRows FGroupRows;     // by TTL_ID
  TRows FResourceRows;  // by ResourceRowKey
  TRows FOrderRows;     // by OrderRowKey

  // Sums the model's cells into the lines and appends the row list; the
  // number of distinct resources met. The cache gives the resources' and
  // orders' texts.
  int BuildRows(const TPriceControl& model, const TDatabaseData& data, TRowList& list);
  // FTotalRow's amounts zeroed (its texts stay), the maps emptied.
  void ClearRows();

  // Each Get returns a copy, storing a new line on first use.
  TAmountData GetGroupRow(const std::string& group);
  void PutGroupRow(const std::string& group, const TAmountData& line);
  TAmountData GetResourceRow(const TDatabaseData& data, const std::string& group, const std::string& resource);
  void PutResourceRow(const TDatabaseData& data, const std::string& group, const std::string& resource,
                      const TAmountData& line);
  TAmountData GetOrderRow(const TDatabaseData& data, const std::string& resource, const std::string& order);
  void PutOrderRow(const TDatabaseData& data, const std::string& resource, const std::string& order,
                   const TAmountData& line);

  // The group padded with blanks to 20 code page 932 bytes, "%04.4d" of
  // DISP_ID, then RES_ID: lines sort by group and display order, and two
  // resources sharing a display number keep a line each.
  static std::string ResourceRowKey(const std::string& group, const TM_RESOURCE_DATA& resource);
  // "%04.4d" of DISP_ID, RES_ID, "\x01" (so that R1 + 0001 and R10 + 001
  // never meet), ODR_ID.
  static std::string OrderRowKey(const TM_RESOURCE_DATA& resource, const std::string& order);

  // Group lines, the grand total, resource lines, order lines, each in key
  // order and only with an amount.
  void MakeRowList(TRowList& list) const;
  // An amount of the period greater than 0 in any of the six members shown.
  static bool HasAmount(const TAmountData& line);

 private:
  // The resource record; a resource missing from the cache keys by its id.
  static TM_RESOURCE_DATA ResourceRecord(const TDatabaseData& data, const std::string& resource);
};

}  // namespace mirelo::resamtrep
