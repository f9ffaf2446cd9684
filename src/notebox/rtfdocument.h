// The rich text a message arrives in, read into lines of coloured runs. It
// reads what the message client writes (code page 932 bytes as \'hh escapes,
// a colour table, \cf, \f, \fs, \par) and skips what it does not know, so a
// document from elsewhere still shows its text. Qt-free, so that it can be
// tested on its own.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace notebox {

struct RtfRun {
  std::string text;  // UTF-8
  int32_t color = 0;  // 0x00BBGGRR; the automatic colour is black
  std::string font;   // font table name (UTF-8), "" when the document has none
  int halfPoints = 24;
};

struct RtfLine {
  std::vector<RtfRun> runs;
  // Colour of the first character; for an empty line the colour in effect
  // where it ended.
  int32_t color = 0;
  std::string Text() const;
};

// A text that does not start with "{\rtf" is taken as plain UTF-8 lines in
// black. Never fails: malformed input gives whatever text could be read.
std::vector<RtfLine> ParseRtf(std::string_view rtf);

}  // namespace notebox
