// The "package" command of velcheck: a data package from the central bank's
// bank-code file, without a compiler or linker.
//
//   package build FILE [--date YYYY-MM-DD] [--year YYYY] [--quarter Q]
//                 [--revision N] [--without-iban-rules] [--template FILE]
//                 [--replace] [--no-activate]
//
// Reads and checks FILE, fills a copy of the package template installed
// with the tool, writes it as SERVyymm.lbd into the data directory (complete
// or not at all) and activates it through libVelUpdate, as an update does.
// Running programs take it with their next Activate, or at their next
// start (the newest package is loaded).
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <string>

#include "VelUpdate.h"
#include "base/date_util.h"
#include "base/local_clock.h"
#include "base/update/atomic_file.h"
#include "tools/build_bankdata/package_build.h"
#include "tools/velcheck/command.h"
#include "tools/velcheck/connection_options.h"
#include "tools/velcheck/data_config.h"
#include "tools/velcheck/text_encoding.h"

namespace vel {

namespace {

// Larger than any central-bank file (about 3 MB).
constexpr size_t kMaxBankFileSize = size_t{64} << 20;

// lstat does not follow links, so a symbolic link at the path counts as existing even when its
// target is missing.
bool FileExists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// The template installed with the tool (beside its libraries), else the
// one of the build that made it.
std::string DefaultTemplate() {
  // readlink does not add a terminating NUL, hence the explicit length and the one byte kept free.
  char exe[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (length > 0) {
    std::string path(exe, static_cast<size_t>(length));
    // Keeps the program's directory, with its trailing '/', as the base for the installed
    // template.
    path.resize(path.rfind('/') + 1);
    path += VELCHECK_INSTALLED_TEMPLATE;
    if (FileExists(path)) return path;
  }
  // Used when the program's path cannot be read or no template lies beside it.
  return VELCHECK_BUILD_TEMPLATE;
}

// An absent option is not an error and leaves *value as it was. A value that fails to parse gives,
// for example, "--quarter must be 1 to 4: 5".
bool ParseNumberOption(const ParsedArguments& args, std::string_view name, int low,
                       int high, std::optional<int32_t>* value, std::string* error) {
  const std::optional<std::string> text = args.Value(name);
  if (!text) return true;
  int number = 0;
  if (!ParseWholeNumber(*text, low, high, &number)) {
    *error = std::string(name) + " must be " + std::to_string(low) + " to " +
             std::to_string(high) + ": " + *text;
    return false;
  }
  *value = number;
  return true;
}

// Fills the request from the options and returns false at the first fault, with *error set. The
// caller reports that as a usage error.
bool ReadRequest(const ParsedArguments& args, PackageBuildRequest* request,
                 std::string* error) {
  if (const std::optional<std::string> date = args.Value("--date")) {
    ReleaseDate parsed;
    if (!ParseReleaseDate(*date, &parsed)) {
      *error = "--date must be a day YYYY-MM-DD: " + *date;
      return false;
    }
    request->bank_data_date = parsed;
  }
  // Kept apart from the request so that, without --revision, the request keeps its own default.
  std::optional<int32_t> revision;
  if (!ParseNumberOption(args, "--year", 1990, 2099, &request->year, error) ||
      !ParseNumberOption(args, "--quarter", 1, 4, &request->quarter, error) ||
      !ParseNumberOption(args, "--revision", 0, 9, &revision, error)) {
    return false;
  }
  // Either both are given or neither; --year 2022 alone is refused.
  if (request->year.has_value() != request->quarter.has_value()) {
    *error = "--year and --quarter go together";
    return false;
  }
  if (revision) request->revision = *revision;
  request->without_iban_rules = args.Has("--without-iban-rules");
  // The build date is today's local date, not the date of the bank data.
  const TCivilDate today = LocalToday();
  request->build_date = {today.year, today.month, today.day};
  return true;
}

int RunPackageCommand(const CommandCall& call) {
  const Console& console = call.console;
  // The second positional, after the word "build" that kPackageArguments requires.
  const std::string& file = call.args.positionals[1];
  PackageBuildRequest request;
  std::string error;
  if (!ReadRequest(call.args, &request, &error)) {
    return UsageError(kPackageCommand, console, error);
  }
  // The directory that SetUpDataDirectory in main chose before this library was loaded; an empty
  // one means none was chosen.
  const std::string directory = CurrentDataSetupReport().directory;
  if (directory.empty()) {
    console.Error("package: no data directory to install the package into");
    return kExitError;
  }
  const std::string template_path = call.args.Value("--template").value_or(DefaultTemplate());
  std::string bank_text;
  std::string template_image;
  // Both inputs are read whole and capped in size: 64 MiB for the bank file and 1 GiB for the
  // template. A read failure stops the command before anything is built.
  if (!ReadInputFile(file, kMaxBankFileSize, &bank_text, &error) ||
      !ReadInputFile(template_path, size_t{1} << 30, &template_image, &error)) {
    console.Error("package: " + error);
    return kExitError;
  }
  request.bank_file_name = file;
  request.bank_text = bank_text;
  PackageBuildResult result;
  // BuildPackage refuses a faulty bank file; that is exit kExitInvalid, not a usage error.
  if (!BuildPackage(template_image, request, &result, &error)) {
    console.Error("package: " + error);
    return kExitInvalid;
  }
  const std::string& name = result.package_name;
  // These notes go to the error stream and do not stop the build.
  for (const UnknownRuleBank& bank : result.unknown_rule_banks) {
    console.ErrorDetail("note: " + DescribeUnknownRuleBank(bank));
  }
  // Checked after the build, so a faulty file is reported even when the package exists. With
  // --replace, the atomic write below replaces the file.
  if (!call.args.Has("--replace") && FileExists(directory + "/" + name)) {
    console.Error("package: " + name + " exists in " + directory +
                  " already; --replace replaces it");
    return kExitInvalid;
  }
  // The directory is passed with its trailing '/'. The package appears whole under its name or not
  // at all.
  if (!WriteFileAtomically(directory + "/", name, result.image, &error)) {
    console.Error("package: " + error);
    return kExitUpdateWriteFailure;
  }

  // The package is activated in this process, as an update does: that
  // proves that it loads and serves before the tool says it is done.
  std::optional<int> activated;
  std::string loaded;
  std::string activate_text;
  // With --no-activate, `activated` stays empty; the JSON output then has "activated": null and
  // the text output has no activate line.
  if (!call.args.Has("--no-activate")) {
    activated = call.functions.VelUpdateActivate(name.c_str());
    activate_text = call.functions.VelUpdateGetErrorMessage(*activated);
    loaded = call.functions.VelUpdateGetCurrentFileName();
  }
  // Only an activation that was tried and returned something other than VEL_UPDATE_OK counts as
  // failed; the output above is still printed first.
  const bool activation_failed = activated.has_value() && *activated != VEL_UPDATE_OK;
  if (console.json()) {
    JsonObject object;
    object.AddLatin1("package", name)
        .AddLatin1("directory", directory)
        .AddLatin1("version", result.version_text)
        .AddInteger("banks", static_cast<int64_t>(result.banks))
        .AddBool("iban_rules", result.description.iban_rules)
        .AddInteger("unknown_iban_rules", static_cast<int64_t>(result.unknown_rule_banks.size()))
        .AddInteger("method_edition", static_cast<int64_t>(result.description.method_edition));
    if (activated) {
      object.AddInteger("activated", *activated).AddLatin1("loaded", loaded);
    } else {
      object.AddNull("activated");
    }
    console.Json(object);
  } else {
    // For example: "built: SERV2209.lbd (...), 3547 banks, WITHOUT IBAN rules, check-digit methods
    // of 2026".
    console.Line("built: " + name + " (" + result.version_text + "), " +
                 std::to_string(result.banks) + " banks, " +
                 (result.description.iban_rules ? "with" : "WITHOUT") +
                 " IBAN rules, check-digit methods of " +
                 std::to_string(static_cast<int>(result.description.method_edition)));
    console.Line("installed: " + directory + "/" + name);
    if (activated) {
      console.Line("activate: " + name + " -> " + std::to_string(*activated) + " " +
                   EscapeControlCharacters(activate_text));
      // The loaded file name is printed only when activation succeeded.
      if (!activation_failed) console.Line("loaded: " + EscapeControlCharacters(loaded));
    }
  }
  // The update library's last error is printed as detail, and the exit status is the one for a
  // write failure.
  if (activation_failed) {
    console.ErrorDetail("  " + EscapeControlCharacters(call.functions.VelUpdateGetLastError()));
    return kExitUpdateWriteFailure;
  }
  return kExitValid;
}

// The first positional must be the word "build"; the second is the bank file.
constexpr ArgumentDef kPackageArguments[] = {{"build", ArgumentDef::Kind::kWord}, {"FILE"}};
constexpr OptionDef kPackageOptions[] = {
    {"--date", true, '\0', "YYYY-MM-DD",
     "date of the bank data (default: the date YYYYMMDD in the file name)"},
    {"--year", true, '\0', "YYYY", "year of validity (with --quarter; default from the date)"},
    {"--quarter", true, '\0', "Q", "quarter of validity 1 to 4 (with --year)"},
    {"--revision", true, '\0', "N", "revision 0 to 9 in the version text (default 1)"},
    {"--without-iban-rules", false, '\0', "",
     "accept a file of 168-character records, which lacks the IBAN rules"},
    {"--template", true, '\0', "FILE", "the package template (default: the installed one)"},
    {"--replace", false, '\0', "", "replace a package of the same name"},
    {"--no-activate", false, '\0', "", "stop after installing"},
};

}  // namespace

// ToolLibrary::kUpdate makes main load the update library after the data directory is set up; the
// VelUpdate calls through call.functions come from that library.
const CommandInfo kPackageCommand = {
    "package",
    "Builds a data package from the central bank's bank-code file.",
    "Reads the central bank's bank-code file (blz_YYYYMMDD.txt, 174-character\n"
    "records with the IBAN rules), checks every line and builds the data\n"
    "package SERVyymm.lbd for it: its validity from the date in the file name\n"
    "(or --date, --year and --quarter), the current edition of the check-digit\n"
    "methods, the SEPA clearer directory of this installation. No compiler is\n"
    "needed. The package is written into the data directory (complete or not\n"
    "at all) and activated, as an update would; running programs take it with\n"
    "their next Activate or start.\n"
    "\n"
    "A fault in the file stops the build with FILE:LINE: reason and writes\n"
    "nothing. A file of 168-character records has no IBAN rules and is\n"
    "refused unless --without-iban-rules is given; such a package answers\n"
    "every IBAN derivation by rule with \"*IBAN-Regeln fehlen in dieser\n"
    "Datenversion\". Banks whose IBAN rule is newer than this version are\n"
    "listed; their derivation by rule answers \"*1\".\n"
    "\n"
    "Exit status: 0 built and active (with --no-activate: installed); 1 the\n"
    "file is refused or the package exists (--replace); 2 usage error or the\n"
    "file or template cannot be read; 9 the package could not be written or\n"
    "loaded.",
    kPackageArguments,
    kPackageOptions,
    ToolLibrary::kUpdate,
    RunPackageCommand};

}  // namespace vel
