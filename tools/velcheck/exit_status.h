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

// The outcomes of "update", each its own status, so that a cron job can
// tell them apart (0 is "updated", 2 a usage error).
inline constexpr int kExitUpdateCurrent = 4;       // not an error
inline constexpr int kExitUpdateNoPackage = 5;
inline constexpr int kExitUpdateUnreachable = 6;
inline constexpr int kExitUpdateRefused = 7;
inline constexpr int kExitUpdateNotVerified = 8;
inline constexpr int kExitUpdateWriteFailure = 9;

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
    {kExitUpdateCurrent, "update: the offered package is already active (not an error)"},
    {kExitUpdateNoPackage, "update: no package offered"},
    {kExitUpdateUnreachable, "update: server unreachable or timed out"},
    {kExitUpdateRefused, "update: refused by the server (401, 403, 404)"},
    {kExitUpdateNotVerified, "update: verification failed (tampered or wrong key)"},
    {kExitUpdateWriteFailure, "update: the package could not be written or loaded"},
};

// The status of a verdict: valid 0, invalid 1, error 2, no verdict 3.
int ExitStatusFor(Verdict verdict);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_EXIT_STATUS_H_
