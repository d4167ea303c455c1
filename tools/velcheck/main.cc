// velcheck: the account check, bank lookup, IBAN derivation and tests of
// the libraries, from a shell. See doc/velcheck.md.
//
// The order matters: the arguments are read and checked first, then the
// data directory is chosen and handed to the libraries, and only then is
// the library of the command loaded (a library loads its data package when
// it is loaded). So the only code the tool loads is its libraries and the
// package of the data directory it was given.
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
#include "tools/velcheck/library_functions.h"
#include "tools/velcheck/result_codes.h"
#include "tools/velcheck/text_encoding.h"

namespace vel {
namespace {

// Options before the command name. --data is taken from anywhere before.
constexpr OptionDef kToolOptions[] = {
    {"--json", false, '\0'},
    {"--help", false, 'h'},
    {"--version", false, '\0', "", "the same as the command \"version\""},
};

void PrintOverview(FILE* out) {
  std::fputs(
      "usage: velcheck [--data DIR] [--json] COMMAND [ARGS...]\n"
      "       velcheck help [COMMAND]\n"
      "\n"
      "Checks German account numbers, looks banks up, derives and tests\n"
      "IBANs, tests card numbers, counts bank working days, checks DTAUS\n"
      "files and updates the bank data.\n"
      "\n"
      "Commands:\n",
      out);
  for (const CommandInfo* info : AllCommands()) {
    std::fprintf(out, "  %-10.*s %.*s\n", static_cast<int>(info->name.size()),
                 info->name.data(), static_cast<int>(info->summary.size()),
                 info->summary.data());
  }
  std::fputs("  help       Shows the help of a command.\n\nOptions:\n", out);
  for (const OptionDef& option : CommonOptions()) {
    std::string label = option.alias != '\0'
                            ? std::string("-") + option.alias + ", "
                            : std::string();
    label += option.name;
    if (option.takes_value) label += " " + std::string(option.value_name);
    std::fprintf(out, "  %-12s %.*s\n", label.c_str(),
                 static_cast<int>(option.help.size()), option.help.data());
  }
  std::fputs(
      "  --version    the same as the command \"version\"\n"
      "\n"
      "The data directory is DIR of --data, else the one named in the INI file\n"
      "that VELCHECK_CONF names, else in /etc/VelCheck.conf, else the data\n"
      "directory of this build or installation. The working directory is\n"
      "never searched for data packages.\n"
      "\n"
      "Exit status (every command):\n",
      out);
  for (const ExitStatusRow& row : kExitStatusTable) {
    std::fprintf(out, "  %d  %s\n", row.status, row.meaning);
  }
  std::fputs("Run \"velcheck help COMMAND\" for the details of a command.\n", out);
}

bool DirectoryExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The data directory of an installation (relative to the program) and of
// the build that made the program.
std::vector<std::string> DefaultDataDirectories() {
  std::vector<std::string> directories;
  char exe[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (length > 0) {
    std::string path(exe, static_cast<size_t>(length));
    path.resize(path.rfind('/') + 1);
    directories.push_back(path + VELCHECK_INSTALLED_DATA_DIR);
  }
  directories.push_back(VELCHECK_BUILD_DATA_DIR);
  return directories;
}

// Chooses the data directory and hands it to the libraries loaded
// afterwards, so that they use it and nothing else. Returns nullopt when the
// command can go on, else its exit status (the problem was reported).
std::optional<int> SetUpDataDirectory(const std::optional<std::string>& data_option,
                                      Console& console) {
  std::string error;
  std::optional<std::string> resolved_option;
  if (data_option) {
    std::string resolved;
    if (!ResolveDataDirectory(*data_option, &resolved, &error)) {
      console.Error(error);
      return kExitError;
    }
    resolved_option = resolved;
  }
  const char* variable = std::getenv(kConfigVariable);
  const DataSetup setup = ChooseDataSetup(
      resolved_option, variable, DataDirectoryFromIniFile(kSystemConfigFile),
      DefaultDataDirectories(), DirectoryExists);
  std::string directory = setup.directory;
  if (!setup.use_directory) {
    // The directory the configuration file names. One that names none
    // would leave the libraries without a place to look: the tool says so
    // and loads nothing.
    const std::string file =
        variable != nullptr && variable[0] != '\0' ? variable : kSystemConfigFile;
    const std::optional<std::string> value = DataDirectoryFromIniFile(file);
    if (!value || value->empty()) {
      SetDataDirectoryNote(file + " names no data directory (section " +
                           "[Directories], key data), or cannot be read (" +
                           setup.origin + ")");
      return ReportDataError(console, kNoDataPackageCode);
    }
    directory = DirectoryOfConfigValue(file, *value);
  }
  std::string resolved;
  if (ResolveDataDirectory(directory, &resolved, &error)) directory = resolved;
  if (!HandDataDirectoryToLibraries(directory, &error)) {
    console.Error(error);
    return kExitError;
  }
  SetDataDirectoryNote("data directory " + directory + " (" + setup.origin + ")");
  return std::nullopt;
}

int Main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  Console console(stdout, stderr, TerminalEncoding::FromLocale());
  if (!isatty(STDOUT_FILENO)) {
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  }

  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<std::string> data_option;
  std::string error;
  ParsedArguments globals;
  if (!ExtractOption(&args, "--data", &data_option, &error) ||
      !ParseArguments(args, kToolOptions, ParseMode::kStopAtFirstPositional,
                      &globals, &error)) {
    console.Error(error);
    std::fputs("Run \"velcheck --help\" for the usage.\n", stderr);
    return kExitError;
  }
  std::vector<std::string> rest = globals.rest;
  std::string name;
  if (globals.Has("--version")) {
    // "velcheck --version" is "velcheck version"; anything after it is an
    // argument of that command.
    name = "version";
    rest.insert(rest.begin(), globals.positionals.begin(), globals.positionals.end());
  } else if (!globals.positionals.empty()) {
    name = globals.positionals[0];
  } else if (globals.Has("--help")) {
    PrintOverview(stdout);
    return kExitValid;
  } else {
    PrintOverview(stderr);
    return kExitError;
  }

  if (name == "help") {
    if (rest.empty()) {
      PrintOverview(stdout);
      return kExitValid;
    }
    if (const CommandInfo* info = FindCommand(rest[0])) {
      PrintCommandHelp(*info, stdout);
      return kExitValid;
    }
    console.Error("unknown command " + rest[0]);
    return kExitError;
  }
  const CommandInfo* info = FindCommand(name);
  if (info == nullptr) {
    console.Error("unknown command " + name);
    std::fputs("Run \"velcheck --help\" for the list of commands.\n", stderr);
    return kExitError;
  }
  if (globals.Has("--help")) {
    PrintCommandHelp(*info, stdout);
    return kExitValid;
  }
  if (globals.Has("--json")) console.set_json(true);

  ParsedArguments parsed;
  if (const std::optional<int> status = ParseCommand(*info, rest, console, &parsed)) {
    return *status;
  }
  if (const std::optional<int> status = SetUpDataDirectory(data_option, console)) {
    return *status;
  }
  LibraryFunctions functions;
  if (!LoadToolLibrary(info->library, &functions, &error)) {
    console.Error("cannot load the library: " + error);
    return kExitError;
  }
  const int status = info->run(CommandCall{parsed, console, functions});
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("velcheck: cannot write the output\n", stderr);
    return kExitError;
  }
  return status;
}

}  // namespace
}  // namespace vel

int main(int argc, char** argv) { return vel::Main(argc, argv); }
