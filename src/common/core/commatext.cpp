#include "core/commatext.h"

namespace mirelo {

namespace {

// NUL is a control character like any other: texts carry it.
bool IsBlank(unsigned char c) { return c <= ' '; }

bool NeedsQuotes(const std::string& s) {
  for (unsigned char c : s)
    if (IsBlank(c) || c == '"' || c == ',') return true;
  return false;
}

// Reads a quoted item starting at text[pos] == '"'; leaves pos after the
// closing quote (or at the end when there is none).
std::string ReadQuoted(std::string_view text, size_t& pos) {
  std::string out;
  ++pos;
  while (pos < text.size()) {
    char c = text[pos];
    if (c == '"') {
      if (pos + 1 < text.size() && text[pos + 1] == '"') {
        out += '"';
        pos += 2;
        continue;
      }
      ++pos;
      return out;
    }
    out += c;
    ++pos;
  }
  return out;
}

}  // namespace

std::string QuotedText(std::string_view text, char quote) {
  std::string out(1, quote);
  for (char c : text) {
    if (c == quote) out += quote;
    out += c;
  }
  out += quote;
  return out;
}

std::string ToCommaText(const std::vector<std::string>& items) {
  if (items.size() == 1 && items[0].empty()) return "\"\"";
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    out += NeedsQuotes(items[i]) ? QuotedText(items[i]) : items[i];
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
