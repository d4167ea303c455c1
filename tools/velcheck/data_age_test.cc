/*
 * Checks the day count against a fixed date, including leap days and malformed input, the wording
 * of the expiry text, and that Today stays within a day of the system clock.
 */
#include "tools/velcheck/data_age.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

using std::chrono::sys_days;
using namespace std::chrono_literals;

TEST(DataAgeTest, DaysAfterTheValidityPeriod) {
  // A fixed today keeps the expected counts stable, whatever the real date is.
  const sys_days today{2026y / 12 / 12};
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"2026-12-12", 0},    // the last valid day
      {"2026-12-11", 1},
      {"2026-12-13", -1},   // still valid
      {"2025-12-12", 365},
      {"2024-02-29", 1017}, // a leap day
      {"2013-12-08", 4752},
      {"2026-02-30", std::nullopt},
      {"26-12-12", std::nullopt},
      {"2026/12/12", std::nullopt},
      {"2026-1a-12", std::nullopt},
      {"", std::nullopt},
  };
  // Each case prints its input on failure, so a broken case can be told from the others.
  for (const auto& [until, expected] : cases) {
    EXPECT_EQ(DaysAfterValidity(until, today), expected) << until;
  }
}

// Zero and negative day counts must give no text; one day uses the singular.
TEST(DataAgeTest, ExpiryTextOnlyOnceTheDataHaveExpired) {
  EXPECT_EQ(ExpiryText("2013-12-08", 0), "");
  EXPECT_EQ(ExpiryText("2013-12-08", -5), "");
  EXPECT_EQ(ExpiryText("2013-12-08", 1),
            "the validity period of the bank data ended on 2013-12-08, 1 day ago");
  EXPECT_EQ(ExpiryText("2013-12-08", 4752),
            "the validity period of the bank data ended on 2013-12-08, 4752 "
            "days ago");
}

TEST(DataAgeTest, TodayIsADateNearTheSystemClock) {
  const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const auto difference = (Today() - now).count();
  // Today is a local date, while floor of system_clock is a UTC day, so near midnight they can
  // differ by one day in either direction.
  EXPECT_LE(difference, 1);
  EXPECT_GE(difference, -1);
}

}  // namespace
}  // namespace vel
