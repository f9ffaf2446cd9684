/*
 * A one-pass RTF reader. Parser keeps a stack of group states, and control words switch the
 * destination (text, font table, colour table or skipped) and the character properties. Text bytes
 * collect as code page 932 and are decoded into the current run when a run ends, a group closes or
 * a line ends; \par and \line close lines. ParseRtf takes any input without the "{\rtf" prefix as
 * plain lines instead.
 */
#include "rtfdocument.h"

#include <cctype>
#include <map>
#include <set>

#include "core/cp932.h"
#include "core/utf8.h"

namespace notebox {

namespace {

enum class Dest { Text, FontTable, ColorTable, Skip };

// The state is saved on every '{' and restored on the matching '}', so colour, font, size and
// destination set inside a group end with it; halfPoints 24 is 12pt.
struct State {
  Dest dest = Dest::Text;
  int color = 0;  // index into the colour table
  int font = 0;
  int halfPoints = 24;
};

// Destinations whose text is never shown.
const std::set<std::string, std::less<>> kSkipped = {
    "stylesheet", "info",    "pict",    "object",    "header",   "footer",  "headerl",
    "headerr",    "footerl", "footerr", "listtable", "listoverridetable", "generator"};

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  std::vector<RtfLine> Run() {
    std::vector<State> stack;
    State st;
    while (pos_ < s_.size()) {
      char c = s_[pos_++];
      if (c == '{') {
        stack.push_back(st);
        groupStart_ = true;
        // A font entry may sit in its own group, so a new group starts a fresh name.
        if (st.dest == Dest::FontTable) fontName_.clear();
        continue;
      }
      bool first = groupStart_;
      groupStart_ = false;
      if (c == '}') {
        // An unmatched '}' is the end of the outer group; anything after it is ignored.
        if (stack.empty()) break;
        FlushBytes();
        st = stack.back();
        stack.pop_back();
        continue;
      }
      if (c == '\\') {
        ControlWord(st, first);
        continue;
      }
      if (c == '\r' || c == '\n') continue;
      Byte(st, static_cast<unsigned char>(c));
    }
    // The final line is kept only if it has text, so "{\rtf1 a\par}" yields one line, not a
    // trailing empty one.
    EndLine(st, false);
    return std::move(lines_);
  }

 private:
  void ControlWord(State& st, bool groupStart) {
    if (pos_ >= s_.size()) return;
    char c = s_[pos_];
    if (c == '\'') {
      unsigned v = 0;
      // A bad or cut-off \'hh skips only the quote; the characters after it are then read as
      // ordinary text.
      if (pos_ + 2 < s_.size() && Hex(s_[pos_ + 1], s_[pos_ + 2], v)) {
        pos_ += 3;
        Byte(st, static_cast<unsigned char>(v));
      } else {
        ++pos_;
      }
      return;
    }
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      // \* marks the group as skipped only when it comes first after '{', the usual form for
      // destinations this reader does not know.
      if (c == '*' && groupStart) st.dest = Dest::Skip;
      else if (c == '\\' || c == '{' || c == '}') Byte(st, static_cast<unsigned char>(c));
      else if (c == '~') Byte(st, ' ');
      else if (c == '_') Byte(st, '-');
      else if (c == '\r' || c == '\n') EndLine(st, true);
      return;
    }
    size_t start = pos_;
    while (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    std::string word(s_.substr(start, pos_ - start));
    bool hasParam = false;
    long param = 0;
    bool negative = pos_ < s_.size() && s_[pos_] == '-';
    if (negative) ++pos_;
    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
      hasParam = true;
      // Digits stop accumulating once the value reaches 1000000, so "\fs12345678" reads as 1234567
      // and cannot overflow.
      if (param < 1000000) param = param * 10 + (s_[pos_] - '0');
      ++pos_;
    }
    if (negative) param = -param;
    if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    Word(st, word, hasParam ? static_cast<int>(param) : -1, groupStart);
  }

  void Word(State& st, const std::string& w, int param, bool groupStart) {
    if (groupStart && kSkipped.count(w)) st.dest = Dest::Skip;
    if (w == "fonttbl") st.dest = Dest::FontTable;
    else if (w == "colortbl") {
      st.dest = Dest::ColorTable;
      red_ = green_ = blue_ = 0;
    } else if (st.dest == Dest::ColorTable) {
      if (w == "red") red_ = param & 0xFF;
      else if (w == "green") green_ = param & 0xFF;
      else if (w == "blue") blue_ = param & 0xFF;
    } else if (st.dest == Dest::FontTable) {
      if (w == "f") fontNumber_ = param;
    } else if (st.dest == Dest::Text) {
      if (w == "par" || w == "line") EndLine(st, true);
      else if (w == "cf") st.color = param < 0 ? 0 : param;
      else if (w == "f") st.font = param < 0 ? 0 : param;
      else if (w == "fs") st.halfPoints = param > 0 ? param : 24;
      else if (w == "plain") st = State{st.dest, 0, defaultFont_, 24};
      else if (w == "deff") defaultFont_ = st.font = param < 0 ? 0 : param;
      else if (w == "tab") Byte(st, '\t');
      else if (w == "uc") skipAfterUnicode_ = param < 0 ? 1 : param;
      else if (w == "u") Unicode(st, param);
    }
  }

