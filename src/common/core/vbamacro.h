// TVBAMacro and TVBAMacroEx: the wrapper of a script engine (add code,
// evaluate, execute, run procedures, with failures kept as an error record).
// No engine for that script language exists on this platform, so creating
// the engine always fails: the constructors throw TScriptHostError, as the
// wrapper passes a failed creation on to its creator. No screen uses it.
#pragma once
#include <stdexcept>
#include <string>

namespace mirelo {

class TScriptHostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A script value: empty, null, or a value (kept as its text).
class TScriptValue {
 public:
  enum class Kind { Empty, Null, Value };
  TScriptValue() = default;
  static TScriptValue Null() { return TScriptValue(Kind::Null, ""); }
  static TScriptValue Of(std::string text) { return TScriptValue(Kind::Value, std::move(text)); }
  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }

 private:
  TScriptValue(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
  Kind kind_ = Kind::Empty;
  std::string text_;
};

class TVBAMacro {
 public:
  // Clears the error record, then creates the engine: throws
  // TScriptHostError, since there is none.
  TVBAMacro();
  virtual ~TVBAMacro() = default;

  bool IsError = false;
  int ErrorNumber = 0;
  std::string ErrorDescription;
  int ErrorLine = 0;

  void ErrorReset();
  void ErrorSet(int number, const std::string& description, int line);

  // Without an engine: nothing happens, results are empty and getters give
  // their defaults (false, "VBScript", 0, -1).
  void AddCode(const std::string& code);
  TScriptValue EVal(const std::string& expression);
  void ExecuteStatement(const std::string& statement);
  // A procedure with up to five arguments.
  template <class... Args>
  TScriptValue Run(const std::string& name, const Args&... args) {
    static_assert(sizeof...(Args) <= 5, "a procedure takes at most five arguments");
    return RunWith(name, sizeof...(Args));
  }
  void Reset();
  bool GetAllowUI() const;
  void SetAllowUI(bool value);
  std::string GetLanguage() const;
  void SetLanguage(const std::string& value);
  long GetSitehWnd() const;
  void SetSitehWnd(long value);
  int GetTimeOut() const;
  void SetTimeOut(int value);

 private:
  TScriptValue RunWith(const std::string& name, size_t argumentCount);
};

class TVBAMacroEx : public TVBAMacro {
 public:
  // As TVBAMacro: throws TScriptHostError.
  TVBAMacroEx();

  bool Loaded = false;

  // When the file exists: its lines, each followed by CR LF, go to AddCode
  // and Loaded is set.
  void LoadFromFile(const std::string& file);
  // The same for a file beside the running program.
  void LoadFromFileEx(const std::string& name);
  // True when the value is neither empty nor null.
  static bool ResultCheck(const TScriptValue& value) { return value.kind() == TScriptValue::Kind::Value; }

 private:
  bool ReadScript(const std::string& file, std::string& code) const;
};

}  // namespace mirelo
