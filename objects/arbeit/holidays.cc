#include "objects/arbeit/holidays.h"

namespace vel {

TDayNumber EasterSunday(int year) {
  const int k = year / 100;
  int m = 15;
  int s = 0;
  if (year > 1582) {
    // Gregorian calendar: the solar and lunar corrections of the century.
    m = 15 + (3 * k + 3) / 4 - (8 * k + 13) / 25;
    s = 2 - (3 * k + 3) / 4;
  }
  const int a = year % 19;
  const int d = (19 * a + m) % 30;
  const int r = (d + a / 11) / 29;
  const int paschal_full_moon = 21 + d - r;               // day of March
  const int first_sunday = 7 - (year + year / 4 + s) % 7;  // day of March
  const int distance_to_sunday = 7 - (paschal_full_moon - first_sunday) % 7;
  // The last day of February plus the day of March; past 31 it is April.
  return DayNumber(year, 3, 1) - 1 + paschal_full_moon + distance_to_sunday;
}

TDayNumber DayOfRepentance(int year) {
  // Walk back from 25 December. The four Sundays of Advent and the Sunday
  // before them are five Sundays; the Wednesday before the fifth is the day.
  TDayNumber day = DayNumber(year, 12, 25);
  int sundays = 0;
  for (;;) {
    --day;
    const int weekday = DayOfWeek(day);
    if (weekday == kSunday) {
      ++sundays;
    } else if (weekday == kWednesday && sundays >= 5) {
      return day;
    }
  }
}

THolidayList::THolidayList(int year, int selector) {
  const TDayNumber easter = EasterSunday(year);
  auto optional = [&](int bit, TDayNumber day) {
    if (selector & bit) Add(day);
  };
  Add(DayNumber(year, 1, 1));
  optional(kHolidayEpiphany, DayNumber(year, 1, 6));
  Add(easter - 2);  // Good Friday
  Add(easter + 1);  // Easter Monday
  Add(DayNumber(year, 5, 1));
  optional(kHolidayAscension, easter + 39);
  Add(easter + 50);  // Whit Monday
  optional(kHolidayCorpusChristi, easter + 60);
  optional(kHolidayPeaceFestival, DayNumber(year, 8, 8));
  optional(kHolidayAssumption, DayNumber(year, 8, 15));
  Add(DayNumber(year, 10, 3));
  optional(kHolidayReformation, DayNumber(year, 10, 31));
  optional(kHolidayAllSaints, DayNumber(year, 11, 1));
  optional(kHolidayAllSouls, DayNumber(year, 11, 2));
  optional(kHolidayRepentance, DayOfRepentance(year));
  optional(kHolidayChristmasEve, DayNumber(year, 12, 24));
  Add(DayNumber(year, 12, 25));
  Add(DayNumber(year, 12, 26));
  optional(kHolidayNewYearsEve, DayNumber(year, 12, 31));
}

bool THolidayList::Contains(TDayNumber day) const {
  for (int i = 0; i < count_; ++i) {
    if (days_[i] == day) return true;
  }
  return false;
}

}  // namespace vel
