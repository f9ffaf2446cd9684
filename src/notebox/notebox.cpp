// notebox.so: the message dialogs of every module. The five entry points
// show the rich text built by the message client in a modal window and
// return which button was pressed; a test hook takes the place of the
// window so that tests see each message and choose its answer.
#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "core/noteboxapi.h"
#include "noteboxdialog.h"
#include "rtfdocument.h"

#define NOTEBOX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

TNoteboxTestHook g_hook = nullptr;
void* g_hookUser = nullptr;

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

std::string DefaultCaption(int kind) {
  switch (kind) {
    case kNoteboxStop: return "エラー";
    case kNoteboxWarn: return "警告";
    case kNoteboxQuestion2:
    case kNoteboxQuestion3: return "確認";
    default: return "情報";
  }
}

int CallHook(int kind, const std::vector<notebox::RtfLine>& lines, const std::string& caption,
             const std::vector<std::string>& buttons, const std::string& text3, const std::string& text4) {
  std::vector<std::string> texts;
  std::vector<const char*> linePtrs, buttonPtrs;
  std::vector<int32_t> colors;
  texts.reserve(lines.size());
  for (const auto& line : lines) {
    texts.push_back(line.Text());
    colors.push_back(line.color);
  }
  for (const auto& t : texts) linePtrs.push_back(t.c_str());
  for (const auto& b : buttons) buttonPtrs.push_back(b.c_str());
  TNoteboxMessage m{kind,
                    caption.c_str(),
                    static_cast<int32_t>(lines.size()),
                    linePtrs.data(),
                    colors.data(),
                    static_cast<int32_t>(buttons.size()),
                    buttonPtrs.data(),
                    text3.c_str(),
                    text4.c_str()};
  return g_hook(&m, g_hookUser);
}

// Without a running QApplication no window can be shown: the message goes to
// the error output, so that it is not lost, and no button counts as chosen.
int Unshown(const std::vector<notebox::RtfLine>& lines, const std::string& caption) {
  std::fprintf(stderr, "[%s]\n", caption.c_str());
  for (const auto& line : lines) std::fprintf(stderr, "%s\n", line.Text().c_str());
  return 0;
}

// The number of the button chosen (1-based), or 0 for none.
int Show(int kind, void* owner, const char* rtf, const char* text3, const char* text4,
         std::vector<std::string> buttons) {
  std::vector<notebox::RtfLine> lines = notebox::ParseRtf(Text(rtf));
  std::string caption = Text(text3).empty() ? DefaultCaption(kind) : Text(text3);
  if (g_hook) return CallHook(kind, lines, caption, buttons, Text(text3), Text(text4));
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return Unshown(lines, caption);
  return notebox::ShowNoteboxDialog(kind, static_cast<QWidget*>(owner), lines, caption, buttons);
}

std::string CaptionOr(const char* caption, const char* fallback) {
  std::string c = Text(caption);
  return c.empty() ? fallback : c;
}

void ShowBox(int kind, void* owner, const char* rtf, const char* text3, const char* text4) {
  try {
    Show(kind, owner, rtf, text3, text4, {"OK"});
  } catch (...) {
  }
}

}  // namespace

NOTEBOX_EXPORT void NoteboxInfoMessage(void* owner, const char* rtf, const char* text3, const char* text4) {
  ShowBox(kNoteboxInfo, owner, rtf, text3, text4);
}

NOTEBOX_EXPORT void NoteboxStopMessage(void* owner, const char* rtf, const char* text3, const char* text4) {
  ShowBox(kNoteboxStop, owner, rtf, text3, text4);
}

NOTEBOX_EXPORT void NoteboxWarnMessage(void* owner, const char* rtf, const char* text3, const char* text4) {
  ShowBox(kNoteboxWarn, owner, rtf, text3, text4);
}

NOTEBOX_EXPORT int32_t NoteboxSelMessage2(void* owner, const char* rtf, const char* text3, const char* caption1,
                                          const char* caption2) {
  try {
    int chosen = Show(kNoteboxQuestion2, owner, rtf, text3, "",
                      {CaptionOr(caption1, "OK"), CaptionOr(caption2, "キャンセル")});
    return chosen == 1 ? kNoteboxAnswerFirst : chosen == 2 ? kNoteboxAnswerSecond : kNoteboxAnswerCancel;
  } catch (...) {
    return kNoteboxAnswerCancel;
  }
}

NOTEBOX_EXPORT int32_t NoteboxSelMessage3(void* owner, const char* rtf, const char* text3, const char* caption1,
                                          const char* caption2, const char* caption3) {
  try {
    int chosen = Show(kNoteboxQuestion3, owner, rtf, text3, "",
                      {CaptionOr(caption1, "はい"), CaptionOr(caption2, "いいえ"), CaptionOr(caption3, "キャンセル")});
    return chosen == 1 ? kNoteboxAnswerFirst : chosen == 2 ? kNoteboxAnswerSecond : kNoteboxAnswerCancel;
  } catch (...) {
    return kNoteboxAnswerCancel;
  }
}

NOTEBOX_EXPORT void NoteboxSetTestHook(TNoteboxTestHook hook, void* user) {
  g_hook = hook;
  g_hookUser = hook ? user : nullptr;
}
