// Whole calendar days as a day count since 30 December 1899 (day 0), in the
// proleptic Gregorian calendar, and the few calendar facts the working-days
// count needs. Pure functions; any thread may call them.
#ifndef VEL_OBJECTS_ARBEIT_CIVIL_DATE_H_
#define VEL_OBJECTS_ARBEIT_CIVIL_DATE_H_

#include <cstdint>

namespace vel {

// Day count since 30 December 1899; negative before that day.
using TDayNumber = int32_t;

// Days of the week, Monday = 1 to Sunday = 7.
inline constexpr int kMonday = 1;
inline constexpr int kWednesday = 3;
inline constexpr int kSaturday = 6;
inline constexpr int kSunday = 7;

// Years the date arithmetic accepts (the range of the date library).
inline constexpr int kFirstYear = 1;
inline constexpr int kLastYear = 9999;

// True for a Gregorian leap year.
constexpr bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Number of days of `month` (1 to 12) in `year`.
constexpr int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (month == 2 && IsLeapYear(year)) ? 29 : kDays[month - 1];
}

// The day number of a valid date (year kFirstYear..kLastYear, month 1..12,
// day 1..DaysInMonth). Other inputs give an unspecified number.
constexpr TDayNumber DayNumber(int year, int month, int day) {
  // Count in a year that starts on 1 March, so that the leap day is the last
  // day of its year and the month lengths repeat in a simple pattern.
  const int shifted_year = month <= 2 ? year - 1 : year;
  const int era = (shifted_year >= 0 ? shifted_year : shifted_year - 399) / 400;
  const int year_of_era = shifted_year - era * 400;                // 0..399
  const int month_from_march = month > 2 ? month - 3 : month + 9;  // 0..11
  const int day_of_year = (153 * month_from_march + 2) / 5 + day - 1;
  const int day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // Days from 1 March of year 0 to 30 December 1899.
  constexpr int kEpochOffset = 693899;
  return era * 146097 + day_of_era - kEpochOffset;
}

// Day of the week of a day number, Monday = 1 to Sunday = 7.
constexpr int DayOfWeek(TDayNumber day) {
  // Day 0, 30 December 1899, was a Saturday.
  const int remainder = static_cast<int>(((day % 7) + 7) % 7);
  return (remainder + kSaturday - 1) % 7 + 1;
}

}  // namespace vel

#endif  // VEL_OBJECTS_ARBEIT_CIVIL_DATE_H_
