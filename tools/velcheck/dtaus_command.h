// The "dtaus" subcommand of velcheck: checks a DTAUS file through the public
// C interface of libVelDtaus.
//
//   dtaus check FILE
//
// Prints the result, the refused records of the error list and the count
// and check sums that the check recomputed.
#ifndef VEL_TOOLS_VELCHECK_DTAUS_COMMAND_H_
#define VEL_TOOLS_VELCHECK_DTAUS_COMMAND_H_

#include <cstdio>
#include <string>

namespace vel {

// The library functions the command calls; the exports of libVelDtaus by
// default.
struct DtausFunctions {
  int (*check_file)(const char* file_name);
  const char* (*get_last_error)(void);
  const char* (*get_error_message)(int code);
};

// The name of the error list that the library writes for `file_name`: the
// extension of the last path component replaced by ".out" (appended when
// there is none, or when the name already ends in ".out").
std::string DtausErrorListName(const std::string& file_name);

// Runs the subcommand; argv[0] is "dtaus". Prints to `out`:
//   file: FILE
//   result: N (text)
//   refused: LINE            (one per line of the error list)
//   records: N
//   amount sum: 1234.56
//   account sum: N
//   bank code sum: N
// Library texts are Latin-1; they are printed as UTF-8 when the locale's
// code set is UTF-8. Returns 0 when every record passed, 1 when records
// were refused or the file ends inside a record (the sums then cover the
// records before), 2 on a usage error, a file that cannot be opened, or
// when no DTAUS service is loaded (messages go to `err`). --help prints the
// usage to `out` and returns 0.
int RunDtausCommand(int argc, char** argv, FILE* out, FILE* err);
int RunDtausCommand(int argc, char** argv, FILE* out, FILE* err,
                    const DtausFunctions& functions);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_DTAUS_COMMAND_H_
