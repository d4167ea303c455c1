/*
 * Tests the date helpers of base/date_util.h, mostly against std::chrono's civil calendar as an
 * independent reference. They cover round trips between calendar dates, TDate values and their
 * text forms, the fallback of non-dates to day 0, day numbers and weekdays on both sides of the
 * epoch, month lengths, and AddDays across month, year and leap-day edges as well as its refusal
 * of results outside the years 1 to 9999.
 */
#include "base/date_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace vel {
namespace {

TEST(DateUtilTest, EncodeAndFormat) {
  // Each row ties one calendar date to its TDate and its "dd.mm.yy" text; the text also labels a
  // failing row.
  const struct {
    int year;
    unsigned month, day;
    TDate date;
    const char* text;
  } kCases[] = {
      {1899, 12, 30, 0, "30.12.99"},
      {1900, 1, 1, 2, "01.01.00"},
      {2013, 9, 9, 41526, "09.09.13"},
      {1, 1, 1, static_cast<TDate>(kFirstDateDay), "01.01.01"},
      {9999, 12, 31, static_cast<TDate>(kLastDateDay), "31.12.99"},
  };
  // The extra check with +0.75 shows that DecodeDate floors away the time of day.
  for (const auto& c : kCases) {
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.date) << c.text;
    EXPECT_EQ(FormatDdMmYy(c.date), c.text) << c.date;
    // The time of day does not change the day.
    EXPECT_EQ(FormatDdMmYy(c.date + 0.75), c.text) << c.date;
  }
}

TEST(DateUtilTest, ValuesThatAreNoDateGiveDayZero) {
  for (TDate bad : {std::numeric_limits<TDate>::quiet_NaN(),
                    std::numeric_limits<TDate>::infinity(),
                    -std::numeric_limits<TDate>::infinity(), 1e300, -1e300,
                    static_cast<TDate>(kLastDateDay + 1),
                    static_cast<TDate>(kFirstDateDay - 1)}) {
    // Every non-finite value, every huge value and one day past each end of the years 1 to 9999
    // formats as day 0, "30.12.99".
    EXPECT_EQ(FormatDdMmYy(bad), "30.12.99") << bad;
  }
}

namespace chr = std::chrono;

// An independent day number for a date, through the standard calendar.
TDayNumber ReferenceDayNumber(int year, int month, int day) {
  // Goes through chrono's calendar so that DayNumber's March-based arithmetic is compared with an
  // implementation that shares none of its code.
  const chr::sys_days date = chr::year_month_day{
      chr::year{year}, chr::month{static_cast<unsigned>(month)},
      chr::day{static_cast<unsigned>(day)}};
  const chr::sys_days epoch = chr::year{1899} / chr::December / 30;
  return static_cast<TDayNumber>((date - epoch).count());
}

TEST(CivilDateTest, DayNumberAgreesWithStandardCalendar) {
  // The years test the 4-, 100- and 400-year leap rules, the first and last year, and the epoch;
  // every day of every month is checked.
  for (int year : {1, 2, 4, 99, 100, 400, 1582, 1600, 1899, 1900, 1970, 2000,
                   2024, 2100, 9999}) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysInMonth(year, month); ++day) {
        ASSERT_EQ(DayNumber(year, month, day),
                  ReferenceDayNumber(year, month, day))
            << year << "-" << month << "-" << day;
      }
    }
  }
}

TEST(CivilDateTest, KnownDayNumbersAndWeekdays) {
  // 31 December 1899 is day 1, so 1 January 1900 is day 2.
  EXPECT_EQ(DayNumber(1899, 12, 30), 0);
  EXPECT_EQ(DayNumber(1900, 1, 1), 2);
  EXPECT_EQ(DayNumber(2024, 1, 1), 45292);
  EXPECT_EQ(DayNumber(1, 1, 1), -693593);
  EXPECT_EQ(DayOfWeek(DayNumber(1899, 12, 30)), kSaturday);
  EXPECT_EQ(DayOfWeek(DayNumber(2024, 1, 1)), kMonday);
  EXPECT_EQ(DayOfWeek(DayNumber(2024, 11, 20)), kWednesday);
  EXPECT_EQ(DayOfWeek(DayNumber(1, 1, 1)), kMonday);
}

TEST(CivilDateTest, WeekdaysAgreeWithStandardCalendarBeforeAndAfterEpoch) {
  // 997 = 7 * 142 + 3 is no multiple of 7, so the sweep lands on every weekday. It runs through
  // negative day numbers, where C++ % gives a negative remainder that DayOfWeek must correct, and
  // reaches past both ends of the supported years.
  for (TDayNumber day = -800000; day <= 3000000; day += 997) {
    const chr::sys_days date =
        chr::sys_days{chr::year{1899} / chr::December / 30} + chr::days{day};
    // iso_encoding uses the same Monday = 1 to Sunday = 7 numbering as DayOfWeek.
    ASSERT_EQ(DayOfWeek(day),
              static_cast<int>(chr::weekday{date}.iso_encoding()))
        << day;
  }
}

TEST(CivilDateTest, MonthLengths) {
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 2), 28);
  // 1900 is divisible by 100 but not by 400, so it has no leap day; 2000 is divisible by 400 and
  // has one.
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2023, 4), 30);
  EXPECT_EQ(DaysInMonth(2023, 12), 31);
}


// The last case is 54 years of 365 days plus the 13 leap days 1972..2020: 19710 + 13 = 19723.
TEST(CivilDateTest, AddDaysCrossesMonthsYearsAndLeapDays) {
  struct Case {
    TCivilDate from;
    int64_t days;
    TCivilDate expected;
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

TEST(CivilDateTest, AddDaysRefusesYearsTheFieldCannotHold) {
  // The last supported day plus one is refused, while the day before it can still step forward.
  EXPECT_FALSE(AddDays({9999, 12, 31}, 1).has_value());
  EXPECT_TRUE(AddDays({9999, 12, 30}, 1).has_value());
  EXPECT_FALSE(AddDays({1, 1, 1}, -1).has_value());
  // Extreme int32 steps must be refused without overflow, because AddDays compares against the
  // bounds before adding.
  EXPECT_FALSE(AddDays({2013, 1, 1}, 2147483647).has_value());
  EXPECT_FALSE(AddDays({2013, 1, 1}, -2147483647 - 1).has_value());
}

TEST(CivilDateTest, Formats) {
  EXPECT_EQ(FormatDigitsDdmmyy({2013, 1, 1}), "010113");
  EXPECT_EQ(FormatDigitsDdmmyyyy({2013, 1, 1}), "01012013");
  EXPECT_EQ(FormatDigitsDdmmyy({2009, 12, 24}), "241209");
  // A three-digit year is zero-padded to four digits.
  EXPECT_EQ(FormatDigitsDdmmyyyy({812, 7, 5}), "05070812");
}

}  // namespace
}  // namespace vel
