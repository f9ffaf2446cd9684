// TLogControl: where operations hand their begin and end lines
// ("[BEGIN]TFrmMain::BtnDeleteClick()"). The system keeps no log file and
// shows no log, so the lines are dropped; the object exists so that its
// owners keep their shape.
#pragma once
#include <string_view>

namespace mirelo {

class TLogControl {
 public:
  virtual ~TLogControl() = default;

  // Set by the owner before Open (the scheduling engine sets 5,120,000).
  void SetCapacity(int capacity) { capacity_ = capacity; }
  int Capacity() const { return capacity_; }

  void Open() {}
  void Write(std::string_view /*line*/) {}
  void Close() {}

 private:
  int capacity_ = 0;
};

}  // namespace mirelo
