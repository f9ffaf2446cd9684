#include "core/commatext.h"

#include <algorithm>

namespace mirelo {

namespace {

// NUL is a control character like any other: texts carry it.
bool IsBlank(unsigned char c) { return c <= ' '; }

bool NeedsQuotes(std::string_view s) {
  for (unsigned char c : s)
    if (IsBlank(c) || c == '"' || c == ',') return true;
  return false;
}

// Reads a quoted item starting at text[pos] == '"'; leaves pos after the
// closing quote (or at the end when there is none). Measured first, then
// copied into its place: the reports keep their pages as comma texts of
// comma texts, megabytes with every fourth character a quote.
std::string ReadQuoted(std::string_view text, size_t& pos) {
  const size_t n = text.size();
  size_t end = pos + 1, length = 0;
  for (; end < n; ++end, ++length)
    if (text[end] == '"') {
      if (end + 1 >= n || text[end + 1] != '"') break;
      ++end;
    }
  std::string out(length, '\0');
  char* to = out.data();
  for (size_t i = pos + 1; i < end; ++i) {
    *to++ = text[i];
    if (text[i] == '"') ++i;
  }
  pos = end < n ? end + 1 : n;
  return out;
}

// Appends the text quoted (QuotedText), sized first for the same reason.
void AppendQuoted(std::string& out, std::string_view text, char quote) {
  const size_t at = out.size();
  out.resize(at + text.size() + static_cast<size_t>(std::count(text.begin(), text.end(), quote)) + 2);
  char* to = out.data() + at;
  *to++ = quote;
  for (char c : text) {
    *to++ = c;
    if (c == quote) *to++ = quote;
  }
  *to = quote;
}

}  // namespace

std::string QuotedText(std::string_view text, char quote) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendQuoted(out, text, quote);
  return out;
}

void AppendCommaItem(std::string& out, std::string_view item) {
  if (NeedsQuotes(item))
    AppendQuoted(out, item, '"');
  else
    out += item;
}

std::string ToCommaText(const std::vector<std::string>& items) {
  if (items.size() == 1 && items[0].empty()) return "\"\"";
  size_t size = items.size();
  for (const std::string& item : items)
    size += item.size() + (NeedsQuotes(item) ? static_cast<size_t>(std::count(item.begin(), item.end(), '"')) + 2 : 0);
  std::string out;
  out.reserve(size);
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    if (NeedsQuotes(items[i]))
      AppendQuoted(out, items[i], '"');
    else
      out += items[i];
  }
  return out;
}

std::vector<std::string> FromCommaText(std::string_view text) {
  std::vector<std::string> items;
  size_t pos = 0;
  const size_t n = text.size();
  auto skipBlanks = [&] { while (pos < n && IsBlank(static_cast<unsigned char>(text[pos]))) ++pos; };
  skipBlanks();
  while (pos < n) {
    if (text[pos] == '"') {
      items.push_back(ReadQuoted(text, pos));
    } else {
      size_t start = pos;
      while (pos < n && static_cast<unsigned char>(text[pos]) > ' ' && text[pos] != ',') ++pos;
      items.emplace_back(text.substr(start, pos - start));
    }
    skipBlanks();
    if (pos < n && text[pos] == ',') {
      if (pos + 1 >= n) items.emplace_back();
      do ++pos; while (pos < n && IsBlank(static_cast<unsigned char>(text[pos])));
    }
  }
  return items;
}

}  // namespace mirelo
