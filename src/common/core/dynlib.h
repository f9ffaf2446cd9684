// A library loaded at run time and bound by name, as every client of the
// companion libraries does it. Owning: the library is released with the object.
#pragma once
#include <span>
#include <string>
#include <type_traits>

namespace mirelo {

// One row of a client's binding table: an entry point's export name and the
// function pointer of the client that holds its address. Made by Entry.
struct TEntryPoint {
  const char* name;
  void* slot;
  void (*store)(void* slot, void* symbol);
};

template <class F>
TEntryPoint Entry(const char* name, F& slot) {
  static_assert(std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>>, "a slot is a function pointer");
  return {name, &slot, [](void* s, void* symbol) { *static_cast<F*>(s) = reinterpret_cast<F>(symbol); }};
}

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

  // Every slot of the table gets its symbol: null for a name the library
  // does not export, and for all when nothing is loaded.
  void Bind(std::span<const TEntryPoint> table) const;
  // Every slot of the table becomes null.
  static void Unbind(std::span<const TEntryPoint> table);

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace mirelo
