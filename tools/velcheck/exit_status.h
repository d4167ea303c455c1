// The exit statuses of the tool: one table for every command. A command
// picks the row that fits its outcome; `velcheck help` prints the table.
#ifndef VEL_TOOLS_VELCHECK_EXIT_STATUS_H_
#define VEL_TOOLS_VELCHECK_EXIT_STATUS_H_

namespace vel {

enum class Verdict;  // result_codes.h

// Valid, found, done; also the help.
inline constexpr int kExitValid = 0;
// Invalid, refused, not found.
inline constexpr int kExitInvalid = 1;
// No answer: a usage error, no data package (or it failed), a file that
// cannot be read or written, a code the tool does not know, a server that
// gave no usable answer.
inline constexpr int kExitError = 2;
// No verdict possible: the input can be told neither valid nor invalid (an
// account at a bank without check digits or with a method the library does
// not know, a card number of no known card family). Not 0, so that a
// script's "&&" does not take it for valid.
inline constexpr int kExitNoVerdict = 3;

struct ExitStatusRow {
  int status;
  const char* meaning;
};

inline constexpr ExitStatusRow kExitStatusTable[] = {
    {kExitValid, "valid, found or done"},
    {kExitInvalid, "invalid, refused or not found"},
    {kExitError,
     "usage error, no data package, a file that cannot be read or written, "
     "no usable answer from a server"},
    {kExitNoVerdict, "no verdict possible (no check known for the input)"},
};

// The status of a verdict: valid 0, invalid 1, error 2, no verdict 3.
int ExitStatusFor(Verdict verdict);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_EXIT_STATUS_H_
