// German public holidays of one year: the days every state keeps, plus the
// regional ones a caller switches on with a bit mask (the holiday selector).
// Pure functions; any thread may call them.
#ifndef VEL_OBJECTS_ARBEIT_HOLIDAYS_H_
#define VEL_OBJECTS_ARBEIT_HOLIDAYS_H_

#include <array>

#include "base/date_util.h"

namespace vel {

// Bits of the holiday selector. Bits above kHolidayAllOptional are ignored.
enum HolidayBit : int {
  kHolidayEpiphany = 1 << 0,          // 6 January
  kHolidayAscension = 1 << 1,         // Easter Sunday + 39
  kHolidayCorpusChristi = 1 << 2,     // Easter Sunday + 60
  kHolidayPeaceFestival = 1 << 3,     // 8 August (Augsburg)
  kHolidayAssumption = 1 << 4,        // 15 August
  kHolidayReformation = 1 << 5,       // 31 October
  kHolidayAllSaints = 1 << 6,         // 1 November
  kHolidayAllSouls = 1 << 7,          // 2 November
  kHolidayRepentance = 1 << 8,        // Day of Repentance and Prayer
  kHolidayChristmasEve = 1 << 9,      // 24 December
  kHolidayNewYearsEve = 1 << 10,      // 31 December
  kHolidayAllOptional = (1 << 11) - 1,
};

// Easter Sunday of `year` (kFirstYear..kLastYear) by Gauss's formula in
// Lichtenberg's form: with the Gregorian constants for years after 1582 and
// the Julian ones (M = 15, S = 0) up to 1582. The result is a day of March
// or April of `year` in the calendar of DayNumber.
TDayNumber EasterSunday(int year);

// The Day of Repentance and Prayer of `year`: the Wednesday before the last
// Sunday before Advent (the fifth Sunday counted back from 24 December).
TDayNumber DayOfRepentance(int year);

// The holidays of one year, at most 19, in a fixed order from New Year's
// Day to 31 December (movable feasts are not sorted among the fixed ones).
// A date appears twice when two holidays fall on the same day.
class THolidayList {
 public:
  static constexpr int kCapacity = 19;

  // The holidays of `year` (kFirstYear..kLastYear) that every state keeps,
  // plus those whose bit is set in `selector`.
  THolidayList(int year, int selector);

  int Count() const { return count_; }
  TDayNumber operator[](int index) const { return days_[index]; }
  // True when `day` is one of the holidays.
  bool Contains(TDayNumber day) const;

 private:
  void Add(TDayNumber day) { days_[count_++] = day; }

  std::array<TDayNumber, kCapacity> days_{};
  int count_ = 0;
};

}  // namespace vel

#endif  // VEL_OBJECTS_ARBEIT_HOLIDAYS_H_
