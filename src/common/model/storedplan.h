// TStoredPlan: what the save of the job set knows of the plan rows in the
// data file: each row's columns as read (or as last written), by order line
// and by the lot, step and part numbers that key a job within its line. The
// rows' texts are kept once, one after the other in one buffer, with the
// rows of a line chained: a load of 20,000 rows makes no allocation of its
// own per row.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mirelo {

class TStoredPlan {
 public:
  // A row's key within its line.
  struct TRowKey {
    int cnt = 0, mnf = 0, dtl = 0;
    friend bool operator==(const TRowKey&, const TRowKey&) = default;
  };
  static constexpr uint32_t kNone = UINT32_MAX;

  void Clear();
  // Room for about this many rows of this many bytes each.
  void Reserve(size_t rows, size_t bytesPerRow);

  // The line of (odrId, drwId), made when missing.
  uint32_t Line(std::string_view odrId, std::string_view drwId);
  // The line, or kNone.
  uint32_t FindLine(std::string_view odrId, std::string_view drwId) const;
  // The row of the line under the key: written anew when the line has one
  // (a later row of a key stands for it, as a map would keep it), else
  // added. `fields`: the columns, length-prefixed texts (AppendField).
  void PutRow(uint32_t line, const TRowKey& key, std::string_view fields);
  // The line's row under the key, or kNone.
  uint32_t FindRow(uint32_t line, const TRowKey& key) const;
  // Takes the row out of its line.
  void RemoveRow(uint32_t row);

  // The line's rows, in the order they came, and their count.
  template <class F>
  void ForEachRow(uint32_t line, F f) const {
    for (uint32_t r = lines_[line].first; r != kNone; r = rows_[r].next)
      if (!rows_[r].gone) f(r);
  }
  size_t RowCount(uint32_t line) const { return lines_[line].count; }
  size_t LineCount() const { return lines_.size(); }
  std::string_view Fields(uint32_t row) const { return std::string_view(text_).substr(rows_[row].at, rows_[row].size); }

  // A column's text appended as a row's fields hold it: its length, then
  // its bytes; and the columns of fields one after the other ("" past the
  // end).
  static void AppendField(std::string& out, std::string_view value);
  class TFieldReader {
   public:
    explicit TFieldReader(std::string_view fields) : text_(fields) {}
    std::string_view Next();

   private:
    std::string_view text_;
  };

 private:
  struct TRow {
    uint32_t at = 0, size = 0;
    TRowKey key;
    uint32_t line = 0;
    uint32_t next = kNone;  // the line's next row
    bool gone = false;
  };
  struct TLine {
    uint32_t first = kNone, last = kNone;
    uint32_t count = 0;
  };
  static std::string LineKey(std::string_view odrId, std::string_view drwId);
  void Store(TRow& row, std::string_view fields);

  std::string text_;
  size_t stale_ = 0;  // bytes of text_ no row uses any more
  std::vector<TRow> rows_;
  std::vector<TLine> lines_;
  std::unordered_map<std::string, uint32_t> lineIndex_;
};

}  // namespace mirelo
