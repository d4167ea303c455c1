// Bank lookups: one bank ("bank"), name search ("search"), all banks
// ("list") and the data version ("version"). The command table entries are
// declared in command.h.
#ifndef VEL_TOOLS_VELCHECK_BANK_COMMANDS_H_
#define VEL_TOOLS_VELCHECK_BANK_COMMANDS_H_

#include <span>
#include <string>

#include "tools/velcheck/console.h"

namespace vel {

int RunBankCommand(std::span<const std::string> args, Console& console);
int RunSearchCommand(std::span<const std::string> args, Console& console);
int RunListCommand(std::span<const std::string> args, Console& console);
int RunVersionCommand(std::span<const std::string> args, Console& console);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_BANK_COMMANDS_H_
