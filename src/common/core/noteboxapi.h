// The entry points of notebox.so, shared by the library, its client and the
// tests. The rich text is 7-bit RTF whose text bytes are code page 932
// (written as \'hh escapes); the other texts (text3, text4, button
// captions) are UTF-8 like every text of the system. A null text counts as
// the empty text.
#pragma once
#include <cstdint>

extern "C" {

// Answers of the questions.
enum : int32_t {
  kNoteboxAnswerFirst = 6,   // first button
  kNoteboxAnswerSecond = 7,  // second button
  kNoteboxAnswerCancel = 2,  // third button, closed without a choice, or no library
};

// owner is the QWidget* of the owning window, or null. text3 is the
// window caption when not empty; text4 is not shown.
typedef void (*TNoteboxInfoMessage)(void* owner, const char* rtf, const char* text3, const char* text4);
typedef void (*TNoteboxStopMessage)(void* owner, const char* rtf, const char* text3, const char* text4);
typedef void (*TNoteboxWarnMessage)(void* owner, const char* rtf, const char* text3, const char* text4);
// An empty caption takes the library's default ("OK", "キャンセル").
typedef int32_t (*TNoteboxSelMessage2)(void* owner, const char* rtf, const char* text3, const char* caption1,
                                       const char* caption2);
// Default captions "はい", "いいえ", "キャンセル".
typedef int32_t (*TNoteboxSelMessage3)(void* owner, const char* rtf, const char* text3, const char* caption1,
                                       const char* caption2, const char* caption3);

// Test hook: while one is installed, no window is shown; each message is
// handed to the hook instead, and its result is the button chosen (1, 2 or
// 3; any other value: closed without a choice). It is ignored for the
// three boxes without a question.
enum : int32_t {
  kNoteboxInfo = 1,
  kNoteboxStop = 2,
  kNoteboxWarn = 3,
  kNoteboxQuestion2 = 4,
  kNoteboxQuestion3 = 5,
};

// Everything the window would show. All texts UTF-8; colours are the
// system's integers (0x00BBGGRR). Valid only during the hook call.
typedef struct TNoteboxMessage {
  int32_t kind;
  const char* caption;  // window caption
  int32_t lineCount;
  const char* const* lines;
  const int32_t* colors;  // one per line: the colour of its first character
  int32_t buttonCount;
  const char* const* buttons;  // captions as shown, defaults applied
  const char* text3;
  const char* text4;
} TNoteboxMessage;

typedef int32_t (*TNoteboxTestHook)(const TNoteboxMessage* message, void* user);
// Installs a hook (null removes it).
typedef void (*TNoteboxSetTestHook)(TNoteboxTestHook hook, void* user);
}
