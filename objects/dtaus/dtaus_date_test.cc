/*
 * Checks AddDays across month, year and leap-day boundaries, including the century cases 1900 and
 * 2000. It also checks that AddDays refuses results outside the years 1 to 9999, that both formats
 * zero-pad, and that LocalToday yields a plausible date.
 */
#include "objects/dtaus/dtaus_date.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

TEST(DtausDateTest, AddDaysCrossesMonthsYearsAndLeapDays) {
  struct Case {
    TDtausDate from;
    int64_t days;
    TDtausDate expected;
  } const cases[] = {
      {{2013, 1, 1}, 0, {2013, 1, 1}},
      {{2013, 1, 31}, 1, {2013, 2, 1}},
      {{2012, 2, 28}, 1, {2012, 2, 29}},
      {{2013, 2, 28}, 1, {2013, 3, 1}},
      {{2000, 2, 28}, 1, {2000, 2, 29}},
      {{1900, 2, 28}, 1, {1900, 3, 1}},
      {{2013, 12, 31}, 1, {2014, 1, 1}},
      {{2014, 1, 1}, -1, {2013, 12, 31}},
      {{2013, 9, 9}, 365, {2014, 9, 9}},
      {{2024, 3, 1}, -1, {2024, 2, 29}},
      {{1970, 1, 1}, 19723, {2024, 1, 1}},
  };
  for (const auto& c : cases) {
    const auto result = AddDays(c.from, c.days);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.expected) << c.from.year << "-" << c.from.month << "-"
                                   << c.from.day << " + " << c.days;
  }
}

TEST(DtausDateTest, AddDaysRefusesYearsTheFieldCannotHold) {
  EXPECT_FALSE(AddDays({9999, 12, 31}, 1).has_value());
  EXPECT_TRUE(AddDays({9999, 12, 30}, 1).has_value());
  EXPECT_FALSE(AddDays({1, 1, 1}, -1).has_value());
  // Huge offsets are refused by the ±4000000 bound before any date arithmetic. The minimum is
  // written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
  EXPECT_FALSE(AddDays({2013, 1, 1}, 2147483647).has_value());
  EXPECT_FALSE(AddDays({2013, 1, 1}, -2147483647 - 1).has_value());
}

TEST(DtausDateTest, Formats) {
  EXPECT_EQ(FormatDdmmyy({2013, 1, 1}), "010113");
  EXPECT_EQ(FormatDdmmyyyy({2013, 1, 1}), "01012013");
  EXPECT_EQ(FormatDdmmyy({2009, 12, 24}), "241209");
  // A three-digit year is zero-padded to four digits.
  EXPECT_EQ(FormatDdmmyyyy({812, 7, 5}), "05070812");
}

TEST(DtausDateTest, LocalTodayIsAPlausibleDate) {
  const TDtausDate today = LocalToday();
  EXPECT_GE(today.year, 2020);
  EXPECT_GE(today.month, 1);
  EXPECT_LE(today.month, 12);
  EXPECT_GE(today.day, 1);
  EXPECT_LE(today.day, 31);
}

}  // namespace
}  // namespace vel
