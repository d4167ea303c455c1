// The command frame: every command of the tool declares its arguments and
// options, and runs through the same parser, help, console and exit-status
// table (exit_status.h).
#ifndef VEL_TOOLS_VELCHECK_COMMAND_H_
#define VEL_TOOLS_VELCHECK_COMMAND_H_

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/velcheck/command_line.h"
#include "tools/velcheck/console.h"
#include "tools/velcheck/exit_status.h"
#include "tools/velcheck/library_functions.h"

namespace vel {

// A positional argument as a command declares it.
struct ArgumentDef {
  enum class Kind {
    kRequired,  // NAME
    kOptional,  // [NAME], only last
    kRepeated,  // NAME..., one or more, only last
    kWord,      // the word `name` itself (a subcommand such as "check")
  };
  std::string_view name;
  Kind kind = Kind::kRequired;
};

// What a command gets when it runs: its parsed arguments, the console and
// the functions of the libraries (the one it declared is loaded).
struct CommandCall {
  const ParsedArguments& args;
  Console& console;
  const LibraryFunctions& functions;
};

struct CommandInfo {
  std::string_view name;
  std::string_view summary;  // one line for the overview
  std::string_view details;  // help text after the generated option list
  std::span<const ArgumentDef> arguments;
  std::span<const OptionDef> options;  // besides the common ones
  ToolLibrary library;                 // loaded before the command runs
  // Runs the command after its arguments were parsed and checked against
  // the declarations; returns the exit status.
  int (*run)(const CommandCall& call);
};

// The options every command accepts (--json, --help) and the tool's own
// (--data, --version), as the overview shows them.
std::span<const OptionDef> CommonOptions();

// "BLZ ACCOUNT [--rules | --check] [--paper]", from the declarations.
std::string Synopsis(const CommandInfo& info);

// The command's help on `out`: synopsis, summary, options, details, the
// common options.
void PrintCommandHelp(const CommandInfo& info, FILE* out);

// Parses the arguments after the command name against its declarations
// plus the common options. Returns nullopt when the command should run,
// with `parsed` filled and the console switched to JSON for --json. Else
// the exit status: --help printed the help (0), a usage error printed its
// message and the synopsis on standard error (2).
std::optional<int> ParseCommand(const CommandInfo& info,
                                std::span<const std::string> args,
                                Console& console, ParsedArguments* parsed);

// A usage error found by the command itself (a value it cannot read):
// "velcheck: MESSAGE" and the synopsis on standard error; returns 2.
int UsageError(const CommandInfo& info, const Console& console,
               std::string_view message);

// Parses and, unless that ends the command, runs it with `functions`.
int RunCommand(const CommandInfo& info, std::span<const std::string> args,
               Console& console, const LibraryFunctions& functions);

// Reports a data error (-999, -998): the text on standard error, with where
// the data directory came from, or as a JSON object {"code":..,"text":..,
// "result":"error"} in JSON mode. Returns the exit status 2.
int ReportDataError(Console& console, int code);

// Where the data directory comes from, added to data-error reports. The note
// is printed as given (file names stay in the terminal's encoding).
void SetDataDirectoryNote(std::string note);
// Prints the note on standard error, if there is one.
void PrintDataDirectoryNote(const Console& console);

// When the validity period of the loaded bank data has ended: says so once
// on standard error and adds "data_expired":"yyyy-mm-dd" (the last valid
// day) to every JSON object the command writes. Nothing when the data are
// current or no package is loaded. Needs the account-check library.
void WarnIfDataExpired(const LibraryFunctions& functions, Console& console);

// The commands, in the order of the overview.
std::span<const CommandInfo* const> AllCommands();
// The command of that name, or null.
const CommandInfo* FindCommand(std::string_view name);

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
// The commands of the working-days, DTAUS, SEPA and update libraries.
extern const CommandInfo kWorkdaysCommand;
extern const CommandInfo kDtausCommand;
extern const CommandInfo kSepaCommand;
extern const CommandInfo kUpdateCommand;
extern const CommandInfo kPackageCommand;
extern const CommandInfo kDoctorCommand;
// The command of the BIC library.
extern const CommandInfo kBicOnlineCommand;

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_COMMAND_H_
