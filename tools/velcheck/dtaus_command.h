// The "dtaus" command of velcheck: checks a DTAUS file through the public
// C interface of libVelDtaus.
//
//   dtaus check FILE
//
// Declared as kDtausCommand (command.h). Prints to standard output:
//   file: FILE
//   result: N (text)
//   refused: LINE            (one per line of the error list)
//   records: N
//   amount sum: 1234.56
//   account sum: N
//   bank code sum: N
// Library texts are Latin-1 and reach the terminal through the console.
// Exit status 0 when every record passed, 1 when records were refused or
// the file ends inside a record (the sums then cover the records before),
// 2 on a usage error, a file that cannot be opened, or when no DTAUS
// service is loaded (messages on standard error).
#ifndef VEL_TOOLS_VELCHECK_DTAUS_COMMAND_H_
#define VEL_TOOLS_VELCHECK_DTAUS_COMMAND_H_

#include <string>

namespace vel {

// The name of the error list that the library writes for `file_name`: the
// extension of the last path component replaced by ".out" (appended when
// there is none, or when the name already ends in ".out").
std::string DtausErrorListName(const std::string& file_name);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_DTAUS_COMMAND_H_
