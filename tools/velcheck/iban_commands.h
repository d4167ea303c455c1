// IBAN derivation ("iban"), IBAN test ("testiban") and card-number test
// ("card"). The command table entries are declared in command.h.
#ifndef VEL_TOOLS_VELCHECK_IBAN_COMMANDS_H_
#define VEL_TOOLS_VELCHECK_IBAN_COMMANDS_H_

#include "tools/velcheck/command.h"

namespace vel {

int RunIbanCommand(const CommandCall& call);
int RunTestIbanCommand(const CommandCall& call);
int RunCardCommand(const CommandCall& call);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_IBAN_COMMANDS_H_
