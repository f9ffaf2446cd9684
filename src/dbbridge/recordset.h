// TRecordSet: the rows of one query, read whole when it is opened. Moves go
// both ways, nothing stays open in the engine between calls, and a record set
// outlives the transaction (or the connection) it was read in.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rowstore.h"

namespace mirelo::bridge {

class TRecordSet {
 public:
  // Building, before any move: the columns first, then each row as the texts
  // of its columns in order (NULL as the empty text); the texts are copied.
  void AddColumn(std::string name) { names_.push_back(std::move(name)); }
  void AddRow(const std::string_view* values);
  // Positions on the first row, or on "both ends" for an empty result.
  void Finish();

  size_t ColumnCount() const { return names_.size(); }
  size_t RowCount() const { return rowCount_; }

  // Past the last row / before the first; both true when there is no row.
  bool IsEOF() const { return rowCount_ == 0 || pos_ >= static_cast<long>(rowCount_); }
  bool IsBOF() const { return rowCount_ == 0 || pos_ < 0; }
  // False when the move is impossible (already past that end, or no rows).
  bool MoveNext();
  bool MovePrev();
  bool MoveFirst();
  bool MoveLast();

  // The value of the named column (ASCII letters compared without regard to
  // case; the first of equal names wins) in the current row; false for an
  // unknown column or when there is no current row.
  bool Value(const char* column, std::string_view& value) const;

 private:
  int ColumnIndex(const char* column) const;

  std::vector<std::string> names_;
  std::vector<std::string> keys_;   // the names in upper case
  std::vector<char> firstOfName_;   // no earlier column has the same name
  // Each row: the end of each value (uint32_t, from the start of the
  // texts), then the texts; a set that grows is never copied.
  TRowStore store_;
  std::vector<const char*> rows_;
  size_t rowCount_ = 0;
  long pos_ = -1;
  // Readers fetch the columns of a row in order, each by a length call and a
  // text call: the last column found, or the one after it, is the next asked.
  mutable int lastColumn_ = -1;
  // Readers in another order ask by the same texts row after row: the column
  // last found for a text at that address, checked by its name before use.
  struct TAsked {
    const char* column = nullptr;
    int index = -1;
  };
  mutable std::array<TAsked, 64> asked_{};
};

}  // namespace mirelo::bridge
