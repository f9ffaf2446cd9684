/*
 * Stores each row of a query as one block: a uint32_t end offset for each column, followed by the
 * column texts joined together. Finish fixes the row count and builds the upper-case keys and
 * first-of-name flags that ColumnIndex needs. Value then finds a column by its name and returns
 * that column's text from the current row as a view, without copying it.
 */
#include "recordset.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "core/asciicase.h"

namespace mirelo::bridge {

namespace {

// `key` is upper case already; ASCII letters of `column` are folded.
bool SameKey(const std::string& key, const char* column) {
  const char* k = key.c_str();
  const char* c = column;
  // The loop stops at the first mismatch. When the key's terminating zero matches the column's
  // folded byte, both names have ended together.
  while (AsciiUpper(*c) == *k) {
    if (*k == 0) return true;
    ++k;
    ++c;
  }
  return false;
}

}  // namespace

void TRecordSet::AddRow(const std::string_view* values) {
  const size_t n = names_.size();
  const size_t header = n * sizeof(uint32_t);
  size_t text = 0;
  for (size_t c = 0; c < n; ++c) text += values[c].size();
  // Offsets are stored as uint32_t, so a row whose texts together exceed that range cannot be
  // addressed and is refused.
  if (text > std::numeric_limits<uint32_t>::max()) throw std::length_error("row too long");
  char* row = store_.Allocate(header + text);
  uint32_t end = 0;
  for (size_t c = 0; c < n; ++c) {
    if (!values[c].empty()) std::memcpy(row + header + end, values[c].data(), values[c].size());
    end += static_cast<uint32_t>(values[c].size());
    // For example, the values "ab", "" and "xyz" store the ends 2, 2 and 5. A column's text runs
    // from the previous end (0 for the first column) up to its own end.
    std::memcpy(row + c * sizeof(uint32_t), &end, sizeof end);
  }
  rows_.push_back(row);
}

void TRecordSet::Finish() {
  rowCount_ = names_.empty() ? 0 : rows_.size();
  pos_ = 0;
  keys_.clear();
  firstOfName_.assign(names_.size(), 1);
  for (size_t i = 0; i < names_.size(); ++i) {
    keys_.push_back(AsciiUpper(names_[i]));
    // Only the first of several equal names is marked, so the guesses in ColumnIndex never return
    // a later column with the same name.
    for (size_t k = 0; k < i && firstOfName_[i]; ++k) firstOfName_[i] = keys_[k] != keys_[i];
  }
}

bool TRecordSet::MoveNext() {
  if (IsEOF()) return false;
  ++pos_;
  return true;
}

bool TRecordSet::MovePrev() {
  if (IsBOF()) return false;
  --pos_;
  return true;
}

bool TRecordSet::MoveFirst() {
  if (rowCount_ == 0) return false;
  pos_ = 0;
  return true;
}

bool TRecordSet::MoveLast() {
  if (rowCount_ == 0) return false;
  pos_ = static_cast<long>(rowCount_) - 1;
  return true;
}

int TRecordSet::ColumnIndex(const char* column) const {
  const int n = static_cast<int>(keys_.size());
  for (int guess = lastColumn_; guess <= lastColumn_ + 1; ++guess) {
    if (guess >= 0 && guess < n && firstOfName_[static_cast<size_t>(guess)] &&
        SameKey(keys_[static_cast<size_t>(guess)], column))
      return lastColumn_ = guess;
  }
  const auto address = reinterpret_cast<uintptr_t>(column);
  // The text's address picks one of the 64 cache entries. The name is compared again because a
  // different text may now sit at that address.
  TAsked& asked = asked_[(address ^ (address >> 6)) % asked_.size()];
  if (asked.column == column && asked.index >= 0 && SameKey(keys_[static_cast<size_t>(asked.index)], column))
    return lastColumn_ = asked.index;
  for (int i = 0; i < n; ++i)
    if (SameKey(keys_[static_cast<size_t>(i)], column)) {
      asked = TAsked{column, i};
      return lastColumn_ = i;
    }
  return -1;
}

bool TRecordSet::Value(const char* column, std::string_view& value) const {
  if (pos_ < 0 || static_cast<size_t>(pos_) >= rowCount_ || column == nullptr) return false;
  int c = ColumnIndex(column);
  if (c < 0) return false;
  const char* row = rows_[static_cast<size_t>(pos_)];
  uint32_t begin = 0, end = 0;
  if (c > 0) std::memcpy(&begin, row + (c - 1) * sizeof(uint32_t), sizeof begin);
  std::memcpy(&end, row + c * sizeof(uint32_t), sizeof end);
  value = std::string_view(row + names_.size() * sizeof(uint32_t) + begin, end - begin);
  return true;
}

}  // namespace mirelo::bridge
