#include "recordset.h"

namespace mirelo::bridge {

namespace {

bool SameName(const std::string& name, const char* column) {
  size_t i = 0;
  for (; i < name.size(); ++i) {
    char a = name[i], b = column[i];
    if (b == '\0') return false;
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
    if (a != b) return false;
  }
  return column[i] == '\0';
}

}  // namespace

void TRecordSet::AddValue(const char* text, size_t size) {
  if (offsets_.empty()) offsets_.push_back(0);
  text_.append(text, size);
  offsets_.push_back(text_.size());
}

void TRecordSet::Finish() {
  size_t values = offsets_.empty() ? 0 : offsets_.size() - 1;
  rows_ = names_.empty() ? 0 : values / names_.size();
  pos_ = 0;
  firstOfName_.assign(names_.size(), true);
  for (size_t i = 0; i < names_.size(); ++i)
    for (size_t k = 0; k < i && firstOfName_[i]; ++k)
      firstOfName_[i] = !SameName(names_[k], names_[i].c_str());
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
  if (rows_ == 0) return false;
  pos_ = 0;
  return true;
}

bool TRecordSet::MoveLast() {
  if (rows_ == 0) return false;
  pos_ = static_cast<long>(rows_) - 1;
  return true;
}

int TRecordSet::ColumnIndex(const char* column) const {
  int n = static_cast<int>(names_.size());
  for (int guess : {lastColumn_, lastColumn_ + 1}) {
    if (guess >= 0 && guess < n && firstOfName_[static_cast<size_t>(guess)] &&
        SameName(names_[static_cast<size_t>(guess)], column))
      return lastColumn_ = guess;
  }
  for (int i = 0; i < n; ++i)
    if (SameName(names_[static_cast<size_t>(i)], column)) return lastColumn_ = i;
  return -1;
}

bool TRecordSet::Value(const char* column, std::string_view& value) const {
  if (IsEOF() || IsBOF() || column == nullptr) return false;
  int c = ColumnIndex(column);
  if (c < 0) return false;
  size_t cell = static_cast<size_t>(pos_) * names_.size() + static_cast<size_t>(c);
  value = std::string_view(text_).substr(offsets_[cell], offsets_[cell + 1] - offsets_[cell]);
  return true;
}

}  // namespace mirelo::bridge
