// Messages without windows: installs the test hook of the test program
// folder's notebox.so (the one every module of the test process loads), so
// that each message box of any module is recorded here and answered by the
// test instead of being shown.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/dynlib.h"
#include "core/noteboxapi.h"

namespace mirelo::test {

struct NoteLine {
  std::string text;
  int32_t color = 0;  // 0x00BBGGRR
  bool operator==(const NoteLine&) const = default;
};

struct NoteMessage {
  int32_t kind = 0;  // kNoteboxInfo ... kNoteboxQuestion3 of noteboxapi.h
  std::string caption;
  std::vector<NoteLine> lines;
  std::vector<std::string> buttons;
  std::string text3, text4;
};

// One at a time; the hook is removed when the object goes.
class NoteboxHook {
 public:
  NoteboxHook();
  ~NoteboxHook();
  NoteboxHook(const NoteboxHook&) = delete;
  NoteboxHook& operator=(const NoteboxHook&) = delete;

  bool Installed() const { return installed_; }
  // The button every later question gets: 1 for the first (the default, as
  // Enter), 2, 3, or 0 for closing the box without a choice.
  void Press(int button) { answer_ = [button](const NoteMessage&) { return button; }; }
  // Or decide per message.
  void Answer(std::function<int(const NoteMessage&)> answer) { answer_ = std::move(answer); }

  const std::vector<NoteMessage>& Messages() const { return messages_; }
  void Clear() { messages_.clear(); }

 private:
  static int32_t Hook(const TNoteboxMessage* message, void* user);

  DynLib lib_;
  bool installed_ = false;
  std::function<int(const NoteMessage&)> answer_ = [](const NoteMessage&) { return 1; };
  std::vector<NoteMessage> messages_;
};

}  // namespace mirelo::test
