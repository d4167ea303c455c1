// The exit statuses of the tool: one table for every command. A command
// picks the row that fits its outcome; `velcheck help` prints the table.
#ifndef VEL_TOOLS_VELCHECK_EXIT_STATUS_H_
#define VEL_TOOLS_VELCHECK_EXIT_STATUS_H_

namespace vel {

// Valid, found, done; also no verdict possible (an account at a bank
// without check digits) and the help.
inline constexpr int kExitValid = 0;
// Invalid, refused, not found.
inline constexpr int kExitInvalid = 1;
// No answer: a usage error, no data package (or it failed), a file that
// cannot be read or written, a code the tool does not know.
inline constexpr int kExitError = 2;

struct ExitStatusRow {
  int status;
  const char* meaning;
};

inline constexpr ExitStatusRow kExitStatusTable[] = {
    {kExitValid, "valid, found or done (also: no verdict possible)"},
    {kExitInvalid, "invalid, refused or not found"},
    {kExitError,
     "usage error, no data package, a file that cannot be read or written"},
};

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_EXIT_STATUS_H_
