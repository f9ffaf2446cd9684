// TValStoreCall: this module's way into the process-wide value store. It
// loads valstore.so from the folder of its own module, so that every module of
// the process reaches the one library and therefore the one map. Without the
// library (or one of its entry points) the methods answer their defaults.
#pragma once
#include <array>
#include <string>

#include "core/dynlib.h"
#include "core/valstoreapi.h"

namespace mirelo {

// "1" while the planning board holds changes it has not saved, absent
// otherwise: the host's exit question warns of them.
constexpr const char* kPlanUnsavedKey = "MRL_PLAN_UNSAVED";

class TValStoreCall {
 public:
  TValStoreCall();
  ~TValStoreCall();
  TValStoreCall(const TValStoreCall&) = delete;
  TValStoreCall& operator=(const TValStoreCall&) = delete;

  void OpenDll(const std::string& path);
  void CloseDll();

  void SetValue(const std::string& key, const std::string& value);
  // "" for a missing key and for an empty value alike.
  std::string FindValue(const std::string& key);
  int InsertValue(const std::string& key, const std::string& value);  // 1 inserted, 0 present
  void DeleteValue(const std::string& key);
  void ClearValue();
  int SizeOfValue(const std::string& key);
  int CountOfValue();
  int SaveToFile(const std::string& file);
  int LoadFromFile(const std::string& file);
  void SetCallBackProc(TValStoreCallBack proc);

  const std::string& ModuleFileName() const { return module_; }
  // True when the library and the entry points that read and write a value
  // are there, so that the process's one map is reached.
  bool Loaded() const { return findValue_ && sizeOfValue_ && setValue_; }

 private:
  // The binding table: export name and slot of every entry point.
  std::array<TEntryPoint, 10> EntryPoints();

  DynLib lib_;
  std::string module_;
  TValStoreSetCallBackProc setCallBackProc_ = nullptr;
  TValStoreFindValue findValue_ = nullptr;
  TValStoreInsertValue insertValue_ = nullptr;
  TValStoreSetValue setValue_ = nullptr;
  TValStoreDeleteValue deleteValue_ = nullptr;
  TValStoreClearValue clearValue_ = nullptr;
  TValStoreSizeOfValue sizeOfValue_ = nullptr;
  TValStoreCountOfValue countOfValue_ = nullptr;
  TValStoreSaveToFile saveToFile_ = nullptr;
  TValStoreLoadFromFile loadFromFile_ = nullptr;
};

}  // namespace mirelo
