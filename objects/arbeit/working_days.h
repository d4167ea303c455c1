// The count of bank working days in a year, a quarter or a month under
// German public holidays. Reentrant: the only data written is the calling
// thread's own start record.
#ifndef VEL_OBJECTS_ARBEIT_WORKING_DAYS_H_
#define VEL_OBJECTS_ARBEIT_WORKING_DAYS_H_

#include <type_traits>

#include "base/vel_types.h"

namespace vel {

// Period numbers of Arbeitstage: the whole year; the first of the months
// 1..12; the first of the quarters 41..44; the first of the months counted
// from today, 101..112.
inline constexpr Integer kPeriodYear = 0;
inline constexpr Integer kPeriodFirstMonth = 1;
inline constexpr Integer kPeriodFirstQuarter = 41;
inline constexpr Integer kPeriodFirstFromToday = 101;
// Result for parameters that name no period or an unusable year.
inline constexpr Integer kArbeitInvalidParameters = -1;

// What a call knows about "now", kept per thread. Every call of Arbeitstage
// overwrites it before use. Trivially destructible, so that the thread-local
// copy needs no destructor registration and the data package that holds it
// can be unloaded while threads live on.
struct TStartRecord {
  bool from_today;  // the period counts from today on
  int day;          // today's date
  int month;
  int year;
  bool afternoon;   // it is 12:00 or later; today no longer counts
};
static_assert(std::is_trivially_destructible_v<TStartRecord>);
static_assert(std::is_trivially_copyable_v<TStartRecord>);

// The number of working days of `period` in `year`:
//   period 0 = the whole year; 1..12 = that month; 41..44 = quarter 1..4;
//   101..112 = month period - 100, and when that month is the current month
//   of the current year, counted from today (from tomorrow once it is
//   12:00 or later); any other month counts whole.
// A Sunday never counts, a Saturday only when `saturdays` is non-zero, and
// a holiday (those of every state plus the bits of `holidays`, see
// HolidayBit) never counts.
// Returns kArbeitInvalidParameters (-1) for any other period and for a year
// outside kFirstYear..kLastYear. Reads the clock of base/local_clock.h.
Integer Arbeitstage(Integer year, Integer period, Integer saturdays,
                    Integer holidays);

// The start record of the calling thread as the last Arbeitstage call of
// this thread left it.
const TStartRecord& ThreadStartRecord();

}  // namespace vel

#endif  // VEL_OBJECTS_ARBEIT_WORKING_DAYS_H_
