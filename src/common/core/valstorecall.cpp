/*
 * Wraps the value store library's entry points for one module. The constructor opens valstore.so
 * from the folder of the module's own file and binds each export into a function-pointer field.
 * Each call passes the module's file name as the module argument, followed by the caller's own
 * arguments. A missing library or export leaves its pointer null, and the method then does nothing
 * or returns 0 or an empty text.
 */
#include "core/valstorecall.h"

#include <new>
#include <vector>

#include "core/modulepath.h"

namespace mirelo {

TValStoreCall::TValStoreCall() : module_(OwnModuleFile()) {
  OpenDll(FolderOf(module_) + "valstore.so");
}

TValStoreCall::~TValStoreCall() { CloseDll(); }

std::array<TEntryPoint, 10> TValStoreCall::EntryPoints() {
  return {Entry("ValStoreSetCallBackProc", setCallBackProc_),
          Entry("ValStoreFindValue", findValue_),
          Entry("ValStoreInsertValue", insertValue_),
          Entry("ValStoreSetValue", setValue_),
          Entry("ValStoreDeleteValue", deleteValue_),
          Entry("ValStoreClearValue", clearValue_),
          Entry("ValStoreSizeOfValue", sizeOfValue_),
          Entry("ValStoreCountOfValue", countOfValue_),
          Entry("ValStoreSaveToFile", saveToFile_),
          Entry("ValStoreLoadFromFile", loadFromFile_)};
}

void TValStoreCall::OpenDll(const std::string& path) {
  // Closing first means a failed Open leaves no pointer bound from an earlier library.
  CloseDll();
  if (lib_.Open(path)) lib_.Bind(EntryPoints());
}

void TValStoreCall::CloseDll() {
  lib_.Close();
  DynLib::Unbind(EntryPoints());
}

void TValStoreCall::SetValue(const std::string& key, const std::string& value) {
  if (setValue_) setValue_(module_.c_str(), key.c_str(), value.c_str());
}

std::string TValStoreCall::FindValue(const std::string& key) {
  if (!findValue_ || !sizeOfValue_) return std::string();
  try {
    // The size comes first, then a buffer one byte longer, so the value fits with its terminating
    // zero; a size of 0 or less, or a failed allocation, gives an empty text.
    int32_t n = sizeOfValue_(module_.c_str(), key.c_str());
    if (n <= 0) return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1, '\0');
    findValue_(module_.c_str(), key.c_str(), buf.data());
    // The text is read up to the first zero, so a value holding an embedded zero comes back cut
    // there.
    return std::string(buf.data());
  } catch (const std::bad_alloc&) {
    return std::string();
  }
}

int TValStoreCall::InsertValue(const std::string& key, const std::string& value) {
  return insertValue_ ? insertValue_(module_.c_str(), key.c_str(), value.c_str()) : 0;
}

void TValStoreCall::DeleteValue(const std::string& key) {
  if (deleteValue_) deleteValue_(module_.c_str(), key.c_str());
}

void TValStoreCall::ClearValue() {
  if (clearValue_) clearValue_(module_.c_str());
}

int TValStoreCall::SizeOfValue(const std::string& key) {
  return sizeOfValue_ ? sizeOfValue_(module_.c_str(), key.c_str()) : 0;
}

int TValStoreCall::CountOfValue() { return countOfValue_ ? countOfValue_(module_.c_str()) : 0; }

int TValStoreCall::SaveToFile(const std::string& file) {
  return saveToFile_ ? saveToFile_(module_.c_str(), file.c_str()) : 0;
}

int TValStoreCall::LoadFromFile(const std::string& file) {
  return loadFromFile_ ? loadFromFile_(module_.c_str(), file.c_str()) : 0;
}

void TValStoreCall::SetCallBackProc(TValStoreCallBack proc) {
  if (setCallBackProc_) setCallBackProc_(proc);
}

}  // namespace mirelo
