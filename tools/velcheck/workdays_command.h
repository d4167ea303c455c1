// The "workdays" command of velcheck: counts bank working days through
// the public C interface of libVelArbeit.
//
//   workdays YEAR PERIOD [--saturdays] [--holidays LIST] [--from-today]
//
// PERIOD is "year", a month 1..12, a quarter q1..q4, or a raw period number
// of the library (0, 1..12, 41..44, 101..112). --from-today turns a month
// into "that month counted from today". LIST is a comma-separated list of
// holiday names (see kHolidayNames) or bit masks (decimal or 0x hex, at most
// 0x7FF); --holidays may be given more than once, and all are combined.
// The command is declared as kWorkdaysCommand (command.h). It prints the
// number of working days, with --json one object
//   {"year":2024,"period":41,"saturdays":false,"holidays":0,"workdays":63}
// and exits with 0; a count the library refuses (undefined period, year
// outside 1..9999) exits with 1, no working-days service with 2.
#ifndef VEL_TOOLS_VELCHECK_WORKDAYS_COMMAND_H_
#define VEL_TOOLS_VELCHECK_WORKDAYS_COMMAND_H_

#include <string>
#include <string_view>

#include "tools/velcheck/command_line.h"

namespace vel {

// The parsed arguments of one run.
struct WorkdaysArguments {
  int year = 0;
  int period = 0;
  bool saturdays = false;
  int holidays = 0;
};

// One optional holiday a person can name, with its selector bit.
struct HolidayName {
  const char* name;
  int bits;
};

// Every holiday name the command accepts, plus "all" and "none". Names are
// matched ignoring letter case, with '_' accepted for '-'.
extern const HolidayName kHolidayNames[];
extern const int kHolidayNameCount;

// Reads a holiday list ("epiphany,corpus-christi", "0x104", "all") into a
// selector. Returns false with a message in `error` for an unknown name, a
// malformed or out-of-range number, or an empty item.
bool ParseHolidayList(std::string_view text, int* bits, std::string* error);

// Reads PERIOD ("year", "5", "q2", "112"); false for anything that is not a
// period word or a whole number. Numbers pass through unchecked: the library
// judges them.
bool ParsePeriod(std::string_view text, int* period, std::string* error);

// Reads the parsed command line (two positionals, the options of
// kWorkdaysCommand) into `args`. Returns false with a message in `error`
// for a value it cannot read.
bool ReadWorkdaysArguments(const ParsedArguments& parsed,
                           WorkdaysArguments* args, std::string* error);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_WORKDAYS_COMMAND_H_
