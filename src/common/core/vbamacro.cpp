/*
 * Implements the script engine wrapper on a platform that has no engine. The base constructor
 * clears the error record and then always throws TScriptHostError, so no object of either class
 * finishes construction. The engine methods do nothing and return empty values or fixed defaults.
 * TVBAMacroEx adds reading a script file into AddCode, with its lines normalised to CR LF.
 */
#include "core/vbamacro.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace mirelo {

TVBAMacro::TVBAMacro() {
  ErrorReset();
  throw TScriptHostError("スクリプトエンジンがありません。");
}

void TVBAMacro::ErrorReset() {
  IsError = false;
  ErrorNumber = 0;
  ErrorDescription.clear();
  ErrorLine = 0;
}

void TVBAMacro::ErrorSet(int number, const std::string& description, int line) {
  IsError = true;
  ErrorNumber = number;
  ErrorDescription = description;
  ErrorLine = line;
}

void TVBAMacro::AddCode(const std::string&) {}
TScriptValue TVBAMacro::EVal(const std::string&) { return {}; }
void TVBAMacro::ExecuteStatement(const std::string&) {}
TScriptValue TVBAMacro::RunWith(const std::string&, size_t) { return {}; }
void TVBAMacro::Reset() {}
bool TVBAMacro::GetAllowUI() const { return false; }
void TVBAMacro::SetAllowUI(bool) {}
std::string TVBAMacro::GetLanguage() const { return "VBScript"; }
void TVBAMacro::SetLanguage(const std::string&) {}
long TVBAMacro::GetSitehWnd() const { return 0; }
void TVBAMacro::SetSitehWnd(long) {}
int TVBAMacro::GetTimeOut() const { return -1; }
void TVBAMacro::SetTimeOut(int) {}

// Defaulted, but it still runs the TVBAMacro constructor and so throws as well.
TVBAMacroEx::TVBAMacroEx() = default;

bool TVBAMacroEx::ReadScript(const std::string& file, std::string& code) const {
  std::error_code ec;
  // Only a regular file counts; a missing path or a directory returns false and leaves code
  // untouched.
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Lines ending in CR LF or in LF alike come out as CR LF, and a last line without a newline
    // still gets one.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    code += line + "\r\n";
  }
  return true;
}

void TVBAMacroEx::LoadFromFile(const std::string& file) {
  std::string code;
  if (!ReadScript(file, code)) return;
  AddCode(code);
  Loaded = true;
}

void TVBAMacroEx::LoadFromFileEx(const std::string& name) {
  std::error_code ec;
  // The program's folder comes from the /proc/self/exe link; if the link cannot be read, nothing
  // is loaded.
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::string code;
  if (ec || !ReadScript((program.parent_path() / name).string(), code)) return;
  AddCode(code);
  Loaded = true;
}

}  // namespace mirelo
