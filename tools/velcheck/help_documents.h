// The manual page and the bash completion of velcheck, written from the
// same declarations and help texts as "velcheck help" (command.h), so that
// they cannot drift apart. The build runs "velcheck help --man-page" and
// "velcheck help --bash-completion" and installs what they print.
#ifndef VEL_TOOLS_VELCHECK_HELP_DOCUMENTS_H_
#define VEL_TOOLS_VELCHECK_HELP_DOCUMENTS_H_

#include <cstdio>
#include <string>

namespace vel {

// Writes the manual page (roff, section 1) to `out`. `overview` is the
// text of "velcheck --help".
void PrintManPage(const std::string& overview, FILE* out);

// Writes a bash completion script for "velcheck" to `out`: the commands
// after the tool's options, each command's options, directories after
// --data, file names elsewhere.
void PrintBashCompletion(FILE* out);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_HELP_DOCUMENTS_H_
