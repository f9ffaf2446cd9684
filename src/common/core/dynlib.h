// A library loaded at run time and bound by name, as every client of the
// companion libraries does it. Owning: the library is released with the object.
#pragma once
#include <string>

namespace mirelo {

class DynLib {
 public:
  DynLib() = default;
  ~DynLib() { Close(); }
  DynLib(const DynLib&) = delete;
  DynLib& operator=(const DynLib&) = delete;

  // Loads with RTLD_NOW | RTLD_LOCAL plus extraFlags; false when it fails
  // (the reason is then in Error()).
  bool Open(const std::string& path, int extraFlags = 0);
  void Close();
  // Gives up ownership: the library stays loaded until the process ends (a
  // refused plug-in may still hold state that its own code must free).
  void Release() { handle_ = nullptr; }
  bool IsOpen() const { return handle_ != nullptr; }
  void* Handle() const { return handle_; }
  const std::string& Error() const { return error_; }

  // The exported symbol, or nullptr when absent or not loaded.
  void* Symbol(const char* name) const;
  template <class F>
  F Bind(const char* name) const { return reinterpret_cast<F>(Symbol(name)); }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace mirelo
