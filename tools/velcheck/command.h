// A command of the tool: its name, help and the function that runs it.
#ifndef VEL_TOOLS_VELCHECK_COMMAND_H_
#define VEL_TOOLS_VELCHECK_COMMAND_H_

#include <span>
#include <string>
#include <string_view>

#include "tools/velcheck/command_line.h"
#include "tools/velcheck/console.h"

namespace vel {

struct CommandInfo {
  std::string_view name;
  std::string_view synopsis;  // arguments and options after the name
  std::string_view summary;   // one line for the overview
  std::string_view details;   // the rest of the command's help
  // Runs the command with the arguments after its name; returns the exit
  // status.
  int (*run)(std::span<const std::string> args, Console& console);
};

// The command's help on `out`.
void PrintCommandHelp(const CommandInfo& info, FILE* out);

// Parses a command's arguments: its own options plus --json and --help.
// Handles --help (prints the help, status 0), a usage error (message and
// synopsis on standard error, status 2) and switches the console to JSON.
// Returns true when the command should run; else `status` is set.
bool PrepareCommand(const CommandInfo& info, std::span<const std::string> args,
                    std::span<const OptionDef> own_options,
                    size_t min_positionals, size_t max_positionals,
                    Console& console, ParsedArguments* parsed, int* status);

// Reports a data error (-999, -998): the text on standard error, with where
// the data directory came from, or as a JSON object {"code":..,"text":..,
// "result":"error"} in JSON mode. Returns the exit status 2.
int ReportDataError(Console& console, int code);

// Where the data directory comes from, added to data-error reports. The note
// is printed as given (file names stay in the terminal's encoding).
void SetDataDirectoryNote(std::string note);
// Prints the note on standard error, if there is one.
void PrintDataDirectoryNote(const Console& console);

// The commands of the account-check library.
extern const CommandInfo kCheckCommand;
extern const CommandInfo kBulkCommand;
extern const CommandInfo kIbanCommand;
extern const CommandInfo kTestIbanCommand;
extern const CommandInfo kCardCommand;
extern const CommandInfo kBankCommand;
extern const CommandInfo kSearchCommand;
extern const CommandInfo kListCommand;
extern const CommandInfo kVersionCommand;

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_COMMAND_H_
