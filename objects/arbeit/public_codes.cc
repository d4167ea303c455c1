// Ties the periods, holiday bits and result codes that include/VelArbeit.h
// publishes to the constants of the working-days count, so that the two
// lists cannot drift apart: the build fails when they differ. Compiles to
// nothing.
#include "include/VelArbeit.h"
#include "objects/arbeit/holidays.h"
#include "objects/arbeit/working_days.h"

namespace vel {

static_assert(VEL_ARBEIT_YEAR == kPeriodYear);
static_assert(VEL_ARBEIT_MONTH(1) == kPeriodFirstMonth);
static_assert(VEL_ARBEIT_QUARTER(1) == kPeriodFirstQuarter);
static_assert(VEL_ARBEIT_MONTH_FROM_TODAY(1) == kPeriodFirstFromToday);
static_assert(VEL_ARBEIT_INVALID_PARAMETERS == kArbeitInvalidParameters);

static_assert(VEL_ARBEIT_EPIPHANY == kHolidayEpiphany);
static_assert(VEL_ARBEIT_ASCENSION == kHolidayAscension);
static_assert(VEL_ARBEIT_CORPUS_CHRISTI == kHolidayCorpusChristi);
static_assert(VEL_ARBEIT_PEACE_FESTIVAL == kHolidayPeaceFestival);
static_assert(VEL_ARBEIT_ASSUMPTION == kHolidayAssumption);
static_assert(VEL_ARBEIT_REFORMATION == kHolidayReformation);
static_assert(VEL_ARBEIT_ALL_SAINTS == kHolidayAllSaints);
static_assert(VEL_ARBEIT_ALL_SOULS == kHolidayAllSouls);
static_assert(VEL_ARBEIT_REPENTANCE == kHolidayRepentance);
static_assert(VEL_ARBEIT_CHRISTMAS_EVE == kHolidayChristmasEve);
static_assert(VEL_ARBEIT_NEW_YEARS_EVE == kHolidayNewYearsEve);
static_assert(VEL_ARBEIT_ALL_HOLIDAYS == kHolidayAllOptional);

}  // namespace vel
