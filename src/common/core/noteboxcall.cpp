/*
 * Builds a message as RTF with one colour per line and hands it to the box functions of
 * notebox.so, which is loaded from the folder of the running module. AddLine escapes each line and
 * records its colour. GetText wraps the stored lines in the header, the colour table and the
 * closing. Lines and colours pile up until Clear, so each message is cleared, filled, turned into
 * text and shown before the next one is built.
 */
#include "core/noteboxcall.h"

#include <algorithm>

#include "core/cp932.h"
#include "core/modulepath.h"
#include "core/textformat.h"

namespace mirelo {

namespace {

// Font 0 "ＭＳ ゴシック" and font 1 "ＭＳ Ｐゴシック", as code page 932 bytes.
const char kHeader[] =
    "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset128 "
    "\\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}{\\f1\\froman\\fprq1\\fcharset128 "
    "\\'82\\'6c\\'82\\'72 \\'82\\'6f\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}";
const char kFirstLine[] = "\\viewkind4\\uc1\\pard\\cf%d\\lang1041\\f0\\fs18 ";
const char kNextLine[] = "\\par \\cf%d";
const char kClosing[] = "\\f1\\fs20\\par }";
const char kCrLf[] = "\r\n";

// The search resumes after the inserted text, so a replacement that contains `from` is not
// searched again; "a\r\nb" becomes "a b".
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
  return text;
}

}  // namespace

TNoteboxCall::TNoteboxCall() : module_(OwnModuleFile()) { OpenDll(FolderOf(module_) + "notebox.so"); }

TNoteboxCall::~TNoteboxCall() { CloseDll(); }

std::array<TEntryPoint, 5> TNoteboxCall::EntryPoints() {
  return {Entry("NoteboxInfoMessage", info_),
          Entry("NoteboxStopMessage", stop_),
          Entry("NoteboxWarnMessage", warn_),
          Entry("NoteboxSelMessage2", sel2_),
          Entry("NoteboxSelMessage3", sel3_)};
}

void TNoteboxCall::OpenDll(const std::string& path) {
  // Closing first releases any library opened earlier, so OpenDll can be called again with another
  // path.
  CloseDll();
  if (lib_.Open(path)) lib_.Bind(EntryPoints());
}

void TNoteboxCall::CloseDll() {
  lib_.Close();
  DynLib::Unbind(EntryPoints());
}

void TNoteboxCall::Clear() {
  lines_.clear();
  colors_.clear();
}

void TNoteboxCall::AddLine(const std::string& text, int32_t color) {
  // CR LF is replaced before LF; the other order would leave the CR of each pair in the line. A
  // lone CR stays.
  std::string flat = ReplaceAll(ReplaceAll(text, "\r\n", " "), "\n", " ");
  // Only the first line gets kFirstLine, which sets up the paragraph, colour, font and size; every
  // later line starts with \par instead.
  lines_.push_back(EscapeLine(flat, lines_.empty() ? kFirstLine : kNextLine, color));
}

std::string TNoteboxCall::EscapeLine(const std::string& text, const char* format, int32_t color) {
  int red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
  int index = 0;
  // Black takes index 0, the empty first entry of the colour table, and adds nothing to the table.
  // For clRed (0x0000FF) the entry is "\red255\green0\blue0;", which is index 1 if it is the first
  // colour, and the same index each later time.
  if (red != 0 || green != 0 || blue != 0) {
    std::string entry = Format("\\red%d\\green%d\\blue%d;", {red, green, blue});
    auto it = std::find(colors_.begin(), colors_.end(), entry);
    if (it == colors_.end()) it = colors_.insert(colors_.end(), entry);
    index = static_cast<int>(it - colors_.begin()) + 1;
  }
  static const char kHex[] = "0123456789ABCDEF";
  std::string line = Format(format, {index});
  // Every byte, ASCII included, becomes a \'hh escape, so the document stays 7-bit and braces or
  // backslashes in the text cannot act as RTF control words.
  for (unsigned char b : ToCp932(text)) {
    line += "\\'";
    line += kHex[b >> 4];
    line += kHex[b & 0xF];
  }
  line += "\\cf0";
  return line;
}

std::string TNoteboxCall::GetText() const {
  std::string doc = std::string(kHeader) + kCrLf;
  if (!colors_.empty()) {
    // The leading ";" is the empty entry 0 that the indices from EscapeLine count past.
    doc += "{\\colortbl ;";
    for (const std::string& c : colors_) doc += c;
    doc += "}";
    doc += kCrLf;
  }
  for (const std::string& line : lines_) doc += line + kCrLf;
  doc += std::string(kClosing) + kCrLf;
  return doc;
}

void TNoteboxCall::InfoMessage(void* owner, const std::string& rtf, const std::string& text3,
                               const std::string& text4) {
  if (info_) info_(owner, rtf.c_str(), text3.c_str(), text4.c_str());
}

void TNoteboxCall::StopMessage(void* owner, const std::string& rtf, const std::string& text3,
                               const std::string& text4) {
  if (stop_) stop_(owner, rtf.c_str(), text3.c_str(), text4.c_str());
}

void TNoteboxCall::WarnMessage(void* owner, const std::string& rtf, const std::string& text3,
                               const std::string& text4) {
  if (warn_) warn_(owner, rtf.c_str(), text3.c_str(), text4.c_str());
}

int32_t TNoteboxCall::SelMessage2(void* owner, const std::string& rtf, const std::string& text3,
                                  const std::string& caption1, const std::string& caption2) {
  // Without the entry point the question answers kNoteboxAnswerCancel (2), as if the box were
  // closed without a choice.
  if (!sel2_) return kNoteboxAnswerCancel;
  return sel2_(owner, rtf.c_str(), text3.c_str(), caption1.c_str(), caption2.c_str());
}

int32_t TNoteboxCall::SelMessage3(void* owner, const std::string& rtf, const std::string& text3,
                                  const std::string& caption1, const std::string& caption2,
                                  const std::string& caption3) {
  if (!sel3_) return kNoteboxAnswerCancel;
  return sel3_(owner, rtf.c_str(), text3.c_str(), caption1.c_str(), caption2.c_str(), caption3.c_str());
}

TNoteboxCall& NoteboxCall() {
  // Constructed, and the library loaded, on the first call only.
  static TNoteboxCall call;
  return call;
}

}  // namespace mirelo
