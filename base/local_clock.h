// The local date and time as the services see it: the one clock of the
// system. The clock is a replaceable function so that tests can fix
// "today"; by default it reads the system's local time.
#ifndef VEL_BASE_LOCAL_CLOCK_H_
#define VEL_BASE_LOCAL_CLOCK_H_

#include "base/date_util.h"
#include "base/export.h"

namespace vel {

// A broken-down local time: year, month 1..12, day 1..31, hour 0..23,
// minute 0..59, second 0..60.
struct TLocalTime {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  int second = 0;
};

// A clock function. It must be callable from any thread at any time.
using TLocalClock = TLocalTime (*)();

// The system's local date and time.
VEL_BASE_API TLocalTime SystemLocalTime();

// The local date and time from the installed clock.
VEL_BASE_API TLocalTime CurrentLocalTime();

// The date of CurrentLocalTime.
VEL_BASE_API TCivilDate LocalToday();

// Installs `clock` (SystemLocalTime when null) and returns the clock that
// was installed before. Safe to call while other threads read the clock;
// meant for tests.
VEL_BASE_API TLocalClock SetLocalClock(TLocalClock clock);

}  // namespace vel

#endif  // VEL_BASE_LOCAL_CLOCK_H_
