// Points the libraries at a data directory chosen on the command line.
//
// The libraries read their configuration once, while they are loaded, which
// for a program linked with them is before main runs. So the tool writes a
// temporary configuration file that names the directory, sets VELCHECK_CONF
// to it and starts itself again (execv of /proc/self/exe, same arguments,
// same process id). The new image loads the libraries with that
// configuration; its first act is to delete the temporary file.
//
// The restarted image recognises itself by VELCHECK_TOOL_RESTART, which
// holds the process id and the file name; the process id guards against a
// value inherited from elsewhere, and only a file of the tool's own name
// pattern is ever deleted.
#ifndef VEL_TOOLS_VELCHECK_RESTART_H_
#define VEL_TOOLS_VELCHECK_RESTART_H_

#include <optional>
#include <string>

namespace vel {

inline constexpr char kRestartVariable[] = "VELCHECK_TOOL_RESTART";

// In a restarted image: removes the temporary configuration and the marker
// variable and returns the data directory it named. Nullopt in an image that
// was not restarted by the tool.
std::optional<std::string> FinishRestart();

// Writes the temporary configuration (in $TMPDIR or /tmp) and restarts the
// program with `argv`. Returns only on failure, with `error` set and the
// temporary file removed again.
void RestartWithDataDirectory(const std::string& directory, char** argv,
                              std::string* error);

// The marker value "PID:FILE" and its reading; exposed for the tests.
std::string RestartMarker(long pid, const std::string& file);
// The file of `marker` when it belongs to process `pid` and names a file of
// the tool's pattern (".../velcheck-XXXXXX.conf"); nullopt otherwise.
std::optional<std::string> RestartFileOfMarker(const std::string& marker,
                                               long pid);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_RESTART_H_
