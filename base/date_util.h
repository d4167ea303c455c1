// Calendar dates, the one date module of the system: the proleptic
// Gregorian calendar of the years 1 to 9999, counted in days since
// 30 December 1899 (day 0), in three forms:
// - TDayNumber, a whole day (the working-days count, DTAUS dates);
// - TCivilDate, year, month and day (DTAUS records);
// - TDate, a double whose fraction is the time of day (the version record).
// Pure functions of their arguments; any thread may call them. The clock
// ("today") is base/local_clock.h.
#ifndef VEL_BASE_DATE_UTIL_H_
#define VEL_BASE_DATE_UTIL_H_

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "base/vel_types.h"

namespace vel {

// --- Whole days ------------------------------------------------------------

// Day count since 30 December 1899; negative before that day.
using TDayNumber = int32_t;

// Days of the week, Monday = 1 to Sunday = 7.
inline constexpr int kMonday = 1;
inline constexpr int kWednesday = 3;
inline constexpr int kSaturday = 6;
inline constexpr int kSunday = 7;

// Years the date arithmetic accepts.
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

inline constexpr std::chrono::sys_days kDateEpoch =
    std::chrono::sys_days{std::chrono::year{1899} / 12 / 30};

// --- Year, month and day ---------------------------------------------------

struct TCivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31

  friend bool operator==(const TCivilDate&, const TCivilDate&) = default;
};

constexpr TDayNumber DayNumber(const TCivilDate& date) {
  return DayNumber(date.year, date.month, date.day);
}

// The calendar date of a day number of the years kFirstYear..kLastYear.
constexpr TCivilDate CivilDateOf(TDayNumber day) {
  const std::chrono::year_month_day ymd{kDateEpoch + std::chrono::days{day}};
  return TCivilDate{static_cast<int>(ymd.year()),
                    static_cast<int>(static_cast<unsigned>(ymd.month())),
                    static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// `date` (a valid date) plus `days`, which may be negative; nothing when the
// result lies outside the years kFirstYear..kLastYear.
inline std::optional<TCivilDate> AddDays(const TCivilDate& date, int64_t days) {
  constexpr int64_t kFirst = DayNumber(kFirstYear, 1, 1);
  constexpr int64_t kLast = DayNumber(kLastYear, 12, 31);
  const int64_t start = DayNumber(date);
  // Compared before adding, so that no sum can overflow.
  if (days < kFirst - start || days > kLast - start) return std::nullopt;
  return CivilDateOf(static_cast<TDayNumber>(start + days));
}

// "ddmmyy" (two-digit year) and "ddmmyyyy", digits only. The date must lie
// in the years kFirstYear..kLastYear.
inline std::string FormatDigitsDdmmyy(const TCivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof(text), "%02d%02d%02d", date.day % 100,
                date.month % 100, date.year % 100);
  return text;
}
inline std::string FormatDigitsDdmmyyyy(const TCivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof(text), "%02d%02d%04d", date.day % 100,
                date.month % 100, date.year % 10000);
  return text;
}

// --- TDate: days with the time of day as fraction --------------------------

// The TDate of midnight of the given day.
inline TDate EncodeDate(int year, unsigned month, unsigned day) {
  const std::chrono::sys_days days{std::chrono::year{year} / month / day};
  return static_cast<TDate>((days - kDateEpoch).count());
}

// Day counts of 1 January 1 and 31 December 9999.
inline constexpr long kFirstDateDay = -693593;
inline constexpr long kLastDateDay = 2958465;
static_assert(DayNumber(kFirstYear, 1, 1) == kFirstDateDay);
static_assert(DayNumber(kLastYear, 12, 31) == kLastDateDay);

// The calendar day of a TDate (the time of day is ignored). A value that is
// no date of the years 1 to 9999 (NaN, infinite, far out of range) gives
// the day 0, 30 December 1899, instead of an undefined conversion.
inline std::chrono::year_month_day DecodeDate(TDate date) {
  const double day = std::floor(date);
  const long whole =
      std::isfinite(day) && day >= static_cast<double>(kFirstDateDay) &&
              day <= static_cast<double>(kLastDateDay)
          ? static_cast<long>(day)
          : 0;
  return std::chrono::year_month_day{kDateEpoch + std::chrono::days{whole}};
}

// "dd.mm.yy".
inline std::string FormatDdMmYy(TDate date) {
  const std::chrono::year_month_day ymd = DecodeDate(date);
  char text[16];
  std::snprintf(text, sizeof(text), "%02u.%02u.%02d",
                static_cast<unsigned>(ymd.day()),
                static_cast<unsigned>(ymd.month()),
                ((static_cast<int>(ymd.year()) % 100) + 100) % 100);
  return text;
}

}  // namespace vel

#endif  // VEL_BASE_DATE_UTIL_H_
