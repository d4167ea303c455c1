// The German bank calendar of SEPA payments: Saturdays, Sundays and the ten
// bank holidays of a year (1 January, Good Friday, Easter Monday, 1 May,
// Whit Monday, 3 October, 24, 25, 26 and 31 December), and the
// business-day arithmetic of due dates on it.
//
// The calendar answers for every year 1 to 9999: the holidays of a year are
// computed the first time a day of that year is asked about and kept. An
// instance is used by one thread at a time (its cache is not locked).
#ifndef VEL_OBJECTS_SEPA_BANK_CALENDAR_H_
#define VEL_OBJECTS_SEPA_BANK_CALENDAR_H_

#include <array>
#include <map>
#include <string>

#include "base/date_util.h"

namespace vel {

// The bank holidays of `year` (kFirstYear..kLastYear) in the order listed
// above; Easter comes from EasterSunday of the working-days calendar.
std::array<TDayNumber, 10> GetBankFeiertage(int year);

class TBankCalendar {
 public:
  // True for a Saturday, a Sunday or a bank holiday. Days outside the
  // years 1 to 9999 count as weekends only.
  bool IsBankHoliday(TDayNumber day);

  // `day` itself when it is a business day, else the next one; then `days`
  // business days forward (or -`days` backward when negative). The first
  // step always moves forward, also for negative `days`. The walk stays
  // within the years 1 to 9999: it ends on their first or last day.
  TDayNumber MinDate(TDayNumber day, int days);

  // Number of years whose holidays have been computed so far.
  size_t CachedYears() const { return years_.size(); }

 private:
  std::map<int, std::array<TDayNumber, 10>> years_;
};

// The year of a day number.
int YearOfDay(TDayNumber day);

// "yyyy-mm-dd" of a day number.
std::string FormatIsoDate(TDayNumber day);

}  // namespace vel

#endif  // VEL_OBJECTS_SEPA_BANK_CALENDAR_H_
