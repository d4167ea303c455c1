#include "base/local_clock.h"

#include <atomic>
#include <ctime>

namespace vel {
namespace {

// A plain atomic pointer: constant-initialised and trivially destructible,
// so the data package can be unloaded without running a destructor.
std::atomic<TLocalClock> installed_clock{nullptr};

}  // namespace

TLocalTime SystemLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return TLocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                    parts.tm_hour, parts.tm_min, parts.tm_sec};
}

TLocalTime CurrentLocalTime() {
  const TLocalClock clock = installed_clock.load(std::memory_order_acquire);
  return clock != nullptr ? clock() : SystemLocalTime();
}

TCivilDate LocalToday() {
  const TLocalTime now = CurrentLocalTime();
  return TCivilDate{now.year, now.month, now.day};
}

TLocalClock SetLocalClock(TLocalClock clock) {
  const TLocalClock previous =
      installed_clock.exchange(clock, std::memory_order_acq_rel);
  return previous != nullptr ? previous : &SystemLocalTime;
}

}  // namespace vel
