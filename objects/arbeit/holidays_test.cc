/*
 * Checks EasterSunday against fixed dates and two independently derived formulas, DayOfRepentance
 * against its calendar bounds, and THolidayList against the set of days each selector bit should
 * add. The list is compared as a set, so its order is never tested, while Count still exposes
 * duplicates.
 */
#include "objects/arbeit/holidays.h"

#include <chrono>
#include <set>

#include <gtest/gtest.h>

#include "base/date_util.h"

namespace vel {
namespace {

struct EasterCase {
  int year;
  int month;
  int day;
};

// The cases include the earliest possible Easter, 22 March (1818, 2285), and the latest, 25 April
// (1943, 2038).
TEST(EasterTest, KnownDates) {
  const EasterCase cases[] = {
      {2024, 3, 31}, {2025, 4, 20}, {2038, 4, 25}, {2008, 3, 23},
      {2000, 4, 23}, {2011, 4, 24}, {1943, 4, 25}, {2285, 3, 22},
      {1818, 3, 22}, {2019, 4, 21}, {1583, 4, 10},
  };
  for (const EasterCase& c : cases) {
    EXPECT_EQ(EasterSunday(c.year), DayNumber(c.year, c.month, c.day))
        << c.year;
  }
}

// Easter by the anonymous Gregorian algorithm, a different derivation from
// the one under test; gives the month and day.
EasterCase AnonymousGregorianEaster(int year) {
  // For 2024: a=10, b=20, c=24, h=4, l=5, m=0, so 123/31 gives month 3 and 123%31+1 gives day 31,
  // which is 31 March.
  const int a = year % 19;
  const int b = year / 100;
  const int c = year % 100;
  const int d = b / 4;
  const int e = b % 4;
  const int f = (b + 8) / 25;
  const int g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4;
  const int k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  // h+l-7m+114 lies between 3*31 and 5*31, so the quotient is 3 or 4 (March or April).
  const int month = (h + l - 7 * m + 114) / 31;
  const int day = (h + l - 7 * m + 114) % 31 + 1;
  return {year, month, day};
}

// Easter of the Julian calendar (month and day of that calendar).
EasterCase JulianEaster(int year) {
  const int a = year % 4;
  const int b = year % 7;
  const int c = year % 19;
  const int d = (19 * c + 15) % 30;
  const int e = (2 * a + 4 * b - d + 34) % 7;
  // Same shape as the Gregorian form, with the fixed Julian constant 15 in place of the century
  // corrections.
  return {year, (d + e + 114) / 31, (d + e + 114) % 31 + 1};
}

TEST(EasterTest, GregorianYearsAgreeWithIndependentAlgorithm) {
  // The extra Sunday check catches a case where both formulas agree on a wrong date.
  for (int year = 1583; year <= kLastYear; ++year) {
    const EasterCase expected = AnonymousGregorianEaster(year);
    const TDayNumber easter = EasterSunday(year);
    ASSERT_EQ(easter, DayNumber(year, expected.month, expected.day)) << year;
    ASSERT_EQ(DayOfWeek(easter), kSunday) << year;
  }
}

// No weekday is checked here, because a Julian date placed on the proleptic Gregorian day count
// need not fall on a Sunday.
TEST(EasterTest, JulianYearsUseJulianConstants) {
  // Up to 1582 the formula yields the Julian Easter date, which is placed
  // as that day of March or April of the year.
  for (int year = kFirstYear; year <= 1582; ++year) {
    const EasterCase expected = JulianEaster(year);
    ASSERT_EQ(EasterSunday(year), DayNumber(year, expected.month, expected.day))
        << year;
  }
}

TEST(EasterTest, CalendarSwitchBetween1582And1583) {
  // 1582: Julian Easter 15 April; 1583: Gregorian Easter 10 April.
  EXPECT_EQ(EasterSunday(1582), DayNumber(1582, 4, 15));
  EXPECT_EQ(EasterSunday(1583), DayNumber(1583, 4, 10));
}

TEST(DayOfRepentanceTest, KnownDates) {
  EXPECT_EQ(DayOfRepentance(2024), DayNumber(2024, 11, 20));
  EXPECT_EQ(DayOfRepentance(2023), DayNumber(2023, 11, 22));
  EXPECT_EQ(DayOfRepentance(2025), DayNumber(2025, 11, 19));
  // 25 December 2022 was a Sunday: it is not one of the five Sundays.
  EXPECT_EQ(DayOfRepentance(2022), DayNumber(2022, 11, 16));
  // 24 December 2023 was a Sunday and is the fourth Sunday of Advent.
  EXPECT_EQ(DayOfRepentance(2023), DayNumber(2023, 11, 22));
}

// The fifth Sunday counted back from 24 December falls between 20 and 26 November, so the
// Wednesday before it falls between 16 and 22 November.
TEST(DayOfRepentanceTest, AlwaysTheWednesdayBetween16And22November) {
  for (int year = kFirstYear; year <= kLastYear; ++year) {
    const TDayNumber day = DayOfRepentance(year);
    ASSERT_EQ(DayOfWeek(day), kWednesday) << year;
    ASSERT_GE(day, DayNumber(year, 11, 16)) << year;
    ASSERT_LE(day, DayNumber(year, 11, 22)) << year;
  }
}

// Collapses duplicate dates; the coinciding-holidays test relies on this to see a collision as a
// smaller set.
std::set<TDayNumber> AsSet(const THolidayList& list) {
  std::set<TDayNumber> days;
  for (int i = 0; i < list.Count(); ++i) days.insert(list[i]);
  return days;
}

TEST(HolidayListTest, HolidaysOfEveryState2024) {
  const THolidayList list(2024, 0);
  // Selector 0 leaves only the eight days every state keeps. Easter 2024 is 31 March, giving Good
  // Friday 29 March, Easter Monday 1 April and Whit Monday 20 May.
  EXPECT_EQ(list.Count(), 8);
  const std::set<TDayNumber> expected = {
      DayNumber(2024, 1, 1),  DayNumber(2024, 3, 29),  DayNumber(2024, 4, 1),
      DayNumber(2024, 5, 1),  DayNumber(2024, 5, 20),  DayNumber(2024, 10, 3),
      DayNumber(2024, 12, 25), DayNumber(2024, 12, 26)};
  EXPECT_EQ(AsSet(list), expected);
}

struct BitCase {
  int bit;
  int month;
  int day;
};

// Each bit on its own must add exactly one day, taking the count to 9, and must add no other day.
TEST(HolidayListTest, EachSelectorBitAddsItsOwnDay2024) {
  const BitCase cases[] = {
      {kHolidayEpiphany, 1, 6},        {kHolidayAscension, 5, 9},
      {kHolidayCorpusChristi, 5, 30},  {kHolidayPeaceFestival, 8, 8},
      {kHolidayAssumption, 8, 15},     {kHolidayReformation, 10, 31},
      {kHolidayAllSaints, 11, 1},      {kHolidayAllSouls, 11, 2},
      {kHolidayRepentance, 11, 20},    {kHolidayChristmasEve, 12, 24},
      {kHolidayNewYearsEve, 12, 31},
  };
  const std::set<TDayNumber> base = AsSet(THolidayList(2024, 0));
  for (const BitCase& c : cases) {
    const THolidayList list(2024, c.bit);
    EXPECT_EQ(list.Count(), 9) << c.bit;
    std::set<TDayNumber> expected = base;
    expected.insert(DayNumber(2024, c.month, c.day));
    EXPECT_EQ(AsSet(list), expected) << c.bit;
  }
}

// All eleven bits give 8 + 11 = 19, the full capacity. 2048 is bit 11, which the constructor never
// reads. -1 has every bit set, so it behaves like kHolidayAllOptional and still stays within the
// array.
TEST(HolidayListTest, AllBitsGiveNineteenAndHigherBitsAreIgnored) {
  EXPECT_EQ(THolidayList(2024, kHolidayAllOptional).Count(), 19);
  EXPECT_EQ(AsSet(THolidayList(2024, 2048)), AsSet(THolidayList(2024, 0)));
  EXPECT_EQ(AsSet(THolidayList(2024, -1)),
            AsSet(THolidayList(2024, kHolidayAllOptional)));
  EXPECT_EQ(THolidayList(2024, -1).Count(), 19);
}

// Easter 2008 was 23 March, so +39 lands on 1 May. The list keeps both entries (Count 9), while
// the set has 8.
TEST(HolidayListTest, CoincidingHolidaysAreBothListed) {
  // 2008: Ascension Day fell on 1 May.
  const THolidayList list(2008, kHolidayAscension);
  EXPECT_EQ(list.Count(), 9);
  EXPECT_EQ(AsSet(list).size(), 8u);
  EXPECT_TRUE(list.Contains(DayNumber(2008, 5, 1)));
}

TEST(HolidayListTest, ContainsOnlyListedDays) {
  const THolidayList list(2024, kHolidayEpiphany);
  EXPECT_TRUE(list.Contains(DayNumber(2024, 1, 6)));
  EXPECT_FALSE(list.Contains(DayNumber(2024, 1, 7)));
  EXPECT_FALSE(list.Contains(DayNumber(2023, 1, 6)));
  // Day 0 is 30 December 1899, outside the listed year.
  EXPECT_FALSE(list.Contains(0));
}

}  // namespace
}  // namespace vel
