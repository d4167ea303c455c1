// Calendar dates as day counts since 30 December 1899 (the TDate encoding),
// converted with the proleptic Gregorian calendar of <chrono>.
#ifndef VEL_BASE_DATE_UTIL_H_
#define VEL_BASE_DATE_UTIL_H_

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/vel_types.h"

namespace vel {

inline constexpr std::chrono::sys_days kDateEpoch =
    std::chrono::sys_days{std::chrono::year{1899} / 12 / 30};

// The TDate of midnight of the given day.
inline TDate EncodeDate(int year, unsigned month, unsigned day) {
  const std::chrono::sys_days days{std::chrono::year{year} / month / day};
  return static_cast<TDate>((days - kDateEpoch).count());
}

// Day counts of 1 January 1 and 31 December 9999.
inline constexpr long kFirstDateDay = -693593;
inline constexpr long kLastDateDay = 2958465;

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
