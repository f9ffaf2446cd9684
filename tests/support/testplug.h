// The test plug-in loaded into a test program, and its TestCall entry point.
#pragma once
#include <cstdint>
#include <string>

#include "core/dynlib.h"

namespace mirelo::test {

class TestPlug {
 public:
  explicit TestPlug(const std::string& file = "testplug.qmx");
  bool Loaded() const { return lib_.IsOpen(); }
  const DynLib& Lib() const { return lib_; }
  // Calls TestCall(op, a, b); the text answer, if any, goes to *text.
  int32_t Call(const std::string& op, const std::string& a = "", const std::string& b = "",
               std::string* text = nullptr);

 private:
  DynLib lib_;
};

}  // namespace mirelo::test
