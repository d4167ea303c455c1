/*
 * Derives the ten German bank holidays of a year from its Easter Sunday. TBankCalendar tests days
 * against weekends and those holidays, keeping each year's list in a map after first use. MinDate
 * uses IsBankHoliday to reach a business day, then counts business days, clamped to years 1 to
 * 9999.
 */
#include "objects/sepa/bank_calendar.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/date_util.h"
#include "objects/arbeit/holidays.h"

namespace vel {

std::array<TDayNumber, 10> GetBankFeiertage(int year) {
  const TDayNumber easter = EasterSunday(year);
  // Whit Monday is Easter plus 50 days. For 2024, Easter on 31 March gives 29 March, 1 April and
  // 20 May.
  return {DayNumber(year, 1, 1),   easter - 2,  // Good Friday
          easter + 1,                           // Easter Monday
          DayNumber(year, 5, 1),   easter + 50,  // Whit Monday
          DayNumber(year, 10, 3),  DayNumber(year, 12, 24),
          DayNumber(year, 12, 25), DayNumber(year, 12, 26),
          DayNumber(year, 12, 31)};
}

int YearOfDay(TDayNumber day) {
  return static_cast<int>(DecodeDate(static_cast<TDate>(day)).year());
}

std::string FormatIsoDate(TDayNumber day) {
  const auto ymd = DecodeDate(static_cast<TDate>(day));
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return text;
}

bool TBankCalendar::IsBankHoliday(TDayNumber day) {
  const int weekday = DayOfWeek(day);
  if (weekday == kSaturday || weekday == kSunday) return true;
  if (day < DayNumber(kFirstYear, 1, 1) || day > DayNumber(kLastYear, 12, 31)) {
    return false;
  }
  const int year = YearOfDay(day);
  auto it = years_.find(year);
  if (it == years_.end()) it = years_.emplace(year, GetBankFeiertage(year)).first;
  for (TDayNumber holiday : it->second) {
    if (holiday == day) return true;
  }
  return false;
}

TDayNumber TBankCalendar::MinDate(TDayNumber day, int days) {
  // The walk stops at the first and last day of the calendar, so that a
  // huge lead time ends there instead of counting for minutes.
  const TDayNumber first = DayNumber(kFirstYear, 1, 1);
  const TDayNumber last = DayNumber(kLastYear, 12, 31);
  if (day < first) day = first;
  if (day > last) day = last;
  while (day < last && IsBankHoliday(day)) ++day;
  const int step = days >= 0 ? 1 : -1;
  // The count is widened to int64_t because negating INT_MIN overflows int.
  for (int64_t i = days >= 0 ? int64_t{days} : -int64_t{days}; i > 0; --i) {
    if (day + step < first || day + step > last) break;
    day += step;
    while (day > first && day < last && IsBankHoliday(day)) day += step;
  }
  return day;
}

}  // namespace vel
