// valstore.so: the one map of text values that the host and every plug-in
// share. The process maps this library once, so its statics are the shared
// state. Main thread only; no locks.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "core/commatext.h"
#include "core/valstoreapi.h"
#include "core/wholefile.h"

#define VALSTORE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// std::string compares bytes as unsigned values, which is the order the saved
// file must have (upper case before lower case, a prefix before its longer keys).
std::map<std::string, std::string>& Map() {
  static std::map<std::string, std::string> map;
  return map;
}

TValStoreCallBack g_callback = nullptr;

void Notify(int32_t code, const char* module, const char* key, const char* value) {
  if (g_callback) g_callback(code, module, key, value);
}

std::string QuoteForFile(const std::string& s) { return mirelo::QuotedText(s); }

// Splits at CR, LF or CR LF; a last line without an ending still counts.
template <class F>
void ForEachLine(const std::string& text, F f) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    f(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) f(text.substr(start));
}

}  // namespace

VALSTORE_EXPORT TValStoreCallBack ValStoreSetCallBackProc(TValStoreCallBack proc) {
  g_callback = proc;
  return proc;
}

VALSTORE_EXPORT int32_t ValStoreFindValue(const char* /*module*/, const char* key, char* dest) {
  if (dest == nullptr) return 0;
  dest[0] = '\0';
  auto it = Map().find(key);
  if (it == Map().end()) return 0;
  std::memcpy(dest, it->second.c_str(), it->second.size() + 1);
  return 1;
}

VALSTORE_EXPORT int32_t ValStoreInsertValue(const char* module, const char* key, const char* value) {
  if (!Map().emplace(key, value).second) return 0;
  Notify(0, module, key, value);
  return 1;
}

VALSTORE_EXPORT void ValStoreSetValue(const char* module, const char* key, const char* value) {
  Map()[key] = value;
  Notify(0, module, key, value);
}

VALSTORE_EXPORT void ValStoreDeleteValue(const char* module, const char* key) {
  Map().erase(key);
  Notify(1, module, key, "");
}

VALSTORE_EXPORT void ValStoreClearValue(const char* module) {
  Map().clear();
  Notify(2, module, "", "");
}

VALSTORE_EXPORT int32_t ValStoreSizeOfValue(const char* /*module*/, const char* key) {
  auto it = Map().find(key);
  return it == Map().end() ? 0 : static_cast<int32_t>(it->second.size());
}

VALSTORE_EXPORT int32_t ValStoreCountOfValue(const char* /*module*/) {
  return static_cast<int32_t>(Map().size());
}

VALSTORE_EXPORT int32_t ValStoreSaveToFile(const char* /*module*/, const char* file) {
  try {
    struct stat st;
    if (stat(file, &st) == 0 && !(st.st_mode & S_IWUSR)) chmod(file, st.st_mode | S_IWUSR);
    std::string text;
    for (const auto& [k, v] : Map()) text += QuoteForFile(k) + "," + QuoteForFile(v) + "\r\n";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return 0;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return out ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

VALSTORE_EXPORT int32_t ValStoreLoadFromFile(const char* module, const char* file) {
  try {
    std::string text, error;
    if (!mirelo::ReadWholeFile(file, text, error)) return 0;
    std::map<std::string, std::string> loaded;
    ForEachLine(text, [&](const std::string& line) {
      auto items = mirelo::FromCommaText(line);
      if (items.size() == 2) loaded.emplace(std::move(items[0]), std::move(items[1]));
    });
    Map().swap(loaded);
    Notify(4, module, "", "");
    return 1;
  } catch (...) {
    return 0;
  }
}
