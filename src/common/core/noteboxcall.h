// TNoteboxCall: how a module shows a message box. It builds a rich-text
// document line by line, one colour per line, and hands it to notebox.so,
// loaded from the folder of its own module. Without the library (or one of
// its entry points) it still builds documents; the boxes then show nothing
// and the questions answer 2, which no caller takes for its first button.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/dynlib.h"
#include "core/noteboxapi.h"

namespace mirelo {

class TNoteboxCall {
 public:
  // The colours the callers use (0x00BBGGRR): titles, text, notes.
  static constexpr int32_t clBlack = 0x000000;
  static constexpr int32_t clRed = 0x0000FF;
  static constexpr int32_t clBlue = 0xFF0000;

  TNoteboxCall();
  virtual ~TNoteboxCall();
  TNoteboxCall(const TNoteboxCall&) = delete;
  TNoteboxCall& operator=(const TNoteboxCall&) = delete;

  // Loads the library at path (after CloseDll) and binds what it exports.
  void OpenDll(const std::string& path);
  void CloseDll();
  bool Loaded() const { return lib_.IsOpen(); }

  // Forgets every line and every colour.
  void Clear();
  // Adds one line (UTF-8) in a colour; a CR LF or LF inside becomes a blank.
  void AddLine(const std::string& text, int32_t color);
  // The whole document: header, colour table (only when a colour other than
  // black was used), the lines, the closing line; each followed by CR LF.
  std::string GetText() const;

  // owner: the owning QWidget*, or null. They return once the box is closed;
  // without the entry point nothing happens.
  void InfoMessage(void* owner, const std::string& rtf, const std::string& text3 = "",
                   const std::string& text4 = "");
  void StopMessage(void* owner, const std::string& rtf, const std::string& text3 = "",
                   const std::string& text4 = "");
  void WarnMessage(void* owner, const std::string& rtf, const std::string& text3 = "",
                   const std::string& text4 = "");
  // 6 for the first button, another value for the second; 2 without the
  // entry point. An empty caption takes the library's default.
  int32_t SelMessage2(void* owner, const std::string& rtf, const std::string& text3 = "",
                      const std::string& caption1 = "", const std::string& caption2 = "");
  // 6 for the first button, 2 for the third, another value for the second;
  // 2 without the entry point.
  int32_t SelMessage3(void* owner, const std::string& rtf, const std::string& text3, const std::string& caption1,
                      const std::string& caption2, const std::string& caption3);

  const std::string& ModuleFileName() const { return module_; }

 private:
  // The binding table: export name and slot of every entry point.
  std::array<TEntryPoint, 5> EntryPoints();
  std::string EscapeLine(const std::string& text, const char* format, int32_t color);

  DynLib lib_;
  std::string module_;
  TNoteboxInfoMessage info_ = nullptr;
  TNoteboxStopMessage stop_ = nullptr;
  TNoteboxWarnMessage warn_ = nullptr;
  TNoteboxSelMessage2 sel2_ = nullptr;
  TNoteboxSelMessage3 sel3_ = nullptr;
  std::vector<std::string> colors_;
  std::vector<std::string> lines_;
};

// The module's own message client, made at its first use and released when
// the module is unloaded. Main thread only: build and show one message
// before the next is built.
TNoteboxCall& NoteboxCall();

}  // namespace mirelo
