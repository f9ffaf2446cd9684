/*
 * Holds the texts of plan rows in a single string, with each row storing an offset and size. Rows
 * sit in a vector addressed by uint32 index, and lines keep first/last indices chained through
 * each row's next. lineIndex_ maps a joined order/drawing key to a line index. Rows are never
 * erased, only marked gone, so the indices handed out stay valid until Clear. Store rewrites a row
 * in place when it fits; otherwise it appends the text and compacts the buffer once more than half
 * of it is stale.
 */
#include "model/storedplan.h"

#include <algorithm>
#include <cstring>

namespace mirelo {

void TStoredPlan::Clear() {
  text_.clear();
  stale_ = 0;
  rows_.clear();
  lines_.clear();
  lineIndex_.clear();
}

void TStoredPlan::Reserve(size_t rows, size_t bytesPerRow) {
  text_.reserve(rows * bytesPerRow);
  rows_.reserve(rows);
  lines_.reserve(rows / 2);
  lineIndex_.reserve(rows / 2);
}

std::string TStoredPlan::LineKey(std::string_view odrId, std::string_view drwId) {
  std::string key;
  key.reserve(odrId.size() + drwId.size() + 1);
  key.append(odrId);
  // The NUL separator keeps ("AB","C") and ("A","BC") apart, provided odrId holds no NUL.
  key += '\0';
  key.append(drwId);
  return key;
}

uint32_t TStoredPlan::Line(std::string_view odrId, std::string_view drwId) {
  // The index offered is lines_.size() before emplace_back, which is the slot the new line then
  // takes.
  auto [it, made] = lineIndex_.try_emplace(LineKey(odrId, drwId), static_cast<uint32_t>(lines_.size()));
  if (made) lines_.emplace_back();
  return it->second;
}

uint32_t TStoredPlan::FindLine(std::string_view odrId, std::string_view drwId) const {
  auto it = lineIndex_.find(LineKey(odrId, drwId));
  return it == lineIndex_.end() ? kNone : it->second;
}

void TStoredPlan::Store(TRow& row, std::string_view fields) {
  // A row that grew goes to the end; the buffer is written afresh once
  // half of it is stale (saves write changed rows again).
  if (fields.size() <= row.size && row.size > 0) {
    stale_ += row.size - fields.size();
    fields.copy(text_.data() + row.at, fields.size());
    row.size = static_cast<uint32_t>(fields.size());
    return;
  }
  stale_ += row.size;
  row.at = static_cast<uint32_t>(text_.size());
  row.size = static_cast<uint32_t>(fields.size());
  text_.append(fields);
  // For example, with 1000 bytes of text and 501 stale, the buffer is rebuilt. Rows that are gone
  // are not copied and keep their old offsets.
  if (stale_ <= text_.size() / 2) return;
  std::string fresh;
  fresh.reserve(text_.size() - stale_);
  for (TRow& r : rows_) {
    if (r.gone) continue;
    const uint32_t at = static_cast<uint32_t>(fresh.size());
    fresh.append(text_, r.at, r.size);
    r.at = at;
  }
  text_ = std::move(fresh);
  stale_ = 0;
}

void TStoredPlan::PutRow(uint32_t line, const TRowKey& key, std::string_view fields) {
  const uint32_t held = FindRow(line, key);
  if (held != kNone) {
    // A repeated key rewrites the held row instead of adding a second one.
    Store(rows_[held], fields);
    return;
  }
  const uint32_t row = static_cast<uint32_t>(rows_.size());
  rows_.emplace_back();
  rows_.back().key = key;
  rows_.back().line = line;
  // rows_.back() is taken after emplace_back, because the push may reallocate and would move any
  // earlier reference.
  Store(rows_.back(), fields);
  TLine& l = lines_[line];
  if (l.last == kNone)
    l.first = row;
  else
    rows_[l.last].next = row;
  l.last = row;
  ++l.count;
}

uint32_t TStoredPlan::FindRow(uint32_t line, const TRowKey& key) const {
  // This is a linear walk of the line's chain, gone rows included.
  for (uint32_t r = lines_[line].first; r != kNone; r = rows_[r].next)
    if (!rows_[r].gone && rows_[r].key == key) return r;
  return kNone;
}

void TStoredPlan::RemoveRow(uint32_t row) {
  TRow& r = rows_[row];
  // A repeated removal returns here, so the line's count is lowered only once.
  if (r.gone) return;
  // Left in its line's chain, passed over.
  r.gone = true;
  stale_ += r.size;
  --lines_[r.line].count;
}

void TStoredPlan::AppendField(std::string& out, std::string_view value) {
  const uint32_t size = static_cast<uint32_t>(value.size());
  // The length is written as four raw bytes in host byte order, which Next reads back with memcpy.
  out.append(reinterpret_cast<const char*>(&size), sizeof size);
  out.append(value);
}

std::string_view TStoredPlan::TFieldReader::Next() {
  uint32_t size = 0;
  // Fewer than four bytes left yields "". A size larger than what remains gives the remaining
  // bytes, and min keeps remove_prefix within the view.
  if (text_.size() < sizeof size) return {};
  std::memcpy(&size, text_.data(), sizeof size);
  const std::string_view value = text_.substr(sizeof size, size);
  text_.remove_prefix(std::min(text_.size(), sizeof size + size));
  return value;
}

}  // namespace mirelo
