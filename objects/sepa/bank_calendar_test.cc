#include "objects/sepa/bank_calendar.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

// Easter Sunday by the anonymous Gregorian algorithm (Meeus, Jones,
// Butcher): a computation independent of Gauss's formula.
TDayNumber EasterByMeeus(int year) {
  const int a = year % 19, b = year / 100, c = year % 100;
  const int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31;
  const int day = (h + l - 7 * m + 114) % 31 + 1;
  return DayNumber(year, month, day);
}

TEST(BankCalendarTest, EasterOfEveryGregorianYearAgreesWithMeeus) {
  for (int year = 1583; year <= 9999; ++year) {
    const auto holidays = GetBankFeiertage(year);
    ASSERT_EQ(holidays[1] + 2, EasterByMeeus(year)) << year;  // Good Friday
    ASSERT_EQ(holidays[2] - 1, EasterByMeeus(year)) << year;  // Easter Monday
  }
}

TEST(BankCalendarTest, HolidaysOfAYearInOrder) {
  const auto h = GetBankFeiertage(2024);  // Easter Sunday 31 March 2024
  const TDayNumber expected[] = {
      DayNumber(2024, 1, 1),   DayNumber(2024, 3, 29),  DayNumber(2024, 4, 1),
      DayNumber(2024, 5, 1),   DayNumber(2024, 5, 20),  DayNumber(2024, 10, 3),
      DayNumber(2024, 12, 24), DayNumber(2024, 12, 25), DayNumber(2024, 12, 26),
      DayNumber(2024, 12, 31)};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(h[i], expected[i]) << i;
}

TEST(BankCalendarTest, HolidaysOfAnyYearAreKnown) {
  TBankCalendar calendar;
  // Ten years ahead of the releases and far beyond: computed when asked.
  const struct {
    int year, month, day;
    bool holiday;
  } kDays[] = {
      {2036, 4, 11, true},    // Good Friday 2036
      {2036, 12, 25, true},   // Thursday
      {2037, 1, 1, true},     // Thursday
      {2036, 5, 22, false},   // Ascension Day is a business day
      {2036, 12, 31, true},   // Wednesday
      {2036, 12, 24, true},   // Wednesday
      {2036, 12, 23, false},  // Tuesday
      {2013, 9, 14, true},    // Saturday
      {2013, 9, 15, true},    // Sunday
      {2013, 9, 16, false},   // Monday
      {9999, 12, 31, true},
      {1600, 3, 31, true},    // Good Friday 1600 (Easter 2 April)
  };
  for (const auto& d : kDays) {
    EXPECT_EQ(calendar.IsBankHoliday(DayNumber(d.year, d.month, d.day)), d.holiday)
        << d.year << "-" << d.month << "-" << d.day;
  }
  EXPECT_EQ(calendar.CachedYears(), 5u);  // 2036, 2037, 9999, 1600; 2013 too
}

TEST(BankCalendarTest, MinDateSkipsWeekendsAndHolidays) {
  TBankCalendar calendar;
  const struct {
    TDayNumber from;
    int days;
    TDayNumber expected;
  } kCases[] = {
      // 23 December 2013 is a Monday; 24 to 26 are holidays.
      {DayNumber(2013, 12, 23), 1, DayNumber(2013, 12, 27)},
      {DayNumber(2013, 12, 23), 2, DayNumber(2013, 12, 30)},
      // 31 December and 1 January are never due dates.
      {DayNumber(2013, 12, 30), 1, DayNumber(2014, 1, 2)},
      // A Saturday: 0 days gives the Monday, -1 the Friday before.
      {DayNumber(2013, 9, 14), 0, DayNumber(2013, 9, 16)},
      {DayNumber(2013, 9, 14), -1, DayNumber(2013, 9, 13)},
      // Backward over Easter 2014 (Good Friday 18 April, Monday 21).
      {DayNumber(2014, 4, 22), -1, DayNumber(2014, 4, 17)},
      // Ascension Day 2014 (29 May) is a business day.
      {DayNumber(2014, 5, 28), 1, DayNumber(2014, 5, 29)},
      // Christmas 2030: a Wednesday; the 24th to 26th are skipped.
      {DayNumber(2030, 12, 23), 1, DayNumber(2030, 12, 27)},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(calendar.MinDate(c.from, c.days), c.expected)
        << FormatIsoDate(c.from) << " " << c.days;
  }
}

TEST(BankCalendarTest, HugeLeadTimesEndAtTheCalendarsEdge) {
  TBankCalendar calendar;
  const TDayNumber last = calendar.MinDate(DayNumber(2013, 9, 9), 2147483647);
  EXPECT_EQ(YearOfDay(last), 9999);
  const TDayNumber first = calendar.MinDate(DayNumber(2013, 9, 9), -2147483647 - 1);
  EXPECT_EQ(YearOfDay(first), 1);
}

TEST(BankCalendarTest, FormatsIsoDates) {
  EXPECT_EQ(FormatIsoDate(DayNumber(2013, 5, 7)), "2013-05-07");
  EXPECT_EQ(FormatIsoDate(DayNumber(9999, 12, 31)), "9999-12-31");
}

}  // namespace
}  // namespace vel
