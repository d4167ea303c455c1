// Calendar dates of the A record: the creation date ("ddmmyy") and the
// execution date ("ddmmyyyy"). Pure functions except LocalToday.
#ifndef VEL_OBJECTS_DTAUS_DTAUS_DATE_H_
#define VEL_OBJECTS_DTAUS_DTAUS_DATE_H_

#include <cstdint>
#include <optional>
#include <string>

namespace vel {

struct TDtausDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31

  friend bool operator==(const TDtausDate&, const TDtausDate&) = default;
};

// The local calendar date of the machine.
TDtausDate LocalToday();

// `date` plus `days` (which may be negative) in the Gregorian calendar;
// nothing when the result lies outside the years 1 to 9999, which the
// eight-digit date field cannot hold.
std::optional<TDtausDate> AddDays(const TDtausDate& date, int64_t days);

// "ddmmyy" (two-digit year) and "ddmmyyyy". The date must lie in the years
// 1 to 9999.
std::string FormatDdmmyy(const TDtausDate& date);
std::string FormatDdmmyyyy(const TDtausDate& date);

}  // namespace vel

#endif  // VEL_OBJECTS_DTAUS_DTAUS_DATE_H_
