// IBAN derivation ("iban"), IBAN test ("testiban") and card-number test
// ("card"). The command table entries are declared in command.h.
#ifndef VEL_TOOLS_VELCHECK_IBAN_COMMANDS_H_
#define VEL_TOOLS_VELCHECK_IBAN_COMMANDS_H_

#include <span>
#include <string>

#include "tools/velcheck/console.h"

namespace vel {

int RunIbanCommand(std::span<const std::string> args, Console& console);
int RunTestIbanCommand(std::span<const std::string> args, Console& console);
int RunCardCommand(std::span<const std::string> args, Console& console);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_IBAN_COMMANDS_H_
