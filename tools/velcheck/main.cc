// velcheck: the account check, bank lookup, IBAN derivation and tests of
// the libraries, from a shell. See doc/velcheck.md.
#include <unistd.h>

#include <clocale>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tools/velcheck/command.h"
#include "tools/velcheck/command_line.h"
#include "tools/velcheck/console.h"
#include "tools/velcheck/data_config.h"
#include "tools/velcheck/restart.h"
#include "tools/velcheck/result_codes.h"
#include "tools/velcheck/text_encoding.h"

#ifdef VELCHECK_HAVE_WORKDAYS_COMMAND
#include "tools/velcheck/workdays_command.h"
#endif
#ifdef VELCHECK_HAVE_DTAUS_COMMAND
#include "tools/velcheck/dtaus_command.h"
#endif
#ifdef VELCHECK_HAVE_UPDATE_COMMAND
#include "tools/velcheck/update_command.h"
#endif

namespace vel {
namespace {

const CommandInfo* const kCommands[] = {
    &kCheckCommand,   &kIbanCommand,   &kTestIbanCommand,
    &kCardCommand,    &kBankCommand,   &kSearchCommand,
    &kListCommand,    &kVersionCommand, &kBulkCommand,
};

// Commands of the other libraries, written against their own C interface;
// they take their arguments as a program does (argv[0] is the command).
struct ExternalCommand {
  const char* name;
  const char* summary;
  int (*run)(int argc, char** argv, FILE* out, FILE* err);
};

const ExternalCommand kExternalCommands[] = {
#ifdef VELCHECK_HAVE_WORKDAYS_COMMAND
    {"workdays", "Counts bank working days in a period.", RunWorkdaysCommand},
#endif
#ifdef VELCHECK_HAVE_DTAUS_COMMAND
    {"dtaus", "Checks a DTAUS file.", RunDtausCommand},
#endif
#ifdef VELCHECK_HAVE_UPDATE_COMMAND
    {"update", "Fetches, checks and activates new bank data.", RunUpdateCommand},
#endif
    {nullptr, nullptr, nullptr},
};

constexpr OptionDef kGlobalOptions[] = {
    {"--json", false, '\0'},
    {"--help", false, 'h'},
};

void PrintOverview(FILE* out) {
  std::fputs(
      "usage: velcheck [--data DIR] [--json] COMMAND [ARGS...]\n"
      "\n"
      "Checks German account numbers, looks banks up, derives and tests\n"
      "IBANs, tests card numbers.\n"
      "\n"
      "Commands:\n",
      out);
  for (const CommandInfo* info : kCommands) {
    const std::string first_line(info->summary.substr(0, info->summary.find('\n')));
    std::fprintf(out, "  %-10.*s %s\n", static_cast<int>(info->name.size()),
                 info->name.data(), first_line.c_str());
  }
  for (const ExternalCommand& command : kExternalCommands) {
    if (command.name == nullptr) break;
    std::fprintf(out, "  %-10s %s\n", command.name, command.summary);
  }
  std::fputs(
      "  help       Shows the help of a command.\n"
      "\n"
      "Options:\n"
      "  --data DIR   use the data packages in DIR\n"
      "  --json       one JSON object per line (UTF-8) instead of text\n"
      "  -h, --help   this help\n"
      "\n"
      "The data directory is DIR of --data, else the one named in the INI file\n"
      "that VELCHECK_CONF names, else in /etc/VelCheck.conf, else the data\n"
      "directory of this build or installation.\n"
      "\n"
      "Exit status: 0 valid, 1 invalid, 2 usage or data error.\n"
      "Run \"velcheck help COMMAND\" for the details of a command.\n",
      out);
}

const CommandInfo* FindCommand(const std::string& name) {
  for (const CommandInfo* info : kCommands) {
    if (info->name == name) return info;
  }
  return nullptr;
}

const ExternalCommand* FindExternalCommand(const std::string& name) {
  for (const ExternalCommand& command : kExternalCommands) {
    if (command.name != nullptr && name == command.name) return &command;
  }
  return nullptr;
}

int RunExternal(const ExternalCommand& command,
                const std::vector<std::string>& args) {
  std::vector<std::string> storage;
  storage.push_back(command.name);
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : storage) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return command.run(static_cast<int>(storage.size()), argv.data(), stdout,
                     stderr);
}

// True when the arguments ask for help (before a "--"): the command then
// needs no data.
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

bool DirectoryExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The data directory of an installation (relative to the program) and of
// the build that made the program.
std::vector<std::string> DefaultDataDirectories() {
  std::vector<std::string> directories;
#ifdef VELCHECK_INSTALLED_DATA_DIR
  char exe[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (length > 0) {
    std::string path(exe, static_cast<size_t>(length));
    path.resize(path.rfind('/') + 1);
    directories.push_back(path + VELCHECK_INSTALLED_DATA_DIR);
  }
#endif
#ifdef VELCHECK_BUILD_DATA_DIR
  directories.push_back(VELCHECK_BUILD_DATA_DIR);
#endif
  return directories;
}

std::string DescribeLibraryConfiguration(const DataSetup& setup) {
  const char* variable = std::getenv(kConfigVariable);
  if (variable != nullptr && variable[0] != '\0') {
    const std::optional<std::string> directory = DataDirectoryFromIniFile(variable);
    if (!directory) {
      return std::string(kConfigVariable) + " names " + variable +
             ", which names no data directory";
    }
    return "data directory " + *directory + " (" + setup.origin + ")";
  }
  if (!setup.directory.empty()) {
    return "data directory " + setup.directory + " (" + setup.origin + ")";
  }
  return "no data directory is configured; the libraries search the "
         "working directory";
}

int Main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const TerminalEncoding encoding = TerminalEncoding::FromLocale();
  if (!isatty(STDOUT_FILENO)) {
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  }
  // In a restarted image the libraries have read the temporary
  // configuration already; it goes now.
  const std::optional<std::string> restarted_directory = FinishRestart();

  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<std::string> data_option;
  std::string error;
  ParsedArguments globals;
  if (!ExtractOption(&args, "--data", &data_option, &error) ||
      !ParseArguments(args, kGlobalOptions, ParseMode::kStopAtFirstPositional,
                      &globals, &error)) {
    std::fprintf(stderr, "velcheck: %s\n", error.c_str());
    std::fputs("Run \"velcheck --help\" for the usage.\n", stderr);
    return kExitError;
  }
  if (globals.positionals.empty()) {
    if (globals.Has("--help")) {
      PrintOverview(stdout);
      return kExitValid;
    }
    PrintOverview(stderr);
    return kExitError;
  }
  const std::string name = globals.positionals[0];
  std::vector<std::string> rest = globals.rest;

  if (name == "help") {
    if (rest.empty()) {
      PrintOverview(stdout);
      return kExitValid;
    }
    if (const CommandInfo* info = FindCommand(rest[0])) {
      PrintCommandHelp(*info, stdout);
      return kExitValid;
    }
    if (const ExternalCommand* external = FindExternalCommand(rest[0])) {
      return RunExternal(*external, {"--help"});
    }
    std::fprintf(stderr, "velcheck: unknown command %s\n", rest[0].c_str());
    return kExitError;
  }
  const CommandInfo* info = FindCommand(name);
  const ExternalCommand* external = FindExternalCommand(name);
  if (info == nullptr && external == nullptr) {
    std::fprintf(stderr, "velcheck: unknown command %s\n", name.c_str());
    std::fputs("Run \"velcheck --help\" for the list of commands.\n", stderr);
    return kExitError;
  }
  if (globals.Has("--help")) {
    if (info != nullptr) {
      PrintCommandHelp(*info, stdout);
      return kExitValid;
    }
    return RunExternal(*external, {"--help"});
  }

  if (AsksForHelp(rest)) {
    // Nothing to set up.
  } else if (restarted_directory) {
    SetDataDirectoryNote("data directory " + *restarted_directory + " (" +
                         (data_option ? "from --data" : "the default of this build") +
                         ")");
  } else {
    std::optional<std::string> resolved_option;
    if (data_option) {
      std::string resolved;
      if (!ResolveDataDirectory(*data_option, &resolved, &error)) {
        std::fprintf(stderr, "velcheck: %s\n", error.c_str());
        return kExitError;
      }
      resolved_option = resolved;
    }
    const DataSetup setup = ChooseDataSetup(
        resolved_option, std::getenv(kConfigVariable),
        DataDirectoryFromIniFile(kSystemConfigFile), DefaultDataDirectories(),
        DirectoryExists);
    if (setup.use_directory) {
      std::string directory = setup.directory;
      std::string resolved;
      if (ResolveDataDirectory(directory, &resolved, &error)) directory = resolved;
      std::fflush(stdout);
      RestartWithDataDirectory(directory, argv, &error);
      std::fprintf(stderr, "velcheck: %s\n", error.c_str());
      return kExitError;
    }
    SetDataDirectoryNote(DescribeLibraryConfiguration(setup));
  }

  int status;
  if (info != nullptr) {
    Console console(stdout, stderr, encoding);
    if (globals.Has("--json")) console.set_json(true);
    status = info->run(rest, console);
  } else {
    if (globals.Has("--json")) rest.insert(rest.begin(), "--json");
    status = RunExternal(*external, rest);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("velcheck: cannot write the output\n", stderr);
    return kExitError;
  }
  return status;
}

}  // namespace
}  // namespace vel

int main(int argc, char** argv) { return vel::Main(argc, argv); }
