// Bank lookups: one bank ("bank"), name search ("search"), all banks
// ("list") and the data version ("version"). The command table entries are
// declared in command.h.
#ifndef VEL_TOOLS_VELCHECK_BANK_COMMANDS_H_
#define VEL_TOOLS_VELCHECK_BANK_COMMANDS_H_

#include "tools/velcheck/command.h"

namespace vel {

int RunBankCommand(const CommandCall& call);
int RunSearchCommand(const CommandCall& call);
int RunListCommand(const CommandCall& call);
int RunVersionCommand(const CommandCall& call);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_BANK_COMMANDS_H_
