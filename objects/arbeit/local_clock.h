// The local date and time as the working-days count sees it. The clock is a
// replaceable function so that tests can fix "today"; by default it reads
// the system's local time.
#ifndef VEL_OBJECTS_ARBEIT_LOCAL_CLOCK_H_
#define VEL_OBJECTS_ARBEIT_LOCAL_CLOCK_H_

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
TLocalTime SystemLocalTime();

// The local date and time from the installed clock.
TLocalTime CurrentLocalTime();

// Installs `clock` (SystemLocalTime when null) and returns the clock that
// was installed before. Safe to call while other threads read the clock;
// meant for tests.
TLocalClock SetLocalClock(TLocalClock clock);

}  // namespace vel

#endif  // VEL_OBJECTS_ARBEIT_LOCAL_CLOCK_H_
