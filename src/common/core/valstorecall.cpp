#include "core/valstorecall.h"

#include <new>
#include <vector>

#include "core/modulepath.h"

namespace mirelo {

TValStoreCall::TValStoreCall() : module_(OwnModuleFile()) {
  OpenDll(FolderOf(module_) + "valstore.so");
}

TValStoreCall::~TValStoreCall() { CloseDll(); }

void TValStoreCall::OpenDll(const std::string& path) {
  CloseDll();
  if (!lib_.Open(path)) return;
  setCallBackProc_ = lib_.Bind<TValStoreSetCallBackProc>("ValStoreSetCallBackProc");
  findValue_ = lib_.Bind<TValStoreFindValue>("ValStoreFindValue");
  insertValue_ = lib_.Bind<TValStoreInsertValue>("ValStoreInsertValue");
  setValue_ = lib_.Bind<TValStoreSetValue>("ValStoreSetValue");
  deleteValue_ = lib_.Bind<TValStoreDeleteValue>("ValStoreDeleteValue");
  clearValue_ = lib_.Bind<TValStoreClearValue>("ValStoreClearValue");
  sizeOfValue_ = lib_.Bind<TValStoreSizeOfValue>("ValStoreSizeOfValue");
  countOfValue_ = lib_.Bind<TValStoreCountOfValue>("ValStoreCountOfValue");
  saveToFile_ = lib_.Bind<TValStoreSaveToFile>("ValStoreSaveToFile");
  loadFromFile_ = lib_.Bind<TValStoreLoadFromFile>("ValStoreLoadFromFile");
}

void TValStoreCall::CloseDll() {
  lib_.Close();
  setCallBackProc_ = nullptr;
  findValue_ = nullptr;
  insertValue_ = nullptr;
  setValue_ = nullptr;
  deleteValue_ = nullptr;
  clearValue_ = nullptr;
  sizeOfValue_ = nullptr;
  countOfValue_ = nullptr;
  saveToFile_ = nullptr;
  loadFromFile_ = nullptr;
}

void TValStoreCall::SetValue(const std::string& key, const std::string& value) {
  if (setValue_) setValue_(module_.c_str(), key.c_str(), value.c_str());
}

std::string TValStoreCall::FindValue(const std::string& key) {
  if (!findValue_ || !sizeOfValue_) return std::string();
  try {
    int32_t n = sizeOfValue_(module_.c_str(), key.c_str());
    if (n <= 0) return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1, '\0');
    findValue_(module_.c_str(), key.c_str(), buf.data());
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
