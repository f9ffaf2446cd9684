// Where "now" comes from. Everything that reads the present moment (today's
// date for typed dates, change stamps, audit times, job-number years) takes
// a TClock, so that tests run on fixed dates.
#pragma once
#include "core/datetimeex.h"

namespace mirelo {

class TClock {
 public:
  virtual ~TClock() = default;
  // The present local date and time, to the millisecond.
  virtual TDateTimeEx Now() const = 0;
};

// The computer's local clock. The object lives as long as the module.
const TClock& SystemClock();

// A clock that stands still at the instant it was given, until Set moves it.
class TFixedClock : public TClock {
 public:
  explicit TFixedClock(TDateTimeEx now = TDateTimeEx()) : now_(now) {}
  TDateTimeEx Now() const override { return now_; }
  void Set(TDateTimeEx now) { now_ = now; }

 private:
  TDateTimeEx now_;
};

}  // namespace mirelo
