/*
 * Converts between calendar dates and a day count so that day offsets can be added, and formats
 * dates as fixed-width digit strings. AddDays maps a date to days since 1970-01-01 with
 * DaysFromCivil, adds the offset and maps back with CivilFromDays. Only LocalToday reads the
 * clock.
 */
#include "objects/dtaus/dtaus_date.h"

#include <cstdio>
#include <ctime>

namespace vel {

namespace {

// Days since 1 January 1970 of a Gregorian date (proleptic calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as the last months of the previous year, so a shifted year starts
  // in March and its leap day falls at its end. Traced for 1970-01-01: y becomes 1969, era 4, yoe
  // 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 gives 0.
  y -= m <= 2 ? 1 : 0;
  // Floor division for negative years, since plain / rounds toward zero. Each era is 400 years of
  // 146097 days.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, int* m, int* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = yoe + era * 400 + (*m <= 2 ? 1 : 0);
}

}  // namespace

TDtausDate LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return TDtausDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::optional<TDtausDate> AddDays(const TDtausDate& date, int64_t days) {
  // Far outside the representable range: refuse before the arithmetic.
  if (days > 4000000 || days < -4000000) return std::nullopt;
  // With days bounded to ±4000000, this sum stays far from int64 overflow for any int year.
  const int64_t z = DaysFromCivil(date.year, date.month, date.day) + days;
  int64_t year = 0;
  int month = 0;
  int day = 0;
  CivilFromDays(z, &year, &month, &day);
  if (year < 1 || year > 9999) return std::nullopt;
  return TDtausDate{static_cast<int>(year), month, day};
}

std::string FormatDdmmyy(const TDtausDate& date) {
  char text[16];
  // % 100 caps each field at two digits, so the text always fits the 16-byte buffer.
  std::snprintf(text, sizeof(text), "%02d%02d%02d", date.day % 100,
                date.month % 100, date.year % 100);
  return text;
}

std::string FormatDdmmyyyy(const TDtausDate& date) {
  char text[16];
  std::snprintf(text, sizeof(text), "%02d%02d%04d", date.day % 100,
                date.month % 100, date.year % 10000);
  return text;
}

}  // namespace vel
