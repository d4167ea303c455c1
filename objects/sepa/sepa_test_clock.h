// Test support: a local clock that a test sets to any moment. Installing
// it replaces the clock of the whole process until the guard is destroyed.
#ifndef VEL_OBJECTS_SEPA_SEPA_TEST_CLOCK_H_
#define VEL_OBJECTS_SEPA_SEPA_TEST_CLOCK_H_

#include "base/local_clock.h"

namespace vel {

class ScopedTestClock {
 public:
  explicit ScopedTestClock(TLocalTime now) {
    Now() = now;
    previous_ = SetLocalClock(&Read);
  }
  ~ScopedTestClock() { SetLocalClock(previous_); }
  ScopedTestClock(const ScopedTestClock&) = delete;
  ScopedTestClock& operator=(const ScopedTestClock&) = delete;

  void Set(TLocalTime now) { Now() = now; }

 private:
  static TLocalTime& Now() {
    static TLocalTime now{2013, 9, 9, 9, 0, 0};
    return now;
  }
  static TLocalTime Read() { return Now(); }
  TLocalClock previous_;
};

}  // namespace vel

#endif  // VEL_OBJECTS_SEPA_SEPA_TEST_CLOCK_H_
