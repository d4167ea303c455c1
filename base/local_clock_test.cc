/*
 * Installs a fixed clock to check that SetLocalClock returns the clock it replaced and that
 * LocalToday follows the installed clock. Each test restores the original clock at its end.
 */
#include "base/local_clock.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

// The second is left at its default of 0.
TLocalTime FixedClock() { return TLocalTime{2013, 9, 9, 11, 59}; }

TEST(LocalClockTest, SetLocalClockReturnsThePreviousClock) {
  const TLocalClock original = SetLocalClock(&FixedClock);
  EXPECT_EQ(SetLocalClock(original), &FixedClock);
  // Null installs the system clock, which reads a plausible date.
  SetLocalClock(nullptr);
  const TLocalTime now = CurrentLocalTime();
  // The real time is unknown, so only plausible ranges are checked.
  EXPECT_GE(now.year, 2020);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_GE(now.hour, 0);
  EXPECT_LE(now.hour, 23);
  SetLocalClock(original);
}

TEST(LocalClockTest, TodayIsTheDateOfTheInstalledClock) {
  const TLocalClock original = SetLocalClock(&FixedClock);
  EXPECT_EQ(LocalToday(), (TCivilDate{2013, 9, 9}));
  SetLocalClock(original);
}

}  // namespace
}  // namespace vel
