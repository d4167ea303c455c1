/*
 * Working-days library: counts the bank working days of a year, a quarter
 * or a month under German public holidays, with the regional holidays
 * chosen by the caller.
 *
 * Conventions shared by every function:
 * - A returned string lives in a 256-byte buffer of that function and of
 *   the calling thread (at most 254 characters), valid until the same
 *   function is called again in the same thread. Do not free or modify it.
 *   Different functions and different threads use different buffers.
 * - Without a loaded data package that provides the working-days service,
 *   VelArbeitArbeitstage returns -999; a failure inside the service (for
 *   example exhausted memory) returns -998. The two text functions answer
 *   without the service.
 * - Any thread may call any function; counts of many threads run side by
 *   side. See doc/concurrency.md.
 *
 * The data directory is read from the INI file named by the environment
 * variable VELCHECK_CONF, or else /etc/VelCheck.conf, section
 * [Directories], key data.
 */
#ifndef VELARBEIT_H
#define VELARBEIT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Periods of VelArbeitArbeitstage. */
#define VEL_ARBEIT_YEAR 0             /* the whole year */
#define VEL_ARBEIT_MONTH(m) (m)       /* m = 1..12: that month */
#define VEL_ARBEIT_QUARTER(q) (40 + (q)) /* q = 1..4: months 3q-2 .. 3q */
/* m = 1..12: that month; when it is the current month of the current year,
 * counted from today, or from tomorrow once it is 12:00 or later. */
#define VEL_ARBEIT_MONTH_FROM_TODAY(m) (100 + (m))

/* Optional holidays (bits of the holiday selector). New Year, Good Friday,
 * Easter Monday, 1 May, Whit Monday, 3 October, 25 and 26 December always
 * count as holidays. */
#define VEL_ARBEIT_EPIPHANY 0x001          /* 6 January */
#define VEL_ARBEIT_ASCENSION 0x002         /* Easter Sunday + 39 days */
#define VEL_ARBEIT_CORPUS_CHRISTI 0x004    /* Easter Sunday + 60 days */
#define VEL_ARBEIT_PEACE_FESTIVAL 0x008    /* 8 August (Augsburg) */
#define VEL_ARBEIT_ASSUMPTION 0x010        /* 15 August */
#define VEL_ARBEIT_REFORMATION 0x020       /* 31 October */
#define VEL_ARBEIT_ALL_SAINTS 0x040        /* 1 November */
#define VEL_ARBEIT_ALL_SOULS 0x080         /* 2 November */
#define VEL_ARBEIT_REPENTANCE 0x100        /* Wednesday before the last
                                              Sunday before Advent */
#define VEL_ARBEIT_CHRISTMAS_EVE 0x200     /* 24 December */
#define VEL_ARBEIT_NEW_YEARS_EVE 0x400     /* 31 December */
#define VEL_ARBEIT_ALL_HOLIDAYS 0x7FF

/* Result of VelArbeitArbeitstage for an undefined period or a year outside
 * 1..9999. */
#define VEL_ARBEIT_INVALID_PARAMETERS (-1)
/* Results of VelArbeitArbeitstage without a data package that provides the
 * service, and after a failure inside it. */
#define VEL_ARBEIT_NO_DATA_PACKAGE (-999)
#define VEL_ARBEIT_SERVICE_FAILURE (-998)

/* Text of a result code: -1 names the invalid parameters; any other code
 * gives "Es ist der unbekannte Fehler Nr. <code> aufgetreten.". */
const char* VelArbeitGetErrorMessage(int code);
/* Always "Keine weiteren Informationen verfuegbar." (with u-umlaut). */
const char* VelArbeitGetLastError(void);
/* Number of working days of `period` (see above) in `year`. Sundays never
 * count; Saturdays count when `saturdays` is non-zero; holidays never count
 * (`holidays` is a combination of the VEL_ARBEIT_ bits above; other bits
 * are ignored). Returns -1 for an undefined period or year. */
int VelArbeitArbeitstage(int year, int period, int saturdays, int holidays);

#ifdef __cplusplus
}
#endif

#endif /* VELARBEIT_H */
