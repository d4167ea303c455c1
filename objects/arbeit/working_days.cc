/*
 * Counts working days by filling the calling thread's start record from the clock, mapping the
 * period to an inclusive month range, and rejecting undefined periods or years. It then builds one
 * holiday list and sums a per-month count. Each month reads the start record to decide whether
 * counting begins today.
 */
#include "objects/arbeit/working_days.h"

#include "base/local_clock.h"
#include "objects/arbeit/holidays.h"

namespace vel {
namespace {

// Constant-initialised and trivially destructible (see TStartRecord).
thread_local TStartRecord start_record{};

// Inclusive month range of a period. from_today is set only for periods 101..112.
struct TMonthRange {
  int first;
  int last;
  bool from_today;
};

// Maps a period number to its months; false for an undefined period.
bool MonthsOfPeriod(Integer period, TMonthRange* range) {
  if (period == kPeriodYear) {
    *range = {1, 12, false};
  } else if (period >= kPeriodFirstMonth && period < kPeriodFirstMonth + 12) {
    const int month = period - kPeriodFirstMonth + 1;
    *range = {month, month, false};
  } else if (period >= kPeriodFirstQuarter &&
             period < kPeriodFirstQuarter + 4) {
    // Period 43 gives (43-41)*3+1 = 7, so July to September.
    const int first = (period - kPeriodFirstQuarter) * 3 + 1;
    *range = {first, first + 2, false};
  } else if (period >= kPeriodFirstFromToday &&
             period < kPeriodFirstFromToday + 12) {
    const int month = period - kPeriodFirstFromToday + 1;
    *range = {month, month, true};
  } else {
    return false;
  }
  return true;
}

// Working days of `month` in `year`, starting today when the start record
// asks for it and the month is the current one.
int WorkingDaysOfMonth(int year, int month, bool saturdays,
                       const THolidayList& holidays) {
  const TStartRecord& record = start_record;
  const int last_day = DaysInMonth(year, month);
  int first_day = 1;
  // Only the current month of the current year is shortened; any other month of a from-today
  // period counts whole.
  if (record.from_today && record.year == year && record.month == month) {
    // In the afternoon, first_day is one past today. On the last day of a month this exceeds
    // last_day, so the loop counts nothing.
    first_day = record.day + (record.afternoon ? 1 : 0);
  }
  int count = 0;
  // The day before the 1st, so that base + day is the date of that day of the month.
  const TDayNumber base = DayNumber(year, month, 1) - 1;
  for (int day = first_day; day <= last_day; ++day) {
    const TDayNumber date = base + day;
    const int weekday = DayOfWeek(date);
    if (weekday == kSunday) continue;
    if (weekday == kSaturday && !saturdays) continue;
    // A holiday on a Sunday (or on an excluded Saturday) was already skipped above, so it takes
    // nothing extra away.
    if (holidays.Contains(date)) continue;
    ++count;
  }
  return count;
}

}  // namespace

Integer Arbeitstage(Integer year, Integer period, Integer saturdays,
                    Integer holidays) {
  const TLocalTime now = CurrentLocalTime();
  // The record is refreshed before any validation, with from_today false. An invalid call
  // therefore still updates the date but never counts from today.
  start_record = TStartRecord{false, now.day, now.month, now.year,
                              now.hour >= 12};

  TMonthRange range{};
  if (!MonthsOfPeriod(period, &range)) return kArbeitInvalidParameters;
  if (year < kFirstYear || year > kLastYear) return kArbeitInvalidParameters;
  // Set only once the parameters are valid.
  start_record.from_today = range.from_today;

  // Built once per call and shared by every month in the range.
  const THolidayList holiday_list(year, holidays);
  Integer total = 0;
  for (int month = range.first; month <= range.last; ++month) {
    total += WorkingDaysOfMonth(year, month, saturdays != 0, holiday_list);
  }
  return total;
}

const TStartRecord& ThreadStartRecord() { return start_record; }

}  // namespace vel