  void Byte(State& st, unsigned char b) {
    if (skipPending_ > 0) {
      --skipPending_;
      return;
    }
    if (st.dest == Dest::FontTable) {
      if (b == ';') {
        // The name between the font number and ';' is decoded from code page 932 and stored under
        // the last \f number.
        fonts_[fontNumber_] = mirelo::FromCp932(fontName_);
        fontName_.clear();
      } else {
        fontName_ += static_cast<char>(b);
      }
      return;
    }
    if (st.dest == Dest::ColorTable) {
      if (b == ';') {
        // A ';' closes an entry: ";\red255\green0\blue0;" gives {0, 0x0000FF}, so \cf0 is black
        // and \cf1 red.
        colors_.push_back(red_ | green_ << 8 | blue_ << 16);
        red_ = green_ = blue_ = 0;
      }
      return;
    }
    if (st.dest != Dest::Text) return;
    StartRun(st);
    bytes_ += static_cast<char>(b);
  }

  void Unicode(State& st, int code) {
    if (code < 0) code += 65536;
    StartRun(st);
    FlushBytes();
    AppendUtf8(current_.runs.back().text, static_cast<unsigned>(code));
    skipPending_ = skipAfterUnicode_;
  }

  // Starts a new run when the character properties changed.
  void StartRun(const State& st) {
    int32_t color = ColorOf(st.color);
    std::string font = FontOf(st.font);
    if (!current_.runs.empty()) {
      const RtfRun& r = current_.runs.back();
      // Runs compare the resolved colour value and font name, not the indices, so two table
      // entries with the same colour share one run.
      if (r.color == color && r.font == font && r.halfPoints == st.halfPoints) return;
    }
    FlushBytes();
    if (current_.runs.empty()) current_.color = color;
    current_.runs.push_back(RtfRun{"", color, font, st.halfPoints});
  }

  void FlushBytes() {
    if (bytes_.empty() || current_.runs.empty()) return;
    // Bytes are decoded together because a double-byte character arrives as two separate \'hh
    // escapes.
    current_.runs.back().text += mirelo::FromCp932(bytes_);
    bytes_.clear();
  }

  void EndLine(const State& st, bool explicitEnd) {
    FlushBytes();
    // Explicit ends (\par, \line, an escaped newline) keep empty lines, and an empty line takes
    // the colour in effect at that point.
    if (!explicitEnd && current_.runs.empty()) return;
    if (current_.runs.empty()) current_.color = ColorOf(st.color);
    lines_.push_back(std::move(current_));
    current_ = RtfLine{};
  }

  int32_t ColorOf(int index) const {
    return index >= 0 && static_cast<size_t>(index) < colors_.size() ? colors_[index] : 0;
  }

  std::string FontOf(int number) const {
    auto it = fonts_.find(number);
    return it == fonts_.end() ? std::string() : it->second;
  }

  static bool Hex(char a, char b, unsigned& v) {
    auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    int hi = digit(a), lo = digit(b);
    if (hi < 0 || lo < 0) return false;
    v = static_cast<unsigned>(hi * 16 + lo);
    return true;
  }

  // \u carries a signed 16-bit UTF-16 unit; surrogates and anything
  // larger show as U+FFFD.
  static void AppendUtf8(std::string& out, unsigned cp) {
    if (cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    mirelo::Utf8Append(out, cp);
  }

  std::string_view s_;
  size_t pos_ = 0;
  bool groupStart_ = false;
  std::vector<int32_t> colors_;  // the table; an empty entry (the automatic colour) reads as black
  int red_ = 0, green_ = 0, blue_ = 0;
  std::map<int, std::string> fonts_;
  int fontNumber_ = 0;
  std::string fontName_;
  int defaultFont_ = 0;
  int skipAfterUnicode_ = 1;
  int skipPending_ = 0;
  std::string bytes_;  // code page 932 bytes of the current run not yet decoded
  RtfLine current_;
  std::vector<RtfLine> lines_;
};

// Splits at each '\n' and drops one '\r' before it. A final empty piece adds no line, so "a\nb\n"
// gives two lines, "" gives none and "\n" gives one empty line.
std::vector<RtfLine> PlainLines(std::string_view text) {
  std::vector<RtfLine> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(start, end - start);
    if (!part.empty() && part.back() == '\r') part.remove_suffix(1);
    RtfLine line;
    if (!part.empty()) line.runs.push_back(RtfRun{std::string(part), 0, "", 24});
    if (end < text.size() || !part.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string RtfLine::Text() const {
  std::string t;
  for (const RtfRun& r : runs) t += r.text;
  return t;
}

std::vector<RtfLine> ParseRtf(std::string_view rtf) {
  if (rtf.substr(0, 5) != "{\\rtf") return PlainLines(rtf);
  return Parser(rtf).Run();
}

}  // namespace notebox
