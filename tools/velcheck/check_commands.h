// The account check of single accounts ("check") and of many ("bulk").
// The command table entries are declared in command.h.
#ifndef VEL_TOOLS_VELCHECK_CHECK_COMMANDS_H_
#define VEL_TOOLS_VELCHECK_CHECK_COMMANDS_H_

#include <span>
#include <string>

#include "tools/velcheck/console.h"

namespace vel {

int RunCheckCommand(std::span<const std::string> args, Console& console);
int RunBulkCommand(std::span<const std::string> args, Console& console);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_CHECK_COMMANDS_H_
