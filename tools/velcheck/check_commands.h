// The account check of single accounts ("check") and of many ("bulk").
// The command table entries are declared in command.h.
#ifndef VEL_TOOLS_VELCHECK_CHECK_COMMANDS_H_
#define VEL_TOOLS_VELCHECK_CHECK_COMMANDS_H_

#include "tools/velcheck/command.h"

namespace vel {

int RunCheckCommand(const CommandCall& call);
int RunBulkCommand(const CommandCall& call);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_CHECK_COMMANDS_H_
