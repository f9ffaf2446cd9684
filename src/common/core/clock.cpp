/*
 * Supplies the real clock: CLOCK_REALTIME broken into local civil time by localtime_r, with
 * milliseconds from the nanoseconds.
 */
#include "core/clock.h"

#include <ctime>

namespace mirelo {

namespace {

class TLocalClock : public TClock {
 public:
  TDateTimeEx Now() const override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    // A leap second (tm_sec 60) is held as 59.
    return TDateTimeEx::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                  local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(ts.tv_nsec / 1'000'000));
  }
};

}  // namespace

const TClock& SystemClock() {
  // The function-local static is built on the first call and lives until exit.
  static const TLocalClock clock;
  return clock;
}

}  // namespace mirelo
