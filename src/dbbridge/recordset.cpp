#include "recordset.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace mirelo::bridge {

namespace {

// `key` is upper case already; ASCII letters of `column` are folded.
bool SameKey(const std::string& key, const char* column) {
  const char* k = key.c_str();
  for (;; ++k, ++column) {
    char c = *column;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != *k) return false;
    if (c == '\0') return true;
  }
}

std::string Key(const std::string& name) {
  std::string key = name;
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return key;
}

}  // namespace

void TRecordSet::AddValue(const char* text, size_t size) {
  if (size > 0) rowText_.append(text, size);
  if (rowText_.size() > std::numeric_limits<uint32_t>::max()) throw std::length_error("row too long");
  rowEnds_.push_back(static_cast<uint32_t>(rowText_.size()));
}

void TRecordSet::EndRow() {
  size_t header = rowEnds_.size() * sizeof(uint32_t);
  char* row = store_.Allocate(header + rowText_.size());
  std::memcpy(row, rowEnds_.data(), header);
  std::memcpy(row + header, rowText_.data(), rowText_.size());
  rows_.push_back(row);
  rowText_.clear();
  rowEnds_.clear();
}

void TRecordSet::Finish() {
  rowCount_ = names_.empty() ? 0 : rows_.size();
  pos_ = 0;
  keys_.clear();
  firstOfName_.assign(names_.size(), 1);
  for (size_t i = 0; i < names_.size(); ++i) {
    keys_.push_back(Key(names_[i]));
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
  for (int i = 0; i < n; ++i)
    if (SameKey(keys_[static_cast<size_t>(i)], column)) return lastColumn_ = i;
  return -1;
}

bool TRecordSet::Value(const char* column, std::string_view& value) const {
  if (IsEOF() || IsBOF() || column == nullptr) return false;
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
